// The goods master export: the goods master window's grid as it shows it, every column in
// grid order, its photo references kept with their folder.
#include "exchange/ExportFrm.h"

#include "controls/XnsGrid.h"
#include "exchange/ExportLinks.h"
#include "model/FldDef.h"
#include "model/LinksSlot.h"

using namespace Qt::StringLiterals;

TGoodsMasterExportForm* GoodsMasterExportForm = nullptr;

namespace Tavrel {

ExportLinks SetExportLinks(ExportLinks links) { return ExchangeLinks(std::move(links)); }

const ExportLinks& GetExportLinks() { return LinksSlot<ExportLinks>(); }

} // namespace Tavrel

namespace {

constexpr int kGoodsPhoto1 = 16;
constexpr int kGoodsPhoto3 = 18;

// The goods master column a grid column shows: the one placed there, else the one whose
// display name its title carries; null for neither.
const DFldStru* GoodsColumnAt(int col, const UnicodeString& title)
{
    for (const DFldStru& def : GSets)
        if (def.IsDisp && def.GridCol == col)
            return &def;
    for (const DFldStru& def : GSets)
        if (def.GetDispName() == title)
            return &def;
    return nullptr;
}

} // namespace

TGoodsMasterExportForm::TGoodsMasterExportForm(QWidget* parent)
    : TExportBaseForm(u"商品マスタデータ外部出力", u"商品マスタデータを出力する",
                      u"現在表示中の商品マスタ表の商品マスタデータ", u"商品マスタ表で選択されている範囲の商品マスタデータ",
                      338, 270, 8, parent)
{
    setObjectName(u"GoodsMasterExportForm"_s);
    OnShow = [this](QObject* s) { FormShow(s); };
}

void TGoodsMasterExportForm::FormShow(QObject* /*Sender*/) { AllDataRBtn->SetChecked(true); }

void TGoodsMasterExportForm::WriteTable(Tavrel::ExportSink& sink, bool html, Tavrel::ExportPhotos* photos)
{
    const auto& link = Tavrel::GetExportLinks().GoodsMasterGrid;
    XnsGrid* const grid = link ? link() : nullptr;
    if (!grid) {
        sink.Headings({}, {});
        return;
    }
    const int titleRow = std::max(0, grid->FixedRows() - 1);
    std::vector<UnicodeString> headings;
    std::vector<Tavrel::HtmlCell> cells;
    std::vector<bool> photo;
    for (int col = 0; col < grid->ColCount(); ++col) {
        const UnicodeString title = grid->GetCells(col, titleRow);
        const DFldStru* const def = GoodsColumnAt(col, title);
        headings.push_back(title);
        cells.push_back(def ? Tavrel::HtmlCellOf(def->DataType) : Tavrel::HtmlCell::Plain);
        photo.push_back(def && def->FieldID >= kGoodsPhoto1 && def->FieldID <= kGoodsPhoto3);
    }
    sink.Headings(headings, cells);
    std::vector<UnicodeString> row(static_cast<std::size_t>(grid->ColCount()));
    for (const int gridRow : Tavrel::ExportGridRows(*grid, SelDataRBtn->Checked())) {
        for (int col = 0; col < grid->ColCount(); ++col) {
            UnicodeString value = grid->GetDispCellStr(gridRow, col);
            // The reference stays as it is; its photo goes under the same folder beside the CSV.
            if (!html && photos && photo[static_cast<std::size_t>(col)] && !value.isEmpty())
                value = photos->Field(value, true);
            row[static_cast<std::size_t>(col)] = std::move(value);
        }
        sink.Row(row);
    }
}

TExportBaseForm::Texts TGoodsMasterExportForm::DoneTexts() const
{
    return {u"商品マスタのCSVファイルへの出力が完了しました。エクセル等で読込んで使用してください。",
            u"商品マスタのクリップボードへの出力が完了しました。エクセルシート等に貼り付けてご使用下さい。",
            u"商品マスタ情報のクリップボードへの出力が完了しました。エクセルシート等に貼り付けてご使用下さい。"};
}

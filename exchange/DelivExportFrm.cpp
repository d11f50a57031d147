// The shipment export: one line per shipment row of the stock rows in range, three stock
// columns and the chosen history columns.
#include "exchange/ExportFrm.h"

#include "model/Globals.h"
#include "model/SalesData.h"
#include "model/StockRowModel.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/StringList.h"

using namespace Qt::StringLiterals;

TDelivExportForm* DelivExportForm = nullptr;

namespace {

// The History test comes first because the FieldID of a stock column belongs to another numbering
// and could equal ofKind by chance.
bool IsKind(const ExportColumnEntry& entry) { return entry.History && entry.Def.FieldID == ofKind; }

} // namespace

TDelivExportForm::TDelivExportForm(QWidget* parent)
    : TExportBaseForm(u"出庫データ外部出力", u"出庫データを出力する", u"現在表示中の在庫一覧表の在庫データ",
                      u"在庫一覧表で選択されている範囲の在庫データ", 509, 287, 186, parent)
{
    setObjectName(u"DelivExportForm"_s);
    OnShow = [this](QObject* s) { FormShow(s); };
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
    Label1 = vcl::Place<TLabel>(this, {8, 8, 260, 13}, u"出力するデータ項目を選択して下さい"_s);
    ReadDataLV = vcl::Place<TExportColumnList>(this, {8, 26, 170, 218});
    AllSelectBtn = vcl::Place<TButton>(this, {8, 252, 100, 27}, u"全て選択"_s);
    AllSelectBtn->OnClick = [this](QObject* s) { AllSelectBtnClick(s); };
}

void TDelivExportForm::FormShow(QObject* /*Sender*/)
{
    // The shipment rows are read without the search's filters while the dialog is open.
    if (!keeping_) {
        // Kept only on the first show. A second show without a close in between would otherwise
        // overwrite the kept conditions with the empty ones set below.
        keptSrchs_ = Srchs;
        keeping_ = true;
    }
    Srchs = ClsSrchCond();
    DispData();
    AllDataRBtn->SetChecked(true);
}

void TDelivExportForm::FormClose(QObject* /*Sender*/, TCloseAction& /*Action*/)
{
    // A close without a show before it has nothing to give back, and must not overwrite the
    // current conditions with an unset copy.
    if (!keeping_)
        return;
    Srchs = keptSrchs_;
    keeping_ = false;
}

void TDelivExportForm::DispData()
{
    TStringList saved;
    // If the saved choice cannot be loaded, the list is emptied so that no column starts out
    // checked.
    if (!Tavrel::LoadDelivExcelOutitems(&saved))
        saved.Clear();
    std::vector<ExportColumnEntry> entries;
    int order = 0;
    // The field number serves as the index into DSets; one beyond its end is left out. The columns
    // present are numbered from 0, so the highest possible order is 2.
    for (const int id : {dfGoodsTurn, dfGoodsID, dfTradeName})
        if (static_cast<std::size_t>(id) < DSets.size())
            entries.push_back({DSets[static_cast<std::size_t>(id)], false, false, order++});
    static constexpr int kLeftOut[] = {ofSupplier,          ofWarehousingCount, ofStockCount,
                                       ofWarehousingAmount, ofShipmentAmount,   ofPurchaseDate};
    for (const DFldStru& def : OSets) {
        if (std::find(std::begin(kLeftOut), std::end(kLeftOut), def.FieldID) != std::end(kLeftOut))
            continue;
        // The 3 leaves room for the stock columns: a history column of rank 0 gets order 3, right
        // after the last of them.
        entries.push_back({def, true, false, def.DispRank + 3});
    }
    // Columns are recognised by caption, not by number, so one whose caption has changed since the
    // choice was saved comes up unchecked.
    for (ExportColumnEntry& entry : entries)
        entry.Checked = saved.IndexOf(entry.Caption()) >= 0;
    ReadDataLV->SetEntries(std::move(entries));
}

void TDelivExportForm::AllSelectBtnClick(QObject* /*Sender*/) { ReadDataLV->CheckAll(); }

void TDelivExportForm::SaveDelivExcelOutitems()
{
    // Only the definitions of the checked columns are handed over; DispData checks them again by
    // caption when the dialog is next shown.
    std::vector<DFldStru> items;
    for (const ExportColumnEntry* entry : ReadDataLV->Checked())
        items.push_back(entry->Def);
    // The store raises when it cannot be written; its answer is always true.
    static_cast<void>(Tavrel::SaveDelivExcelOutitems(items));
}

void TDelivExportForm::WriteTable(Tavrel::ExportSink& sink, bool html, Tavrel::ExportPhotos* /*photos*/)
{
    // These three vectors and the row below run in parallel: position i is the same column in all
    // of them, so a column that is skipped must be missing from each.
    std::vector<UnicodeString> headings;
    std::vector<Tavrel::HtmlCell> cells;
    std::vector<const ExportColumnEntry*> items;
    for (const ExportColumnEntry* item : ReadDataLV->Checked()) {
        // 種別 has no text of a shipment row: the table keeps its empty cells, the texts drop it.
        if (!html && IsKind(*item))
            continue;
        items.push_back(item);
        headings.push_back(item->Def.GetDispName());
        cells.push_back(Tavrel::HtmlCellOf(item->Def.DataType));
    }
    sink.Headings(headings, cells);
    ClsSalesDataList list;
    // One buffer serves all lines. Every cell is assigned or cleared for each shipment, so no text
    // of an earlier line is left over.
    std::vector<UnicodeString> row(items.size());
    // With the selection button checked only the selected stock rows are gone through, otherwise
    // all that are shown.
    for (const ClsStockData* record : Tavrel::ShownStock().Records(SelDataRBtn->Checked())) {
        std::vector<ClsSalesData> sales;
        // A stock row for which no shipments are found gives no line at all, not even one with its
        // stock columns.
        if (!list.GetSalesDataFromGoodsTurn(record->品番, sales))
            continue;
        // A stock row with three shipments gives three lines: the stock cells repeat and the
        // history cells differ.
        for (const ClsSalesData& sale : sales) {
            for (std::size_t i = 0; i < items.size(); ++i) {
                const ExportColumnEntry& item = *items[i];
                // Has to come before the History test, since this column is a history column too
                // and would otherwise be asked of the shipment.
                if (IsKind(item))
                    row[i].clear();
                else if (item.History)
                    row[i] = sale.GetItemDataFromID(item.Def.FieldID);
                else
                    row[i] = record->GetItemDataFromID(static_cast<DFldDef>(item.Def.FieldID));
            }
            sink.Row(row);
        }
    }
}

// The first text reports the CSV file; the other two are alike and report the clipboard.
TExportBaseForm::Texts TDelivExportForm::DoneTexts() const
{
    return {u"出庫情報のCSVファイルへの出力が完了しました。エクセル等で読込んで使用してください。",
            u"出庫情報のクリップボードへの出力が完了しました。エクセルシート等に貼り付けてご使用下さい。",
            u"出庫情報のクリップボードへの出力が完了しました。エクセルシート等に貼り付けてご使用下さい。"};
}

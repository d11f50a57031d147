/*
 * Runs the dialog that prints a summary grid: each grid column becomes a list row with a check and
 * a width, taken from the stored settings of the table kind or else from the grid.
 * ShowSummaryPrint hands over the grid, the list columns and the dates; showing the form fills the
 * controls, and a click on print or PDF turns the rows into the print items of the shared report
 * ABCQR, stores them and prepares the pages. The kind is read from SummaryOption at each step, so
 * loading and saving agree only while it stays the same.
 */
#include "printing/ABCPrintFrm.h"

#include "controls/RowDrawDelegate.h"
#include "controls/XnsGrid.h"
#include "foundation/KeyFilters.h"
#include "foundation/TSCommonLib.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/printing/PrintSettings.h"
#include "platform/report/QuickRep.h"
#include "printing/ABCQR.h"
#include "printing/ListPrintOptions.h"
#include "printing/PdfFileSave.h"

#include <QScopeGuard>
#include <QStyledItemDelegate>

#include <algorithm>
#include <span>

using namespace Qt::StringLiterals;

TABCPrintForm* ABCPrintForm = nullptr;

namespace {

using Tavrel::IntOr;

// Holds a row's grid column. The check is stored on the same cell of the item under
// kPrintItemCheckRole, so the two roles must differ.
constexpr int kColumnRole = Qt::UserRole;

// The shares print at the one decimal the analysis shows: at two, the print would add a 0
// to the shown text where the value's second decimal is another digit.
constexpr int kABCTypes[] = {2, 1, 4, 4, 6, 6, 2};
// The last two of the month and day summaries: the returns to the supplier.
constexpr int kMonthTypes[] = {2, 2, 3, 3, 3, 4, 4, 4, 4, 6, 6, 3, 4};
constexpr int kDayTypes[] = {2, 3, 3, 3, 4, 4, 4, 4, 3, 4};
// The list's history columns by their column id.
constexpr int kHistoryTypes[] = {3, 1, 1, 1, 1, 1, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 1, 1, 4};
// Grid columns 0 to 3 of the list print as text. Later columns look up their definition by the
// unshifted grid column, so listColumns needs entries for the lead columns too.
constexpr int kListLeadColumns = 4;

// What each table kind shows, loads and stores.
struct SummaryKindPrint {
    const char16_t* caption;
    bool (*load)(TStringList*, typStockListPrintSetting*);
    bool (*save)(const std::vector<StockListPrintStru>&, const typStockListPrintSetting&, Tavrel::ListPrintShown&);
};
// Indexed by SummaryKind, so the order is fixed: 0 ABC, 1 month, 2 day, 3 list.
constexpr SummaryKindPrint kKinds[] = {
    {u"ABC分析表印刷", Tavrel::LoadABCPrintItems, Tavrel::SaveABCPrintItems},
    {u"月別集計表印刷", Tavrel::LoadMonthSummaryPrintItems, Tavrel::SaveMonthSummaryPrintItems},
    {u"日別集計表印刷", Tavrel::LoadDaySummaryPrintItems, Tavrel::SaveDaySummaryPrintItems},
    {u"入出庫表印刷", Tavrel::LoadWarehousingShipmentPrintItems, Tavrel::SaveWarehousingShipmentPrintItems},
};

// The kind the summary window shows; the list for a value outside the four.
const SummaryKindPrint& CurrentKind()
{
    const int kind = SummaryOption.SummaryKind;
    return kKinds[kind >= 0 && kind < 4 ? kind : 3];
}

} // namespace

namespace Tavrel {

// Returns a TSummaryPrintType value as an int, 0 when the column has none. For example kind 0,
// column 3 gives 4, an amount, while column 7 is past the seven ABC types and gives 0. A kind
// other than 0 to 2 is treated as the list, as CurrentKind does.
int SummaryColumnPrintType(int kind, int column, const std::vector<DFldStru>& listColumns)
{
    const auto typeAt = [column](std::span<const int> types) {
        return column >= 0 && column < static_cast<int>(types.size()) ? types[static_cast<std::size_t>(column)] : 0;
    };
    switch (kind) {
    case 0: return typeAt(kABCTypes);
    case 1: return typeAt(kMonthTypes);
    case 2: return typeAt(kDayTypes);
    default: break;
    }
    if (column >= 0 && column < kListLeadColumns)
        return 1;
    if (column < 0 || column >= static_cast<int>(listColumns.size()))
        return 0;
    const DFldStru& shown = listColumns[static_cast<std::size_t>(column)];
    if (shown.GetFieldName().isEmpty() || shown.FieldID < 0)
        return 0;
    // The field id, not the grid column, picks the type: id 9 gives 4, and ids from 19 on are past
    // the table and print as text.
    return shown.FieldID < static_cast<int>(std::size(kHistoryTypes)) ? kHistoryTypes[shown.FieldID] : 1;
}

} // namespace Tavrel

TABCPrintForm::TABCPrintForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"ABCPrintForm"_s);
    SetCaption(u"ABC分析表印刷"_s);
    // Has to come first: it creates ReadDataLV, which the delegate is set on.
    BuildControls();
    ReadDataLV->setItemDelegate(new TRowDrawDelegate(
        [this](QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
            DrawRow(painter, option, index);
        },
        this));
}

TABCPrintForm::~TABCPrintForm() = default;

int TABCPrintForm::RowColumn(int row) const
{
    // A row out of range gives -1, which SummaryColumnPrintType turns into type 0.
    const QTreeWidgetItem* item = ReadDataLV->topLevelItem(row);
    return item ? item->data(0, kColumnRole).toInt() : -1;
}

bool TABCPrintForm::RowChecked(int row) const
{
    const QTreeWidgetItem* item = ReadDataLV->topLevelItem(row);
    return item && item->data(0, kPrintItemCheckRole).toBool();
}

void TABCPrintForm::DrawRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (const QTreeWidgetItem* row = ReadDataLV->topLevelItem(index.row()))
        DrawPrintItemCell(painter, option, *row, index.column(), ChkImgList);
}

void TABCPrintForm::FormShow(QObject* /*Sender*/)
{
    // Filled before DispData, which finds the stored font by its place in this list. Clearing
    // keeps the faces from piling up when the form is shown again.
    FontsCBox->ClearItems();
    for (const QString& face : Tavrel::PrintFontFaces())
        FontsCBox->AddItem(face);
    DispData();
}

// Loads the stored columns and page values of the current kind, puts them into the controls,
// builds one row per grid column and last keeps what was shown for the later save.
void TABCPrintForm::DispData()
{
    const int kind = SummaryOption.SummaryKind;
    const SummaryKindPrint& print = CurrentKind();
    SetCaption(QString::fromUtf16(print.caption));
    TStringList lines;
    typStockListPrintSetting setting;
    static_cast<void>(print.load(&lines, &setting)); // always true
    // Month and day titles are built anew at each showing, so a stored title appears only for the
    // ABC table and the list. Year 2024 and month 5 give "日別集計表印刷 (2024年5月)".
    if (kind == 1)
        TitleEdit->SetText(Caption() + QString::asprintf(" (%d年)", SummaryYear));
    else if (kind == 2)
        TitleEdit->SetText(Caption() + QString::asprintf(" (%d年%d月)", SummaryYear, SummaryMonth));
    else
        TitleEdit->SetText(setting.Title);

    PaperSizeRGroup->SetItemIndex(setting.PaperSize);
    PrintDirRGroup->SetItemIndex(setting.PrintDir);
    // Modes other than 0 and 1 show as the third choice.
    GridWidthRGroup->SetItemIndex(setting.GridWidthMode == 0 ? 0 : setting.GridWidthMode == 1 ? 1 : 2);
    CenteringRGroup->SetItemIndex(setting.IsCentering ? 0 : 1);
    SummaryRGroup->SetVisible(kind != 0);
    SummaryRGroup->SetItemIndex(setting.IsSummaryRow ? 0 : 1);
    RowHeightEdit->SetText(QString::asprintf("%i", setting.RowHeight));
    TitleRowHeightEdit->SetText(QString::asprintf("%i", setting.TitleRowHeight));
    FontsCBox->SetItemIndex(FontsCBox->IndexOf(setting.FontName));
    FontSizeCBox->SetItemIndex(FontSizeCBox->IndexOf(QString::asprintf("%i", setting.FontSize)));
    // Taken when the stored face is not among the listed ones.
    if (FontsCBox->ItemIndex() < 0)
        FontsCBox->SetItemIndex(FontsCBox->IndexOf(u"ＭＳ ゴシック"_s));

    ReadDataLV->clear();
    XnsGrid* grid = SummaryGrid;
    // Without a grid the list stays empty, and SetPrintStatus then refuses to print.
    for (int column = 0; grid && column < grid->ColCount(); ++column) {
        // The summary window marks its sort column's title; the list names the plain title.
        QString title = grid->ReadCell(0, column);
        if (title.startsWith(u'△') || title.startsWith(u'▽'))
            title.remove(0, 1);
        // A column with no stored line starts checked, at the grid's own width.
        bool checked = true;
        int width = grid->ColWidths(column);
        // Stored lines are matched by title, not by position, so a setting follows its column when
        // the grid's order changes. The first match wins, and columns with equal titles share it.
        for (int i = 0; i < lines.Count(); ++i) {
            if (Tavrel::ColumnLineName(lines.Strings(i)) != title)
                continue;
            const UnicodeString value = Tavrel::ColumnLineValue(lines.Strings(i));
            // The value holds the check, then the width: "1,80" is checked at 80. An empty value
            // leaves both defaults, and a single part leaves the grid's width.
            if (!value.isEmpty()) {
                std::vector<UnicodeString> parts;
                TSCommonLib::CSVDivide(value, parts);
                checked = !parts.empty() && IntOr(parts[0], 0) != 0;
                if (parts.size() > 1)
                    width = IntOr(parts[1], width);
            }
            break;
        }
        auto* row = new QTreeWidgetItem;
        row->setText(0, title);
        row->setText(1, QString::asprintf("%i", width));
        row->setData(0, kColumnRole, column);
        row->setData(0, kPrintItemCheckRole, checked);
        ReadDataLV->addTopLevelItem(row);
    }
    // Taken only once the rows stand, since RowItems reads them back. The stored names are added
    // below, also those that match no column of this grid.
    shown_ = {RowItems(), setting, {}};
    for (int i = 0; i < lines.Count(); ++i)
        shown_.storedColumns << Tavrel::ColumnLineName(lines.Strings(i));
}

// Gives an item for every row, the unchecked ones included. The report reads the cell of item i
// from grid column i, so leaving a row out would shift the columns after it.
std::vector<StockListPrintStru> TABCPrintForm::RowItems() const
{
    std::vector<StockListPrintStru> items;
    const int kind = SummaryOption.SummaryKind;
    for (int i = 0; i < ReadDataLV->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = ReadDataLV->topLevelItem(i);
        StockListPrintStru item;
        item.IsPrint = RowChecked(i);
        item.FieldID = 0;
        item.DataType = Tavrel::SummaryColumnPrintType(kind, RowColumn(i), WSColumns);
        item.FieldName = row->text(0);
        item.DispName = row->text(0);
        item.Width = IntOr(row->text(1), 20);
        items.push_back(item);
    }
    return items;
}

typStockListPrintSetting TABCPrintForm::ShownSetting() const
{
    typStockListPrintSetting setting;
    setting.Title = TitleEdit->Text();
    Tavrel::TakeTableOptions(*this, setting);
    setting.IsSummaryRow = SummaryRGroup->ItemIndex() == 0;
    return setting;
}

void TABCPrintForm::ReadDataLVMouseDown(QObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/, int X,
                                        int Y)
{
    QTreeWidgetItem* row = ReadDataLV->itemAt(X, Y);
    // Only x 0 to 16 counts as the check; a click further right changes no check.
    if (!row || X < 0 || X > 16)
        return;
    // Only shown: the checks are stored when a print or a PDF is started.
    row->setData(0, kPrintItemCheckRole, !row->data(0, kPrintItemCheckRole).toBool());
    ReadDataLV->viewport()->update();
}

void TABCPrintForm::EditBtnClick(QObject* /*Sender*/)
{
    QTreeWidgetItem* row = ReadDataLV->currentItem();
    // The current item can remain current without being selected, so both are asked.
    if (!row || !row->isSelected())
        return;
    UnicodeString text = row->text(1);
    if (Tavrel::AskPrintWidth(this, u"印刷幅設定"_s, text))
        row->setText(1, text);
}

void TABCPrintForm::AllSelectBtnClick(QObject* /*Sender*/)
{
    for (int i = 0; i < ReadDataLV->topLevelItemCount(); ++i)
        ReadDataLV->topLevelItem(i)->setData(0, kPrintItemCheckRole, true);
    ReadDataLV->viewport()->update();
}

void TABCPrintForm::PhotoRowHeightEditKeyPress(QObject* /*Sender*/, char16_t& Key)
{
    Key = Tavrel::checkNumberKey(Key);
}

void TABCPrintForm::PhotoRowHeightEditExit(QObject* Sender)
{
    Tavrel::CheckRowHeightEdit(this, Sender);
}

// Carries the dialog's choices into the report and stores them; false, with nothing stored, when
// no column is checked. It must succeed before the pages are prepared.
bool TABCPrintForm::SetPrintStatus()
{
    TABCQR* report = ABCQR;
    std::vector<StockListPrintStru>& items = report->PrintItems;
    // This is the report's own list, which SaveExcelOutitems reads, so it is filled before that
    // call.
    items = RowItems();
    if (std::none_of(items.begin(), items.end(), [](const StockListPrintStru& item) { return item.IsPrint; })) {
        nsLib::ErrMsgBox(this, u"印刷対象の項目は１個以上必要です");
        return false;
    }
    SaveExcelOutitems();

    report->DetailBand->Height = IntOr(RowHeightEdit->Text(), 20);
    Tavrel::ApplyTableOptions(*this, *report);
    // DispData hides the group for the ABC table, so a stored yes prints no totals row there.
    // ShownSetting reads the group even when hidden.
    report->IsSummaryRow = !SummaryRGroup->isHidden() && SummaryRGroup->ItemIndex() == 0;
    report->TitleLabel->Caption = TitleEdit->Text();
    report->Grid = SummaryGrid;
    return true;
}

void TABCPrintForm::SaveExcelOutitems()
{
    // Relies on SetPrintStatus having just filled the report's items; the click handler empties
    // them again at its end.
    static_cast<void>(CurrentKind().save(ABCQR->PrintItems, ShownSetting(), shown_)); // always true
}

// Serves both buttons: StockListPrintBtn opens the preview, another sender writes the PDF.
void TABCPrintForm::StockListPrintBtnClick(QObject* Sender)
{
    SetControlEnabled(false);
    TABCQR* report = ABCQR;
    // However the road ends, an exception included: the print items emptied, the controls
    // enabled again.
    const auto done = qScopeGuard([this, report] {
        report->PrintItems.clear();
        SetControlEnabled(true);
    });
    TQuickRep& rep = *report->StockQuickRep;
    if (Sender == StockListPrintBtn) {
        // Only the preview refuses this size; the PDF goes on with it. Leaving before
        // SetPrintStatus means the choices are not stored.
        if (PaperSizeRGroup->ItemIndex() == 3) {
            nsLib::ExcMsgBox(this, u"現在B4サイズの通常印刷はサポート出来ません。\n代わりに「一覧表PDF出力」をお試し下さい。");
            return;
        }
        if (!SetPrintStatus())
            return;
        // The preview shows prepared pages as they are.
        Tavrel::PrepareWithPageTotal(*report);
        report::PreviewModal(rep);
        report->StockQuickRepAfterPreview();
        return;
    }
    // The file is asked for first, so a cancelled choice stores nothing and prepares no pages.
    const std::optional<QString> file = Tavrel::PickPdfFile(this);
    if (!file || !SetPrintStatus())
        return;
    Tavrel::PrepareWithPageTotal(*report);
    // A failure has told its box.
    static_cast<void>(Tavrel::SavePdfFile(this, report->QRepPDF, *file));
    // Reached after a failed write too, so the printables are freed either way.
    report->releaseLables();
}

void TABCPrintForm::CancelBtnClick(QObject* /*Sender*/) { Close(); }

void TABCPrintForm::SetControlEnabled(bool enabled) { Tavrel::SetPrintControlsEnabled(this, enabled); }

void Tavrel::ShowSummaryPrint(XnsGrid* grid, const std::vector<DFldStru>& listColumns, int year, int month)
{
    if (!ABCPrintForm)
        return;
    // Everything is handed over before ShowModal, because showing the form runs DispData, which
    // reads the grid and the dates.
    ABCPrintForm->SummaryGrid = grid;
    ABCPrintForm->WSColumns = listColumns;
    // A summary without a year or month (0) leaves the one handed over before.
    if (year != 0)
        ABCPrintForm->SummaryYear = year;
    if (month != 0)
        ABCPrintForm->SummaryMonth = month;
    ABCPrintForm->ShowModal();
}

// The warehousing/shipment list of the summary window: every movement of the project or of
// the selected folder with its running balance, narrowed by the filters, sorted by a header
// click, with a totals row.
#include "analysis/SummaryFrm.h"

#include "controls/HistoryGrid.h"
#include "foundation/dao/ReadSteps.h"
#include "foundation/nsLib.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/GoodsTurn.h"
#include "model/StockData.h"
#include "model/analysis/SummaryOption.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Wait.h"

#include <QScopeGuard>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLeadColumns = 4; // goods number, goods ID, trade name, storage place
constexpr int kDataRow = 2;     // rows 0 (titles) and 1 (totals) are fixed
// The stock columns of the leading grid columns, in their order.
constexpr DFldDef kLeadFields[kLeadColumns] = {dfGoodsTurn, dfGoodsID, dfTradeName, dfStockPlace};

const DFldStru& StockColumn(DFldDef id)
{
    return static_cast<std::size_t>(id) < DSets.size() ? DSets[id] : DSetsMaster[id];
}

// The history columns whose totals row holds a sum. 在庫数 is each goods number's running
// balance at its row: balances of one item at many times, or of many items, add up to no stock.
bool IsListSummedColumn(int id)
{
    switch (id) {
    case ofShipmentCount:
    case ofWarehousingCount:
    case ofWarehousingAmount:
    case ofShipmentAmount:
    case ofSalesPrice:
    case ofFee:
    case ofTransferAmount:
    case ofShipmentExpense:
    case ofGrossProfit:
        return true;
    default:
        return false;
    }
}

// Whether a merged row is left out by the list's filters.
struct ListFilter {
    Tavrel::GoodsTurnIndex<bool> trash;
    bool warehousingOnly = false;
    bool shipmentOnly = false;
    UnicodeString goodsTurn, tradeName, supplier, destination;
    bool dayRange = false;
    UnicodeString start, end;

    bool Removes(const ClsWSHistory& row) const
    {
        if (trash.contains(row.GoodsTurn))
            return true;
        if ((warehousingOnly && row.IsShipment) || (shipmentOnly && !row.IsShipment))
            return true;
        if (!row.GoodsTurn.startsWith(goodsTurn))
            return true;
        if (!row.TradeName.contains(tradeName) || !row.Supplier.contains(supplier) ||
            !row.ShipmentName.contains(destination))
            return true;
        if (!dayRange || (start.isEmpty() && end.isEmpty()))
            return false;
        if (row.Date.isEmpty())
            return true;
        return (!start.isEmpty() && row.Date < start) || (!end.isEmpty() && row.Date > end);
    }
};

} // namespace

UnicodeString TSummaryForm::WSFieldAt(int column) const
{
    if (column >= 0 && column < kLeadColumns)
        return StockColumn(kLeadFields[column]).GetFieldName();
    if (column < 0 || column >= static_cast<int>(WSColumns.size()))
        return {};
    return WSColumns[static_cast<std::size_t>(column)].GetFieldName();
}

void TSummaryForm::DispWarehousingShipmentGrid(bool setWidths)
{
    // Nothing is read while the controls are being filled at a showing.
    if (!IsShown)
        return;
    const vcl::FailureWatch watch;
    SetSummaryOptions();
    SummaryPageControl->SetActivePage(WarehousingShipmentSheet);
    SummaryGrid->SetRowCount(3);
    SummaryGrid->SetFixedRows(2);
    SummaryGrid->SetFixedCols(0);
    int shown = Tavrel::ReadOSets(false);
    if (shown < 0)
        shown = Tavrel::SetColFromOSets();
    const int count = shown + 3;
    SummaryGrid->SetColCount(count);
    for (int row = 0; row < kDataRow; ++row)
        for (int column = 0; column < count; ++column)
            SummaryGrid->WriteCell(row, column, UnicodeString());

    const GridSortStru& sort = GridWarehousingShipmentList;
    WSColumns.assign(static_cast<std::size_t>(std::max(kOSetsCount, count)), DFldStru());
    for (const DFldStru& def : OSets) {
        if (def.GridCol < 1)
            continue;
        const int column = def.GridCol + 3;
        SummaryGrid->WriteCell(0, column, Tavrel::SortMarkedTitle(def.GetDispName(), def.GetFieldName(), sort));
        SummaryGrid->SetColumnType(column, def.DataType == dftNumber ? cstNumber : cstText, false);
        if (setWidths)
            SummaryGrid->SetColWidths(column, def.Width);
        WSColumns[static_cast<std::size_t>(column)] = def;
    }
    for (int column = 0; column < kLeadColumns; ++column) {
        const DFldStru& def = StockColumn(kLeadFields[column]);
        SummaryGrid->WriteCell(0, column, Tavrel::SortMarkedTitle(def.GetDispName(), def.GetFieldName(), sort));
        SummaryGrid->SetColumnType(column, cstText, false);
        if (setWidths)
            SummaryGrid->SetColWidths(column, def.Width);
    }
    // The sort follows its field to whichever column shows it now; a field no longer shown
    // sorts nothing.
    GridWarehousingShipmentList.Col = -1;
    for (int column = 0; column < count && !sort.FldName.isEmpty(); ++column) {
        if (WSFieldAt(column) == sort.FldName) {
            GridWarehousingShipmentList.Col = column;
            break;
        }
    }

    // The rows shown before go first: the grid would paint them while the new ones are read.
    WSMixList.clear();
    static_cast<void>(Tavrel::SetGridShipmentData(WSMixList, SummaryGrid, 3)); // hides the grid
    // The filters as the controls hold them now: they take no input until the list is built.
    ListFilter filter;
    filter.goodsTurn = WSHGoodsTurnEdit->Text().trimmed();
    filter.tradeName = WSHTradeNameEdit->Text();
    filter.supplier = SupplierNameEdit->Text();
    filter.destination = ShipmentNameEdit->Text();
    filter.dayRange = WSHDayRangeRBtn->Checked();
    filter.start = WSHStartDayEdit->Text().trimmed();
    filter.end = WSHEndDayEdit->Text().trimmed();
    filter.warehousingOnly = WRBtn->Checked();
    filter.shipmentOnly = DRBtn->Checked();
    // The trash box's goods numbers: their movements never show.
    ClsStockDataList trashList;
    const auto arrange = [this, &filter, &trashList] {
        // Touches the lists alone, never a control or the connection.
        for (std::size_t i = 0; i < trashList.size(); ++i)
            filter.trash.insert(trashList[i].品番, true);
        if (!Tavrel::MixWarehousingHistoryAndSalesDataList(WSMixList, UnicodeString(), WSWareHistList, WSSalesList))
            return false;
        // Balances were counted over the whole history above and stay as they are.
        std::erase_if(WSMixList, [&filter](const ClsWSHistory& row) { return filter.Removes(row); });
        return true;
    };
    bool cancelled = false;
    // The panel tells what goes on while the grid is hidden, and says its own text again after.
    const UnicodeString idle = GridPanel->Caption();
    const auto restore = qScopeGuard([this, &idle] { GridPanel->SetCaption(idle); });
    // A history read or merged in part would show as complete: nothing is shown instead.
    if (!BuildWSHistory(trashList, arrange, cancelled)) {
        WSMixList.clear();
        WSSalesList.clear();
        WSWareHistList.clear();
        if (!cancelled)
            ShowSummaryFailure(watch.Reason());
        return;
    }

    WriteWSTotals();
    if (setWidths) {
        // Shown anew from its first column and row, wherever another kind was scrolled.
        SummaryGrid->SetLeftCol(0);
        SummaryGrid->SetTopRow(kDataRow);
    }
}

bool TSummaryForm::BuildWSHistory(ClsStockDataList& trashList, const std::function<bool()>& arrange,
                                  bool& cancelled)
{
    // The reads run here, on the thread that owns the project's connection, and the windows
    // paint between two steps. A worker thread could not have the connection meanwhile: it is
    // opened without the engine's own locks, and a timer of this thread may use it during the
    // wait. Between two rows of a read the connection is free for another statement.
    WSReadCancelBtn->show();
    const auto restore = qScopeGuard([this] { WSReadCancelBtn->hide(); });
    const auto tell = [this](std::size_t rows) {
        GridPanel->SetCaption(u"入出庫データを読み込んでいます（%1 件）"_s.arg(rows));
    };
    tell(0);
    // The engine may sort every row before it hands over the first: a read that may be long
    // (none before, or one of a step or more) shows at once that it reads. A short list read
    // again does not flash the panel.
    const std::size_t before = WSSalesList.size() + WSWareHistList.size();
    if (before == 0 || before >= WSReadStep)
        GridPanel->repaint();
    vcl::Wait wait(WSReadCancelBtn);
    {
        Tavrel::ScopedReadSteps steps(WSReadStep, [&tell, &wait](std::size_t rows) {
            tell(rows);
            wait.Progress(0);
            return !wait.Cancelled();
        });
        const bool read = trashList.LoadFolderRows(kTrashFolderID) &&
                          WSSalesList.SalesLoadFromGoodsTurn(UnicodeString(), true) &&
                          WSWareHistList.LoadWareHistFromGoodsTurn(UnicodeString(), true);
        cancelled = steps.Stopped();
        if (!read || cancelled)
            return false;
    }
    // A list read in steps is merged on a worker, the windows painting and the cancel taken
    // meanwhile: the merge needs neither the connection nor a control. A short one is merged
    // here, where it takes less than a paint.
    if (WSSalesList.size() + WSWareHistList.size() < WSReadStep) {
        if (!arrange())
            return false;
    } else {
        GridPanel->SetCaption(u"入出庫一覧を並べています"_s);
        const bool arranged = wait.Run(arrange);
        cancelled = wait.Cancelled();
        if (!arranged || cancelled)
            return false;
    }
    // The grid takes the rows in steps too, the windows painting and the cancel taken at each
    // step that moves the share written: a long list would otherwise keep the window from both
    // for seconds.
    const std::size_t rows = WSMixList.size();
    static_cast<void>(Tavrel::SetGridShipmentData(WSMixList, SummaryGrid, 3, WSReadStep, [&wait, rows](std::size_t written) {
        wait.Progress(static_cast<int>(written * 100 / rows));
        return !wait.Cancelled();
    })); // false for an empty list too: the grid hidden
    cancelled = wait.Cancelled();
    return !cancelled;
}

void TSummaryForm::WriteWSTotals()
{
    // Once per build, not per painted cell: the rows change only here.
    std::vector<int> summed;
    for (int column = kLeadColumns; column < SummaryGrid->ColCount(); ++column) {
        const bool isSummed = column < static_cast<int>(WSColumns.size()) &&
                              WSColumns[static_cast<std::size_t>(column)].FieldName[0] != u'\0' &&
                              IsListSummedColumn(WSColumns[static_cast<std::size_t>(column)].FieldID);
        if (isSummed)
            summed.push_back(column);
        else
            SummaryGrid->WriteCell(1, column, UnicodeString());
    }
    const std::vector<UnicodeString> totals = Tavrel::HistoryColumnTotals(*SummaryGrid, summed, WSColumns);
    for (std::size_t k = 0; k < summed.size(); ++k)
        SummaryGrid->WriteCell(1, summed[k], totals[k]);
}

void TSummaryForm::WSHWholeRBtnClick(QObject* /*Sender*/)
{
    DispWarehousingShipmentGrid(false);
    SetSummaryKindBtnDisp();
}

void TSummaryForm::WSHNoDayRangeRBtnClick(QObject* /*Sender*/)
{
    SetWSHDayEditsOpen(!WSHNoDayRangeRBtn->Checked());
    DispWarehousingShipmentGrid(false);
    SetSummaryKindBtnDisp();
}

void TSummaryForm::SetWSHDayEditsOpen(bool open)
{
    for (TEdit* edit : {WSHStartDayEdit, WSHEndDayEdit}) {
        edit->SetColor(open ? clWindow : clSilver);
        edit->SetReadOnly(!open);
        edit->SetEnabled(open);
    }
}

void TSummaryForm::SummaryGridMouseDown(QObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/, int X, int Y)
{
    if (Button != mbLeft || SummaryPageControl->ActivePage() != WarehousingShipmentSheet || !SummaryGrid->isVisible())
        return;
    int column = 0;
    int row = 0;
    SummaryGrid->MouseToCell(X, Y, column, row);
    if (row != 0)
        return;
    const ClsWSHistory* selected = SummaryGrid->Row() >= kDataRow
                                       ? static_cast<ClsWSHistory*>(SummaryGrid->Objects(0, SummaryGrid->Row()))
                                       : nullptr;
    const UnicodeString selectedID = selected ? selected->ID : UnicodeString();
    GridSortStru& sort = GridWarehousingShipmentList;
    const UnicodeString field = WSFieldAt(column);
    sort.Col = column;
    if (field.isEmpty() || field != sort.FldName) {
        sort.FldName = field;
        sort.Vect = 1;
    } else if (sort.Vect > 0) {
        sort.Vect = -1;
    } else {
        sort.FldName.clear();
        sort.Vect = 0;
    }
    DispWarehousingShipmentGrid(false);
    for (int r = kDataRow; r < SummaryGrid->RowCount() && !selectedID.isEmpty(); ++r) {
        const auto* merged = static_cast<ClsWSHistory*>(SummaryGrid->Objects(0, r));
        if (merged && merged->ID == selectedID) {
            SummaryGrid->SetRow(r);
            break;
        }
    }
    SummaryGrid->Invalidate();
}

void TSummaryForm::SummaryGridSort(QObject* /*Sender*/, int Row1, int Row2, int& iSort)
{
    const GridSortStru& sort = GridWarehousingShipmentList;
    if (!IsShown || sort.FldName.isEmpty() || sort.Vect == 0 || sort.Col < 0)
        return;
    const int column = sort.Col;
    bool byText = column < kLeadColumns;
    if (!byText && column < static_cast<int>(WSColumns.size())) {
        const int type = WSColumns[static_cast<std::size_t>(column)].DataType;
        byText = type == dftDate || type == dftText;
    }
    iSort = Tavrel::CompareSortCells(SummaryGrid->ReadCell(Row1, column), SummaryGrid->ReadCell(Row2, column), !byText,
                                     sort.Vect);
}

/*
 * Loads the merged warehousing and shipment history of a goods number and governs how a grid
 * shows, sorts and selects it. SetHistoryTitles builds the column list, indexed by grid column,
 * which the cell, sort and header functions then read, so it must run before them. Body rows carry
 * a pointer to their merged row in column 0, and through it clicks and colours find the movement.
 * The last two functions touch no grid: from a row and the form's mode they work out which
 * buttons, fields and menu entry apply.
 */
#include "movements/MovementHistoryGrid.h"

#include "controls/HistoryGrid.h"
#include "controls/XnsGrid.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/HeldHistory.h"
#include "model/ProjectOptions.h"
#include "model/SalesData.h"
#include "model/StockData.h"
#include "model/WSHistory.h"
#include "model/WarehousingHistory.h"

#include <algorithm>

namespace {

constexpr int kDataRow = 2; // rows 0 (titles) and 1 (totals) are fixed

// The columns the totals row sums.
bool IsSummedColumn(int id)
{
    // The stock count is left out because it is a running balance, whose sum would mean nothing;
    // HistoryCellAttr shows the current stock in its place.
    switch (id) {
    case ofShipmentCount:
    case ofWarehousingCount:
    case ofWarehousingAmount:
    case ofShipmentAmount:
    case ofSalesPrice:
    case ofTransferAmount:
    case ofShipmentExpense:
    case ofGrossProfit:
        return true;
    default:
        return false;
    }
}

// The column definition shown in a grid column; null for none (column 0, or past the end).
const DFldStru* ColumnAt(const std::vector<DFldStru>& columns, int column)
{
    if (column < 0 || column >= static_cast<int>(columns.size()))
        return nullptr;
    const DFldStru& def = columns[static_cast<std::size_t>(column)];
    // An empty field name marks a slot SetHistoryTitles filled with a blank definition because no
    // column claimed it.
    return def.FieldName[0] == u'\0' ? nullptr : &def;
}

UnicodeString TwoDecimals(const nsDouble& value)
{
    return value.ToStrEX(2, vtTruncate, true);
}

} // namespace

namespace Tavrel {

void SetHistoryGridLook(XnsGrid& grid)
{
    constexpr TColor kFixedCellColor = 0xD9D9D9;
    grid.SetFixedRows(2);
    grid.SetFixedCols(1);
    // Two fixed rows and one body row, the size before any history is filled in.
    grid.SetRowCount(3);
    grid.SetDefaultRowHeight(18);
    grid.SetFixedColor(kFixedCellColor);
    // The options are added to those already set, so the grid's other options stay.
    grid.SetOptions(grid.Options() | goRowSelect | goColSizing);
    grid.EnableCtrlC = true;
    grid.SetActiveCellColor(kHistoryCurrentRowColor);
    grid.SetSelectCellColor(kHistoryCurrentRowColor);
}

void SetHistoryTitles(XnsGrid& grid, std::vector<DFldStru>& columns, const GridSortStru& sort, int firstColumnWidth)
{
    // A negative count means the stored settings gave none, and the columns are then set up from
    // OSets.
    int count = ReadOSets(false);
    if (count < 0)
        count = SetColFromOSets();
    grid.SetColCount(count);
    // Old titles and totals are wiped first; a column that has no definition now would otherwise
    // keep its former text.
    for (int row = 0; row < kDataRow; ++row)
        for (int column = 0; column < count; ++column)
            grid.WriteCell(row, column, UnicodeString());

    // One slot for each grid column, so that a column number is also the index. Slot 0 stays
    // blank, since definitions with a GridCol of 0 or less are passed over.
    columns.assign(static_cast<std::size_t>(count), DFldStru());
    for (const DFldStru& def : OSets) {
        // The upper bound keeps both the grid and the list from being written past their end when
        // a definition names a column beyond the count.
        if (def.GridCol <= 0 || def.GridCol >= count)
            continue;
        grid.WriteCell(0, def.GridCol, SortMarkedTitle(def.GetDispName(), def.GetFieldName(), sort));
        grid.SetColumnType(def.GridCol, def.DataType == dftNumber ? cstNumber : cstText, false);
        grid.SetColWidths(def.GridCol, def.Width);
        columns[static_cast<std::size_t>(def.GridCol)] = def;
    }
    grid.SetColWidths(0, firstColumnWidth);
}

UnicodeString HistoryFieldAt(const std::vector<DFldStru>& columns, int column)
{
    const DFldStru* def = ColumnAt(columns, column);
    return def ? def->GetFieldName() : UnicodeString();
}

bool HistoryLimitedByCondition()
{
    // The warehousing rows are loaded within these bounds; the shipment rows never are.
    return !Srchs.PurchaseDateMin.isEmpty() || !Srchs.PurchaseDateMax.isEmpty();
}

void LoadMergedHistory(const UnicodeString& goodsTurn, ClsWarehousingHistoryList& wareHist, ClsSalesDataList& sales,
                       std::vector<ClsWSHistory>& merged, HeldHistory* held)
{
    // held may be null for a caller that keeps no history between loads. It is opened before the
    // reading starts and dropped again if any part fails, so that no later reload builds on a
    // partial one.
    if (held)
        held->Begin(goodsTurn);
    // A history that cannot be read shows empty rather than half of it. Only the goods
    // number's own shipment rows are merged, so only they are read, whatever the summary's
    // whole-project option: a project of a million movements must not be read per click.
    if (!sales.LoadOfGoodsTurns({goodsTurn}) || !wareHist.LoadWareHistFromGoodsTurn(goodsTurn, false) ||
        !MixWarehousingHistoryAndSalesDataList(merged, goodsTurn, wareHist, sales)) {
        merged.clear();
        if (held)
            held->Forget();
    }
}

void ReloadMergedHistory(const UnicodeString& goodsTurn, ClsWarehousingHistoryList& wareHist, ClsSalesDataList& sales,
                         std::vector<ClsWSHistory>& merged, HeldHistory& held)
{
    // First tries to bring the lists up to date from this program's own writes; only when that is
    // not possible is the history read again in full.
    if (!held.TakeOwnWrites(goodsTurn, wareHist, sales, merged))
        LoadMergedHistory(goodsTurn, wareHist, sales, merged, &held);
}

void TakeRunningStockCount(ClsStockData& record, const std::vector<ClsWSHistory>& merged)
{
    // A balance counted over part of the history is not the stock count.
    if (merged.empty() || HistoryLimitedByCondition())
        return;
    // The last merged row must be the latest movement, since its balance is taken as the stock. On
    // an empty or limited history the record keeps the count it had.
    record.在庫数 = merged.back().StockCount;
}

ClsWSHistory* HistoryRowObject(XnsGrid& grid, int row)
{
    if (row < kDataRow || row >= grid.RowCount())
        return nullptr;
    // Objects takes the column first, while ReadCell and WriteCell take the row first. The cast is
    // right only while column 0 holds nothing but merged rows; a row without an object gives null.
    return static_cast<ClsWSHistory*>(grid.Objects(0, row));
}

// Tells a loss from the text a cell shows. "-1,234" passes: the comma is skipped and four digits
// are counted. "1,234" fails for want of the sign, and "-12.5" fails at the full stop.
bool IsNegativeWholeNumber(const UnicodeString& text)
{
    if (text.size() > 32 || !text.startsWith(u'-'))
        return false;
    int digits = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u',')
            continue;
        if (ch < u'0' || ch > u'9')
            return false;
        ++digits;
    }
    // A sign alone, or a sign with commas only, is no number.
    return digits > 0;
}

// Answers the look of one cell. fontNumber is changed only where a rule applies, so the caller's
// value stands for all other cells.
void HistoryCellAttr(XnsGrid& grid, const std::vector<DFldStru>& columns, const ClsStockData* current,
                     const HistoryGridStyle& style, int row, int column, int& fontNumber, StrPosX& posX,
                     StrPosY& posY)
{
    if (row == 0 || column == 0) {
        posX = spCenter;
        posY = spMiddle;
        if (row >= kDataRow && column == 0) {
            // Column 0 marks the side of the movement by colour: the style's shipment font for a
            // shipment, font 1 for a warehousing row.
            if (const ClsWSHistory* merged = HistoryRowObject(grid, row))
                fontNumber = merged->IsShipment ? style.ShipmentFont : 1;
        }
        return;
    }
    const DFldStru* def = ColumnAt(columns, column);
    if (!def) {
        posX = spLeft;
        return;
    }
    // The totals are written while the cell's look is asked for, so they follow whatever rows the
    // grid holds then. The code goes on afterwards, because the cell needs its alignment and font
    // too.
    if (row == 1) {
        const int id = def->FieldID;
        if (IsSummedColumn(id) && (id != ofWarehousingAmount || style.TotalsWarehousingAmount))
            grid.WriteCell(1, column, HistoryColumnTotals(grid, {column}, columns).front());
        else if (def->FieldID == ofStockCount)
            grid.WriteCell(1, column, current ? TwoDecimals(current->在庫数) : UnicodeString());
    }
    if (def->DataType == dftNumber)
        posX = spRight;
    else if (def->FieldID == ofKind && style.CentreKind)
        posX = spCenter;
    else
        posX = spLeft;

    // A negative profit outranks the current-row font, so a loss stays marked on the selected row.
    // The row is not tested, so a negative total in row 1 is marked as well.
    if (def->FieldID == ofGrossProfit && IsNegativeWholeNumber(grid.ReadCell(row, column)))
        fontNumber = style.ShipmentFont;
    else if (style.CurrentRowFont != 0 && row == grid.Row() && row >= kDataRow)
        fontNumber = style.CurrentRowFont;
}

int CompareHistoryRows(XnsGrid& grid, const std::vector<DFldStru>& columns, const GridSortStru& sort, int row1,
                       int row2)
{
    // Asked for every pair the sort compares: an unsorted grid answers at once, and the
    // column is found without making a text of each column's name.
    if (sort.FldName.isEmpty())
        return 0;
    int column = -1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const char16_t* const name = columns[i].FieldName;
        // The search is bounded by the array's size, so a name that fills it without a terminator
        // is still read correctly. Blank slots give length 0 and are skipped.
        const auto length = std::find(name, name + std::size(columns[i].FieldName), u'\0') - name;
        if (length > 0 && QStringView(name, length) == sort.FldName) {
            column = static_cast<int>(i);
            break;
        }
    }
    // Answering 0 calls the rows equal, so a sort field that is not on the grid puts no order on
    // them.
    if (column < 0 || columns[static_cast<std::size_t>(column)].GridCol <= 0)
        return 0;
    return CompareSortCells(grid.ReadCell(row1, column), grid.ReadCell(row2, column),
                            columns[static_cast<std::size_t>(column)].DataType == dftNumber, sort.Vect);
}

void StepHistorySort(GridSortStru& sort, const UnicodeString& fieldName)
{
    // Clicks on one title run through three states: the first sets Vect to 1, the second to -1,
    // the third clears the field and sets 0. Another title starts again at 1. Column 0 has an
    // empty name, and CompareHistoryRows treats an empty field as unsorted.
    if (fieldName.isEmpty() || fieldName != sort.FldName) {
        sort.FldName = fieldName;
        sort.Vect = 1;
    } else if (sort.Vect < 0) {
        sort.FldName.clear();
        sort.Vect = 0;
    } else {
        sort.Vect = -1;
    }
}

int HistoryRowOfID(XnsGrid& grid, const UnicodeString& id)
{
    for (int row = kDataRow; row < grid.RowCount(); ++row) {
        const ClsWSHistory* merged = HistoryRowObject(grid, row);
        if (merged && merged->ID == id)
            return row;
    }
    return -1;
}

void HistoryHeaderClick(XnsGrid& grid, int column, GridSortStru& sort, std::vector<DFldStru>& columns,
                        std::vector<ClsWSHistory>& merged, const std::function<void()>& setTitlePart)
{
    // The selection is remembered by ID, copied before the grid is refilled, because sorting moves
    // the movement to another row number.
    const ClsWSHistory* selected = HistoryRowObject(grid, grid.Row());
    const UnicodeString selectedID = selected ? selected->ID : UnicodeString();
    StepHistorySort(sort, HistoryFieldAt(columns, column));
    SetTVCondtion();
    if (setTitlePart)
        setTitlePart();
    // The refill comes after the sort has been stepped, so that the rows are laid out in the new
    // order.
    SetGridShipmentData(merged, &grid, 0);
    // With nothing selected before, or the movement not found, the grid's row is left where the
    // refill put it.
    const int row = selectedID.isEmpty() ? -1 : HistoryRowOfID(grid, selectedID);
    if (row >= 0)
        grid.SetRow(row);
    grid.Invalidate();
}

ClsWSHistory* HistoryGridMouseDown(XnsGrid& grid, TMouseButton button, int x, int y, GridSortStru& sort,
                                   std::vector<DFldStru>& columns, std::vector<ClsWSHistory>& merged,
                                   const std::function<void()>& setTitlePart)
{
    int column = 0;
    int row = 0;
    grid.MouseToCell(x, y, column, row);
    // A left click on the titles sorts; a left click in the body returns null and is not acted on
    // here.
    if (button == mbLeft && row == 0) {
        HistoryHeaderClick(grid, column, sort, columns, merged, setTitlePart);
        return nullptr;
    }
    if (button != mbRight)
        return nullptr;
    ClsWSHistory* under = HistoryRowObject(grid, row);
    // The selection moves to the row under the pointer, so that the row returned is also the one
    // highlighted.
    if (under)
        grid.SetRow(row);
    return under;
}

HistoryClickEffect HistoryRowClick(bool hasCurrentStock, const ClsWSHistory* row, bool gridVisible, int mode)
{
    // Fields not assigned below keep the defaults of HistoryClickEffect. The order of the tests
    // matters: an absent row or hidden grid switches the buttons off in modes 2 to 4 too, while a
    // present row changes nothing in those modes.
    HistoryClickEffect effect;
    if (!hasCurrentStock)
        return effect;
    if (!row || !gridVisible) {
        effect.ShipmentBtn = effect.ShipmentReferenceBtn = effect.ShipmentReturnSubBtn = effect.ShipmentReturnBtn =
            false;
        effect.MainShipmentReference = effect.MainShipment = effect.MainReturn = false;
        return effect;
    }
    if (mode == 2 || mode == 3 || mode == 4)
        return effect;
    const auto emptyStocking = [&effect] {
        effect.StockingNum = UnicodeString();
        effect.StockingDay = UnicodeString();
    };
    // Shipment and warehousing kinds can share this switch because their values differ; the labels
    // would not compile otherwise. These special kinds are settled in the remaining modes too,
    // ahead of the test for modes 0 and 1.
    switch (row->Kind) {
    case whTakeBack:
        emptyStocking();
        effect.ShipmentReturnSubBtn = false;
        effect.ShipmentReturnBtn = true;
        effect.MainReturn = false;
        effect.MainTakeBack = true;
        return effect;
    case skReturn:
    case whStocktaking:
    case whComposition:
    case skDivision:
        emptyStocking();
        effect.ShipmentReturnSubBtn = effect.ShipmentReturnBtn = false;
        effect.MainReturn = effect.MainTakeBack = false;
        return effect;
    default:
        break;
    }
    if (mode != 0 && mode != 1)
        return effect;
    if (row->IsShipment) {
        emptyStocking();
        effect.ShipmentReturnSubBtn = false;
        effect.ShipmentReturnBtn = true;
    } else {
        // An ordinary warehousing row hands its quantity and date to the stocking fields; the
        // shipment branch above empties them.
        effect.StockingNum = row->WarehousingCount.ToStr(2, vtTruncate, true);
        effect.StockingDay = row->Date;
        effect.ShipmentReturnSubBtn = true;
        effect.ShipmentBtn = true;
        effect.ShipmentReturnBtn = false;
    }
    return effect;
}

HistoryMenuChoice HistoryCorrectionMenu(const ClsWSHistory* row, int mode)
{
    // Corrections are offered in mode 1 alone; without a row, or in another mode, the default
    // choice is returned.
    if (!row || mode != 1)
        return {};
    // The side is decided before the kind, because the same number means a different entry in each
    // menu: a returned shipment gives Shipment 1, a stocktaking row Warehousing 2. Kinds not
    // listed get entry 0.
    if (row->IsShipment) {
        switch (row->Kind) {
        case skReturn:
            return {HistoryMenu::Shipment, 1};
        case skDivision:
            return {HistoryMenu::Shipment, 2};
        case skComponent:
            return {HistoryMenu::Shipment, 3};
        default:
            return {HistoryMenu::Shipment, 0};
        }
    }
    switch (row->Kind) {
    case whTakeBack:
        return {HistoryMenu::Warehousing, 1};
    case whStocktaking:
        return {HistoryMenu::Warehousing, 2};
    case whComposition:
        return {HistoryMenu::Warehousing, 3};
    case whReturnToStock:
        return {HistoryMenu::Warehousing, 4};
    default:
        return {HistoryMenu::Warehousing, 0};
    }
}

} // namespace Tavrel

#pragma once
// The history grid of the movement forms: the merged warehousing and shipment rows of one
// goods number with their running stock count, a totals row, a header sort and the rules
// of a row click and of the correction menus. Every form that shows the grid keeps its
// own XnsGrid, column definitions, merged rows and sort record and hands them in; the
// forms differ only in the look given by HistoryGridStyle.
#include "controls/XnsGrid.h"
#include "controls/XnsGridTypes.h"
#include "model/FldDef.h"
#include "platform/vcl/UnicodeString.h"

#include <functional>
#include <optional>
#include <vector>

class ClsSalesDataList;
class ClsStockData;
class ClsWarehousingHistoryList;
class ClsWSHistory;
struct GridSortStru;

namespace Tavrel {

class HeldHistory;

// The colour of the history grid's current row, on every movement window that shows it.
inline constexpr TColor kHistoryCurrentRowColor = 0xC4FFC4; // RGB (196, 255, 196)

// Connects a form's history-grid handlers, named alike on every movement form, to its grid.
template <class Form>
void ConnectHistoryGridEvents(XnsGrid& grid, Form& form)
{
    grid.OnClick = [&form](QObject* s) { form.ShipmentGridClick(s); };
    grid.OnCellAttr = [&form](QObject* s, int r, int c, TColor& b, int& f, StrPosX& x, StrPosY& y, std::int16_t&,
                              int&, int&, int&, int&, std::int16_t&, int&) {
        form.ShipmentGridCellAttr(s, r, c, b, f, x, y);
    };
    grid.OnSort = [&form](QObject* s, int r1, int r2, int& i) { form.ShipmentGridSort(s, r1, r2, i); };
    grid.OnMouseDown = [&form](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        form.ShipmentGridMouseDown(s, b, sh, x, y);
    };
}

// The grid's frame as the shipment window and the history dialogs show it: two header rows,
// the row-number column, whole-row selection in green, sizable columns, Ctrl+C.
void SetHistoryGridLook(XnsGrid& grid);

// ---- Titles

// Rebuilds the grid's columns from the history column settings (read again from the
// project): header texts with the sort mark ("▽" ascending, "△" descending), column types
// and widths; columns gets one entry per grid column (column 0's stays empty).
void SetHistoryTitles(XnsGrid& grid, std::vector<DFldStru>& columns, const GridSortStru& sort, int firstColumnWidth);

// The field name of the history column shown in a grid column; empty for none.
UnicodeString HistoryFieldAt(const std::vector<DFldStru>& columns, int column);

// ---- Loading

// Whether the current search condition limits the history loaded for a goods number (its
// purchase-date bounds): the running counts then cover only the rows shown.
bool HistoryLimitedByCondition();

// Loads the goods number's warehousing and shipment rows and merges them into merged; held,
// when given, marks the reading so that the window's own commits after it can be taken in.
void LoadMergedHistory(const UnicodeString& goodsTurn, ClsWarehousingHistoryList& wareHist, ClsSalesDataList& sales,
                       std::vector<ClsWSHistory>& merged, HeldHistory* held = nullptr);

// The same after the window's own commits: the rows they wrote are read and taken into the
// lists the window holds when nothing else changed the file since its reading (see
// HeldHistory), and the whole history is read otherwise.
void ReloadMergedHistory(const UnicodeString& goodsTurn, ClsWarehousingHistoryList& wareHist, ClsSalesDataList& sales,
                         std::vector<ClsWSHistory>& merged, HeldHistory& held);

// The record's 在庫数 becomes the last running count of its history, but only when the
// history is complete: a limited history, or none, leaves the record alone.
void TakeRunningStockCount(ClsStockData& record, const std::vector<ClsWSHistory>& merged);

// ---- Drawing

// How a form draws the grid: the font of a shipment-side row's first cell and of a
// negative 粗利, whether 種別 is centred, and the font of the current row's remaining cells
// (0: none).
struct HistoryGridStyle {
    int ShipmentFont = 2;
    bool CentreKind = true;
    int CurrentRowFont = 0;
    // Whether the totals row sums 入庫金額 (the stocktaking dialog leaves it empty).
    bool TotalsWarehousingAmount = true;
};

// The merged row a data row stands for; null for none.
ClsWSHistory* HistoryRowObject(XnsGrid& grid, int row);

// Whether a cell text is a negative whole number: "-" then digits, separators ignored, at
// most 32 characters.
bool IsNegativeWholeNumber(const UnicodeString& text);

// The look of a cell; in the totals row it also writes the column's total, and under 在庫数
// the current stock row's count (empty without one). The totals add up to the balance: a
// stocktaking adds nothing (its count is the stock found), and goods returned to their
// supplier count with the shipped quantity and its amount, as they leave the stock, but in no
// sales money (販売価格, 振込金額, 出庫経費, 粗利): they are no sale.
void HistoryCellAttr(XnsGrid& grid, const std::vector<DFldStru>& columns, const ClsStockData* current,
                     const HistoryGridStyle& style, int row, int column, int& fontNumber, StrPosX& posX,
                     StrPosY& posY);

// ---- Sorting

// The grid's comparison of two data rows by the sort record: below 0, 0 or above 0.
int CompareHistoryRows(XnsGrid& grid, const std::vector<DFldStru>& columns, const GridSortStru& sort, int row1,
                       int row2);

// A header click on the column with that field name: the same field goes from ascending
// to descending to no sort (and from none to descending); another field, or none, sorts
// ascending by it.
void StepHistorySort(GridSortStru& sort, const UnicodeString& fieldName);

// The grid row of the merged row with that ID; -1 when none.
int HistoryRowOfID(XnsGrid& grid, const UnicodeString& id);

// The whole header click on a grid column: steps the sort, stores the options, lets the
// form rebuild its titles (which renews columns), refills the grid from merged (sorting
// it) and makes the row of the formerly current row current again.
void HistoryHeaderClick(XnsGrid& grid, int column, GridSortStru& sort, std::vector<DFldStru>& columns,
                        std::vector<ClsWSHistory>& merged, const std::function<void()>& setTitlePart);

// A mouse press at (x, y): the left button on the header is a header click (above); the right
// button on a data row makes that row current and answers its merged row, null otherwise.
ClsWSHistory* HistoryGridMouseDown(XnsGrid& grid, TMouseButton button, int x, int y, GridSortStru& sort,
                                   std::vector<DFldStru>& columns, std::vector<ClsWSHistory>& merged,
                                   const std::function<void()>& setTitlePart);

// ---- Row click and correction menus

// What a click on a history row changes on the docked form; an unset member is left as it is.
struct HistoryClickEffect {
    // The form's 出庫, 出庫参照, 返品 and 取戻 buttons.
    std::optional<bool> ShipmentBtn, ShipmentReferenceBtn, ShipmentReturnSubBtn, ShipmentReturnBtn;
    // The main window's shipment-reference, shipment, return and take-back buttons.
    std::optional<bool> MainShipmentReference, MainShipment, MainReturn, MainTakeBack;
    // New texts of 仕入数 and 仕入日.
    std::optional<UnicodeString> StockingNum, StockingDay;
};

// The click rule for the selected row's merged row (null for none), by the form's mode.
HistoryClickEffect HistoryRowClick(bool hasCurrentStock, const ClsWSHistory* row, bool gridVisible, int mode);

// Which correction menu a right click opens and its one visible correction item: the
// shipment menu (出庫取消, 返品取消, 分解取消, 部品取消) for a shipment-side row, the
// warehousing menu (入庫取消, 取戻取消, 棚卸取消, 合成取消, 還元取消) otherwise; none outside
// reference mode (1) or without a row.
enum class HistoryMenu { None, Shipment, Warehousing };
struct HistoryMenuChoice {
    HistoryMenu Menu = HistoryMenu::None;
    int VisibleItem = -1; // index in the menu's order above
};
HistoryMenuChoice HistoryCorrectionMenu(const ClsWSHistory* row, int mode);

} // namespace Tavrel

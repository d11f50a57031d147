#pragma once
// The print settings of the list prints, kept per stock project: named values in the
// project's section ("STOCKLIST_PAPERSIZE", ...) and the column lists as subkeys of the
// project's key ("SPRINTITEMS", ...), each value "<print flag>,<width>". A project without
// stored values gets the defaults below. Registry errors pass through as exceptions.
#include "model/FldDef.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UnicodeString.h"

#include <QStringList>

#include <cstdint>
#include <vector>

// The page values of the stock list and of the summary tables.
struct typStockListPrintSetting {
    UnicodeString Title;
    int PaperSize = 1;      // 0 A3, 1 A4, 2 A5, 3 B4, 4 B5
    int PrintDir = 1;       // 0 portrait, 1 landscape
    int PhotoRowHeight = 60;
    int RowHeight = 20;
    int TitleRowHeight = 20;
    bool IsCentering = true;
    bool IsFolderName = false;
    bool IsDayPrint = false;
    bool IsPageNum = true;
    int GridWidthMode = 1;  // 0 as set, 1 shrink when too wide, 2 fit the page width
    UnicodeString FontName;
    int FontSize = 9;
    bool IsSummaryRow = false;
};

// One fixed column of the stocktaking list.
struct typInventoryListColumn {
    bool IsPrint = true;
    int Width = 75;
    int Rank = 0; // place of the column, 0 first
};

struct typInventoryListPrintSetting {
    int PaperSize = 1;
    int PrintDir = 1;
    int PhotoRowHeight = 60;
    int RowHeight = 20;
    int TitleRowHeight = 20;
    bool IsCentering = true;
    bool IsFolderName = false;
    bool IsDayPrint = false;
    bool IsPageNum = true;
    int GridWidthMode = 1;
    UnicodeString FontName;
    int FontSize = 9;
    // 品番, 商品ID, 保管場所, 商品名, 在庫数, 実在庫数, 確認
    typInventoryListColumn GoodsTurn, GoodsID, StockPlace, TradeName, NumberRemain, StockNum, Check;
};

struct typItemDisplayPrintSetting {
    bool PrintRange = false;   // true: only the selected rows
    bool PrintNumType = true;  // true: one label per stock item
    int RowNum = 6;
    int ColNum = 2;
    double TopMargin = 22.5;   // mm
    double LeftMargin = 19.0;
    double LabelWidth = 84.0;
    double LabelHeight = 42.0;
    double LabelToLabelWidth = 4.0;
    double LabelToLabelHeight = 0;
    std::uint8_t BarType = 0;  // TBarTypes
    UnicodeString LabelTitle, Row2Title, Row3Title;
    int Row3Data = 0;
    UnicodeString Row4Title;
    int Row4Data = 0;
    UnicodeString Row5Title, Row6Title;
    // The last row follows the shop's name (自社情報), whatever it is at each print: true
    // until the person writes the row otherwise, an empty row included.
    bool Row6IsCompanyName = true;
};

// The item tag settings of the whole run.
extern typItemDisplayPrintSetting ItemDisplayPrintSetting;

namespace Tavrel {

// A list print window's settings as it read them (the page values as read, the columns as
// its list showed them) and as it saved them last: a save writes only what the window changed
// since, so that what another copy of the program stored of the others stays. A value the
// window could not show as stored (a font it does not offer) is the window's own.
struct ListPrintShown {
    std::vector<StockListPrintStru> items;
    typStockListPrintSetting setting;
    // The column names the store held when the window read them.
    QStringList storedColumns;
};

// Loads add the column lines "<key name>=<flag>,<width>" of their subkey to the list (not
// emptied first) and fill the record. Saves write, in one change of the store onto what it
// holds then, the values and the column lines that differ from what the window read
// (`shown`, which then takes what was saved), each value the project's section lacks, and
// the deletion of the lines the window read for columns it no longer lists; every other value
// keeps what the store holds. All answer true.
[[nodiscard]] bool LoadStockListPrintItems(TStringList* lines, typStockListPrintSetting* setting);
[[nodiscard]] bool SaveStockListPrintItems(const std::vector<StockListPrintStru>& items,
                                           const typStockListPrintSetting& setting,
                                           ListPrintShown& shown);
[[nodiscard]] bool LoadInventoryListPrintItems(typInventoryListPrintSetting* setting);
[[nodiscard]] bool SaveInventoryListPrintItems(const typInventoryListPrintSetting& setting,
                                               typInventoryListPrintSetting& shown);
[[nodiscard]] bool ItemDisplayPrintItems(typItemDisplayPrintSetting* setting);
[[nodiscard]] bool SaveItemDisplayPrintItems(const typItemDisplayPrintSetting& setting,
                                             typItemDisplayPrintSetting& shown);
// The last row's text as the item tag dialog takes it: a row that follows the shop's name
// keeps following while it shows that name; any other text, an empty one included, becomes
// the row's own, kept as it is at every later opening.
void TakeItemDisplayRow6Title(typItemDisplayPrintSetting* setting, const UnicodeString& text);
// Called before the shop's name changes, with the name still in place: a last row stored
// without the mark of whether it follows the name (as earlier versions stored every print)
// gets the mark as it reads under that name, so a row that showed the name follows the new
// one and a row the person wrote stays the person's. A store with the mark is left alone.
void MarkItemDisplayRow6Title(const UnicodeString& shopsName);
[[nodiscard]] bool LoadABCPrintItems(TStringList* lines, typStockListPrintSetting* setting);
[[nodiscard]] bool SaveABCPrintItems(const std::vector<StockListPrintStru>& items, const typStockListPrintSetting& setting,
                                     ListPrintShown& shown);
[[nodiscard]] bool LoadMonthSummaryPrintItems(TStringList* lines, typStockListPrintSetting* setting);
[[nodiscard]] bool SaveMonthSummaryPrintItems(const std::vector<StockListPrintStru>& items,
                                              const typStockListPrintSetting& setting,
                                              ListPrintShown& shown);
[[nodiscard]] bool LoadDaySummaryPrintItems(TStringList* lines, typStockListPrintSetting* setting);
[[nodiscard]] bool SaveDaySummaryPrintItems(const std::vector<StockListPrintStru>& items,
                                            const typStockListPrintSetting& setting,
                                            ListPrintShown& shown);
[[nodiscard]] bool LoadWarehousingShipmentPrintItems(TStringList* lines, typStockListPrintSetting* setting);
[[nodiscard]] bool SaveWarehousingShipmentPrintItems(const std::vector<StockListPrintStru>& items,
                                                     const typStockListPrintSetting& setting,
                                                     ListPrintShown& shown);

// The shipped count was 22 wide by default, too narrow for its heading to print whole on a
// heading row of one line. A project that stored its widths then (its list's column settings,
// the stock list print's column line) keeps that 22: it is carried over to today's default
// once, the first time the project's settings are read (its opening, or the stock list
// print's first reading), and the project's section notes that it was; from then on every
// width is read as stored, so a person who chooses 22 keeps it. Needs the open project's
// column settings read (DSets).
void CarryOverShippedCountWidth();

// A column line split at its first "=": the name and the value.
UnicodeString ColumnLineName(const UnicodeString& line);
UnicodeString ColumnLineValue(const UnicodeString& line);

} // namespace Tavrel

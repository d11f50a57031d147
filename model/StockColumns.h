#pragma once
// The column names of 在庫データ and 群体マスタ as the stock rows read and write them, and
// the column numbers of one read table or result, found once per table instead of once per cell.
#include "foundation/dao/CellRows.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class TSLtabCL;

namespace Tavrel {

struct StockColumnNames {
    UnicodeString 通し番号, 品番, 商品ID, 商品名, 仕入, 仕入税, 経費１, 経費２, 単位, 原価, 仕入個数, 発注点,
        発注量, 予定価格, 仕入日, 写真１, 写真２, 写真３, 備考, 商品説明, 棚卸, フォルダＩＤ, URL, 追加１, 追加２,
        追加３, 追加４, 保管場所, 担当者, 仕入先, 初回仕入日, 群体;
    // Summary columns.
    UnicodeString 在庫数, 出庫数, 在庫金額, 販売価格, 手数料, 粗利, 振込金額, 出庫経費;
};
const StockColumnNames& StockColumns();

inline const UnicodeString kColonyTable = QStringLiteral("群体マスタ");

// The column number of every name of StockColumnNames in one table or result (0 when missing).
struct StockColumnNumbers {
    explicit StockColumnNumbers(TSLtabCL& table);
    explicit StockColumnNumbers(const CellTitles& titles);
    // Each column number as columnOf gives it for the CP932 title.
    explicit StockColumnNumbers(const std::function<std::uint32_t(const std::string&)>& columnOf);
    std::uint32_t 通し番号, 品番, 商品ID, 商品名, 仕入, 仕入税, 経費１, 経費２, 単位, 原価, 仕入個数, 発注点, 発注量,
        予定価格, 仕入日, 写真１, 写真２, 写真３, 備考, 商品説明, 棚卸, フォルダＩＤ, URL, 追加１, 追加２, 追加３, 追加４,
        保管場所, 担当者, 仕入先, 初回仕入日, 群体, 在庫数, 出庫数, 在庫金額, 販売価格, 手数料, 粗利, 振込金額, 出庫経費;
};

} // namespace Tavrel

class ClsStockData;

namespace Tavrel {

// Fills record from data row `row` of a table read from 在庫データ, with its column numbers
// found before: the summary columns 手数料 and 振込金額 are read crossed into the fields,
// 商品説明 gets its line breaks back; ColonyCells stays as it was.
void ReadStockRow(TSLtabCL& table, std::uint32_t row, const StockColumnNumbers& columns, ClsStockData& record);

// ReadStockRow over the rows of one result, for a whole list: a text that repeats in a column
// (a unit, a place, a date, a supplier, ...) is converted once and every record holding it
// shares that one copy, so a long list holds it once rather than once a row.
class StockRowReader {
public:
    // The text held elsewhere that equals a goods number read, or null: each goods number is
    // a row's own, but the sums of the list hold it too, and one copy can serve both.
    using HeldGoodsNumbers = std::function<const UnicodeString*(const UnicodeString&)>;

    explicit StockRowReader(const CellTitles& titles, HeldGoodsNumbers heldGoodsNumbers = {});
    void Read(const CellRow& row, ClsStockData& record);

private:
    const StockColumnNumbers columns_;
    // Texts that repeat in a column, made once and shared by the records holding them.
    SharedCellTexts shared_;
    const HeldGoodsNumbers heldGoodsNumbers_;
};

} // namespace Tavrel

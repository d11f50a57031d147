/*
 * Keeps the column names in one place and turns them into the column numbers of a given table or
 * result. MakeNames fills the names once and StockColumns hands out that one copy. The two public
 * ways to build StockColumnNumbers differ only in how a title is looked up; both pass their lookup
 * to the constructor taking a function, which asks once for each name. Rows can then be read by
 * number without searching the titles for every cell.
 */
#include "model/StockColumns.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/CellRows.h"
#include "model/MovementColumns.h"
#include "platform/vcl/NarrowText.h"

namespace Tavrel {

namespace {
StockColumnNames MakeNames()
{
    StockColumnNames n;
    n.通し番号 = StockFieldName(dfSerialNumber);
    n.品番 = StockFieldName(dfGoodsTurn);
    n.商品ID = StockFieldName(dfGoodsID);
    n.商品名 = StockFieldName(dfTradeName);
    n.仕入 = StockFieldName(dfPurchase);
    n.仕入税 = StockFieldName(dfPurchaseTax);
    n.経費１ = StockFieldName(dfExpense1);
    n.経費２ = StockFieldName(dfExpense2);
    n.単位 = StockFieldName(dfUnit);
    n.原価 = StockFieldName(dfCost);
    n.仕入個数 = StockFieldName(dfPurchaseCount);
    n.発注点 = StockFieldName(dfOrderPoint);
    n.発注量 = StockFieldName(dfOrderQuantity);
    n.予定価格 = StockFieldName(dfPlannedPrice);
    n.仕入日 = StockFieldName(dfPurchaseDate);
    n.写真１ = StockFieldName(dfPhoto1);
    n.写真２ = StockFieldName(dfPhoto2);
    n.写真３ = StockFieldName(dfPhoto3);
    n.備考 = StockFieldName(dfRemarks);
    n.商品説明 = StockFieldName(dfExplanation);
    n.棚卸 = StockFieldName(dfInventory);
    // Written out here instead of coming from StockFieldName, as 群体 is below. FolderClause in
    // model/SrchSQL.cpp spells フォルダＩＤ out too, so the two texts must stay the same.
    n.フォルダＩＤ = QStringLiteral("フォルダＩＤ");
    n.URL = StockFieldName(dfURL);
    n.追加１ = StockFieldName(dfAddition1);
    n.追加２ = StockFieldName(dfAddition2);
    n.追加３ = StockFieldName(dfAddition3);
    n.追加４ = StockFieldName(dfAddition4);
    n.保管場所 = StockFieldName(dfStockPlace);
    n.担当者 = StockFieldName(dfChargePerson);
    n.仕入先 = StockFieldName(dfSupplier);
    n.初回仕入日 = StockFieldName(dfFirstPurchaseDate);
    n.群体 = QStringLiteral("群体");
    n.在庫数 = StockFieldName(dfStockCount);
    n.出庫数 = StockFieldName(dfShipmentCount);
    n.在庫金額 = StockFieldName(dfStockAmount);
    n.販売価格 = StockFieldName(dfSalesPrice);
    n.手数料 = StockFieldName(dfFee);
    n.粗利 = StockFieldName(dfGrossProfit);
    n.振込金額 = StockFieldName(dfTransferAmount);
    n.出庫経費 = StockFieldName(dfShipmentExpense);
    return n;
}
} // namespace

const StockColumnNames& StockColumns()
{
    // Made at the first call and unchanged after that; the returned reference stays valid while
    // the program runs.
    static const StockColumnNames names = MakeNames();
    return names;
}

// The lambda refers to the table only while the numbers are being looked up. The finished object
// holds plain numbers, which fit just the column order of the table they were found in.
StockColumnNumbers::StockColumnNumbers(TSLtabCL& table)
    : StockColumnNumbers([&table](const std::string& title) { return table.GetColumnFromTitle(title.c_str()); })
{
}

StockColumnNumbers::StockColumnNumbers(const CellTitles& titles)
    : StockColumnNumbers([&titles](const std::string& title) { return titles.ColumnOf(title); })
{
}

// The number fields have no initial values, so each must be set here. A new column needs its name
// in StockColumnNames and MakeNames, and its number in StockColumnNumbers and below; one left out
// here would hold an undefined number.
StockColumnNumbers::StockColumnNumbers(const std::function<std::uint32_t(const std::string&)>& columnOf)
{
    const StockColumnNames& n = StockColumns();
    // The lookups take narrow titles, so each name is converted first. This costs one conversion
    // and one search per column for a table, however many rows it has.
    auto at = [&columnOf](const UnicodeString& name) { return columnOf(ToNarrowString(name)); };
    通し番号 = at(n.通し番号);
    品番 = at(n.品番);
    商品ID = at(n.商品ID);
    商品名 = at(n.商品名);
    仕入 = at(n.仕入);
    仕入税 = at(n.仕入税);
    経費１ = at(n.経費１);
    経費２ = at(n.経費２);
    単位 = at(n.単位);
    原価 = at(n.原価);
    仕入個数 = at(n.仕入個数);
    発注点 = at(n.発注点);
    発注量 = at(n.発注量);
    予定価格 = at(n.予定価格);
    仕入日 = at(n.仕入日);
    写真１ = at(n.写真１);
    写真２ = at(n.写真２);
    写真３ = at(n.写真３);
    備考 = at(n.備考);
    商品説明 = at(n.商品説明);
    棚卸 = at(n.棚卸);
    フォルダＩＤ = at(n.フォルダＩＤ);
    URL = at(n.URL);
    追加１ = at(n.追加１);
    追加２ = at(n.追加２);
    追加３ = at(n.追加３);
    追加４ = at(n.追加４);
    保管場所 = at(n.保管場所);
    担当者 = at(n.担当者);
    仕入先 = at(n.仕入先);
    初回仕入日 = at(n.初回仕入日);
    群体 = at(n.群体);
    在庫数 = at(n.在庫数);
    出庫数 = at(n.出庫数);
    在庫金額 = at(n.在庫金額);
    販売価格 = at(n.販売価格);
    手数料 = at(n.手数料);
    粗利 = at(n.粗利);
    振込金額 = at(n.振込金額);
    出庫経費 = at(n.出庫経費);
}

} // namespace Tavrel

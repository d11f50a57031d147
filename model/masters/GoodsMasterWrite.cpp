// Saving and deleting goods master rows. Each write runs in a transaction of its own and
// answers false when its statement or the commit failed.
#include "model/masters/GoodsMaster.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/nsDAOTransaction.h"
#include "model/masters/GoodsMasterColumns.h"
#include "model/StockData.h"
#include "platform/vcl/Trim.h"

namespace Tavrel {

namespace {

using namespace goods_master;

// Runs one statement in its own transaction; true when it ran, changed at least
// `minimumRows` rows and was committed. `bound` holds the values of its "?" marks, if any.
bool RunCommitted(const UnicodeString& sql, const std::optional<std::vector<Variant>>& bound, long long minimumRows)
{
    nsDAOTransaction transaction(DB);
    if (!transaction.Started())
        return false;
    const std::optional<long long> changed = bound ? DB.ExecuteBound(sql, *bound) : DB.ExecuteCount(sql);
    if (!changed || *changed < minimumRows)
        return false;
    return transaction.Commit();
}

// Numbers as the master stores them: six decimals, trailing zeros and point dropped.
constexpr int kStoredDecimals = -1;

} // namespace

bool UpdateGoodsMaster(const typGoodsMasterData* data)
{
    if (data == nullptr)
        return false;
    const UnicodeString goodsID = vcl::Trim(data->GoodsID);
    if (goodsID.isEmpty())
        return true;

    TSLtabCL row;
    uint32_t c = 1;
    for (const TextColumn& column : TextColumns())
        row.SetTitle(c++, column.Name);
    for (const NumberColumn& column : NumberColumns())
        row.SetTitle(c++, column.Name);
    for (const TextColumn& column : TextColumns())
        row.SetCell(1, column.Name, column.Field == &typGoodsMasterData::GoodsID ? goodsID : data->*column.Field);
    for (const NumberColumn& column : NumberColumns())
        row.SetCellDouble(1, column.Name, data->*column.Field, kStoredDecimals);

    // A goods ID whose row could not be looked for is not known to be new: inserting it
    // could give the ID a second row.
    const std::optional<bool> exists = GoodsIDInMaster(goodsID);
    if (!exists)
        return false;
    const UnicodeString table = UnicodeString::fromUtf16(kTable);
    UnicodeString sql;
    if (*exists)
        return row.MakeUpdateSQL(DB, 1, table, {ColumnName(dfGoodsID)}, sql) && RunCommitted(sql, std::nullopt, 0);
    // A new row's values are bound: every insert runs the same text, prepared once.
    std::vector<Variant> values;
    return row.MakeBoundInsert(DB, 1, table, sql, values) && RunCommitted(sql, values, 0);
}

typGoodsMasterData GoodsMasterDataFromStock(const ClsStockData& stock)
{
    typGoodsMasterData data;
    data.GoodsID = stock.商品ID;
    data.TradeName = stock.商品名;
    data.PrdExplan = stock.商品説明;
    data.URL = stock.URL;
    data.Note = stock.備考;
    data.StockingFee = stock.仕入;
    data.StockingTax = stock.仕入税;
    data.PlannedPrice = stock.予定価格;
    data.Photo1 = stock.写真１;
    data.Photo2 = stock.写真２;
    data.Photo3 = stock.写真３;
    data.ExStr1 = stock.追加１;
    data.ExStr2 = stock.追加２;
    data.ExStr3 = stock.追加３;
    data.ExStr4 = stock.追加４;
    data.StockPlace = stock.保管場所;
    data.SupplierName = stock.仕入先;
    data.ChargePerson = stock.担当者;
    data.Unit = stock.単位;
    return data;
}

bool UpdateGoodsMaster(const ClsStockData* stock)
{
    if (stock == nullptr)
        return false;
    const typGoodsMasterData data = GoodsMasterDataFromStock(*stock);
    return UpdateGoodsMaster(&data);
}

bool DeleteGoodsMaster(const UnicodeString& goodsID)
{
    const UnicodeString trimmed = vcl::Trim(goodsID);
    if (!CheckExisitGoodIDFromGoodsMaster(trimmed))
        return false;
    const UnicodeString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = %3")
                                  .arg(UnicodeString::fromUtf16(kTable), ColumnName(dfGoodsID), QuotedSqlText(trimmed));
    return RunCommitted(sql, std::nullopt, 1);
}

} // namespace Tavrel

/*
 * Pairs the names of the goods master's columns with pointers to the record fields that hold their
 * values. Code that reads, compares or writes a record loops over the two lists and reaches each
 * value as record.*Field.
 */
#include "model/masters/GoodsMasterColumns.h"

namespace Tavrel::goods_master {

UnicodeString ColumnName(DFldDef id)
{
    return DSetsMaster[id].GetFieldName();
}

const std::vector<TextColumn>& TextColumns()
{
    using G = typGoodsMasterData;
    // Built once, at the first call, and the names are kept from then on, so DSetsMaster must hold
    // its definitions before that.
    static const std::vector<TextColumn> columns = {
        {ColumnName(dfGoodsID), &G::GoodsID},
        {ColumnName(dfTradeName), &G::TradeName},
        {ColumnName(dfExplanation), &G::PrdExplan},
        {ColumnName(dfURL), &G::URL},
        {ColumnName(dfRemarks), &G::Note},
        // The photo columns have names of their own in the master.
        {QStringLiteral("写真１"), &G::Photo1},
        {QStringLiteral("写真２"), &G::Photo2},
        {QStringLiteral("写真３"), &G::Photo3},
        {ColumnName(dfAddition1), &G::ExStr1},
        {ColumnName(dfAddition2), &G::ExStr2},
        {ColumnName(dfAddition3), &G::ExStr3},
        {ColumnName(dfAddition4), &G::ExStr4},
        {ColumnName(dfStockPlace), &G::StockPlace},
        {ColumnName(dfSupplier), &G::SupplierName},
        {ColumnName(dfChargePerson), &G::ChargePerson},
        {ColumnName(dfUnit), &G::Unit},
    };
    return columns;
}

const std::vector<NumberColumn>& NumberColumns()
{
    using G = typGoodsMasterData;
    // A separate list because the member pointers differ in type: an nsDouble can be unset, which
    // the readers of this list have to handle.
    static const std::vector<NumberColumn> columns = {
        {ColumnName(dfPurchase), &G::StockingFee},
        {ColumnName(dfPurchaseTax), &G::StockingTax},
        {ColumnName(dfPlannedPrice), &G::PlannedPrice},
    };
    return columns;
}

} // namespace Tavrel::goods_master

// Writing a goods master record into the stock rows of its goods ID, column by column
// as the reflect options of the project choose. Photos are never written.
#include "model/masters/GoodsMaster.h"

#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "model/Globals.h"
#include "model/masters/GoodsMasterColumns.h"
#include "platform/vcl/Trim.h"

#include <variant>

namespace Tavrel {

namespace {

using namespace goods_master;

struct ReflectColumn {
    DFldDef Column;
    bool RateStru::*Option;
    std::variant<UnicodeString typGoodsMasterData::*, nsDouble typGoodsMasterData::*> Field;
};

const std::vector<ReflectColumn>& ReflectColumns()
{
    using G = typGoodsMasterData;
    using R = RateStru;
    static const std::vector<ReflectColumn> columns = {
        {dfTradeName, &R::GMREFLECT_TRADENAME, &G::TradeName},
        {dfExplanation, &R::GMREFLECT_PRDEXPLAN, &G::PrdExplan},
        {dfURL, &R::GMREFLECT_URL, &G::URL},
        {dfRemarks, &R::GMREFLECT_NOTE, &G::Note},
        {dfPurchase, &R::GMREFLECT_STOCKINGFEE, &G::StockingFee},
        {dfPurchaseTax, &R::GMREFLECT_STOCKINGTAX, &G::StockingTax},
        {dfPlannedPrice, &R::GMREFLECT_PLANNEDPRICE, &G::PlannedPrice},
        {dfAddition1, &R::GMREFLECT_EXSTR1, &G::ExStr1},
        {dfAddition2, &R::GMREFLECT_EXSTR2, &G::ExStr2},
        {dfAddition3, &R::GMREFLECT_EXSTR3, &G::ExStr3},
        {dfAddition4, &R::GMREFLECT_EXSTR4, &G::ExStr4},
        {dfStockPlace, &R::GMREFLECT_STOCKPLACE, &G::StockPlace},
        {dfChargePerson, &R::GMREFLECT_CHARGEPERSON, &G::ChargePerson},
        {dfSupplier, &R::GMREFLECT_SUPPLIERNAME, &G::SupplierName},
        {dfUnit, &R::GMREFLECT_UNIT, &G::Unit},
    };
    return columns;
}

// The value as the statement writes it; none for an unset number, which is not written.
std::optional<UnicodeString> Literal(const typGoodsMasterData& data, const ReflectColumn& column)
{
    if (const auto* text = std::get_if<UnicodeString typGoodsMasterData::*>(&column.Field))
        return QuotedSqlText(data.**text);
    const nsDouble number = data.*std::get<nsDouble typGoodsMasterData::*>(column.Field);
    if (number.IsNull())
        return std::nullopt;
    return number.ToStr(2, vtTruncate, true);
}

} // namespace

bool UpdateStockInfFromGoodsMaster(const typGoodsMasterData* data)
{
    if (data == nullptr)
        return false;
    const UnicodeString key = QuotedSqlText(vcl::Trim(data->GoodsID));
    // A begin another copy refuses writes none of the columns: each on its own would reach
    // the file, some but not all.
    return WriteInTransaction(DB, [&] {
        for (const ReflectColumn& column : ReflectColumns()) {
            if (!(RateInf.*column.Option))
                continue;
            const std::optional<UnicodeString> value = Literal(*data, column);
            if (!value)
                continue;
            const UnicodeString sql = QStringLiteral("UPDATE 在庫データ SET %1=%2 WHERE %3=%4")
                                          .arg(ColumnName(column.Column), *value, ColumnName(dfGoodsID), key);
            // No stock row of the goods ID is fine; a refused statement undoes them all.
            if (!DB.ExecuteCount(sql))
                return false;
        }
        return true;
    });
}

} // namespace Tavrel

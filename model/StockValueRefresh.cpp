#include "model/StockValueRefresh.h"

#include "foundation/dao/CellRows.h"
#include "foundation/dao/GoodsTurnIndexes.h"
#include "foundation/dao/LiteralBinding.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "model/Globals.h"
#include "model/MovementColumns.h"
#include "model/OncePerProject.h"
#include "model/SalesData.h"
#include "model/StockSummary.h"
#include "model/StockValue.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

// Every stock row whose stored value is not its stock value, written in one transaction.
bool StoreStockValues()
{
    return WriteInTransaction(DB, [&] {
        const UnicodeString read = u"SELECT rowid,原価,在庫数,在庫金額 FROM 在庫データ"_s;
        std::vector<std::pair<std::string, std::string>> changes; // rowid, the value's text (empty: null)
        if (!ReadCellRows(DB, read, [](const CellTitles&) {}, [&changes](const CellRow& row) {
                const UnicodeString value = StoredAmountText(StockValue(row.Double(2), row.Double(3)));
                if (value != StoredAmountText(row.Double(4)))
                    changes.emplace_back(row.Text(1), value.toStdString());
            })) {
            vcl::ReportFailure(u"the stored stock values could not be read\n"_s + read);
            return false;
        }
        const UnicodeString write = u"UPDATE 在庫データ SET 在庫金額="_s + QString::fromLatin1(kBoundLiteral) + u" WHERE rowid=?"_s;
        for (const auto& [rowid, value] : changes) {
            std::vector<Variant> values;
            if (!BindAsLiteral(value, true, values))
                return false;
            values.emplace_back(QString::fromStdString(rowid).toLongLong());
            if (!DB.ExecuteBound(write, values)) {
                vcl::ReportFailure(u"a stored stock value could not be written\n"_s + write);
                return false;
            }
        }
        return true;
    });
}

// The items that have goods returned to their supplier, by their stock rows' own goods
// numbers, their summary columns stored again in one transaction.
bool StoreReturnSums()
{
    // Naming the summary index's condition reads the shipments' kinds from that index alone, as
    // the opening's sums do, not from rows spread over the whole table; only the few goods
    // numbers found are looked up among the stock rows.
    const UnicodeString read = vcl::Format(u"SELECT DISTINCT 品番 FROM %s WHERE 品番 IN (SELECT 品番 FROM %s WHERE %s AND NOT (%s))",
                                           kStockTable, kSalesTable, SummaryIndexCondition(kSalesTable, u"品番"_s),
                                           IsSaleSql(kSalesTable));
    std::vector<UnicodeString> goods;
    if (!ReadCellRows(DB, read, [](const CellTitles&) {}, [&goods](const CellRow& row) { goods.push_back(row.Wide(1)); })) {
        vcl::ReportFailure(u"the items with returns could not be read\n"_s + read);
        return false;
    }
    if (goods.empty())
        return true;
    if (!WriteInTransaction(DB, [&goods] { return UpdateStockSummaryFields(goods); })) {
        vcl::ReportFailure(u"the stored sums of the items with returns could not be written"_s);
        return false;
    }
    return true;
}

} // namespace

bool FixStoredStockValuesOnce()
{
    return OncePerProject(kStockValueFixed, StoreStockValues, u"the stored stock values"_s);
}

bool FixStoredReturnSumsOnce()
{
    return OncePerProject(kReturnSumsFixed, StoreReturnSums, u"the stored sums of the items with returns"_s);
}

} // namespace Tavrel

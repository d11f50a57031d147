#include "model/StockValueRefresh.h"

#include "foundation/dao/CellRows.h"
#include "foundation/dao/LiteralBinding.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/nsDAOTransaction.h"
#include "model/Globals.h"
#include "model/StockValue.h"
#include "model/TVRegIni.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/NarrowText.h"

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

// Every stock row whose stored value is not its stock value, written in one transaction.
bool StoreStockValues()
{
    nsDAOTransaction trans(DB);
    if (!trans.Started())
        return false;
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
    return trans.Commit();
}

} // namespace

bool FixStoredStockValuesOnce()
{
    if (SelectAnken == nullptr)
        return false;
    const UnicodeString section = SelectAnken->symbol;
    try {
        if (TVRegItems().ReadBool(section, kStockValueFixed, false))
            return true;
        if (!StoreStockValues())
            return false;
        TVRegItems().WriteBool(section, kStockValueFixed, true);
        return true;
    } catch (const Exception& e) {
        vcl::ReportFailure(u"the stored stock values were not fixed: "_s + e.Message);
        return false;
    }
}

} // namespace Tavrel

#include "model/SerialNumber.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/nsDAOTransaction.h"
#include "foundation/nsLib.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Format.h"

namespace {

const UnicodeString kCounterTable = QStringLiteral("通し番号テーブル");
const UnicodeString kCounter = QStringLiteral("番号");

} // namespace

int Tavrel::GetSerialNumber() { return GetSerialNumbers(DB, 1); }

int Tavrel::GetSerialNumber(nsDAODataBase& db) { return GetSerialNumbers(db, 1); }

int Tavrel::GetSerialNumbers(int count) { return GetSerialNumbers(DB, count); }

int Tavrel::GetSerialNumbers(nsDAODataBase& db, int count)
{
    try {
        nsDAOTransaction trans(db);
        if (!trans.Started())
            return -1;
        // Writing first claims the database's write lock, so another copy drawing at the
        // same moment waits for this commit instead of reading the same number. The
        // statement changes no value; whether it could write shows in the raise below.
        static_cast<void>(db.Execute(vcl::Format(u"UPDATE %s SET %s = %s", kCounterTable, kCounter, kCounter)));

        TSLtabCL table;
        if (!table.ReadDAOSQL(db, vcl::Format(u"SELECT %s FROM %s", kCounter, kCounterTable), true) ||
            table.GetRowNum() != 1)
            return -1;
        const nsLong stored = table.GetCellLong(1, 1);
        const int n = stored.IsNull() ? 0 : stored.value;
        if (!db.Execute(vcl::Format(u"UPDATE %s SET %s = %d", kCounterTable, kCounter, n + count)) || !trans.Commit())
            return -1;
        return n;
    } catch (const Exception& e) {
        nsDebug::sprintf(u"running number not drawn: %s", e.Message);
        return -1;
    }
}

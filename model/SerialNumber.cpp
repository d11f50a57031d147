#include "model/SerialNumber.h"

#include "foundation/dao/CellRows.h"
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
        static_cast<void>(db.ExecuteBound(vcl::Format(u"UPDATE %s SET %s = %s", kCounterTable, kCounter, kCounter), {}));

        // Read as the string table reads a cell, without making one for a single value.
        std::vector<nsLong> counters;
        if (!ReadCellRows(db, vcl::Format(u"SELECT %s FROM %s", kCounter, kCounterTable), [](const CellTitles&) {},
                          [&counters](const CellRow& row) { counters.push_back(row.Long(1)); }) ||
            counters.size() != 1)
            return -1;
        const nsLong stored = counters.front();
        const int n = stored.IsNull() ? 0 : stored.value;
        // Bound: the same text at every draw, prepared once.
        const std::optional<long long> written =
            db.ExecuteBound(vcl::Format(u"UPDATE %s SET %s = ?", kCounterTable, kCounter), {Variant(n + count)});
        if (!written || *written == 0 || !trans.Commit())
            return -1;
        return n;
    } catch (const Exception& e) {
        nsDebug::sprintf(u"running number not drawn: %s", e.Message);
        return -1;
    }
}

int Tavrel::SerialDraws::Draw(int count)
{
    if (!next_) {
        const int first = GetSerialNumbers(count);
        if (first < 0)
            return -1;
        stored_ = first + count;
        next_ = stored_;
        return first;
    }
    const int first = *next_;
    *next_ += count;
    return first;
}

bool Tavrel::SerialDraws::Store()
{
    if (!next_ || *next_ == stored_)
        return true;
    try {
        // The same statement as a draw's raise.
        const std::optional<long long> written =
            DB.ExecuteBound(vcl::Format(u"UPDATE %s SET %s = ?", kCounterTable, kCounter), {Variant(*next_)});
        if (!written || *written == 0)
            return false;
        stored_ = *next_;
        return true;
    } catch (const Exception& e) {
        nsDebug::sprintf(u"running number not stored: %s", e.Message);
        return false;
    }
}

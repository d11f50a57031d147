#include "model/SerialNumber.h"

#include "foundation/dao/CellRows.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/nsLib.h"
#include "model/ItemHistorySnapshot.h"
#include "platform/vcl/Exception.h"
#include "platform/dao/Database.h"
#include "platform/dao/Statement.h"
#include "platform/vcl/Format.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

namespace {

const UnicodeString kCounterTable = QStringLiteral("通し番号テーブル");
const UnicodeString kCounter = QStringLiteral("番号");

} // namespace

int Tavrel::GetSerialNumber() { return GetSerialNumbers(DB, 1); }

int Tavrel::GetSerialNumber(nsDAODataBase& db) { return GetSerialNumbers(db, 1); }

int Tavrel::GetSerialNumbers(int count) { return GetSerialNumbers(DB, count); }

namespace {

// How long, in all, a draw outside any transaction waits for the other copies' writes. Each
// try waits the engine's busy time; a try given up on is undone and begun again.
constexpr int kDrawPatienceMs = 30000;

bool IsBusy(const UnicodeString& reason) { return dao::HeldByAnotherConnection(reason); }

enum class DrawEnd { Drawn, Busy, Failed };

// One draw in one transaction: the first number in `first`, or why it could not be drawn.
DrawEnd DrawOnce(nsDAODataBase& db, int count, int& first)
{
    const auto refused = [&db] { return IsBusy(db.LastError()) ? DrawEnd::Busy : DrawEnd::Failed; };
    // Why the writes stopped; none when the begin or the commit was refused.
    std::optional<DrawEnd> stopped;
    const auto stop = [&stopped](DrawEnd end) {
        stopped = end;
        return false;
    };
    int n = 0;
    const bool drawn = Tavrel::WriteInTransaction(db, [&] {
        // Writing first claims the database's write lock, so another copy drawing at the same
        // moment waits for this commit instead of reading the same number. The statement
        // changes no value; a database that stays busy refuses it.
        if (!db.ExecuteBound(vcl::Format(u"UPDATE %s SET %s = %s", kCounterTable, kCounter, kCounter), {}))
            return stop(refused());

        // Read as the string table reads a cell, without making one for a single value.
        std::vector<nsLong> counters;
        if (!Tavrel::ReadCellRows(db, vcl::Format(u"SELECT %s FROM %s", kCounter, kCounterTable),
                                  [](const Tavrel::CellTitles&) {},
                                  [&counters](const Tavrel::CellRow& row) { counters.push_back(row.Long(1)); }))
            return stop(refused());
        if (counters.size() != 1)
            return stop(DrawEnd::Failed);
        const nsLong stored = counters.front();
        n = stored.IsNull() ? 0 : stored.value;
        // Bound: the same text at every draw, prepared once.
        const std::optional<long long> written =
            db.ExecuteBound(vcl::Format(u"UPDATE %s SET %s = ?", kCounterTable, kCounter), {Variant(n + count)});
        if (!written)
            return stop(refused());
        if (*written == 0)
            return stop(DrawEnd::Failed);
        return true;
    });
    if (!drawn)
        return stopped ? *stopped : refused();
    first = n;
    return DrawEnd::Drawn;
}

} // namespace

int Tavrel::GetSerialNumbers(nsDAODataBase& db, int count)
{
    // Inside a caller's transaction a busy database cannot be waited out here: what the caller
    // read keeps the other copy from committing, so the caller's whole write fails instead.
    const dao::Database* engine = db.GetDataBase();
    const bool outermost = engine && engine->TransactionDepth() == 0;
    const QDeadlineTimer patience(kDrawPatienceMs);
    const Tavrel::WriteBesideHistories counterOnly;
    try {
        for (int pause = 5;; pause = std::min(pause * 2, 200)) {
            int first = -1;
            const DrawEnd end = DrawOnce(db, count, first);
            if (end == DrawEnd::Drawn)
                return first;
            if (end == DrawEnd::Failed || !outermost || patience.hasExpired()) {
                nsDebug::sprintf(u"running number not drawn: %s", db.LastError());
                return -1;
            }
            // A pause that differs per copy, so that the copies waiting do not all try at once.
            QThread::msleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(pause, 2 * pause)));
        }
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

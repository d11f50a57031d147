/*
 * Keeps one process-wide record of the latest failure, a running count and the log, guarded by one
 * mutex. A watch compares counts, not texts, so the same reason reported twice still counts as
 * new.
 */
#include "platform/vcl/FailureReasons.h"

#include <QMutex>
#include <QMutexLocker>

namespace vcl {

namespace {

struct Reasons {
    QMutex mutex;
    FailureLog log;
    QString latest;
    std::uint64_t count = 0;
};

Reasons& Shared()
{
    static Reasons reasons;
    return reasons;
}

} // namespace

FailureLog SetFailureLog(FailureLog log)
{
    Reasons& reasons = Shared();
    const QMutexLocker lock(&reasons.mutex);
    std::swap(reasons.log, log);
    return log;
}

void ReportFailure(const QString& reason)
{
    Reasons& reasons = Shared();
    FailureLog log;
    {
        const QMutexLocker lock(&reasons.mutex);
        reasons.latest = reason;
        ++reasons.count;
        // Copied under the lock, so that a log replaced meanwhile stays callable.
        log = reasons.log;
    }
    // Written outside the lock: a log that fails reports nothing back here.
    if (log)
        log(reason);
}

void LogNote(const QString& note)
{
    Reasons& reasons = Shared();
    FailureLog log;
    {
        const QMutexLocker lock(&reasons.mutex);
        log = reasons.log;
    }
    if (log)
        log(note);
}

FailureWatch::FailureWatch()
{
    Reasons& reasons = Shared();
    const QMutexLocker lock(&reasons.mutex);
    start_ = reasons.count;
}

QString FailureWatch::Reason() const
{
    Reasons& reasons = Shared();
    const QMutexLocker lock(&reasons.mutex);
    // Reports from every thread count: a watch begun at count 3 returns the latest once the count
    // is 4.
    return reasons.count == start_ ? QString() : reasons.latest;
}

} // namespace vcl

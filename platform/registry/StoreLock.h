#pragma once
// The lock that makes one change of the settings file at a time among all running copies:
// an advisory lock on a lock file beside it. A waiting copy tries again every few
// milliseconds, so it gets its turn as soon as the holder lets go; the system drops the
// lock of a copy that ends, so only a holder that hangs can keep the others out.
#include <QString>

#include <functional>

namespace registry {

class StoreLock {
public:
    // Waits for the lock as long as it changes hands, and gives up when one holder has kept
    // it for `waitMs` without letting go: among many writers taking turns a copy waits its
    // turn however slowly the machine gives it. Held() tells whether it was had.
    StoreLock(const QString& lockPath, int waitMs);
    ~StoreLock(); // removes the lock file and lets go
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Why the lock was not had: the system's error of the last try.
    const QString& Error() const { return error_; }

private:
    QByteArray path_;
    int fd_ = -1;
    QString error_;
};

// Called on the waiting thread after each try that found the lock held, before the wait goes
// on; for tests, which hand the lock on at the waiter's own pace. Answers the watch before.
using LockTryWatch = std::function<void()>;
LockTryWatch SetLockTryWatch(LockTryWatch watch);

} // namespace registry

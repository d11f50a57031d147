#pragma once
// The lock file beside a database ("tvpro.ldb" beside "tvpro.mdb"): created when the
// database is opened and held with an open-file-description lock of the whole file while it
// stays open, shared (a read lock) by every copy that opens it shared and by a backup while it
// copies, exclusive (a write lock) for an exclusive open. Every taker locks it so: flock() and
// these locks do not see each other.
#include "platform/vcl/UnicodeString.h"

#include <chrono>
#include <functional>
#include <memory>

namespace dao {

class LockFile {
public:
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Takes the lock beside `databasePath`; throws Exception when another copy holds it
    // in a way that keeps this open out, after looking again for `wait` at most.
    static std::unique_ptr<LockFile> Acquire(const UnicodeString& databasePath, bool exclusive,
                                             std::chrono::milliseconds wait = {});

    // The lock file's path for a database path: its extension replaced by ".ldb".
    static UnicodeString PathFor(const UnicodeString& databasePath);

    // Runs `work` while no other copy holds the lock, the lock held exclusively meanwhile so
    // that no copy can open the database; false, `work` not run, when another copy holds it.
    // Either way the lock this copy held before is held after, without a moment between.
    [[nodiscard]] bool WhileAlone(const std::function<void()>& work);

private:
    LockFile(int fd, UnicodeString path, bool exclusive);
    int fd_;
    UnicodeString path_;
    bool exclusive_;
};

// Deletes a lock file unless some copy holds its lock; true when it is gone.
[[nodiscard]] bool DeleteLockFile(const UnicodeString& lockPath);

// A lock file taken exclusively while no copy holds it: until this object goes, no copy can
// open its database. The file itself stays as it is.
class LockFileClaim {
public:
    // nullptr when some copy holds the lock (its database is open) or the file cannot be opened.
    static std::unique_ptr<LockFileClaim> Take(const UnicodeString& lockPath);
    ~LockFileClaim();
    LockFileClaim(const LockFileClaim&) = delete;
    LockFileClaim& operator=(const LockFileClaim&) = delete;

private:
    explicit LockFileClaim(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace dao

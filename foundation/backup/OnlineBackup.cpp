#include "foundation/backup/OnlineBackup.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Statement.h"
#include "platform/vcl/Exception.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QTemporaryFile>

#include <chrono>
#include <memory>
#include <thread>

namespace backup {

namespace {

// Pages per step at first: half a megabyte, read in a moment.
constexpr int kFirstStepPages = 128;
// The pause before a step is tried again on a database another connection is writing.
constexpr auto kPauseWhenLocked = std::chrono::milliseconds(5);
// How long a step may keep finding the database locked before the copy gives up.
constexpr auto kLockedLimit = std::chrono::seconds(60);

struct BackupFinisher {
    void operator()(sqlite3_backup* backup) const { sqlite3_backup_finish(backup); }
};
using BackupPtr = std::unique_ptr<sqlite3_backup, BackupFinisher>;

dao::ConnectionPtr OpenNewFile(const QString& path, const AnsiString& password)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    dao::ConnectionPtr db(raw);
    dao::Check(db.get(), rc, "open");
    if (!password.empty())
        dao::Check(db.get(), sqlite3_key(db.get(), password.data(), static_cast<int>(password.size())), "key");
    return db;
}

void CopyPages(sqlite3* from, sqlite3* to)
{
    BackupPtr backup(sqlite3_backup_init(to, "main", from, "main"));
    if (!backup)
        dao::Check(to, sqlite3_errcode(to), "backup");
    int stepPages = kFirstStepPages;
    int lastRemaining = -1;
    auto lockedSince = std::chrono::steady_clock::time_point{};
    for (;;) {
        const int rc = sqlite3_backup_step(backup.get(), stepPages);
        if (rc == SQLITE_DONE)
            break;
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            const auto now = std::chrono::steady_clock::now();
            if (lockedSince == std::chrono::steady_clock::time_point{})
                lockedSince = now;
            else if (now - lockedSince > kLockedLimit)
                throw Exception(QStringLiteral("データベースがロックされたままです。"));
            std::this_thread::sleep_for(kPauseWhenLocked);
            continue;
        }
        if (rc != SQLITE_OK)
            dao::Check(to, rc, "backup");
        lockedSince = {};
        const int remaining = sqlite3_backup_remaining(backup.get());
        // More left than after the last step: a write in between made the engine start over.
        if (lastRemaining >= 0 && remaining >= lastRemaining && stepPages < (1 << 20))
            stepPages *= 4;
        lastRemaining = remaining;
        // No pause here: a writer that wants to commit holds its pending lock while it
        // waits for this step's read lock to go, so the next step finds the database busy
        // and the writer goes first.
    }
    const int rc = sqlite3_backup_finish(backup.release());
    if (rc != SQLITE_OK)
        dao::Check(to, rc, "backup");
}

} // namespace

void BackupDataBase(const UnicodeString& source, const UnicodeString& target, const AnsiString& password)
{
    const dao::ConnectionPtr from = dao::OpenConnection(source, true, password);
    const std::unique_ptr<QTemporaryFile> newFile = dao::NewFileBeside(target);
    {
        const dao::ConnectionPtr to = OpenNewFile(newFile->fileName(), password);
        CopyPages(from.get(), to.get());
        dao::RunOwn(to.get(), "SELECT count(*) FROM sqlite_master");
    }
    dao::ReplaceByRename(*newFile, target);
}

} // namespace backup

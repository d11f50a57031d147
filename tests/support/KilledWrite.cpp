/*
 * Makes processes die by SIGKILL at set points of a database write, so that the files stay as they
 * were at that instant. KillInsideAWrite does it in a child with a transaction open.
 * KillAtJournalRemoval instead registers an SQLite file layer whose delete call, RemoveOrKill,
 * ends the process around the removal of one journal.
 */
#include "tests/support/KilledWrite.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Statement.h"
#include "tests/support/ChildProcess.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <utility>

#include <unistd.h>

namespace testing_support {

bool KillInsideAWrite(const QString& databasePath, const AnsiString& key, const char* update)
{
    ChildProcess child([&] {
        const dao::ConnectionPtr db = dao::OpenConnection(databasePath, false, key);
        dao::RunOwn(db.get(), "PRAGMA cache_size=10");
        dao::RunOwn(db.get(), "BEGIN");
        dao::RunOwn(db.get(), update);
        ::kill(::getpid(), SIGKILL);
    });
    // Wait is true only for a death by signal, so a child whose statements threw, and which
    // therefore left through _exit, gives false.
    return child.Wait() && QFileInfo::exists(databasePath + QStringLiteral("-journal"));
}

namespace {

// The file layer that kills at a journal's removal: the system's, its removal wrapped.
struct JournalRemovalKill {
    sqlite3_vfs layer{};
    sqlite3_vfs* system = nullptr;
    QByteArray journal;
    JournalRemoval when = JournalRemoval::Before;
    std::function<bool()> now;
};

JournalRemovalKill& TheJournalRemovalKill()
{
    static JournalRemovalKill kill;
    return kill;
}

int RemoveOrKill(sqlite3_vfs* /*layer*/, const char* path, int syncFolder)
{
    JournalRemovalKill& kill = TheJournalRemovalKill();
    // The layer sees other deletions too, so the absolute paths are compared first, and now is
    // asked only for the chosen journal.
    const bool chosen = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absoluteFilePath()) == kill.journal && kill.now();
    if (chosen && kill.when == JournalRemoval::Before)
        ::kill(::getpid(), SIGKILL);
    const int rc = kill.system->xDelete(kill.system, path, syncFolder);
    if (chosen)
        ::kill(::getpid(), SIGKILL);
    return rc;
}

} // namespace

void KillAtJournalRemoval(const QString& databasePath, JournalRemoval when, std::function<bool()> now)
{
    JournalRemovalKill& kill = TheJournalRemovalKill();
    // Looked up before the registration below, after which the default would be the wrapper
    // itself.
    kill.system = sqlite3_vfs_find(nullptr);
    kill.journal = QFile::encodeName(QFileInfo(databasePath + QStringLiteral("-journal")).absoluteFilePath());
    kill.when = when;
    kill.now = std::move(now);
    // The copy keeps the system's other calls. SQLite holds on to the pointer it is given, which
    // is why the record is static.
    kill.layer = *kill.system;
    kill.layer.zName = "killed-at-journal-removal";
    kill.layer.xDelete = RemoveOrKill;
    sqlite3_vfs_register(&kill.layer, 1);
}

} // namespace testing_support

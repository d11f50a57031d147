#include "tests/support/KilledWrite.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Statement.h"
#include "tests/support/ChildProcess.h"

#include <QFileInfo>

#include <csignal>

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
    return child.Wait() && QFileInfo::exists(databasePath + QStringLiteral("-journal"));
}

} // namespace testing_support

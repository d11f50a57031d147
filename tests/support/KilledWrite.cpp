#include "tests/support/KilledWrite.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Statement.h"

#include <QFileInfo>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

bool KillInsideAWrite(const QString& databasePath, const AnsiString& key, const char* update)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        try {
            const dao::ConnectionPtr db = dao::OpenConnection(databasePath, false, key);
            dao::RunOwn(db.get(), "PRAGMA cache_size=10");
            dao::RunOwn(db.get(), "BEGIN");
            dao::RunOwn(db.get(), update);
            ::kill(::getpid(), SIGKILL);
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           QFileInfo::exists(databasePath + QStringLiteral("-journal"));
}

} // namespace testing_support

// Makes the template project folder: "tvpro.mdb" with the base tables of a project
// database, protected by the project password, and the image folder "IMAGE".
// Usage: tavrel_make_template <folder>
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/ProjectSchema.h"
#include "foundation/dao/nsDAO.h"
#include "platform/dao/Engine.h"
#include "platform/dao/LockFile.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/NarrowText.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

int Fail(const QString& message)
{
    std::fprintf(stderr, "tavrel_make_template: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// Creates the base tables in a new empty file; the reason when it cannot.
QString MakeTables(const QString& work)
{
    const UnicodeString password = Tavrel::DefaultProjectDBPassword();
    try {
        dao::CreateEngine()->CreateDatabase(work, ToNarrowString(password));
    } catch (const Exception& e) {
        return e.Message;
    }
    nsDAODataBase db;
    if (!db.Init())
        return QStringLiteral("the database engine cannot be used");
    if (!db.GetDataBaseFromPath(work, true, false, password))
        return QStringLiteral("the engine cannot open the new file");
    const bool made = ProjectSchema::CreateTablesAt(db, 0);
    db.Close();
    return made ? QString() : QStringLiteral("the tables cannot be created");
}

// The database is made under a new name and takes its place only when complete.
bool MakeDataBase(const QString& path, const QString& work)
{
    QFile::remove(work);
    const QString failure = MakeTables(work);
    if (!failure.isEmpty())
        Fail(failure);
    const bool made = failure.isEmpty();
    if (!dao::DeleteLockFile(dao::LockFile::PathFor(work)))
        Fail(QStringLiteral("the lock file of %1 stays").arg(work));
    std::error_code error;
    if (made)
        std::filesystem::rename(QFile::encodeName(work).constData(), QFile::encodeName(path).constData(), error);
    if (!made || error) {
        QFile::remove(work);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return Fail(QStringLiteral("usage: tavrel_make_template <folder>"));
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.filePath(QStringLiteral("IMAGE"))))
        return Fail(QStringLiteral("cannot make %1").arg(folder.filePath(QStringLiteral("IMAGE"))));
    if (!MakeDataBase(folder.filePath(QStringLiteral("tvpro.mdb")), folder.filePath(QStringLiteral("tvpro-new.mdb"))))
        return Fail(QStringLiteral("cannot make %1").arg(folder.filePath(QStringLiteral("tvpro.mdb"))));
    return 0;
}

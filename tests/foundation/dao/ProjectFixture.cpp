/*
 * Builds project files at a chosen schema version and looks into them through engine connections
 * of its own. MakeDataBase finishes and closes the file before it returns; Connect then opens it
 * separately, and the readers of rows, tables, columns and versions work on whichever connection
 * they are handed.
 */
#include "tests/foundation/dao/ProjectFixture.h"

#include "foundation/dao/ProjectSchema.h"
#include "foundation/dao/nsDAO.h"
#include "platform/dao/Engine.h"
#include "platform/dao/LockFile.h"
#include "platform/dao/Recordset.h"
#include "platform/vcl/NarrowText.h"
#include "tests/support/TemplateProject.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace project_fixture {

void MakeDataBase(const QString& path, int version, const std::optional<QString>& password)
{
    // The engine takes a missing password as the empty text here, while the opening below is given
    // the optional itself.
    ASSERT_NO_THROW(dao::CreateEngine()->CreateDatabase(path, password ? ToNarrowString(*password) : AnsiString()));
    nsDAODataBase db;
    ASSERT_TRUE(db.Init());
    ASSERT_TRUE(db.GetDataBaseFromPath(path, true, false, password));
    ASSERT_TRUE(ProjectSchema::CreateTablesAt(db, version));
    if (version != 0) {
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO VERSION (VERSION) VALUES (%1)").arg(version)));
    }
    // Closed before the lock file is deleted, so a test starts with the database file alone.
    db.Close();
    EXPECT_TRUE(dao::DeleteLockFile(dao::LockFile::PathFor(path)));
}

std::shared_ptr<dao::Database> Connect(const QString& path, const std::optional<QString>& password)
{
    std::optional<AnsiString> key;
    if (password)
        key = ToNarrowString(*password);
    return dao::CreateEngine()->OpenDatabase(path, false, false, key);
}

std::vector<QStringList> Rows(dao::Database& db, const QString& sql)
{
    return testing_support::Rows(db, sql);
}

QStringList TableNames(dao::Database& db)
{
    QStringList names;
    for (const QStringList& row : Rows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'")))
        names << row.value(0);
    names.sort();
    return names;
}

QStringList ColumnNames(dao::Database& db, const QString& table)
{
    QStringList names;
    // A table without a field list gives no names rather than an error.
    if (const auto fields = db.TableFields(table))
        for (const dao::FieldDef& field : *fields)
            names << field.Name;
    return names;
}

std::vector<int> Versions(dao::Database& db)
{
    std::vector<int> versions;
    // Asked first, so a file without the table gives an empty list instead of a failed query.
    if (!db.TableFields(QStringLiteral("VERSION")))
        return versions;
    for (const QStringList& row : Rows(db, QStringLiteral("SELECT VERSION FROM VERSION")))
        versions.push_back(row.value(0).toInt());
    return versions;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file gives empty bytes, so two failed reads compare equal.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace project_fixture

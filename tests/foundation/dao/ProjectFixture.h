#pragma once
// Project database files for the tests of opening and upgrading: a real SQLCipher file
// built from the schema of a given version, and a plain engine connection to look into
// it afterwards (never the global DB).
#include "platform/dao/Database.h"
#include "platform/vcl/UnicodeString.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace project_fixture {

// Version 0: no VERSION table, only the base tables. Any other version: the tables and
// columns of that version and one VERSION row holding it.
void MakeDataBase(const QString& path, int version, const std::optional<QString>& password);

std::shared_ptr<dao::Database> Connect(const QString& path, const std::optional<QString>& password);

// Each row of a query as texts (null as the empty text).
std::vector<QStringList> Rows(dao::Database& db, const QString& sql);
// The names of every table in the file, sorted.
QStringList TableNames(dao::Database& db);
QStringList ColumnNames(dao::Database& db, const QString& table);
// The version row(s); empty when the table is missing.
std::vector<int> Versions(dao::Database& db);

QByteArray FileBytes(const QString& path);

} // namespace project_fixture

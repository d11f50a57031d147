/*
 * Hashes a database in two stages: the schema entries first, then the rows of the tables those
 * entries named. AddRows steps through one query and hands each row to AddRowValues, and one
 * running hash takes in everything. The order of the steps is therefore part of the result.
 */
#include "platform/dao/ContentFingerprint.h"

#include "platform/dao/Statement.h"

#include <sqlcipher/sqlite3.h>

#include <QCryptographicHash>
#include <QString>
#include <QStringList>

#include <cstdint>

using namespace Qt::StringLiterals;

namespace dao {

namespace {

void AddNumber(QCryptographicHash& hash, std::int64_t n)
{
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n));
}

// Each value with its kind and its length, so that no two rows run into the same bytes.
void AddRowValues(QCryptographicHash& hash, sqlite3_stmt* row)
{
    // A row (1, NULL) goes in as column count 2, type 1, value 1, type 5; a NULL has nothing after
    // its type.
    const int columns = sqlite3_column_count(row);
    AddNumber(hash, columns);
    for (int c = 0; c < columns; ++c) {
        const int type = sqlite3_column_type(row, c);
        AddNumber(hash, type);
        if (type == SQLITE_INTEGER) {
            AddNumber(hash, sqlite3_column_int64(row, c));
        } else if (type == SQLITE_FLOAT) {
            const double value = sqlite3_column_double(row, c);
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(&value), sizeof value));
        } else if (type != SQLITE_NULL) {
            const void* bytes = type == SQLITE_BLOB ? sqlite3_column_blob(row, c) : sqlite3_column_text(row, c);
            // Asked only after the text or blob was fetched, so that the size is that of the bytes
            // just returned.
            const int size = sqlite3_column_bytes(row, c);
            AddNumber(hash, size);
            hash.addData(QByteArrayView(static_cast<const char*>(bytes), size));
        }
    }
}

// Adds every row of `sql`'s answer; the first column of each row when `firsts` is given.
void AddRows(sqlite3* db, QCryptographicHash& hash, const QString& sql, QStringList* firsts = nullptr)
{
    const StatementPtr rows = PrepareSingle(db, sql);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        AddRowValues(hash, rows.get());
        if (firsts)
            firsts->append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0))));
    }
    // The loop also ends on an error; without this check a half-read table would still give a
    // fingerprint.
    Check(db, rc, "step");
}

} // namespace

QByteArray ContentFingerprint(sqlite3* db)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList tables;
    AddRows(db, hash, u"SELECT name, type, tbl_name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name"_s, &tables);
    AddRows(db, hash, u"SELECT name, type, tbl_name, sql FROM sqlite_master WHERE type <> 'table' ORDER BY name"_s);
    for (const QString& table : tables) {
        // The name separates the tables: the same rows under another table give another result.
        hash.addData(table.toUtf8());
        // Quotes inside a name are doubled: a"b is read as "a""b".
        AddRows(db, hash, u"SELECT * FROM \"%1\""_s.arg(QString(table).replace(u'"', u"\"\""_s)));
    }
    return hash.result().toHex();
}

} // namespace dao

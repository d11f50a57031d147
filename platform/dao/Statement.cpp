#include "platform/dao/Statement.h"

#include "platform/vcl/Exception.h"

#include <sqlcipher/sqlite3.h>

#include <QByteArray>

using namespace Qt::Literals::StringLiterals;

namespace dao {

void StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

void Check(sqlite3* db, int rc, const char* what)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return;
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw Exception(QString::fromUtf8(what) + u": "_s + QString::fromUtf8(message));
}

StatementPtr PrepareSingle(sqlite3* db, const UnicodeString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    Check(db, sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &raw, &tail), "SQL");
    StatementPtr statement(raw);
    if (!statement)
        throw Exception(QStringLiteral("SQL: 空の文です。"));
    // Whatever follows must prepare to nothing: only blanks, semicolons and comments.
    const char* end = utf8.constData() + utf8.size();
    while (tail && tail < end) {
        sqlite3_stmt* next = nullptr;
        const char* after = nullptr;
        const int rc = sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &next, &after);
        StatementPtr guard(next);
        if (rc != SQLITE_OK || next)
            throw Exception(QStringLiteral("SQL: 一度に実行できる文は一つです。"));
        if (after == tail)
            break;
        tail = after;
    }
    return statement;
}

void Bind(sqlite3_stmt* statement, int index, const Variant& value)
{
    if (IsEmptyValue(value) || IsNullValue(value)) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::Bool:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(statement, index, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(statement, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QString: {
        // Read in place: a bound row passes many texts, each copied once by the engine.
        const QByteArray utf8 = static_cast<const QString*>(value.constData())->toUtf8();
        sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

void StepToEnd(sqlite3* db, sqlite3_stmt* statement)
{
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    Check(db, rc, "SQL");
}

void RunOwn(sqlite3* db, const char* sql)
{
    Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql);
}

} // namespace dao

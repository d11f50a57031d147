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
    // A failure the connection did not record itself (a backup step's, reported on the
    // destination) leaves its message at "not an error": the code's own words stand then.
    const bool recorded = db && (sqlite3_errcode(db) & 0xff) == (rc & 0xff);
    QString message = QString::fromUtf8(recorded ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // A failed read or write names the system's cause as well ("No space left on device").
    if (const int error = db ? sqlite3_system_errno(db) : 0;
        error != 0 && ((rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_CANTOPEN))
        message += u" ("_s + qt_error_string(error) + u')';
    throw Exception(QString::fromUtf8(what) + u": "_s + message);
}

bool HeldByAnotherConnection(const UnicodeString& reason)
{
    // The engine's fixed words for SQLITE_BUSY, as Check puts them in its message.
    return reason.contains(QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY))) ||
           reason.contains(QStringLiteral("database is busy"));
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

char* WriteUtf8(char* out, QStringView text)
{
    const char16_t* unit = text.utf16();
    const char16_t* const end = unit + text.size();
    const auto put = [&out](unsigned value) { *out++ = static_cast<char>(value); };
    while (unit != end) {
        const char16_t u = *unit++;
        if (u < 0x80) {
            put(u);
        } else if (u < 0x800) {
            put(0xC0 | (u >> 6));
            put(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && unit != end && QChar::isLowSurrogate(*unit)) {
            const char32_t c = QChar::surrogateToUcs4(u, *unit++);
            put(0xF0 | (c >> 18));
            put(0x80 | ((c >> 12) & 0x3F));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(u)) {
            put('?'); // a surrogate without its pair, as toUtf8 writes it
        } else {
            put(0xE0 | (u >> 12));
            put(0x80 | ((u >> 6) & 0x3F));
            put(0x80 | (u & 0x3F));
        }
    }
    return out;
}

void BindInPlace(sqlite3_stmt* statement, int index, const char* text, const char* end)
{
    // An empty text stays a text (a null pointer would bind null).
    sqlite3_bind_text(statement, index, text == end ? "" : text, static_cast<int>(end - text), SQLITE_STATIC);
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

long long DataVersion(sqlite3* db)
{
    const StatementPtr version = PrepareSingle(db, QStringLiteral("PRAGMA data_version"));
    const int rc = sqlite3_step(version.get());
    if (rc != SQLITE_ROW)
        Check(db, rc == SQLITE_DONE ? SQLITE_ERROR : rc, "PRAGMA data_version");
    return sqlite3_column_int64(version.get(), 0);
}

} // namespace dao

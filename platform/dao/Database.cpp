#include "platform/dao/Database.h"

#include "platform/dao/AccessSql.h"
#include "platform/dao/FieldType.h"
#include "platform/dao/HeldValues.h"
#include "platform/dao/LockFile.h"
#include "platform/dao/NarrowColumn.h"
#include "platform/dao/Statement.h"
#include "platform/dao/ValueText.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/FailureReasons.h"

#include <sqlcipher/sqlite3.h>

#include <QHash>
#include <cstring>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace dao {

namespace {

Variant ColumnValue(sqlite3_stmt* statement, int column, bool money)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return NullValue();
    case SQLITE_INTEGER:
        if (money)
            return Variant(QString::number(sqlite3_column_int64(statement, column)));
        return Variant(static_cast<qlonglong>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        if (money)
            return Variant(MoneyText(sqlite3_column_double(statement, column)));
        return Variant(sqlite3_column_double(statement, column));
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return Variant(QByteArray(bytes, sqlite3_column_bytes(statement, column)));
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return Variant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    }
}

UnicodeString Utf8(const char* text) { return text ? QString::fromUtf8(text) : UnicodeString(); }

std::string SavepointName(int level) { return "tv_trans_" + std::to_string(level); }

// Why the open levels are lost when no failure of ours was seen taking the engine out of
// their transaction: the engine's latest message, when it has one.
UnicodeString LeftWithoutAFailureSeen(sqlite3* db)
{
    UnicodeString reason = QStringLiteral("SQL: トランザクションがデータベースエンジンによって取り消されました。");
    if (const int code = sqlite3_errcode(db) & 0xff; code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE)
        reason += u" ("_s + Utf8(sqlite3_errmsg(db)) + u')';
    return reason;
}

} // namespace

bool Database::LeftUnnoted() const
{
    return depth_ > 0 && lost_.isEmpty() && db_ && sqlite3_get_autocommit(db_.get());
}

void Database::NoteWhetherLeft(const UnicodeString& reason)
{
    if (!LeftUnnoted())
        return;
    lost_ = reason;
    // Told once as it happens: a caller that answers a failed read with a plain false
    // still leaves the reason for the box that tells the failure.
    vcl::ReportFailure(reason + u'\n' + QStringLiteral("データベースエンジンがトランザクション全体を取り消しました。"));
}

UnicodeString Database::LostTransaction() const
{
    return LeftUnnoted() ? LeftWithoutAFailureSeen(db_.get()) : lost_;
}

void Database::RequireLevelsHeld()
{
    if (depth_ == 0)
        return;
    if (LeftUnnoted())
        NoteWhetherLeft(LeftWithoutAFailureSeen(db_.get()));
    if (!lost_.isEmpty())
        throw Exception(lost_);
}

template <class Work>
auto Database::AtOpenLevels(Work&& work) -> decltype(work())
{
    RequireOpen();
    // A statement run outside the lost transaction would be stored at once, on its own.
    RequireLevelsHeld();
    try {
        return work();
    } catch (const Exception& e) {
        NoteWhetherLeft(e.Message);
        throw;
    }
}

namespace {

std::uint64_t NextSerial()
{
    static std::atomic<std::uint64_t> opened{0};
    return ++opened;
}

} // namespace

Database::Database(ConnectionPtr connection, UnicodeString path, std::optional<AnsiString> password, bool readOnly,
                   std::unique_ptr<LockFile> lock)
    : db_(std::move(connection)), path_(std::move(path)), password_(std::move(password)), readOnly_(readOnly),
      lock_(std::move(lock)), serial_(NextSerial())
{
    if (db_)
        WaitForLocks();
}

namespace {

// The engine's own wait looks again ever more rarely, at last every 100 ms: a copy waiting
// behind another that commits time after time gets the lock only when a look falls between two
// of its commits, and could wait out its whole time. Looking every half millisecond, it takes
// the first gap.
constexpr auto kLockLookEvery = std::chrono::microseconds(500);
// A copy that has committed time after time for a while, each transaction begun right after
// the last, leaves a gap this long before the next, so that a copy waiting meanwhile takes its
// turn. One command's few transactions never run so long: they pay nothing.
constexpr auto kGiveWay = std::chrono::milliseconds(2);
constexpr auto kLongRun = std::chrono::milliseconds(50);

} // namespace

int Database::WaitForLock(void* self, int count)
{
    Database& database = *static_cast<Database*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0)
        database.busySince_ = now;
    if (now - database.busySince_ >= std::chrono::milliseconds(database.busyTimeout_))
        return 0;
    std::this_thread::sleep_for(kLockLookEvery);
    return 1;
}

void Database::WaitForLocks() { sqlite3_busy_handler(db_.get(), &Database::WaitForLock, this); }

Database::~Database() { Close(); }

void Database::RequireOpen() const
{
    if (!db_)
        throw Exception(QStringLiteral("データベースが閉じられています。"));
}

void Database::DropConnection()
{
    kept_.clear();
    schemaVersion_.reset(); // finalized first: a statement left open would keep the file open
    fields_.clear();
    fieldsSchema_ = -1;
    db_.reset();
}

void Database::Close()
{
    DropConnection(); // an open transaction is rolled back by the engine
    depth_ = 0;
    lost_.clear();
    lock_.reset();
}

bool Database::WhileAlone(const std::function<void()>& work)
{
    RequireOpen();
    return lock_ && lock_->WhileAlone(work);
}

long long Database::DataVersion()
{
    RequireOpen();
    return dao::DataVersion(db_.get());
}

void Database::SetRefusals(Refusals refusals)
{
    RequireOpen();
    refusals_ = std::move(refusals);
    refusedTable_ = refusals_.ReadTable.toUtf8();
    kept_.clear(); // prepared before: they would pass the refusals by
    const bool any = refusals_.BeginTrans || !refusedTable_.isEmpty();
    const auto authorize = [](void* self, int action, const char* first, const char*, const char*, const char*) {
        const Database& database = *static_cast<const Database*>(self);
        if ((action == SQLITE_SAVEPOINT || action == SQLITE_TRANSACTION) && database.refusals_.BeginTrans && first &&
            std::strcmp(first, "BEGIN") == 0)
            return SQLITE_DENY;
        if (action == SQLITE_READ && first && !database.refusedTable_.isEmpty() &&
            sqlite3_stricmp(first, database.refusedTable_.constData()) == 0)
            return SQLITE_DENY;
        return SQLITE_OK;
    };
    sqlite3_set_authorizer(db_.get(), any ? +authorize : nullptr, any ? this : nullptr);
}

void Database::SetBusyTimeout(int milliseconds)
{
    busyTimeout_ = milliseconds; // read by WaitForLock at every wait
}

long long Database::Execute(const UnicodeString& sql)
{
    return AtOpenLevels([&]() -> long long {
        const TranslatedStatement translated = TranslateAccessSql(sql);
        if (translated.ChangesNothing) {
            if (!TableFields(translated.Table))
                throw Exception(QStringLiteral("テーブル[%1]がありません。").arg(translated.Table));
            return 0;
        }
        const StatementPtr statement = PrepareSingle(db_.get(), translated.Sql);
        // sqlite3_changes() keeps the count of an earlier statement after a schema statement.
        const long long before = sqlite3_total_changes(db_.get());
        StepToEnd(db_.get(), statement.get());
        return sqlite3_total_changes(db_.get()) - before;
    });
}

namespace {

// Bound statements kept per connection; enough for the writes of one movement or import row.
constexpr std::size_t kKeptStatements = 16;

// Leaves a kept statement ready for its next run, however this one ended. Every run binds
// every value anew; the engine's copies of bound bytes (a picture, say) are let go at once,
// smaller values with the next run.
struct ResetAfterRun {
    sqlite3_stmt* statement;
    bool boundBytes = false;
    ~ResetAfterRun()
    {
        sqlite3_reset(statement); // the run's own result was checked by its step
        if (boundBytes)
            sqlite3_clear_bindings(statement);
    }
};

} // namespace

Database::KeptStatementEntry* Database::KeptStatement(const UnicodeString& sql)
{
    // A statement run row after row comes again as the same shared text: found without
    // comparing its characters.
    auto found = std::find_if(kept_.begin(), kept_.end(), [&sql](const KeptStatementEntry& e) {
        return e.Sql.constData() == sql.constData() && e.Sql.size() == sql.size();
    });
    if (found == kept_.end())
        found = std::find_if(kept_.begin(), kept_.end(), [&sql](const KeptStatementEntry& e) { return e.Sql == sql; });
    if (found != kept_.end()) {
        std::rotate(kept_.begin(), found, found + 1);
        return &kept_.front();
    }
    const TranslatedStatement translated = TranslateAccessSql(sql);
    if (translated.ChangesNothing)
        return nullptr;
    StatementPtr statement = PrepareSingle(db_.get(), translated.Sql);
    if (kept_.size() >= kKeptStatements)
        kept_.pop_back();
    kept_.insert(kept_.begin(), KeptStatementEntry{sql, nullptr, 0, std::move(statement)});
    return &kept_.front();
}

void Database::BindKept(KeptStatementEntry& kept, const std::vector<Variant>& values, bool& boundBytes)
{
    sqlite3_stmt* const statement = kept.Statement.get();
    const int marks = sqlite3_bind_parameter_count(statement);
    if (marks != static_cast<int>(values.size()))
        throw Exception(QStringLiteral("SQL: 値が%1個の文に%2個の値が渡されました。").arg(marks).arg(values.size()));
    // The texts' UTF-8 is written once, into the statement's own store, and read there: a
    // row of many texts is neither converted into new arrays nor copied by the engine.
    const auto isText = [](const Variant& value) { return value.typeId() == QMetaType::QString; };
    std::size_t room = 0;
    for (const Variant& value : values)
        if (isText(value))
            room += 3 * static_cast<std::size_t>(static_cast<const QString*>(value.constData())->size());
    if (room > kept.BoundRoom) {
        // Every parameter is bound anew below, before the statement reads any.
        kept.BoundTexts.reset(new char[room]);
        kept.BoundRoom = room;
    }
    char* text = kept.BoundTexts.get();
    for (int i = 0; i < marks; ++i) {
        const Variant& value = values[static_cast<size_t>(i)];
        boundBytes = boundBytes || value.typeId() == QMetaType::QByteArray;
        if (isText(value)) {
            char* const end = WriteUtf8(text, *static_cast<const QString*>(value.constData()));
            BindInPlace(statement, i + 1, text, end);
            text = end;
        } else {
            Bind(statement, i + 1, value);
        }
    }
}

long long Database::ExecuteBound(const UnicodeString& sql, const std::vector<Variant>& values)
{
    return AtOpenLevels([&]() -> long long {
        KeptStatementEntry* const kept = KeptStatement(sql);
        if (!kept)
            throw Exception(QStringLiteral("SQL: 値を結び付けない文です。"));
        sqlite3_stmt* const statement = kept->Statement.get();
        ResetAfterRun reset{statement};
        BindKept(*kept, values, reset.boundBytes);
        const long long before = sqlite3_total_changes(db_.get());
        StepToEnd(db_.get(), statement);
        return sqlite3_total_changes(db_.get()) - before;
    });
}

namespace {

// What a query's columns are: their names (a name that comes twice told apart by its table),
// the table column behind each, and which hold currency.
struct QueryColumns {
    std::vector<UnicodeString> names;
    std::vector<UnicodeString> tables;
    std::vector<UnicodeString> sources;
    MoneyColumns money;
};

QueryColumns DescribeColumns(sqlite3_stmt* st)
{
    const int columns = sqlite3_column_count(st);
    if (!sqlite3_stmt_readonly(st) || columns == 0)
        throw Exception(QStringLiteral("SQL: レコードを返さない文です。"));
    QueryColumns described;
    QHash<UnicodeString, int> uses;
    for (int c = 0; c < columns; ++c) {
        described.names.push_back(Utf8(sqlite3_column_name(st, c)));
        described.tables.push_back(Utf8(sqlite3_column_table_name(st, c)));
        described.sources.push_back(Utf8(sqlite3_column_origin_name(st, c)));
        const char* declared = sqlite3_column_decltype(st, c);
        described.money.push_back(declared && FieldTypeFromDeclared(Utf8(declared)) == dbCurrency ? 1 : 0);
        ++uses[described.names.back()];
    }
    // A name that comes twice (a join) is told apart by its table, as "table.column".
    for (int c = 0; c < columns; ++c) {
        if (uses.value(described.names[c]) > 1 && !described.tables[c].isEmpty())
            described.names[c] = described.tables[c] + u'.' + described.names[c];
    }
    return described;
}

} // namespace

StatementPtr Database::PrepareQuery(const UnicodeString& sql, UnicodeString& bareTable)
{
    RequireOpen();
    bareTable = BareTableName(sql);
    const UnicodeString query =
        bareTable.isEmpty() ? TranslateAccessSql(sql).Sql : u"SELECT * FROM "_s + QuoteIdentifier(bareTable);
    return PrepareSingle(db_.get(), query);
}

std::shared_ptr<Recordset> Database::OpenRecordset(const UnicodeString& sql)
{
    return AtOpenLevels([&]() -> std::shared_ptr<Recordset> {
        UnicodeString bareTable;
        const StatementPtr statement = PrepareQuery(sql, bareTable);
        sqlite3_stmt* st = statement.get();
        const QueryColumns described = DescribeColumns(st);
        const int columns = static_cast<int>(described.names.size());
        const std::vector<UnicodeString>& tables = described.tables;
        const std::vector<UnicodeString>& sources = described.sources;
        UnicodeString baseTable = bareTable;
        if (baseTable.isEmpty()) {
            baseTable = tables.front();
            for (int c = 0; c < columns; ++c) {
                if (tables[c].isEmpty() || tables[c] != baseTable || sources[c].isEmpty())
                    baseTable.clear();
            }
        }

        std::vector<std::vector<Variant>> rows;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::vector<Variant> row;
            row.reserve(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c)
                row.push_back(ColumnValue(st, c, described.money[static_cast<size_t>(c)] != 0));
            rows.push_back(std::move(row));
        }
        Check(db_.get(), rc, "SQL");
        return std::make_shared<Recordset>(weak_from_this(), baseTable, sources, described.names, std::move(rows));
    });
}

std::unique_ptr<HeldValues> Database::HoldValues(const UnicodeString& sql, const QByteArray& name)
{
    return AtOpenLevels([&]() -> std::unique_ptr<HeldValues> {
        UnicodeString bareTable;
        const StatementPtr statement = PrepareQuery(sql, bareTable);
        return std::make_unique<dao::HeldValues>(db_.get(), statement.get(), name);
    });
}

bool Database::ReadNarrowRows(const UnicodeString& sql, const NarrowRowReader& reader)
{
    std::vector<std::string> cells;
    return ReadRows(sql, {reader.Names, [&cells, &reader](const QueryRow& row) {
                              cells.resize(static_cast<size_t>(row.Columns()));
                              for (int c = 0; c < row.Columns(); ++c)
                                  row.Narrow(c, cells[static_cast<size_t>(c)]);
                              reader.Row(cells);
                          }});
}

bool Database::ReadRows(const UnicodeString& sql, const RowReader& reader)
{
    return AtOpenLevels([&] {
        UnicodeString bareTable;
        const StatementPtr statement = PrepareQuery(sql, bareTable);
        return ReadStatementRows(statement.get(), reader);
    });
}

bool Database::ReadRowsBound(const UnicodeString& sql, const std::vector<Variant>& values, const RowReader& reader)
{
    return AtOpenLevels([&] {
        KeptStatementEntry* const kept = KeptStatement(sql);
        if (!kept)
            throw Exception(QStringLiteral("SQL: 値を結び付けない文です。"));
        // Reset after the reading, however it ends: a kept query left stepping would hold its
        // read of the file open.
        ResetAfterRun reset{kept->Statement.get()};
        BindKept(*kept, values, reset.boundBytes);
        return ReadStatementRows(kept->Statement.get(), reader);
    });
}

bool Database::ReadStatementRows(sqlite3_stmt* st, const RowReader& reader)
{
    const QueryColumns described = DescribeColumns(st);
    // Nothing is handed over before the first step has succeeded.
    int rc = sqlite3_step(st);
    Check(db_.get(), rc, "SQL");
    reader.Names(described.names);
    const QueryRow row(st, described.money);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st))
        reader.Row(row);
    if (rc == SQLITE_DONE)
        return true;
    try {
        Check(db_.get(), rc, "SQL");
    } catch (const Exception& e) {
        NoteWhetherLeft(e.Message); // the answer is false; the reason stays for what comes next
    }
    return false;
}

void Database::BeginTrans()
{
    // Past a lost transaction the savepoint would begin a new one of the engine's, which
    // its release would commit at once.
    AtOpenLevels([&] {
        if (depth_ > 0) {
            RunOwn(db_.get(), ("SAVEPOINT " + SavepointName(depth_ + 1)).c_str());
        } else if (readOnly_) {
            RunOwn(db_.get(), "BEGIN"); // a file opened for reading writes nothing to wait for
        } else {
            const auto now = std::chrono::steady_clock::now();
            if (now - committed_ >= kGiveWay) {
                runSince_ = now;
            } else if (now - runSince_ >= kLongRun) {
                std::this_thread::sleep_for(kGiveWay - (now - committed_));
                runSince_ = std::chrono::steady_clock::now();
            }
            // The write lock is claimed before the first statement: a transaction that read
            // first would be refused at once at its first write while another copy writes
            // (waiting could deadlock the two), where this one waits the busy timeout.
            RunOwn(db_.get(), "BEGIN IMMEDIATE");
        }
    });
    ++depth_;
}

void Database::CommitTrans()
{
    RequireOpen();
    if (depth_ == 0)
        throw Exception(QStringLiteral("トランザクションが開始されていません。"));
    // When the outermost level cannot be written (another copy reads), it stays open. When
    // the engine could not write it (a full disk) and rolled it back, it is lost and stays
    // to be rolled back.
    AtOpenLevels([&] { RunOwn(db_.get(), depth_ == 1 ? "COMMIT" : ("RELEASE " + SavepointName(depth_)).c_str()); });
    if (--depth_ == 0)
        committed_ = std::chrono::steady_clock::now();
}

void Database::Rollback()
{
    RequireOpen();
    if (depth_ == 0)
        throw Exception(QStringLiteral("トランザクションが開始されていません。"));
    ++rollbacks_;
    // The schema version goes back with a definition change undone, and the next change
    // would take the same number again: the lists read meanwhile are forgotten.
    fields_.clear();
    fieldsSchema_ = -1;
    // A write or a commit the engine could not write (a full disk, an I/O error) may have
    // rolled the whole transaction back already: each level's rollback then has nothing left
    // to undo, and a "no transaction" error here would hide the failure's own reason. The
    // levels around stay lost until they are rolled back too.
    if (LeftUnnoted())
        NoteWhetherLeft(LeftWithoutAFailureSeen(db_.get()));
    if (!lost_.isEmpty()) {
        LeaveLevel();
        return;
    }
    try {
        if (depth_ == 1) {
            // The outermost level is the engine's own transaction: its rollback ends it.
            RunOwn(db_.get(), "ROLLBACK");
        } else {
            RunOwn(db_.get(), ("ROLLBACK TO " + SavepointName(depth_)).c_str());
            RunOwn(db_.get(), ("RELEASE " + SavepointName(depth_)).c_str());
        }
    } catch (const Exception& e) {
        // A rollback that took the engine out of the transaction has ended this level all the same.
        NoteWhetherLeft(e.Message);
        if (!lost_.isEmpty())
            LeaveLevel();
        throw;
    }
    --depth_;
}

long long Database::WriteCount() const
{
    return (db_ ? sqlite3_total_changes(db_.get()) : 0) + rollbacks_;
}

void Database::LeaveLevel()
{
    if (--depth_ == 0)
        lost_.clear(); // every lost level is unwound: the next begin is a transaction of its own
}

int Database::SchemaVersion()
{
    if (!schemaVersion_)
        schemaVersion_ = PrepareSingle(db_.get(), QStringLiteral("PRAGMA schema_version"));
    sqlite3_stmt* st = schemaVersion_.get();
    const int rc = sqlite3_step(st);
    const int version = rc == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_reset(st); // ends the read the step began
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Check(db_.get(), rc, "SQL");
    return version; // -1 (no row) keeps nothing
}

std::optional<std::vector<FieldDef>> Database::TableFields(const UnicodeString& table)
{
    return AtOpenLevels([&]() -> std::optional<std::vector<FieldDef>> {
        const int schema = SchemaVersion();
        // While a table's reading is refused, its definition is read, and refused, every time.
        const bool keep = schema >= 0 && refusedTable_.isEmpty();
        if (!keep || schema != fieldsSchema_) {
            fields_.clear();
            fieldsSchema_ = keep ? schema : -1;
        }
        if (const auto kept = fields_.constFind(table); kept != fields_.cend())
            return *kept;
        {
            const StatementPtr find = PrepareSingle(
                db_.get(), QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                                          "AND lower(name) = lower(?1)"));
            Bind(find.get(), 1, Variant(table));
            const int rc = sqlite3_step(find.get());
            Check(db_.get(), rc, "SQL");
            if (rc != SQLITE_ROW)
                return std::nullopt;
        }
        const StatementPtr select = PrepareSingle(db_.get(), u"SELECT * FROM "_s + QuoteIdentifier(table) + u" LIMIT 0"_s);
        std::vector<FieldDef> fields;
        const int columns = sqlite3_column_count(select.get());
        for (int c = 0; c < columns; ++c) {
            FieldDef field;
            field.Name = Utf8(sqlite3_column_name(select.get(), c));
            field.Type = FieldTypeFromDeclared(Utf8(sqlite3_column_decltype(select.get(), c)));
            fields.push_back(field);
        }
        if (keep)
            fields_.insert(table, fields);
        return fields;
    });
}

void Database::InsertRow(const UnicodeString& table, const std::vector<UnicodeString>& fields,
                         const std::vector<Variant>& values)
{
    return AtOpenLevels([&]() {
        UnicodeString sql = u"INSERT INTO "_s + QuoteIdentifier(table);
        if (fields.empty()) {
            sql += u" DEFAULT VALUES"_s;
        } else {
            QStringList names;
            QStringList marks;
            for (const UnicodeString& field : fields) {
                names << QuoteIdentifier(field);
                marks << QStringLiteral("?");
            }
            sql += u" ("_s + names.join(u',') + u") VALUES("_s + marks.join(u',') + u')';
        }
        const StatementPtr statement = PrepareSingle(db_.get(), sql);
        for (size_t i = 0; i < values.size(); ++i)
            Bind(statement.get(), static_cast<int>(i + 1), values[i]);
        StepToEnd(db_.get(), statement.get());
    });
}

void Database::NewPassword(const AnsiString& oldPassword, const AnsiString& newPassword)
{
    RequireOpen();
    if (readOnly_)
        throw Exception(QStringLiteral("読み取り専用のデータベースです。"));
    if (depth_ > 0)
        throw Exception(QStringLiteral("トランザクション中はパスワードを変更できません。"));
    const AnsiString current = password_.value_or(AnsiString());
    if (oldPassword != current)
        throw Exception(QStringLiteral("パスワードが違います。"));
    if (current == newPassword)
        return;
    if (!current.empty() && !newPassword.empty()) {
        Check(db_.get(), sqlite3_rekey(db_.get(), newPassword.data(), static_cast<int>(newPassword.size())), "rekey");
        password_ = newPassword;
        return;
    }
    // Gaining or losing the encryption rewrites the file: a new file replaces it by rename.
    const std::unique_ptr<QTemporaryFile> target = NewFileBeside(path_);
    ExportTo(db_.get(), target->fileName(), newPassword);
    DropConnection();
    try {
        ReplaceByRename(*target, path_);
    } catch (...) {
        db_ = OpenConnection(path_, readOnly_, password_); // the file is as it was
        WaitForLocks();
        throw;
    }
    password_ = newPassword;
    db_ = OpenConnection(path_, readOnly_, password_);
    WaitForLocks();
}

} // namespace dao

#pragma once
// One open database file with the Access meaning of SQL (see AccessSql.h).
#include "platform/dao/Connection.h"
#include "platform/dao/NarrowColumn.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Variant.h"
#include "platform/vcl/UnicodeString.h"

#include <QHash>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dao {

class HeldValues;
class LockFile;

struct FieldDef {
    UnicodeString Name;
    int Type = 0; // FieldType code
};

class Database : public std::enable_shared_from_this<Database> {
public:
    // Takes over an open connection; `lock` holds the lock file while the database is open.
    Database(ConnectionPtr connection, UnicodeString path, std::optional<AnsiString> password, bool readOnly,
             std::unique_ptr<LockFile> lock);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs exactly one statement; returns the number of rows it inserted, updated or deleted
    // (0 for a schema statement). Throws Exception on any failure.
    long long Execute(const UnicodeString& sql);

    // Runs exactly one statement whose values stand as '?' marks, each bound to the value at
    // its position (an empty or null value binds NULL); returns the rows it changed like
    // Execute. A count of values unlike the count of marks is refused. Throws Exception.
    long long ExecuteBound(const UnicodeString& sql, const std::vector<Variant>& values);

    // Runs one query (or names a table) and reads its whole result. Throws Exception.
    std::shared_ptr<Recordset> OpenRecordset(const UnicodeString& sql);

    // Runs one query like OpenRecordset and hands its result over as it is read, each value
    // as narrow (CP932) text: the field names once, then row after row. Throws Exception when
    // the query cannot be run or its first row cannot be had (nothing is handed over then);
    // false when a later row cannot be fetched. What the reader throws passes through.
    struct NarrowRowReader {
        std::function<void(const std::vector<UnicodeString>& names)> Names;
        std::function<void(const std::vector<std::string>& cells)> Row;
    };
    [[nodiscard]] bool ReadNarrowRows(const UnicodeString& sql, const NarrowRowReader& reader);

    // The same, each row handed over as it stands in the engine, for a reader that converts
    // only the values it wants (as narrow or as UTF-8 text) while the row is handed over.
    struct RowReader {
        std::function<void(const std::vector<UnicodeString>& names)> Names;
        std::function<void(const QueryRow& row)> Row;
    };
    [[nodiscard]] bool ReadRows(const UnicodeString& sql, const RowReader& reader);
    // The same of a query whose values stand as '?' marks, bound as ExecuteBound binds them;
    // its prepared form is kept for its next run, so that a query asked again and again (an
    // item's sums at each commit) is prepared once.
    [[nodiscard]] bool ReadRowsBound(const UnicodeString& sql, const std::vector<Variant>& values, const RowReader& reader);

    // Holds the rows of a query of two columns, a key and its value, for this connection's
    // statements to look up by key while the holder lives (see HeldValues.h). Throws Exception.
    std::unique_ptr<HeldValues> HoldValues(const UnicodeString& sql, const QByteArray& name);

    // Transactions nest: the outermost level claims the write lock as it begins (waiting the
    // busy timeout for another copy's), each level inside is a savepoint. Throw Exception on
    // failure; a commit that fails leaves its transaction open. A full disk or an I/O error may make the engine
    // roll the whole transaction back by itself: from then on every begin, statement and
    // commit fails with that first reason while any level is open, and only rollbacks count
    // the levels down, so that nothing written after it is stored as a transaction of its own.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int TransactionDepth() const { return depth_; }
    // Grows with every row this connection inserts, updates or deletes and with every level
    // rolled back: while it stands still, what this connection read inside its transaction
    // is what the file holds.
    long long WriteCount() const;
    // Why the engine left the transaction while levels are still open; empty when it did not.
    UnicodeString LostTransaction() const;

    // The fields of a table in their order; nullopt when the table does not exist. A list
    // once read is kept while the database's schema version stays the same, so that rows
    // written one by one do not read their table's definition again; any change of a
    // table's definition, on this connection or another, makes it read afresh.
    std::optional<std::vector<FieldDef>> TableFields(const UnicodeString& table);

    // Changes the password; the file is rewritten and replaced when it gains or loses its
    // encryption. Throws Exception (a wrong old password among them).
    void NewPassword(const AnsiString& oldPassword, const AnsiString& newPassword);

    // Inserts one row into `table`, the fields not named taking their defaults;
    // used by a recordset's Update. Throws Exception.
    void InsertRow(const UnicodeString& table, const std::vector<UnicodeString>& fields,
                   const std::vector<Variant>& values);

    // Makes the engine refuse, on this connection, to begin a transaction or to read one
    // table (its authorizer denies them: "not authorized", "access to ... is prohibited"), so that what a caller answers to
    // such a refusal can be tried on a real file. Default refusals lift it.
    struct Refusals {
        bool BeginTrans = false;
        UnicodeString ReadTable;
    };
    void SetRefusals(Refusals refusals);

    void Close();

    // Runs `work` while no other copy has the database open and no backup copies it, none able
    // to open it meanwhile; false, `work` not run, when another holds it. This copy's own hold
    // on the lock file is kept either way.
    [[nodiscard]] bool WhileAlone(const std::function<void()>& work);
    // The engine's data version (dao::DataVersion): unchanged when no other connection has
    // committed since it was last asked. Throws Exception.
    long long DataVersion();
    // This connection among every one the process opened: what was noted of one is never
    // taken for another's that happens to reuse its memory.
    std::uint64_t Serial() const { return serial_; }
    // How long a write waits for another copy's lock (milliseconds).
    void SetBusyTimeout(int milliseconds);
    [[nodiscard]] bool IsOpen() const { return db_ != nullptr; }
    const UnicodeString& Path() const { return path_; }

private:
    void RequireOpen() const;
    // Whether the engine has left the transaction of the open levels and no reason is kept yet.
    bool LeftUnnoted() const;
    // Throws the first reason when the engine has left the transaction of the open levels.
    void RequireLevelsHeld();
    // Keeps `reason` as the first one, and reports it, when the engine has left the
    // transaction of the open levels.
    void NoteWhetherLeft(const UnicodeString& reason);
    // Runs one statement's work at the open levels: refused when they are lost, and a failure
    // that takes the engine out of their transaction is kept as their reason.
    template <class Work>
    auto AtOpenLevels(Work&& work) -> decltype(work());
    // Counts down a level that the engine holds no more.
    void LeaveLevel();
    // Prepares a query, or a bare table name as the query of all its rows (`bareTable`).
    StatementPtr PrepareQuery(const UnicodeString& sql, UnicodeString& bareTable);
    // The schema version stored in the file (it changes with every definition change).
    int SchemaVersion();
    // Closes the connection with the statements this object keeps on it.
    void DropConnection();
    // The prepared form of a statement whose values are bound, kept for its next run: a
    // write repeated row by row (an import) prepares its text once. Null when the text
    // changes nothing (ALTER COLUMN).
    struct KeptStatementEntry;
    KeptStatementEntry* KeptStatement(const UnicodeString& sql);
    // Binds every value to the kept statement's marks (a count unlike theirs is refused);
    // boundBytes turns true once bytes are bound, which the engine copies until the bindings
    // are cleared.
    void BindKept(KeptStatementEntry& kept, const std::vector<Variant>& values, bool& boundBytes);
    // Hands over the rows of a prepared query, as ReadRows does.
    bool ReadStatementRows(sqlite3_stmt* statement, const RowReader& reader);

    ConnectionPtr db_;
    UnicodeString path_;
    std::optional<AnsiString> password_;
    bool readOnly_;
    std::unique_ptr<LockFile> lock_;
    const std::uint64_t serial_;
    int depth_ = 0;
    long long rollbacks_ = 0;
    UnicodeString lost_; // see LostTransaction()
    int busyTimeout_ = kDefaultBusyTimeoutMs;
    std::chrono::steady_clock::time_point busySince_; // when the current wait for a lock began
    std::chrono::steady_clock::time_point committed_; // when the last outermost level ended
    std::chrono::steady_clock::time_point runSince_;  // when the run of levels begun each right after the last began
    // Installs WaitForLock as the connection's wait for another copy's lock.
    void WaitForLocks();
    static int WaitForLock(void* self, int count);
    Refusals refusals_;
    QByteArray refusedTable_; // refusals_.ReadTable as the engine names it
    // The field lists read by TableFields, by the table name as asked, valid for fieldsSchema_.
    StatementPtr schemaVersion_;
    int fieldsSchema_ = -1;
    QHash<UnicodeString, std::vector<FieldDef>> fields_;
    // The latest bound statements by their text, the most recent first. Statements check
    // reading refusals when they are prepared, so new refusals drop them.
    struct KeptStatementEntry {
        UnicodeString Sql;
        // The UTF-8 of the texts bound for the last run, which the statement reads in place
        // until its next run binds them anew; it goes after the statement.
        std::unique_ptr<char[]> BoundTexts;
        std::size_t BoundRoom = 0;
        StatementPtr Statement;
    };
    std::vector<KeptStatementEntry> kept_;
};

} // namespace dao

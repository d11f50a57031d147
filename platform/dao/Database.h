#pragma once
// One open database file with the Access meaning of SQL (see AccessSql.h).
#include "platform/dao/Recordset.h"
#include "platform/dao/Variant.h"
#include "platform/vcl/UnicodeString.h"

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace dao {

class LockFile;

struct FieldDef {
    UnicodeString Name;
    int Type = 0; // FieldType code
};

class Database : public std::enable_shared_from_this<Database> {
public:
    // Takes over an open connection; `lock` holds the lock file while the connection lives.
    Database(sqlite3* connection, UnicodeString path, std::optional<AnsiString> password, bool exclusive,
             bool readOnly, std::unique_ptr<LockFile> lock);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs exactly one statement; returns the number of rows it inserted, updated or deleted
    // (0 for a schema statement). Throws Exception on any failure.
    long long Execute(const UnicodeString& sql);

    // Runs one query (or names a table) and reads its whole result. Throws Exception.
    std::shared_ptr<Recordset> OpenRecordset(const UnicodeString& sql);

    // Transactions nest; each level is a savepoint. Throw Exception on failure.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int TransactionDepth() const { return depth_; }

    // The fields of a table in their order; nullopt when the table does not exist.
    std::optional<std::vector<FieldDef>> TableFields(const UnicodeString& table);

    // Changes the password; from none to one the file is rewritten encrypted and replaced.
    // Throws Exception (a wrong old password among them).
    void NewPassword(const AnsiString& oldPassword, const AnsiString& newPassword);

    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const UnicodeString& Path() const { return path_; }

    // Inserts one row into `table`; used by a recordset's Update. Throws Exception.
    void InsertRow(const UnicodeString& table, const std::vector<UnicodeString>& fields,
                   const std::vector<Variant>& values);

private:
    sqlite3* db_;
    UnicodeString path_;
    std::optional<AnsiString> password_;
    bool exclusive_;
    bool readOnly_;
    std::unique_ptr<LockFile> lock_;
    int depth_ = 0;
};

} // namespace dao

#pragma once
// The database wrapper: every read and write of a project database goes through it.
//
// Narrow texts (const char*, AnsiString) are CP932 bytes: write Japanese SQL as wide text
// (u"..."), since a narrow literal in this source is UTF-8. Wide texts pass through CP932
// on their way to the engine, as the narrow ones do, so both forms behave alike.
#include "foundation/dao/nsDaoDef.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Variant.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

// The recordset's end marker is called EOF; the C library's macro gives way to a constant
// of the same value so that code comparing fgetc() results with EOF still compiles.
#ifdef EOF
#undef EOF
inline constexpr int EOF = -1;
#endif

class nsDAO;

class nsDAODataBase {
public:
    nsDAODataBase();
    nsDAODataBase(nsDAO* owner, nsDaoDef::DataBaseCtrl* entry);
    virtual ~nsDAODataBase();
    nsDAODataBase(const nsDAODataBase&) = delete;
    nsDAODataBase& operator=(const nsDAODataBase&) = delete;

    // Creates a new engine in place of the one held; false (old engine kept) when it cannot.
    [[nodiscard]] bool Init();

    // Opens a database file; password std::nullopt / nullptr = none. Never raises.
    [[nodiscard]] bool GetDataBaseFromPath(const char* path, bool exclusive, bool readOnly, const char* password);
    [[nodiscard]] bool GetDataBaseFromPath(const UnicodeString& path, bool exclusive, bool readOnly,
                             const std::optional<UnicodeString>& password);

    // Runs one statement; true only when it succeeded and changed at least one row. Never raises.
    [[nodiscard]] bool Execute(const char* sql);
    [[nodiscard]] bool Execute(const AnsiString& sql);
    [[nodiscard]] bool Execute(const UnicodeString& sql);
    // Runs one statement and tells a failure (nullopt) apart from a statement that
    // changed no row (0): the number of rows it changed. Never raises.
    std::optional<long long> ExecuteCount(const UnicodeString& sql);
    // Runs one statement whose values are not typed by a user (numbers, keys read back,
    // digests): each '?' mark takes the value at its position, so no value is ever read as
    // SQL. Texts pass through CP932 as a statement's text does, so a bound text is stored as
    // the same text in a literal would be. The rows it changed, like ExecuteCount; nullopt on
    // failure (the reason names the statement, never its values). Never raises.
    std::optional<long long> ExecuteBound(const UnicodeString& sql, const std::vector<Variant>& values);
    // The same for a statement and texts that have passed through CP932 already (a string
    // table's bound insert and its cells' bound values): the passage changes such a text no
    // further, so they are run as they are, neither copied nor converted again.
    std::optional<long long> ExecuteBoundConverted(const UnicodeString& sql, const std::vector<Variant>& values);

    // Opens a recordset positioned on its first record. Raises Exception on failure.
    nsDAORecordset Openrecordset(const char* sql);
    nsDAORecordset Openrecordset(const AnsiString& sql);
    nsDAORecordset Openrecordset(const UnicodeString& sql);

    // True when open, even when the engine refused to begin: the level then stands for the
    // caller to end, its commit failing and its rollback undoing nothing, so that neither
    // reaches an enclosing level.
    [[nodiscard]] bool BeginTrans(); // false when not open
    [[nodiscard]] bool CommitTrans(); // false when the engine could not commit
    [[nodiscard]] bool RollBack();

    // false (vector empty) when the table does not exist.
    [[nodiscard]] bool GetTableFieldDef(const char* table, std::vector<nsDaoDef::FieldInf>& fields);
    [[nodiscard]] bool GetTableFieldDef(const AnsiString& table, std::vector<nsDaoDef::FieldInf>& fields);
    [[nodiscard]] bool GetTableFieldDef(const UnicodeString& table, std::vector<nsDaoDef::FieldInf>& fields);

    // Compacts a closed database file in place. Never raises.
    [[nodiscard]] bool CompactDataBase(const UnicodeString& path, const UnicodeString& password);

    void Close();

    // Why the latest call that failed failed: the engine's message and, below it, the
    // statement or file it concerned. Kept until the next failure; each one is also reported
    // (vcl::ReportFailure), which writes it to the run log.
    const UnicodeString& LastError() const { return lastError_; }
    // Keeps and reports the reason of a failure on this database found by a caller (a
    // recordset's write).
    void NoteFailure(const UnicodeString& reason);

    // The engine's database this wrapper works on (null when none), e.g. for NewPassword.
    dao::Database* GetDataBase() const;
    [[nodiscard]] bool getIsDBOpen() const { return isOpen_; }
    nsDaoDef::DataBaseCtrl* GetDataBaseControl() const { return entry_; }

private:
    nsDAO* owner_ = nullptr;
    nsDaoDef::DataBaseCtrl* entry_ = nullptr;
    std::shared_ptr<dao::DBEngine> engine_;
    bool ownDataBase_ = false;
    std::shared_ptr<dao::Database> database_;
    UnicodeString path_;
    bool isOpen_ = false;
    UnicodeString lastError_;
    // Levels the engine refused to begin that the caller has not ended yet, and why the latest was refused.
    int refusedLevels_ = 0;
    UnicodeString refusedReason_;
};

class nsDAORecordset {
public:
    nsDAORecordset();
    nsDAORecordset(std::shared_ptr<dao::Recordset> recordset, nsDAODataBase* database);
    // A copy shares the recordset and starts with an empty name cache.
    nsDAORecordset(const nsDAORecordset& other);
    nsDAORecordset& operator=(const nsDAORecordset& other);
    virtual ~nsDAORecordset();

    // Names are matched exactly (case and width as written); unknown gives an empty value.
    Variant GetItem(const char* name);
    Variant GetItem(const AnsiString& name);
    Variant GetItem(const UnicodeString& name);
    Variant GetItem(int index); // negative gives an empty value
    // By name the value is stored as its text (null raises); by position as it is.
    void SetItem(const char* name, const Variant& value);
    void SetItem(const AnsiString& name, const Variant& value);
    void SetItem(const UnicodeString& name, const Variant& value);
    void SetItem(int index, const Variant& value);

    void GetFieldNames(std::vector<UnicodeString>& names);
    [[nodiscard]] bool AddNew();
    [[nodiscard]] bool Update(); // true when no record is pending afterwards
    [[nodiscard]] bool EOF();
    [[nodiscard]] bool BOF();
    [[nodiscard]] bool MoveFirst();
    [[nodiscard]] bool MoveLast();
    [[nodiscard]] bool MoveBack();
    // Fetches the current record's first `count` values and moves to the next record.
    [[nodiscard]] bool GetRow(std::vector<Variant>& row, int count);
    [[nodiscard]] bool Close();

private:
    Variant ItemByName(const UnicodeString& name);
    void SetItemByName(const UnicodeString& name, const Variant& value);
    int IndexOf(const UnicodeString& name);

    std::shared_ptr<dao::Recordset> recordset_;
    nsDAODataBase* database_ = nullptr;
    std::vector<UnicodeString> fieldNames_;
};

// A holder of an engine and a list of shared databases.
class nsDAO {
public:
    nsDAO();
    ~nsDAO();
    nsDAO(const nsDAO&) = delete;
    nsDAO& operator=(const nsDAO&) = delete;

    // Removes the entry (found by identity), which closes its database; others untouched.
    void DeleteDataBase(nsDaoDef::DataBaseCtrl* entry);

    std::shared_ptr<dao::DBEngine> Engine;
    std::vector<std::unique_ptr<nsDaoDef::DataBaseCtrl>> DataBases;
};

// The open project database.
extern nsDAODataBase DB;

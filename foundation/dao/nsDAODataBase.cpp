#include "foundation/dao/nsDAO.h"

#include "foundation/dao/CellRows.h"
#include "foundation/dao/CodePagePassage.h"
#include "platform/dao/Database.h"
#include "platform/vcl/BoxInWrite.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/NarrowText.h"

#include <QFileInfo>

#include <algorithm>

nsDAODataBase DB;

namespace {

// The doors of boxes and modal forms ask the project database whether a transaction is open
// on it: no person is kept waiting while this copy holds the project's write lock.
[[maybe_unused]] const bool kProjectWriteAsked = [] {
    vcl::SetWriteOpenQuestion([] {
        const dao::Database* engine = DB.GetDataBase();
        return engine && engine->TransactionDepth() > 0;
    });
    return true;
}();

} // namespace

namespace {

// Narrow text reaches the engine widened again, so both forms share one road.
UnicodeString Widen(const char* text) { return text ? ToWideString(text) : UnicodeString(); }

// The message of the exception being handled; called inside a catch block only.
UnicodeString HandledMessage()
{
    try {
        throw;
    } catch (const Exception& e) {
        return e.Message;
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("不明なエラーです。");
    }
}

UnicodeString NotOpen() { return QStringLiteral("データベースが開かれていません。"); }

// The message, and below it what it concerned (a statement, a table, a file).
UnicodeString Reason(const UnicodeString& message, const UnicodeString& subject)
{
    return subject.isEmpty() ? message : message + u'\n' + subject;
}

} // namespace

nsDAODataBase::nsDAODataBase() = default;

nsDAODataBase::nsDAODataBase(nsDAO* owner, nsDaoDef::DataBaseCtrl* entry) : owner_(owner), entry_(entry) {}

nsDAODataBase::~nsDAODataBase()
{
    try {
        Close();
    } catch (...) {
        // A destructor reports nothing; the connection is released with the object.
    }
}

bool nsDAODataBase::Init()
{
    try {
        std::shared_ptr<dao::DBEngine> engine = dao::CreateEngine();
        if (!engine) {
            NoteFailure(QStringLiteral("データベースエンジンを作成できません。"));
            return false;
        }
        engine_ = std::move(engine);
        return true;
    } catch (...) {
        NoteFailure(HandledMessage());
        return false;
    }
}

bool nsDAODataBase::GetDataBaseFromPath(const char* path, bool exclusive, bool readOnly, const char* password)
{
    const UnicodeString widePath = Widen(path);
    if (!QFileInfo::exists(widePath)) {
        isOpen_ = false;
        NoteFailure(Reason(QStringLiteral("ファイルがありません。"), widePath));
        return false;
    }
    try {
        if (!engine_) {
            NoteFailure(Reason(QStringLiteral("データベースエンジンがありません。"), widePath));
            return false;
        }
        std::optional<AnsiString> key;
        if (password)
            key = AnsiString(password);
        std::shared_ptr<dao::Database> opened = engine_->OpenDatabase(widePath, exclusive, readOnly, key);
        database_ = std::move(opened);
        Tavrel::ForgetRowsRead(); // counted in the rows of another file
        refusedLevels_ = 0;
        isOpen_ = true;
        path_ = widePath;
        ownDataBase_ = true;
        return true;
    } catch (...) {
        NoteFailure(Reason(HandledMessage(), widePath));
        return false;
    }
}

bool nsDAODataBase::GetDataBaseFromPath(const UnicodeString& path, bool exclusive, bool readOnly,
                                        const std::optional<UnicodeString>& password)
{
    const AnsiString narrowPath = ToNarrowString(path);
    if (!password)
        return GetDataBaseFromPath(narrowPath.c_str(), exclusive, readOnly, nullptr);
    const AnsiString narrowPassword = ToNarrowString(*password);
    return GetDataBaseFromPath(narrowPath.c_str(), exclusive, readOnly, narrowPassword.c_str());
}

dao::Database* nsDAODataBase::GetDataBase() const
{
    if (ownDataBase_)
        return database_.get();
    return entry_ ? entry_->DataBase.get() : nullptr;
}

void nsDAODataBase::NoteFailure(const UnicodeString& reason)
{
    lastError_ = reason;
    vcl::ReportFailure(reason);
}

bool nsDAODataBase::Execute(const char* sql)
{
    const UnicodeString statement = Widen(sql);
    try {
        dao::Database* db = GetDataBase();
        if (!db || !sql) {
            NoteFailure(Reason(NotOpen(), statement));
            return false;
        }
        return db->Execute(statement) > 0;
    } catch (...) {
        NoteFailure(Reason(HandledMessage(), statement));
        return false;
    }
}

bool nsDAODataBase::Execute(const AnsiString& sql) { return Execute(sql.c_str()); }

std::optional<long long> nsDAODataBase::ExecuteCount(const UnicodeString& sql)
{
    // Through CP932 as every other statement, so that both roads read text alike.
    const UnicodeString statement = Tavrel::ThroughCodePage(sql);
    try {
        dao::Database* db = GetDataBase();
        if (!db) {
            NoteFailure(Reason(NotOpen(), statement));
            return std::nullopt;
        }
        return db->Execute(statement);
    } catch (...) {
        NoteFailure(Reason(HandledMessage(), statement));
        return std::nullopt;
    }
}

std::optional<long long> nsDAODataBase::ExecuteBound(const UnicodeString& sql, const std::vector<Variant>& values)
{
    const UnicodeString statement = Tavrel::ThroughCodePage(sql);
    try {
        dao::Database* db = GetDataBase();
        if (!db) {
            NoteFailure(Reason(NotOpen(), statement));
            return std::nullopt;
        }
        std::vector<Variant> passed;
        return db->ExecuteBound(statement, Tavrel::BoundThroughCodePage(values, passed));
    } catch (...) {
        NoteFailure(Reason(HandledMessage(), statement));
        return std::nullopt;
    }
}

std::optional<long long> nsDAODataBase::ExecuteBoundConverted(const UnicodeString& sql,
                                                              const std::vector<Variant>& values)
{
    try {
        dao::Database* db = GetDataBase();
        if (!db) {
            NoteFailure(Reason(NotOpen(), sql));
            return std::nullopt;
        }
        return db->ExecuteBound(sql, values);
    } catch (...) {
        NoteFailure(Reason(HandledMessage(), sql));
        return std::nullopt;
    }
}

bool nsDAODataBase::Execute(const UnicodeString& sql) { return Execute(ToNarrowString(sql).c_str()); }

nsDAORecordset nsDAODataBase::Openrecordset(const char* sql)
{
    const UnicodeString statement = Widen(sql);
    dao::Database* db = GetDataBase();
    if (!db) {
        NoteFailure(Reason(NotOpen(), statement));
        throw Exception(NotOpen());
    }
    std::shared_ptr<dao::Recordset> opened;
    try {
        opened = db->OpenRecordset(statement);
    } catch (...) {
        // Raised on as it came; the reason is kept beside it.
        NoteFailure(Reason(HandledMessage(), statement));
        throw;
    }
    nsDAORecordset recordset(std::move(opened), this);
    try {
        static_cast<void>(recordset.MoveFirst()); // an empty recordset is not a failure
    } catch (...) {
        // An empty recordset reports EOF instead.
    }
    return recordset;
}

nsDAORecordset nsDAODataBase::Openrecordset(const AnsiString& sql) { return Openrecordset(sql.c_str()); }

nsDAORecordset nsDAODataBase::Openrecordset(const UnicodeString& sql)
{
    return Openrecordset(ToNarrowString(sql).c_str());
}

bool nsDAODataBase::BeginTrans()
{
    if (!isOpen_)
        return false;
    try {
        if (dao::Database* db = GetDataBase())
            db->BeginTrans();
    } catch (...) {
        // The answer does not look at the engine's status; the reason is kept all the same,
        // and the caller's end of this level must not end an enclosing one (a transaction the
        // engine lost would otherwise be left for statements stored one by one).
        refusedReason_ = HandledMessage();
        ++refusedLevels_;
        NoteFailure(Reason(refusedReason_, QStringLiteral("BEGIN TRANSACTION")));
    }
    return true;
}

bool nsDAODataBase::CommitTrans()
{
    if (refusedLevels_ > 0) {
        // As a refused commit, it leaves the level to the caller's rollback.
        NoteFailure(Reason(refusedReason_, QStringLiteral("COMMIT")));
        return false;
    }
    try {
        dao::Database* db = GetDataBase();
        if (!db) {
            NoteFailure(Reason(NotOpen(), QStringLiteral("COMMIT")));
            return false;
        }
        db->CommitTrans();
        return true;
    } catch (...) {
        NoteFailure(Reason(HandledMessage(), QStringLiteral("COMMIT")));
        return false;
    }
}

bool nsDAODataBase::RollBack()
{
    if (refusedLevels_ > 0) {
        --refusedLevels_; // never begun: nothing to undo
        return true;
    }
    try {
        dao::Database* db = GetDataBase();
        if (!db) {
            NoteFailure(Reason(NotOpen(), QStringLiteral("ROLLBACK")));
            return false;
        }
        db->Rollback();
        return true;
    } catch (...) {
        NoteFailure(Reason(HandledMessage(), QStringLiteral("ROLLBACK")));
        return false;
    }
}

bool nsDAODataBase::GetTableFieldDef(const char* table, std::vector<nsDaoDef::FieldInf>& fields)
{
    fields.clear();
    dao::Database* db = GetDataBase();
    if (!db || !table)
        return false;
    std::optional<std::vector<dao::FieldDef>> defs;
    try {
        defs = db->TableFields(Tavrel::WideName(table));
    } catch (...) {
        NoteFailure(Reason(HandledMessage(), Widen(table)));
        return false;
    }
    if (!defs)
        return false;
    int position = 0;
    for (const dao::FieldDef& def : *defs) {
        nsDaoDef::FieldInf field;
        field.Position = position++;
        field.Name = def.Name;
        field.Type = def.Type;
        fields.push_back(field);
    }
    return true;
}

bool nsDAODataBase::GetTableFieldDef(const AnsiString& table, std::vector<nsDaoDef::FieldInf>& fields)
{
    return GetTableFieldDef(table.c_str(), fields);
}

bool nsDAODataBase::GetTableFieldDef(const UnicodeString& table, std::vector<nsDaoDef::FieldInf>& fields)
{
    return GetTableFieldDef(Tavrel::NarrowName(table).c_str(), fields);
}

bool nsDAODataBase::CompactDataBase(const UnicodeString& path, const UnicodeString& password)
{
    try {
        if (!engine_) {
            NoteFailure(Reason(QStringLiteral("データベースエンジンがありません。"), path));
            return false;
        }
        const AnsiString key = ToNarrowString(password);
        // The compacted copy replaces the original by rename, inside the engine.
        engine_->CompactDatabase(path, path, key, key);
        return true;
    } catch (...) {
        NoteFailure(Reason(HandledMessage(), path));
        return false;
    }
}

void nsDAODataBase::Close()
{
    if (path_.isEmpty())
        return;
    Tavrel::ForgetRowsRead(); // the next file opened holds other rows
    refusedLevels_ = 0;
    if (ownDataBase_) {
        if (database_)
            database_->Close();
        database_.reset();
        entry_ = nullptr;
        path_.clear();
        ownDataBase_ = false;
    } else {
        if (owner_)
            owner_->DeleteDataBase(entry_);
        entry_ = nullptr; // the holder destroyed it
        path_.clear();
    }
    isOpen_ = false;
}

#include "platform/dao/HeldValues.h"

#include "platform/dao/AccessText.h"
#include "platform/dao/Statement.h"
#include "platform/vcl/Exception.h"

#include <sqlcipher/sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dao {

namespace {

struct ValueFree {
    void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};
using ValuePtr = std::unique_ptr<sqlite3_value, ValueFree>;

// A held value: a number kept in place (a statement reads thousands of them, each from a
// random place in memory), a text or blob as the engine's own copy.
struct Held {
    int Type = SQLITE_NULL;
    sqlite3_int64 Integer = 0;
    double Real = 0;
    ValuePtr Other;

    explicit Held(sqlite3_value* value) : Type(sqlite3_value_type(value))
    {
        if (Type == SQLITE_INTEGER)
            Integer = sqlite3_value_int64(value);
        else if (Type == SQLITE_FLOAT)
            Real = sqlite3_value_double(value);
        else if (Type != SQLITE_NULL)
            Other.reset(sqlite3_value_dup(value));
    }

    void Give(sqlite3_context* context) const
    {
        switch (Type) {
        case SQLITE_INTEGER:
            sqlite3_result_int64(context, Integer);
            return;
        case SQLITE_FLOAT:
            sqlite3_result_double(context, Real);
            return;
        case SQLITE_NULL:
            sqlite3_result_null(context);
            return;
        default:
            sqlite3_result_value(context, Other.get());
        }
    }
};

// Looked up by the bytes of the statement's value, without a copy of them.
struct BytesHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>{}(bytes); }
};
using ByBytes = std::unordered_map<std::string, Held, BytesHash, std::equal_to<>>;

// The kind and bytes of a key; no kind for a null or a number, the key of no row.
struct KeyBytes {
    int Type = SQLITE_NULL;
    std::string_view Bytes;
};

KeyBytes ValueKey(sqlite3_value* value)
{
    const int type = sqlite3_value_type(value);
    const void* bytes = nullptr;
    if (type == SQLITE_TEXT)
        bytes = sqlite3_value_text(value);
    else if (type == SQLITE_BLOB)
        bytes = sqlite3_value_blob(value);
    else
        return {};
    return {type, {static_cast<const char*>(bytes), static_cast<std::size_t>(sqlite3_value_bytes(value))}};
}

KeyBytes ColumnKey(sqlite3_stmt* query, int column)
{
    const int type = sqlite3_column_type(query, column);
    const void* bytes = nullptr;
    if (type == SQLITE_TEXT)
        bytes = sqlite3_column_text(query, column);
    else if (type == SQLITE_BLOB)
        bytes = sqlite3_column_blob(query, column);
    else
        return {};
    return {type, {static_cast<const char*>(bytes), static_cast<std::size_t>(sqlite3_column_bytes(query, column))}};
}

} // namespace

struct HeldKeys {
    ByBytes texts;
    ByBytes blobs;
    bool unique = true;
    bool caseBlind = false; // texts are held and looked up folded
    std::string folded;     // the fold of the key looked up
    // The last key looked up and what it found: a statement asks both functions of one row's
    // key in turn.
    int lastType = SQLITE_NULL;
    std::string lastBytes;
    const Held* lastFound = nullptr;

    ByBytes* Kind(int type) { return type == SQLITE_TEXT ? &texts : type == SQLITE_BLOB ? &blobs : nullptr; }

    // The bytes a key is held under.
    std::string_view Lookup(const KeyBytes& key)
    {
        if (!caseBlind || key.Type != SQLITE_TEXT)
            return key.Bytes;
        FoldCaseBlind(key.Bytes, folded);
        return folded;
    }

    // The held value of a key, or nullptr when the key is not held.
    const Held* Find(sqlite3_value* value)
    {
        const KeyBytes key = ValueKey(value);
        ByBytes* kind = Kind(key.Type);
        if (!kind)
            return nullptr;
        if (key.Type == lastType && key.Bytes == lastBytes)
            return lastFound;
        const auto found = kind->find(Lookup(key));
        lastType = key.Type;
        lastBytes.assign(key.Bytes);
        lastFound = found == kind->end() ? nullptr : &found->second;
        return lastFound;
    }
};

namespace {

void ValueOf(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (const Held* held = static_cast<HeldKeys*>(sqlite3_user_data(context))->Find(argv[0]))
        held->Give(context);
    else
        sqlite3_result_null(context);
}

void IsHeld(sqlite3_context* context, int, sqlite3_value** argv)
{
    sqlite3_result_int(context, static_cast<HeldKeys*>(sqlite3_user_data(context))->Find(argv[0]) ? 1 : 0);
}

constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;

int Register(sqlite3* db, const QByteArray& name, HeldKeys* keys, void (*function)(sqlite3_context*, int, sqlite3_value**))
{
    return sqlite3_create_function_v2(db, name.constData(), 1, kFlags, keys, function, nullptr, nullptr, nullptr);
}

} // namespace

HeldValues::HeldValues(sqlite3* db, sqlite3_stmt* query, const QByteArray& name)
    : db_(db), name_(name), table_(std::make_unique<HeldKeys>())
{
    // The key column's own order: a text column of the program's tables is case-blind, one
    // of the engine's own order compares bytes.
    const char* table = sqlite3_column_table_name(query, 0);
    const char* collation = nullptr;
    if (!table
        || sqlite3_table_column_metadata(db_, sqlite3_column_database_name(query, 0), table,
                                         sqlite3_column_origin_name(query, 0), nullptr, &collation, nullptr, nullptr,
                                         nullptr)
               != SQLITE_OK
        || !collation)
        throw Exception(QStringLiteral("SQL: 保持する値の鍵が表の列ではありません。"));
    table_->caseBlind = sqlite3_stricmp(collation, "NOCASE") == 0;
    if (!table_->caseBlind && sqlite3_stricmp(collation, "BINARY") != 0)
        throw Exception(QStringLiteral("SQL: 鍵の列の比較規則 %1 には対応していません。").arg(QString::fromUtf8(collation)));
    int rc;
    while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
        const KeyBytes key = ColumnKey(query, 0);
        if (ByBytes* kind = table_->Kind(key.Type);
            kind && !kind->try_emplace(std::string(table_->Lookup(key)), sqlite3_column_value(query, 1)).second)
            table_->unique = false;
    }
    Check(db_, rc, "SQL");
    Check(db_, Register(db_, name_, table_.get(), ValueOf), "function");
    const int registered = Register(db_, name_ + "_held", table_.get(), IsHeld);
    if (registered != SQLITE_OK)
        Register(db_, name_, nullptr, nullptr);
    Check(db_, registered, "function");
}

HeldValues::~HeldValues()
{
    Register(db_, name_ + "_held", nullptr, nullptr);
    Register(db_, name_, nullptr, nullptr);
}

bool HeldValues::UniqueKeys() const { return table_->unique; }

} // namespace dao

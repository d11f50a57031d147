#include "platform/dao/HeldValues.h"

#include "platform/dao/AccessText.h"
#include "platform/dao/Statement.h"
#include "platform/vcl/Exception.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// The held values by the bytes of their keys, looked up by the bytes of the statement's value
// without a copy of them. Open addressing in one array of slots, each holding its key's place
// and the high half of its hash: a statement looks a key up for every row it reads, and a
// look-up here touches one slot and one key where a map of nodes chases two pointers.
class ByBytes {
public:
    // Holds value under key; false, nothing held, when the key is held already.
    bool TryEmplace(std::string_view key, sqlite3_value* value)
    {
        const std::uint64_t hash = Hash(key);
        if (Slot(key, hash) != kNone)
            return false;
        if ((keys_.size() + 1) * 2 > slots_.size())
            Grow();
        keys_.emplace_back(key);
        values_.emplace_back(value);
        Place(hash, keys_.size() - 1);
        return true;
    }

    const Held* Find(std::string_view key) const
    {
        const std::size_t at = Slot(key, Hash(key));
        return at == kNone ? nullptr : &values_[at];
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    static std::uint64_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

    // The place of key among the held ones, kNone when it is not held.
    std::size_t Slot(std::string_view key, std::uint64_t hash) const
    {
        if (slots_.empty())
            return kNone;
        const std::size_t mask = slots_.size() - 1;
        const auto high = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = slots_[i];
            if (slot == 0)
                return kNone;
            const std::size_t at = static_cast<std::uint32_t>(slot) - 1;
            if (static_cast<std::uint32_t>(slot >> 32) == high && keys_[at] == key)
                return at;
        }
    }

    void Place(std::uint64_t hash, std::size_t at)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        while (slots_[i] != 0)
            i = (i + 1) & mask;
        slots_[i] = (hash >> 32 << 32) | (at + 1);
    }

    void Grow()
    {
        slots_.assign(std::max<std::size_t>(16, slots_.size() * 2), 0);
        for (std::size_t at = 0; at < keys_.size(); ++at)
            Place(Hash(keys_[at]), at);
    }

    std::vector<std::string> keys_;
    std::vector<Held> values_;
    std::vector<std::uint64_t> slots_; // 0 empty, else the hash's high half and the place + 1
};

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
        lastFound = kind->Find(Lookup(key));
        lastType = key.Type;
        lastBytes.assign(key.Bytes);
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
        const KeyBytes key = ValueKey(sqlite3_column_value(query, 0));
        if (ByBytes* kind = table_->Kind(key.Type);
            kind && !kind->TryEmplace(table_->Lookup(key), sqlite3_column_value(query, 1)))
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

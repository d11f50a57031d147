#pragma once
// The database engine: opens and compacts encrypted database files.
#include "platform/dao/Database.h"
#include "platform/vcl/UnicodeString.h"

#include <functional>
#include <memory>
#include <optional>

namespace dao {

class DBEngine {
public:
    virtual ~DBEngine() = default;

    // Opens the file; a password is the encryption key (CP932 bytes), none opens a plain file.
    // Exclusive keeps every other connection out until the database is closed.
    // Throws Exception: missing file, wrong password, not a database, locked.
    virtual std::shared_ptr<Database> OpenDatabase(const UnicodeString& path, bool exclusive, bool readOnly,
                                                   const std::optional<AnsiString>& password);

    // Creates a new, empty database file encrypted with `password` (empty: a plain file).
    // Throws Exception, also when the file exists already.
    void CreateDatabase(const UnicodeString& path, const AnsiString& password);

    // Writes a compacted copy of the closed file `source` to the new file `target`
    // encrypted with `targetPassword`. Throws Exception; no partial target is left.
    virtual void CompactDatabase(const UnicodeString& source, const UnicodeString& target,
                                 const AnsiString& targetPassword, const AnsiString& sourcePassword);
};

// Creates an engine; throws Exception when the engine library cannot be used.
std::shared_ptr<DBEngine> CreateEngine();

// Tests replace how engines are made; returns the factory in place before.
using EngineFactory = std::function<std::shared_ptr<DBEngine>()>;
EngineFactory SetEngineFactory(EngineFactory factory);

} // namespace dao

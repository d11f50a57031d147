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

// A check of the engine library that failed: its start, or the encryption a plain SQLite
// linked in place of SQLCipher lacks (no project file can be opened without it).
struct EngineFault {
    enum class Check { Start, Encryption };
    Check failed;
    int code = 0;       // the start's result code
    QString engineText; // the start: the engine's text for its code; encryption: its version
};

// Whether the linked engine library starts and encrypts: the check that failed, none when it
// can be used. Asked again after a failed start, it names what failed.
std::optional<EngineFault> CheckEngineLibrary();

// Tests replace the check; returns the check in place before (empty: the library's own).
using EngineLibraryCheck = std::function<std::optional<EngineFault>()>;
EngineLibraryCheck SetEngineLibraryCheck(EngineLibraryCheck check);

// Creates an engine; throws Exception naming the failed check when the engine library cannot
// be used.
std::shared_ptr<DBEngine> CreateEngine();

// Tests replace how engines are made; returns the factory in place before.
using EngineFactory = std::function<std::shared_ptr<DBEngine>()>;
EngineFactory SetEngineFactory(EngineFactory factory);

} // namespace dao

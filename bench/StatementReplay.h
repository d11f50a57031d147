#pragma once
// The bare side of a comparison does exactly what the program did: the statements our road
// ran are captured from the engine during one untimed run (with their values, as the engine
// expands them) and replayed on one bare connection opened and keyed before timing, with the
// program's page cache, reading every column of every row as text.
#include <QString>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

struct sqlite3;

namespace bench {

// Puts a statement trace on every connection opened from now on; call once at start,
// before the program opens its database.
void InstallStatementTrace();

// Records the statements every traced connection runs while it lives.
class StatementCapture {
public:
    StatementCapture();
    // Records only the statements run on connections to that database file; the others are
    // counted.
    explicit StatementCapture(const QString& onlyDbPath);
    ~StatementCapture();
    StatementCapture(const StatementCapture&) = delete;
    StatementCapture& operator=(const StatementCapture&) = delete;

    std::vector<std::string> Take();
    // The transactions committed meanwhile (each one a sync of the journal).
    std::size_t Commits() const;
    // The statements left out because they ran on another file.
    std::size_t Others() const;
};

// Which text rules the bare connection uses. Both keep the program's exact sum(): money needs it.
enum class BareRules {
    Program, // the program's Access LIKE and case-blind NOCASE, as our connection has them
    Engine,  // the engine's own LIKE and NOCASE; Access wildcards turned into the engine's
};

class BareReplay {
public:
    BareReplay(const QString& dbPath, BareRules rules);
    ~BareReplay();
    BareReplay(const BareReplay&) = delete;
    BareReplay& operator=(const BareReplay&) = delete;

    // Runs the statements in order; the bytes of text read.
    std::size_t Run(const std::vector<std::string>& statements);

    // Waits for another process's lock as the program's connection waits: looking again every
    // half millisecond, for at most `timeoutMs`.
    void WaitForLocks(int timeoutMs);

private:
    static int WaitForLock(void* self, int count);

    sqlite3* db_ = nullptr;
    BareRules rules_;
    int busyTimeoutMs_ = 0;
    std::chrono::steady_clock::time_point busySince_;
};

// An Access LIKE pattern of a statement in the engine's wildcards: * → %, ? → _ (only in
// the quoted text after LIKE).
std::string WithEngineWildcards(const std::string& sql);

} // namespace bench

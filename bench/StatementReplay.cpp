/*
 * Records the SQL that traced connections run and plays it back on one separate connection, so
 * that both sides can be timed on the same work. An auto extension puts a trace and a commit hook
 * on each connection opened after it is installed, and the hooks write to state shared by the
 * whole process. A capture object resets that state, switches recording on and later hands over
 * the list, so two captures must not overlap. The replay then opens and keys its own connection,
 * drops the hooks from it and runs the list in order.
 */
#include "bench/StatementReplay.h"

#include "foundation/dao/ProjectPassword.h"
#include "platform/dao/AccessText.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DecimalSum.h"

#include <QFile>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace bench {

namespace {

// Guards the list of statements; the flag and the two counters are atomics, so the hooks test and
// count without taking it.
std::mutex captureLock;
std::vector<std::string> captured;
std::atomic<bool> capturing{false};
std::atomic<std::size_t> commits{0};
std::string onlyFile; // empty: every connection's statements
std::atomic<std::size_t> others{0};

bool OnAnotherFile(sqlite3_stmt* statement)
{
    if (onlyFile.empty())
        return false;
    const char* file = sqlite3_db_filename(sqlite3_db_handle(statement), "main");
    // A connection with no file name for its main database counts as another file. The comparison
    // is exact, so the stored path must be spelled as the engine reports it.
    return !file || onlyFile != file;
}

int OnCommit(void* db)
{
    const char* file = sqlite3_db_filename(static_cast<sqlite3*>(db), "main");
    if (capturing.load() && (onlyFile.empty() || (file && onlyFile == file)))
        ++commits;
    return 0; // the commit goes on
}

int OnTrace(unsigned kind, void*, void* p, void* x)
{
    if (kind != SQLITE_TRACE_STMT || !capturing.load())
        return 0;
    // For this event p is the statement and x its text with the parameters still unfilled.
    const char* unexpanded = static_cast<const char*>(x);
    // Trigger bodies report themselves as comments; the statement that fired them is enough.
    if (unexpanded && unexpanded[0] == '-' && unexpanded[1] == '-')
        return 0;
    if (OnAnotherFile(static_cast<sqlite3_stmt*>(p))) {
        ++others;
        return 0;
    }
    // The expansion puts the bound values into the text, so the replay needs no binding. The
    // string is the engine's allocation, hence the copy and sqlite3_free below; on null the
    // statement goes unrecorded.
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
    if (!sql)
        return 0;
    std::string text(sql);
    sqlite3_free(sql);
    // The replay keys its connection itself, so the key statement stays out of the list.
    if (text.rfind("PRAGMA key", 0) == 0)
        return 0;
    const std::lock_guard<std::mutex> hold(captureLock);
    captured.push_back(std::move(text));
    return 0;
}

int TraceEveryConnection(sqlite3* db, const char**, const void*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, OnTrace, nullptr);
    // The commit hook receives only this one argument, so the connection itself is passed to let
    // OnCommit find its file.
    sqlite3_commit_hook(db, OnCommit, db);
    return SQLITE_OK;
}

void Exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message + " in " + sql);
    }
}

} // namespace

void InstallStatementTrace()
{
    // The static local registers the hook once; later calls only test the stored result. The cast
    // is needed because the API declares the entry point without parameters yet calls it with
    // three.
    static const int installed = sqlite3_auto_extension(reinterpret_cast<void (*)()>(&TraceEveryConnection));
    if (installed != SQLITE_OK)
        throw std::runtime_error("the statement trace could not be installed");
}

StatementCapture::StatementCapture()
{
    const std::lock_guard<std::mutex> hold(captureLock);
    captured.clear();
    commits = 0;
    others = 0;
    onlyFile.clear();
    // Set last, so that nothing is recorded before the list, the counters and the filter are
    // reset.
    capturing = true;
}

StatementCapture::StatementCapture(const QString& onlyDbPath)
{
    const std::lock_guard<std::mutex> hold(captureLock);
    captured.clear();
    commits = 0;
    others = 0;
    onlyFile = QFileInfo(onlyDbPath).absoluteFilePath().toStdString();
    capturing = true;
}

StatementCapture::~StatementCapture()
{
    capturing = false;
}

std::size_t StatementCapture::Commits() const
{
    return commits.load();
}

std::size_t StatementCapture::Others() const
{
    return others.load();
}

std::vector<std::string> StatementCapture::Take()
{
    // Recording ends here for good: a second call returns an empty list, while the counters keep
    // their values.
    capturing = false;
    const std::lock_guard<std::mutex> hold(captureLock);
    return std::exchange(captured, {});
}

BareReplay::BareReplay(const QString& dbPath, BareRules rules) : rules_(rules)
{
    // Opened as the program opens its own: one thread per connection, no mutex of the engine's.
    if (sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        throw std::runtime_error("the bare connection could not be opened");
    // The same key, cache and sum as the program's connection; no trace of our own work.
    sqlite3_trace_v2(db_, 0, nullptr, nullptr);
    sqlite3_commit_hook(db_, nullptr, nullptr);
    // The key has to be set before anything reads the encrypted file.
    Exec(db_, "PRAGMA key = '" + Tavrel::GetProjectDBPassword().toStdString() + "'");
    // A negative cache_size is a size in KiB; a positive one would be a number of pages.
    Exec(db_, "PRAGMA cache_size=-" + std::to_string(dao::kPageCacheKiB));
    // The first real read makes a wrong key fail here, and not in the middle of a replay.
    Exec(db_, "SELECT count(*) FROM sqlite_master");
    if (!dao::RegisterDecimalSum(db_) || (rules == BareRules::Program && !dao::RegisterAccessText(db_)))
        throw std::runtime_error("the bare connection's functions could not be registered");
}

BareReplay::~BareReplay()
{
    sqlite3_close_v2(db_);
}

void BareReplay::WaitForLocks(int timeoutMs)
{
    busyTimeoutMs_ = timeoutMs;
    sqlite3_busy_handler(db_, &BareReplay::WaitForLock, this);
}

int BareReplay::WaitForLock(void* self, int count)
{
    BareReplay& replay = *static_cast<BareReplay*>(self);
    const auto now = std::chrono::steady_clock::now();
    // A count of zero marks the first call for a given lock, so each new wait gets the full
    // timeout.
    if (count == 0)
        replay.busySince_ = now;
    // Returning zero makes the engine give up with a busy error, which Run throws.
    if (now - replay.busySince_ >= std::chrono::milliseconds(replay.busyTimeoutMs_))
        return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    return 1;
}

std::size_t BareReplay::Run(const std::vector<std::string>& statements)
{
    std::size_t bytes = 0;
    for (const std::string& captured : statements) {
        const std::string sql = rules_ == BareRules::Engine ? WithEngineWildcards(captured) : captured;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in " + sql);
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c) {
                // The text must be asked for first: it converts the value, so that the byte count
                // is that of the text. The integer 1200 adds 4, a NULL adds 0.
                sqlite3_column_text(statement, c);
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(statement, c));
            }
        }
        // Finalized before rc is tested, so a failed statement is released too.
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in " + sql);
    }
    return bytes;
}

std::string WithEngineWildcards(const std::string& sql)
{
    std::string out;
    out.reserve(sql.size());
    std::size_t i = 0;
    while (i < sql.size()) {
        const std::size_t like = sql.find("LIKE '", i);
        const std::size_t lower = sql.find("like '", i);
        // npos is the largest value, so the minimum is the nearer match, or npos when neither
        // spelling is left.
        const std::size_t at = std::min(like, lower);
        if (at == std::string::npos) {
            out.append(sql, i, std::string::npos);
            break;
        }
        // Six is the length of LIKE, the space and the opening quote. From there LIKE 'a*b?'
        // becomes LIKE 'a%b_'.
        out.append(sql, i, at + 6 - i);
        std::size_t j = at + 6;
        for (; j < sql.size(); ++j) {
            if (sql[j] == '\'') {
                // A doubled quote is a quote inside the pattern, not its end, so both characters
                // are kept and the scan goes on.
                if (j + 1 < sql.size() && sql[j + 1] == '\'') {
                    out += "''";
                    ++j;
                    continue;
                }
                break;
            }
            out += sql[j] == '*' ? '%' : sql[j] == '?' ? '_' : sql[j];
        }
        // Resumes at the closing quote, which the next append copies with the text after it.
        i = j;
    }
    return out;
}

} // namespace bench

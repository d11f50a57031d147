// The string table reading a large query result (the stock list of a large project) against
// the bare engine reading the same rows into std::strings.
#include "bench/BenchTimer.h"
#include "foundation/TSLtabCL.h"
#include "foundation/dao/nsDAO.h"

#include <sqlcipher/sqlite3.h>

#include <QTemporaryDir>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Builds one keyed SQLCipher file of generated rows and registers two timed reads of it. One goes
// through TSLtabCL::ReadDAOSQL, the other steps the engine directly into strings. Both sides get
// the path from DataFile, which fills the file on its first call, and each keeps its connection
// open between runs. Each read checks its size, so a short result throws instead of passing as a
// fast one.
constexpr int kRows = 100000;
constexpr int kColumns = 40;
constexpr char kKey[] = "BENCHKEY";

// ROW and DONE pass too, so a step's result can be checked here. The message is the connection's
// latest error, so call this before using db again.
void Check(sqlite3* db, int rc, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

struct Connection {
    sqlite3* db = nullptr;
    explicit Connection(const std::string& path)
    {
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path);
        // The key must be set before anything touches the file's content; the -1 drops the
        // terminating NUL, leaving 8 bytes.
        Check(db, sqlite3_key(db, kKey, static_cast<int>(sizeof kKey - 1)), "key");
    }
    ~Connection() { sqlite3_close(db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    void Run(const char* sql) { Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql); }
};

// A third of the columns whole numbers, the rest Japanese texts of 10 to 30 characters.
bool IsNumberColumn(int c) { return c % 3 == 0; }

std::string JapaneseText(std::mt19937& random)
{
    static const std::u32string pool =
        U"在庫商品名倉庫入出荷伝票番号株式会社東京大阪名古屋福岡札幌仙台広島横浜神戸京都"
        U"あいうえおかきくけこさしすせそたちつてとなにぬねのアイウエオカキクケコサシスセソ";
    std::uniform_int_distribution<int> length(10, 30);
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    std::u32string text;
    for (int i = length(random); i > 0; --i)
        text += pool[pick(random)];
    std::string utf8;
    for (const char32_t c : text) { // all three bytes long in UTF-8
        // For example 在, U+5728, becomes E5 9C A8. A pool character below U+0800 or above U+FFFF
        // would be encoded wrongly here.
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
    return utf8;
}

// The database file, made once for the whole run.
const std::string& DataFile()
{
    // Constructed before either reader's static connection, so it is destroyed after them: the
    // files are closed before the folder is removed.
    static QTemporaryDir folder;
    static const std::string path = [] {
        const std::string file = folder.path().toStdString() + "/bench.mdb";
        Connection c(file);
        std::string create = "CREATE TABLE t (";
        std::string insert = "INSERT INTO t VALUES (";
        for (int i = 0; i < kColumns; ++i) {
            // Gives "c0 INTEGER, c1 TEXT, c2 TEXT, c3 INTEGER" and so on.
            create += (i ? ", c" : "c") + std::to_string(i) + (IsNumberColumn(i) ? " INTEGER" : " TEXT");
            insert += i ? ", ?" : "?";
        }
        c.Run((create + ")").c_str());
        // One transaction for all rows; otherwise each insert would commit on its own.
        c.Run("BEGIN");
        sqlite3_stmt* st = nullptr;
        Check(c.db, sqlite3_prepare_v2(c.db, (insert + ")").c_str(), -1, &st, nullptr), "insert");
        // The fixed seed repeats the same data from run to run, keeping timings comparable.
        std::mt19937 random(12345);
        std::uniform_int_distribution<int> number(-100000, 10000000);
        for (int r = 0; r < kRows; ++r) {
            for (int i = 0; i < kColumns; ++i) {
                if (IsNumberColumn(i)) {
                    sqlite3_bind_int(st, i + 1, number(random));
                } else {
                    const std::string text = JapaneseText(random);
                    // The engine must copy the bytes, since text is gone before the step.
                    // Parameters count from 1, columns from 0.
                    sqlite3_bind_text(st, i + 1, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
                }
            }
            Check(c.db, sqlite3_step(st), "insert");
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        c.Run("COMMIT");
        return file;
    }();
    return path;
}

void BareRead(Connection& c)
{
    std::vector<std::string> cells;
    // Reserves all 4,000,000 strings up front, so growing the vector adds no moves to the timing.
    cells.reserve(static_cast<size_t>(kRows) * kColumns);
    sqlite3_stmt* st = nullptr;
    Check(c.db, sqlite3_prepare_v2(c.db, "SELECT * FROM t", -1, &st, nullptr), "select");
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int i = 0; i < kColumns; ++i) {
            // Also turns integers into text. It comes before sqlite3_column_bytes, which then
            // gives the length of that UTF-8 form; a NULL yields an empty string.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            cells.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, i)));
        }
    }
    sqlite3_finalize(st);
    // The loop ends on DONE or on an error; only this tells them apart.
    Check(c.db, rc, "select");
    if (cells.size() != static_cast<size_t>(kRows) * kColumns)
        throw std::runtime_error("the bare read missed rows");
}

void TableRead(nsDAODataBase& db)
{
    TSLtabCL table;
    if (!table.ReadDAOSQL(db, "SELECT * FROM t", true) || table.GetRowNum() != kRows || table.GetColNum() != kColumns)
        throw std::runtime_error("ReadDAOSQL failed");
}

// Initialising this constant performs the registration. The sizes in the name are typed by hand
// and must follow kRows and kColumns.
const bool registered = [] {
    bench::Register({"ReadDAOSQL 100000x40",
                     [] {
                         // Static, so only the first call pays for opening, and for making the
                         // file if it doesn't exist yet.
                         static const auto db = [] {
                             auto opened = std::make_unique<nsDAODataBase>();
                             if (!opened->Init() || !opened->GetDataBaseFromPath(DataFile().c_str(), false, true, kKey))
                                 throw std::runtime_error("cannot open the database");
                             return opened;
                         }();
                         TableRead(*db);
                     },
                     [] {
                         static Connection c(DataFile());
                         BareRead(c);
                     }});
    return true;
}();

} // namespace

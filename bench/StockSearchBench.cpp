// Timing of one refresh of the stock list against the bare engine under it: 100,000 stock
// rows, a real folder with its child folders, a trade name containing a text found in
// about one row in ten, stock of at least 1, sorted by goods number. Ours builds the
// statement and loads the list (without reloading the sums); the bare engine replays the
// statements it ran.
#include "bench/BenchTimer.h"
#include "bench/TemplateCopy.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/SrchSQL.h"
#include "model/StockFolderList.h"
#include "platform/dao/AccessText.h"
#include "platform/dao/Connection.h"

#include <QFile>

#include <sqlcipher/sqlite3.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr int kRows = 100000;

sqlite3* OpenBare(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray key = QStringLiteral("PRAGMA key = '%1'").arg(Tavrel::GetProjectDBPassword()).toUtf8();
    sqlite3_exec(db, key.constData(), nullptr, nullptr, nullptr);
    // The engine as the program sets it up: the same page cache, so that both sides do the
    // same reading.
    const QByteArray cache = "PRAGMA cache_size=-" + QByteArray::number(dao::kPageCacheKiB);
    sqlite3_exec(db, cache.constData(), nullptr, nullptr, nullptr);
    if (!dao::RegisterAccessText(db))
        throw std::runtime_error("the Access text functions could not be registered");
    return db;
}

// Folders 1 (with children 2 and 3) and 4; the rows spread over all four.
void FillProject(sqlite3* db)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const char* folders[] = {
        "INSERT INTO 在庫フォルダ (フォルダＩＤ,名称,PARENT,RANK,OPEN,FSID) VALUES (1,'店頭',0,1,1,'STANDARD')",
        "INSERT INTO 在庫フォルダ (フォルダＩＤ,名称,PARENT,RANK,OPEN,FSID) VALUES (2,'棚A',1,2,1,'STANDARD')",
        "INSERT INTO 在庫フォルダ (フォルダＩＤ,名称,PARENT,RANK,OPEN,FSID) VALUES (3,'棚B',1,3,1,'STANDARD')",
        "INSERT INTO 在庫フォルダ (フォルダＩＤ,名称,PARENT,RANK,OPEN,FSID) VALUES (4,'倉庫',0,4,1,'STANDARD')",
    };
    for (const char* sql : folders)
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // Each item with the warehousing row its stock count comes from, so that the quick sums
    // agree with the stored counts as in a real project.
    sqlite3_stmt* history = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO 入庫履歴 (ID,品番,入庫数,日付,時刻,種別,原価) VALUES (?,?,?,'2026/01/01','120000',0,1100)",
                       -1, &history, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO 在庫データ (通し番号,品番,商品ID,商品名,商品説明,仕入,原価,在庫数,出庫数,単位,仕入日,"
                       "保管場所,仕入先,フォルダＩＤ) VALUES (?,?,?,?,'説明文',1000,1100,?,0,'個','2026/01/01','棚','仕入先',?)",
                       -1, &insert, nullptr);
    for (int i = 0; i < kRows; ++i) {
        // Goods numbers in a shuffled order, so the sort has work to do.
        const QByteArray goods = QStringLiteral("A%1").arg((i * 7919) % kRows, 6, 10, QChar(u'0')).toUtf8();
        const QByteArray name = (QStringLiteral("商品%1").arg(i) + (i % 10 == 0 ? QStringLiteral(" 限定版") : QString())).toUtf8();
        sqlite3_bind_int(insert, 1, i + 1);
        sqlite3_bind_text(insert, 2, goods.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, goods.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 5, i % 7);
        sqlite3_bind_int(insert, 6, i % 4 + 1);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        const QByteArray id = QStringLiteral("W%1").arg(i).toUtf8();
        sqlite3_bind_text(history, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(history, 2, goods.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(history, 3, i % 7);
        sqlite3_step(history);
        sqlite3_reset(history);
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(history);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// The project of the comparison: 100,000 rows in four folders, the sums loaded as the
// project's loading leaves them, and the search condition set.
struct SearchProject {
    bench::TemplateCopy copy;
    sqlite3* bareDb = OpenBare(copy.DataBasePath());
    ClsStockFolderData folder;
    QByteArray sql;

    SearchProject()
    {
        FillProject(bareDb);
        if (!AllSSList.SSLoad({}) || !AllWSList.WSLoad({}) || !Tavrel::GetStockFolderList(QStringLiteral("STANDARD")))
            throw std::runtime_error("the sums or the folders could not be read");
        ColorInf.STOCKGRID_WIDTHCHILDFOLDER = true;
        SortStockList.Keys[0] = {1, QStringLiteral("品番")};
        Srchs = ClsSrchCond{};
        Srchs.TradeName = QStringLiteral("限定");
        Srchs.StockCountMin = 1;
        folder = *Tavrel::GetStockFolderDataFromID(1);
        sql = Tavrel::MakeSrchSQL(&folder).toUtf8();
    }
    ~SearchProject() { sqlite3_close(bareDb); }
    SearchProject(const SearchProject&) = delete;
    SearchProject& operator=(const SearchProject&) = delete;
};

SearchProject& Project()
{
    static SearchProject project;
    return project;
}

void OurSearch()
{
    ClsStockDataList list;
    if (!list.LoadStockList(Tavrel::MakeSrchSQL(&Project().folder), false))
        throw std::runtime_error("the search could not be read");
    if (list.size() == 0)
        throw std::runtime_error("the search found nothing");
}

const bool registered = [] {
    bench::Register({"stock search, 100000 rows", OurSearch, nullptr, [] { return Project().copy.DataBasePath(); }});
    return true;
}();

} // namespace

// Timing of one refresh of the stock list against the bare engine under it: 100,000 stock
// rows, a real folder with its child folders, a trade name containing a text found in
// about one row in ten, stock of at least 1, sorted by goods number. Ours builds the
// statement and loads the list (without reloading the sums); the bare run steps the same
// statement through the SQLCipher C API with the same LIKE installed and reads every
// column as text. Each figure is the median of several runs; the ratio is printed.
#include "foundation/TSLtabCL.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/SrchSQL.h"
#include "model/StockFolderList.h"
#include "platform/dao/AccessText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRows = 100000;

double MedianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

sqlite3* OpenBare(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray key = QStringLiteral("PRAGMA key = '%1'").arg(Tavrel::GetProjectDBPassword()).toUtf8();
    sqlite3_exec(db, key.constData(), nullptr, nullptr, nullptr);
    dao::RegisterAccessText(db);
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

void BenchSearch(const QString& dbPath)
{
    sqlite3* bareDb = OpenBare(dbPath);
    FillProject(bareDb);

    // The sums as the project's loading leaves them.
    AllSSList.SSLoad({});
    AllWSList.WSLoad({});
    Tavrel::GetStockFolderList(QStringLiteral("STANDARD"));
    ColorInf.STOCKGRID_WIDTHCHILDFOLDER = true;
    SortStockList.Keys[0] = {1, QStringLiteral("品番")};
    Srchs = ClsSrchCond{};
    Srchs.TradeName = QStringLiteral("限定");
    Srchs.StockCountMin = 1;
    const ClsStockFolderData folder = *Tavrel::GetStockFolderDataFromID(1);

    ClsStockDataList list;
    const double ours = MedianMs(7, [&] { list.LoadStockList(Tavrel::MakeSrchSQL(&folder), false); });

    const QByteArray sql = Tavrel::MakeSrchSQL(&folder).toUtf8();
    size_t bareRows = 0;
    const double bare = MedianMs(7, [&] {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(bareDb, sql.constData(), -1, &statement, nullptr);
        bareRows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                sqlite3_column_text(statement, c);
            ++bareRows;
        }
        sqlite3_finalize(statement);
    });
    // Where our time goes: the string table read alone, before the stock rows are made.
    const double tableRead = MedianMs(7, [&] {
        TSLtabCL table;
        table.ReadDAOSQL(DB, Tavrel::MakeSrchSQL(&folder), true);
    });
    sqlite3_close(bareDb);
    std::printf("%s\n", sql.constData());
    std::printf("(of ours, the string table read alone: %.3f ms)\n", tableRead);
    if (bareRows != list.size())
        std::printf("(the list holds %zu rows, the bare query gave %zu)\n", list.size(), bareRows);
    std::printf("%-42s %9.3f ms   %-22s %9.3f ms   ratio %.2f   (%zu rows)\n", "stock search, 100,000 rows", ours,
                "bare SQLCipher query", bare, ours / bare, list.size());
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    QCoreApplication app(argc, argv);

    ClsAnkenData project;
    project.symbol = QStringLiteral("BENCH");
    project.DIR = root.path() + QStringLiteral("/案件");
    QDir().mkpath(project.DIR + QStringLiteral("/IMAGE"));
    QFile::copy(QStringLiteral(TAVREL_TEMPLATE_DIR "/tvpro.mdb"), project.DIR + QStringLiteral("/tvpro.mdb"));
    SelectAnken = &project;
    const QString dbPath = project.DIR + QStringLiteral("/tvpro.mdb");
    if (!Tavrel::ConnectDAO() || !Tavrel::OpenDataBase(dbPath)) {
        std::fprintf(stderr, "the bench project could not be opened\n");
        return 1;
    }
    BenchSearch(dbPath);
    Tavrel::CloseDataBase();
    SelectAnken = nullptr;
    return 0;
}

// The stock import of a CSV table (--rows N rows of 20 columns, 100,000 unless given; half
// of them goods numbers of the project, half new, each with a quantity) into a generated
// project of N/2 stock rows: the whole run (snapshot, row writes, warehousing rows, running
// numbers, summaries, commit) beside the bare engine inserting and updating the same stock
// rows and inserting the same warehousing rows in one transaction with prepared statements.
// The run goes as the dialog runs it, its window locked behind the one wait but for the cancel.
// Also printed: how often the progress moved and the longest stretch between two cancel tests.
#include "bench/BenchTiming.h"
#include "bench/GeneratedProject.h"
#include "bench/ListRefresh.h"
#include "foundation/ProcessMemory.h"
#include "foundation/dao/GoodsTurnIndexes.h"
#include "foundation/dao/ProjectDataBase.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "model/WarehousingHistory.h"
#include "model/exchange/StockImport.h"
#include "platform/vcl/Wait.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUuid>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Table = std::vector<std::vector<UnicodeString>>;

const char16_t* const kColumns[] = {u"品番", u"商品ID", u"商品名", u"商品説明", u"保管場所", u"担当者", u"URL",
                                    u"備考", u"仕入個数", u"発注点", u"発注量", u"単位", u"仕入", u"仕入税",
                                    u"経費１", u"経費２", u"予定価格", u"仕入日", u"追加１", u"追加２"};
const int kIds[] = {dfGoodsTurn, dfGoodsID, dfTradeName, dfExplanation, dfStockPlace, dfChargePerson, dfURL,
                    dfRemarks, dfPurchaseCount, dfOrderPoint, dfOrderQuantity, dfUnit, dfPurchase, dfPurchaseTax,
                    dfExpense1, dfExpense2, dfPlannedPrice, dfPurchaseDate, dfAddition1, dfAddition2};

std::string Goods(int i, int existing)
{
    char goods[16];
    if (i < existing)
        std::snprintf(goods, sizeof goods, "G%06d", i);
    else
        std::snprintf(goods, sizeof goods, "N%06d", i);
    return goods;
}

Table MakeTable(int rows, int existing)
{
    Table table;
    table.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        const QString n = QString::number(i);
        table.push_back({QString::fromStdString(Goods(i, existing)), u"ID"_qs + n, u"取込商品"_qs + n, u"説明"_qs,
                         u"棚A"_qs, u"担当"_qs, u"https://example.com/"_qs + n, u"備考"_qs, QString::number(1 + i % 9),
                         u"2"_qs, u"5"_qs, u"個"_qs, u"1,200"_qs, u"96"_qs, u"10"_qs, u""_qs, u"2500"_qs,
                         u"2026-02-03"_qs, u"追加"_qs, u"追加二"_qs});
    }
    return table;
}

void Restore(const QString& pristine, const QString& path)
{
    QFile::remove(path);
    bench::Require(QFile::copy(pristine, path), "the project copy");
}

void LoadProjectState()
{
    Tavrel::GetTVCondtion();
    bench::Require(Tavrel::ReadDSets(false) > 0, "the column settings");
    bench::Require(Tavrel::ReadOSets(false) > 0, "the history column settings");
    bench::Require(Tavrel::EnsureGoodsTurnIndexes(), "the goods-number indexes");
    Stock.clear();
    AllSSList.clear();
    AllWSList.clear();
}

// The same rows written by the bare engine: new stock rows inserted, held ones updated, one
// warehousing row each, in one transaction, on a connection opened and keyed before timing.
// The warehousing rows carry braced upper-case GUIDs, drawn before timing, as the program's do:
// the key decides which pages of the ID index each insert touches.
void BareImport(sqlite3* db, const Table& table, int existing, const std::vector<std::string>& ids)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* ware = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO 在庫データ (品番,商品ID,商品名,商品説明,保管場所,担当者,URL,備考,仕入個数,発注点,発注量,単位,"
                       "仕入,仕入税,経費１,経費２,予定価格,仕入日,追加１,追加２,通し番号,初回仕入日,原価,フォルダＩＤ) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &insert, nullptr);
    sqlite3_prepare_v2(db,
                       "UPDATE 在庫データ SET 商品ID=?,商品名=?,商品説明=?,保管場所=?,担当者=?,URL=?,備考=?,発注点=?,発注量=?,"
                       "単位=?,仕入=?,仕入税=?,経費１=?,経費２=?,予定価格=?,仕入日=?,追加１=?,追加２=? WHERE 品番=?",
                       -1, &update, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO 入庫履歴 (ID,品番,入庫先,入庫数,日付,時刻,担当者,種別,通し番号) VALUES (?,?,?,?,?,?,?,?,?)",
                       -1, &ware, nullptr);
    int serial = 10000000;
    for (std::size_t r = 0; r < table.size(); ++r) {
        std::vector<std::string> v;
        for (const UnicodeString& cell : table[r])
            v.push_back(cell.toStdString());
        v[12] = "1200";
        v[17] = "2026/02/03";
        if (static_cast<int>(r) < existing) {
            std::vector<std::string> u(v.begin() + 1, v.end());
            u.erase(u.begin() + 7); // 仕入個数 stays
            u.push_back(v[0]);
            bench::Insert(update, u);
        } else {
            v.push_back(std::to_string(++serial));
            v.push_back(v[17]);
            v.push_back("1306");
            v.push_back("0");
            bench::Insert(insert, v);
        }
        bench::Insert(ware, {ids[r], v[0], "", v[8], "2026/02/03", "093015", "担当", "0",
                             std::to_string(++serial)});
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(update);
    sqlite3_finalize(ware);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

struct Run {
    double ms = 0;
    int moves = 0;
    double longestGapMs = 0;
};

Run OurImport(const Table& table)
{
    Tavrel::StockImportRequest request;
    for (std::size_t c = 0; c < std::size(kIds); ++c)
        request.Links.push_back({kIds[c], DSets[static_cast<std::size_t>(kIds[c])].GetFieldName(), static_cast<int>(c)});
    request.Rows = &table;
    request.GridRowCount = 2 + static_cast<int>(table.size());
    ClsWarehousingHistoryList history;
    request.History = &history;
    Run run;
    int last = -1;
    auto previous = std::chrono::steady_clock::now();
    request.CancelRequested = [&] {
        const auto now = std::chrono::steady_clock::now();
        run.longestGapMs = std::max(run.longestGapMs, std::chrono::duration<double, std::milli>(now - previous).count());
        previous = now;
        return false;
    };
    // As the dialog runs it: a window on show, locked but for its cancel, the progress
    // handed to the wait, which lets the windows paint.
    QWidget window;
    QPushButton cancel(&window);
    window.show();
    vcl::Wait wait(&cancel);
    wait.OnProgress = [&](int position) {
        if (position != last)
            ++run.moves;
        last = position;
    };
    request.Progress = [&](int position) { wait.Progress(position); };
    Tavrel::StockImportResult result;
    run.ms = bench::ElapsedMs([&] { result = Tavrel::ImportStockRows(request); });
    bench::Require(result.Outcome == Tavrel::StockImportResult::End::Committed && result.Skipped == 0, "our import");
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Tavrel::KeepHeapTop(); // as the program does
    QApplication app(argc, argv);
    bench::InstallStatementTrace();
    const int rows = bench::RowsOption(argc, argv, 100000);
    const int existing = rows / 2;
    std::printf("generating %d stock rows and %d movement rows...\n", existing, existing * 10);
    std::fflush(stdout);
    bench::BenchProject project(root.path(), existing);
    bench::Require(project.Ok(), "the bench project");
    bench::Require(Tavrel::CloseDataBase(), "closing the project");
    const QString pristine = root.path() + QStringLiteral("/pristine.mdb");
    const QString bare = root.path() + QStringLiteral("/bare.mdb");
    bench::Require(QFile::copy(project.Path(), pristine), "the pristine copy");
    const Table table = MakeTable(rows, existing);

    constexpr int kImportRuns = 3;
    std::vector<double> ours, bares;
    // Each run also shows the list again, as the person waits for it after an import; the
    // bare side then runs the statements of that refresh.
    std::vector<std::string> refreshStatements;
    Run shown;
    for (int i = 0; i < kImportRuns; ++i) {
        Restore(pristine, project.Path());
        bench::Require(Tavrel::OpenDataBase(project.Path()), "opening the project");
        LoadProjectState();
        ::sync();
        shown = OurImport(table);
        // The list shown again after the import is part of the wait.
        const double refresh = bench::OurListRefresh(refreshStatements);
        ours.push_back(shown.ms + refresh);
        bench::Require(Tavrel::CloseDataBase(), "closing the project");
        Restore(pristine, bare);
        sqlite3* db = bench::OpenBareKeyed(bare, SQLITE_OPEN_READWRITE);
        std::vector<std::string> ids;
        ids.reserve(table.size());
        for (std::size_t r = 0; r < table.size(); ++r)
            ids.push_back(QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toStdString());
        ::sync();
        bares.push_back(bench::ElapsedMs([&] { BareImport(db, table, existing, ids); }));
        sqlite3_close(db);
        bares.back() += bench::BareListRefresh(bare, refreshStatements);
        std::printf("run %d: ours %.1f ms, bare %.1f ms\n", i + 1, ours.back(), bares.back());
        std::fflush(stdout);
    }
    const double o = bench::Median(ours);
    const double b = bench::Median(bares);
    const std::string what = "stock import, " + std::to_string(rows) + " rows";
    bench::Report(what.c_str(), o, b, "bare inserts, updates, list");
    std::printf("(first runs, with the list refresh: ours %.1f ms, bare %.1f ms)\n", ours.front(), bares.front());
    std::printf("progress moved %d times; longest stretch between cancel tests %.2f ms\n", shown.moves,
                shown.longestGapMs);
    std::printf("goal: within 3x the bare engine: %s (%.2fx)\n", o <= 3 * b ? "met" : "NOT met", o / b);
    return 0;
}

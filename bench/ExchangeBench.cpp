// The exchange roads against the bare engine and a bare CP932 write:
// - the shipment import of --rows N CSV rows (100,000 unless given) over N/10 goods numbers of
//   a generated project: the whole run (goods numbers read, running numbers, row writes,
//   summaries of every goods number shipped, commit) and the list refresh that follows it,
//   beside the bare engine inserting the same 販売データ rows in one transaction with a
//   prepared statement, then running the refresh's statements;
// - the stock CSV of N listed rows of 20 columns: the stock export's own road (its rows
//   writer reading each record's column texts and handing the text, a piece at a time, to
//   the CSV file in CP932, put in place at the end), beside iconv converting the same text
//   into a buffer reused from run to run and one write of its bytes made as durable as ours
//   (a temporary file flushed to the disk, then renamed over the old one, as QSaveFile does).
// --csv-only skips the import (its road is far the longer of the two).
#include "bench/BenchTiming.h"
#include "bench/GeneratedProject.h"
#include "bench/ListRefresh.h"
#include "foundation/dao/GoodsTurnIndexes.h"
#include "foundation/dao/ProjectDataBase.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "model/SalesData.h"
#include "model/StockData.h"
#include "model/exchange/CsvFile.h"
#include "model/exchange/ExportPhotos.h"
#include "model/exchange/ExportText.h"
#include "model/exchange/ShipmentImport.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using Table = std::vector<std::vector<UnicodeString>>;

Table ShipmentTable(int rows, int goods)
{
    Table table;
    table.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "G%06d", i % goods);
        table.push_back({QString::fromLatin1(number), QString::number(1 + i % 5), u"2026-02-%1"_qs.arg(1 + i % 28),
                         u"出庫先"_qs + QString::number(i % 50), u"備考"_qs});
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
    Sales.clear();
}

double OurShipmentImport(const Table& table)
{
    Tavrel::ShipmentImportRequest request;
    request.Links = {{false, dfGoodsTurn, 0}, {true, ofShipmentCount, 1}, {true, ofSalesDate, 2},
                     {true, ofShipmentName, 3}, {true, ofRemarks, 4}};
    request.Rows = &table;
    request.GridRowCount = 2 + static_cast<int>(table.size());
    request.CancelRequested = [] { return false; };
    request.Progress = [](int) { QCoreApplication::processEvents(); };
    Tavrel::ShipmentImportResult result;
    const double ms = bench::ElapsedMs([&] { result = Tavrel::ImportShipmentRows(request); });
    bench::Require(result.Outcome == Tavrel::ShipmentImportResult::End::Committed && result.Skipped == 0,
                   "our shipment import");
    return ms;
}

// On a connection opened and keyed before timing; the rows carry braced upper-case GUIDs drawn
// before timing, as the program's do (the key decides which pages of the ID index an insert touches).
void BareShipmentImport(sqlite3* db, const Table& table, const std::vector<std::string>& ids)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO 販売データ (ID,品番,出庫数,販売日,時刻,出庫先,備考,種別,通し番号) "
                       "VALUES (?,?,?,?,?,?,?,?,?)",
                       -1, &insert, nullptr);
    int serial = 10000000;
    for (std::size_t r = 0; r < table.size(); ++r) {
        const auto& row = table[r];
        bench::Insert(insert, {ids[r], row[0].toStdString(), row[1].toStdString(),
                               row[2].toStdString().replace(4, 1, "/").replace(7, 1, "/"), "", row[3].toStdString(),
                               row[4].toStdString(), "2", std::to_string(++serial)});
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// The 20 columns of the stock CSV.
const DFldDef kCsvColumns[] = {dfGoodsTurn, dfGoodsID, dfTradeName, dfExplanation, dfStockPlace, dfChargePerson,
                               dfURL, dfRemarks, dfPurchaseCount, dfOrderPoint, dfOrderQuantity, dfUnit,
                               dfPurchase, dfPurchaseTax, dfExpense1, dfExpense2, dfPlannedPrice, dfPurchaseDate,
                               dfAddition1, dfAddition2};

std::vector<ClsStockData> CsvRecords(int rows)
{
    std::vector<ClsStockData> records(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        ClsStockData& r = records[static_cast<std::size_t>(i)];
        const QString n = QString::number(i);
        r.品番 = u"G"_qs + n;
        r.商品ID = u"ID"_qs + n;
        r.商品名 = u"商品 \"大\" "_qs + n;
        r.商品説明 = u"説明, 一行目\r\n二行目"_qs;
        r.保管場所 = u"棚A"_qs;
        r.担当者 = u"担当"_qs;
        r.URL = u"https://example.com/"_qs + n;
        r.備考 = u"備考"_qs;
        r.仕入個数 = 1 + i % 9;
        r.発注点 = 2;
        r.発注量 = 5;
        r.単位 = u"個"_qs;
        r.仕入 = 1200;
        r.仕入税 = 96;
        r.経費１ = 10;
        r.予定価格 = 2500;
        r.仕入日 = u"2026/02/03"_qs;
        r.追加１ = u"追加"_qs;
        r.追加２ = u"追加二"_qs;
    }
    return records;
}

// The stock export's CSV of the records, written as the dialog writes it.
void OurCsvFile(const std::vector<ClsStockData*>& records, const QString& path)
{
    std::vector<UnicodeString> headings;
    std::vector<Tavrel::HtmlCell> cells;
    std::vector<DFldDef> columns;
    for (const DFldDef id : kCsvColumns) {
        const DFldStru& def = DSets[static_cast<std::size_t>(id)];
        headings.push_back(def.GetDispName());
        cells.push_back(Tavrel::HtmlCellOf(def.DataType));
        columns.push_back(id);
    }
    Tavrel::ExportPhotos photos(Tavrel::CsvFileFolder(path));
    const Tavrel::CsvFileEnd end = Tavrel::WriteCsvFile(path, [&](const Tavrel::CsvAppend& append) {
        Tavrel::DelimitedTextWriter writer(u',', true, append);
        writer.Headings(headings, cells);
        Tavrel::WriteStockExportRows(writer, records, columns, &photos);
        writer.Finish();
    });
    bench::Require(end.Written && photos.CopyAll().empty(), "our CSV");
}

// The same text whole, for the bare side.
UnicodeString CsvText(const std::vector<ClsStockData*>& records)
{
    std::vector<UnicodeString> headings;
    std::vector<DFldDef> columns;
    for (const DFldDef id : kCsvColumns) {
        headings.push_back(DSets[static_cast<std::size_t>(id)].GetDispName());
        columns.push_back(id);
    }
    Tavrel::DelimitedText text(u',', true);
    text.Sink().Headings(headings, {});
    Tavrel::WriteStockExportRows(text.Sink(), records, columns, nullptr);
    return text.Finish();
}

// The bare side's converter and output buffer, made once and reused by every run, as a
// program writing many files would keep them.
class BareCp932Writer {
public:
    explicit BareCp932Writer(std::size_t utf8Size) : cd_(iconv_open("CP932", "UTF-8")), bytes_(utf8Size * 2 + 1, '\0') {}
    ~BareCp932Writer() { iconv_close(cd_); }
    BareCp932Writer(const BareCp932Writer&) = delete;
    BareCp932Writer& operator=(const BareCp932Writer&) = delete;

    // The text in CP932 in the reused buffer, then written as durably as ours: a temporary
    // file flushed to the disk and renamed over the old one.
    void Write(const std::string& utf8, const QString& path)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(utf8.data());
        std::size_t inLeft = utf8.size();
        char* out = bytes_.data();
        std::size_t outLeft = bytes_.size();
        iconv(cd_, &in, &inLeft, &out, &outLeft);
        const std::size_t size = bytes_.size() - outLeft;
        const QByteArray target = QFile::encodeName(path);
        const QByteArray temporary = target + ".new";
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        bench::Require(fd >= 0, "the bare file");
        bench::Require(::write(fd, bytes_.data(), size) == static_cast<ssize_t>(size) && ::fdatasync(fd) == 0,
                       "the bare write");
        ::close(fd);
        bench::Require(::rename(temporary.constData(), target.constData()) == 0, "the bare rename");
    }

private:
    iconv_t cd_;
    std::string bytes_;
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::InstallStatementTrace();
    const int rows = bench::RowsOption(argc, argv, 100000);
    const int goods = std::max(1, rows / 10);
    const bool csvOnly = std::find_if(argv, argv + argc, [](const char* a) { return std::strcmp(a, "--csv-only") == 0; }) !=
                         argv + argc;
    std::printf("generating %d stock rows with their movements...\n", goods);
    std::fflush(stdout);
    bench::BenchProject project(root.path(), goods);
    bench::Require(project.Ok(), "the bench project");
    bench::Require(Tavrel::CloseDataBase(), "closing the project");
    const QString pristine = root.path() + QStringLiteral("/pristine.mdb");
    const QString bare = root.path() + QStringLiteral("/bare.mdb");
    bench::Require(QFile::copy(project.Path(), pristine), "the pristine copy");
    const Table table = ShipmentTable(rows, goods);

    const int kImportRuns = csvOnly ? 0 : 3;
    std::vector<double> ours, bares;
    std::vector<std::string> refreshStatements;
    for (int i = 0; i < kImportRuns; ++i) {
        Restore(pristine, project.Path());
        bench::Require(Tavrel::OpenDataBase(project.Path()), "opening the project");
        LoadProjectState();
        ::sync();
        const double imported = OurShipmentImport(table);
        // The list shown again after the import is part of the wait.
        ours.push_back(imported + bench::OurListRefresh(refreshStatements));
        bench::Require(Tavrel::CloseDataBase(), "closing the project");
        Restore(pristine, bare);
        sqlite3* db = bench::OpenBareKeyed(bare, SQLITE_OPEN_READWRITE);
        std::vector<std::string> ids;
        ids.reserve(table.size());
        for (std::size_t r = 0; r < table.size(); ++r)
            ids.push_back(QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toStdString());
        ::sync();
        bares.push_back(bench::ElapsedMs([&] { BareShipmentImport(db, table, ids); }));
        sqlite3_close(db);
        bares.back() += bench::BareListRefresh(bare, refreshStatements);
        std::printf("run %d: ours %.1f ms, bare %.1f ms\n", i + 1, ours.back(), bares.back());
        std::fflush(stdout);
    }
    if (!csvOnly) {
        const double o = bench::Median(ours);
        const double b = bench::Median(bares);
        const std::string what =
            "shipment import, " + std::to_string(rows) + " rows over " + std::to_string(goods) + " goods";
        bench::Report(what.c_str(), o, b, "bare inserts and list");
        std::printf("(first runs, with the list refresh: ours %.1f ms, bare %.1f ms)\n", ours.front(), bares.front());
        std::printf("goal: within 3x the bare engine: %s (%.2fx)\n", o <= 3 * b ? "met" : "NOT met", o / b);
    }

    // The stock CSV: the column definitions of the open project, records in memory.
    Restore(pristine, project.Path());
    bench::Require(Tavrel::OpenDataBase(project.Path()), "opening the project");
    LoadProjectState();
    std::vector<ClsStockData> records = CsvRecords(rows);
    std::vector<ClsStockData*> listed;
    for (ClsStockData& record : records)
        listed.push_back(&record);
    std::string utf8 = CsvText(listed).toStdString();
    // Our file's last line ends with its line break, as every other line does.
    if (!utf8.ends_with("\r\n"))
        utf8 += "\r\n";
    const QString ourPath = root.path() + QStringLiteral("/ours.csv");
    const QString barePath = root.path() + QStringLiteral("/bare.csv");
    BareCp932Writer bareWriter(utf8.size());
    std::vector<double> ourCsv, bareCsv;
    for (int i = 0; i < bench::kRuns; ++i) {
        ourCsv.push_back(bench::ElapsedMs([&] { OurCsvFile(listed, ourPath); }));
        bareCsv.push_back(bench::ElapsedMs([&] { bareWriter.Write(utf8, barePath); }));
    }
    QFile a(ourPath), c(barePath);
    bench::Require(a.open(QIODevice::ReadOnly) && c.open(QIODevice::ReadOnly), "reading the written files");
    bench::Require(a.readAll() == c.readAll(), "the same bytes on both sides");
    const double oc = bench::Median(ourCsv);
    const double bc = bench::Median(bareCsv);
    const std::string csvWhat = "stock CSV, " + std::to_string(rows) + " rows x 20 columns";
    bench::Report(csvWhat.c_str(), oc, bc, "bare durable CP932 write");
    std::printf("(first runs: ours %.3f ms, bare %.3f ms)\n", ourCsv.front(), bareCsv.front());
    std::printf("goal: within 2x the bare durable write: %s (%.2fx)\n", oc <= 2 * bc ? "met" : "NOT met", oc / bc);
    bench::Require(Tavrel::CloseDataBase(), "closing the project");
    return 0;
}

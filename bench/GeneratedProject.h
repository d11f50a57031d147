#pragma once
// The generated project of the stock-list benchmarks: stock rows with five warehousing and
// five shipment rows each (one item in a hundred with a stocktaking count), written straight
// into a copy of the template through the bare engine, and the bare engine's read of the
// same rows.
#include "model/AnkenData.h"

#include <QString>

#include <sqlcipher/sqlite3.h>

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// A connection of the bare engine to the project file, keyed with the project password.
sqlite3* OpenBare(const QString& dbPath, int flags);
// The same, made ready before timing as the program's connection is: the program's page
// cache set and the key derived (by a first read), so that the timed work is the work alone.
sqlite3* OpenBareKeyed(const QString& dbPath, int flags);
// Binds texts to the statement's parameters in order (empty as null), steps it once and resets it.
void Insert(sqlite3_stmt* statement, const std::vector<std::string>& values);
// The insert of a 入庫履歴 row (ID, 品番, 入庫先, 入庫数, 日付, 時刻, 担当者, 仕入, 原価, 種別, 通し番号) and of a
// 販売データ row (品番, ID, 出庫数, 出庫経費, 販売価格, 手数料, 振込金額, 販売日, 時刻, 粗利, 出庫先, 種別, 通し番号),
// prepared on a bare connection; the caller finalises them.
sqlite3_stmt* PrepareWarehousingInsert(sqlite3* db);
sqlite3_stmt* PrepareSalesInsert(sqlite3* db);
std::string Num(double v);
// How the rows differ from the stock list's project (which keeps its defaults).
struct GenerateOptions {
    // Movement dates over 2023 and 2024 instead of January (warehousing) and February
    // (shipments) 2024 only.
    bool SpreadDates = false;
    // Trade names drawn from this many ("商品0" ...); 0 gives every row its own.
    int TradeNames = 0;
};
// Writes `items` stock rows with their movements straight into the closed project file,
// the stored summary columns as the summary update would store them; item i lies in folder i % 20.
void Generate(const QString& dbPath, int items, const GenerateOptions& options = {});
// Reads every row of 在庫データ, 販売データ and 入庫履歴 with every column as a string; the
// bytes read.
std::size_t BareRead(const QString& dbPath);

// One project of the given size, open as the program's database and selected as the open
// project while it lives.
class BenchProject {
public:
    BenchProject(const QString& root, int items, const GenerateOptions& options = {});
    ~BenchProject();
    BenchProject(const BenchProject&) = delete;
    BenchProject& operator=(const BenchProject&) = delete;

    bool Ok() const { return ok_; }
    QString Path() const { return anken_.DIR + QStringLiteral("/tvpro.mdb"); }

private:
    ClsAnkenData anken_;
    bool ok_ = false;
};

} // namespace bench

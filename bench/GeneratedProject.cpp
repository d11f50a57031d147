/*
 * Builds a project database of a chosen size for timing runs and opens keyed SQLite connections
 * that bypass the program's own data layer. BenchProject copies the template, lets the program
 * open and close it once, has Generate fill the closed file, and then reopens it through the
 * program. Generate writes an item's movements first and adds up their sums on the way, because
 * the item's stock row stores those sums. The program's global state points into the BenchProject
 * while it lives, so its lifetime must cover the work that uses the project.
 */
#include "bench/GeneratedProject.h"

#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/ProjectPassword.h"
#include "model/Globals.h"
#include "platform/dao/Connection.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace bench {

namespace {

constexpr int kMovesPerKind = 5; // per item: 5 warehousing rows and 5 shipments

// A date of 2023 or 2024 for movement k of item i, spread evenly over the 731 days.
void SpreadDate(char* out, std::size_t size, int i, int k)
{
    // The remainder is 0 to 730, and 365 + 366 days end exactly on 2024/12/31. Item 1 with k = 2
    // gives 37 + 146 = 183, which is 2023/07/03. The widening to long long keeps the product from
    // overflowing for large item numbers.
    const QDate date = QDate(2023, 1, 1).addDays((static_cast<long long>(i) * 37 + k * 73) % 731);
    std::snprintf(out, size, "%04d/%02d/%02d", date.year(), date.month(), date.day());
}

} // namespace

sqlite3* OpenBare(const QString& dbPath, int flags)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &db, flags, nullptr);
    // The key has to be the first statement on the connection, since no page of an encrypted file
    // can be read before it is set.
    const QByteArray key = QStringLiteral("PRAGMA key = '%1'").arg(Tavrel::GetProjectDBPassword()).toUtf8();
    sqlite3_exec(db, key.constData(), nullptr, nullptr, nullptr);
    return db;
}

sqlite3* OpenBareKeyed(const QString& dbPath, int flags)
{
    sqlite3* db = OpenBare(dbPath, flags);
    // A negative cache_size is a size in KiB; a positive one would be a number of pages.
    const std::string cache = "PRAGMA cache_size=-" + std::to_string(dao::kPageCacheKiB);
    sqlite3_exec(db, cache.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    return db;
}

// Binds texts to the statement's parameters in order, steps it once and resets it.
void Insert(sqlite3_stmt* statement, const std::vector<std::string>& values)
{
    // SQLite numbers parameters from 1, hence i + 1. Resetting a statement keeps its bindings, so
    // a call with too few values would silently reuse those of the row before.
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i].empty())
            sqlite3_bind_null(statement, static_cast<int>(i + 1));
        else
            sqlite3_bind_text(statement, static_cast<int>(i + 1), values[i].c_str(), static_cast<int>(values[i].size()),
                              SQLITE_TRANSIENT);
    sqlite3_step(statement);
    sqlite3_reset(statement);
}

std::string Num(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

namespace {

sqlite3_stmt* Prepared(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return statement;
}

} // namespace

sqlite3_stmt* PrepareWarehousingInsert(sqlite3* db)
{
    return Prepared(db, "INSERT INTO 入庫履歴 (ID,品番,入庫先,入庫数,日付,時刻,担当者,仕入,原価,種別,通し番号) "
                        "VALUES (?,?,?,?,?,?,?,?,?,?,?)");
}

// The goods number comes before the ID here, the reverse of the warehousing insert, and values are
// bound by position alone.
sqlite3_stmt* PrepareSalesInsert(sqlite3* db)
{
    return Prepared(db, "INSERT INTO 販売データ (品番,ID,出庫数,出庫経費,販売価格,手数料,振込金額,販売日,時刻,粗利,出庫先,種別,通し番号) "
                        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
}

// Writes `items` stock rows with their movements straight into the closed project file,
// the stored summary columns as the summary update would store them.
void Generate(const QString& dbPath, int items, const GenerateOptions& options)
{
    sqlite3* db = OpenBare(dbPath, SQLITE_OPEN_READWRITE);
    // One transaction covers all rows; otherwise each insert would be a commit of its own, and
    // there are 11 inserts per item.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* stock = nullptr;
    sqlite3_stmt* ware = nullptr;
    sqlite3_stmt* sale = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO 在庫データ (通し番号,品番,商品ID,商品名,商品説明,仕入,原価,仕入個数,在庫数,出庫数,在庫金額,"
                       "販売価格,手数料,振込金額,出庫経費,粗利,仕入日,フォルダＩＤ,保管場所,群体) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &stock, nullptr);
    ware = PrepareWarehousingInsert(db);
    sale = PrepareSalesInsert(db);
    // One sequence runs through all three tables: item 0 uses 1 to 5 for warehousing, 6 to 10 for
    // shipments and 11 for its stock row, so item 1 starts at 12.
    int serial = 0;
    for (int i = 0; i < items; ++i) {
        char goods[16];
        std::snprintf(goods, sizeof goods, "G%06d", i);
        const double cost = 100 + i % 50;
        const bool counted = i % 100 == 0; // its last warehousing row is a stocktaking count of 20
        double in = 0, inValue = 0, out = 0, price = 0, fee = 0, transfer = 0, expense = 0, profit = 0;
        for (int k = 0; k < kMovesPerKind; ++k) {
            const bool stocktaking = counted && k == kMovesPerKind - 1;
            // Ordinary counts run from 3 to 9, while a stocktaking count replaces the running
            // quantity instead of adding to it. Item 0 receives 3 + 4 + 5 + 6 = 18, and its count
            // then sets the quantity to 20, not 38.
            const double count = stocktaking ? 20 : 3 + (i + k) % 7;
            in = stocktaking ? count : in + count;
            inValue += count * cost;
            char id[24];
            std::snprintf(id, sizeof id, "{W%07d-%d}", i, k);
            char date[16];
            // Day 20 places the count after the item's other receipts, which fall on days 1 to 4.
            std::snprintf(date, sizeof date, "2024/01/%02d", stocktaking ? 20 : k + 1);
            if (options.SpreadDates)
                SpreadDate(date, sizeof date, i, k);
            Insert(ware, {id, goods, "仕入先", Num(count), date, "100000", "担当", Num(cost), Num(cost),
                          stocktaking ? "4" : "0", std::to_string(++serial)});
        }
        for (int k = 0; k < kMovesPerKind; ++k) {
            // Shipments alternate between 1 and 2 pieces, so an item ships 7 or 8 in total. That
            // is below the smallest quantity received, 20 for a counted item and 25 for others, so
            // the stock stays positive.
            const double count = 1 + (i + k) % 2;
            // The order of the declarators matters, as t and g use the values before them. At cost
            // 100 and count 1, p = 150, f = 30, t = 120, e = 10 and g = 150 - 100 - 30 - 10 = 10.
            const double p = count * cost * 1.5, f = 30, t = p - f, e = 10, g = p - count * cost - f - e;
            out += count;
            price += p;
            fee += f;
            transfer += t;
            expense += e;
            profit += g;
            char id[24];
            std::snprintf(id, sizeof id, "{S%07d-%d}", i, k);
            char date[16];
            std::snprintf(date, sizeof date, "2024/02/%02d", k + 1);
            // Shipments continue the k sequence at 5, so their dates differ from those of the same
            // item's receipts.
            if (options.SpreadDates)
                SpreadDate(date, sizeof date, i, k + kMovesPerKind);
            Insert(sale, {goods, id, Num(count), Num(e), Num(p), Num(f), Num(t), date, "120000", Num(g), "出庫先商店", "2",
                          std::to_string(++serial)});
        }
        // The column 手数料 holds the transfer sum and 振込金額 the fee sum.
        Insert(stock, {std::to_string(++serial), goods, "ID" + std::to_string(i % 1000), "商品" + std::to_string(options.TradeNames > 0 ? i % options.TradeNames : i),
                       "説明\\r\\n二行目", Num(cost), Num(cost), "5", Num(in - out), Num(out),
                       Num(inValue - cost * out), Num(price), Num(transfer), Num(fee), Num(expense), Num(profit),
                       "2024/01/01", std::to_string(i % 20), "棚A", "0"});
    }
    // Statements must be finalised before the close, because sqlite3_close refuses a connection
    // that still has some.
    sqlite3_finalize(stock);
    sqlite3_finalize(ware);
    sqlite3_finalize(sale);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Reads every row of the three tables with every column as a string.
size_t BareRead(const QString& dbPath)
{
    sqlite3* db = OpenBare(dbPath, SQLITE_OPEN_READONLY);
    size_t bytes = 0;
    std::string cell;
    for (const char* sql : {"SELECT * FROM 在庫データ", "SELECT * FROM 販売データ", "SELECT * FROM 入庫履歴"}) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                // The text is fetched before its length, so that the byte count is that of the
                // converted text. A null column gives a null pointer and length 0, and so an empty
                // cell.
                const unsigned char* text = sqlite3_column_text(statement, c);
                cell.assign(text ? reinterpret_cast<const char*>(text) : "", sqlite3_column_bytes(statement, c));
                bytes += cell.size();
            }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return bytes;
}

BenchProject::BenchProject(const QString& root, int items, const GenerateOptions& options)
{
    anken_.symbol = QStringLiteral("BENCH%1").arg(items);
    anken_.DIR = root + QStringLiteral("/案件%1").arg(items);
    QDir().mkpath(anken_.DIR + QStringLiteral("/IMAGE"));
    // QFile::copy does not overwrite, and the folder name depends only on the item count, so two
    // projects of the same size need different roots.
    QFile::copy(QStringLiteral(TAVREL_TEMPLATE_DIR "/tvpro.mdb"), Path());
    // Opened once by the program first, so that the file has its current schema.
    ok_ = Tavrel::ConnectDAO() && Tavrel::OpenDataBase(Path());
    // The close stands first in the condition so that it runs even when the open failed; Generate
    // then writes over a connection of its own.
    ok_ = Tavrel::CloseDataBase() && ok_;
    Generate(Path(), items, options);
    // The global keeps a pointer to this object's own member, so the object must stay at its
    // address.
    SelectAnken = &anken_;
    ok_ = ok_ && Tavrel::OpenDataBase(Path());
}

BenchProject::~BenchProject()
{
    // These globals outlive the object: the lists are emptied of this project's rows, and
    // SelectAnken is reset because anken_ is about to be destroyed.
    Stock.clear();
    AllSSList.clear();
    AllWSList.clear();
    static_cast<void>(Tavrel::CloseDataBase()); // nothing is left to do about a close that fails
    SelectAnken = nullptr;
}

} // namespace bench

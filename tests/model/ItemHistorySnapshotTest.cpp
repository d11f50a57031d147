// A movement commit works an item's figures out of one reading of its history under the lock:
// on random histories (intake, shipments, returns, take-backs, stocktakings, set movements,
// cancels and changes, rows sharing a date and time, unset dates, another case of the goods
// number, date bounds) every figure the commit stores or leaves in the lists is the one the
// sums' own loads give, read afresh outside any commit.
#include "tests/model/StockProject.h"
#include "tests/support/AnotherCopy.h"

#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/GoodsTurn.h"
#include "model/MovementCommit.h"
#include "model/RowDeletion.h"
#include "model/SalesData.h"
#include "model/SerialNumber.h"
#include "model/StockCountCheck.h"
#include "model/StockData.h"
#include "model/StockSummary.h"
#include "model/StockSummaryRead.h"
#include "model/WarehousingHistory.h"

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

using stock_testing::StockProject;

namespace {

class ItemHistorySnapshot : public StockProject {
protected:
    static void Insert(const QString& sql) { ASSERT_TRUE(DB.ExecuteCount(sql).has_value()) << sql.toStdString(); }
    QStringList Stored(const QString& goods) const
    {
        const auto rows = Rows(QStringLiteral("SELECT 在庫数, 出庫数, 在庫金額, 販売価格, 手数料, 粗利, 振込金額, 出庫経費 "
                                              "FROM 在庫データ WHERE 品番 = '%1' ORDER BY rowid")
                                   .arg(goods));
        QStringList all;
        for (const QStringList& row : rows)
            all << row.join(u'|');
        return all;
    }
};

// A figure as text: set or unset, and its exact value.
std::string Text(const nsDouble& v)
{
    return v.IsNull() ? std::string("unset") : QString::number(v.value, 'g', 17).toStdString();
}

std::string ShipText(const ClsShipSummaryList& list, const QString& goods)
{
    const ClsShipSummary* s = list.GetShipSummary(goods);
    if (!s)
        return "none";
    return s->品番.toStdString() + " " + Text(s->出庫数) + " " + Text(s->出庫経費) + " " + Text(s->粗利) + " "
           + Text(s->販売価格) + " " + Text(s->振込金額) + " " + Text(s->手数料);
}

std::string WareText(const ClsWareSummaryList& list, const QString& goods)
{
    const ClsWareSummary* w = list.GetWareSummary(goods);
    return w ? w->品番.toStdString() + " " + Text(w->入庫数) : std::string("none");
}

std::string RecordText(const ClsStockData& r)
{
    return Text(r.在庫数) + " " + (r.出庫数.IsNull() ? std::string("unset") : std::to_string(r.出庫数.value)) + " "
           + Text(r.在庫金額) + " " + Text(r.TotalStockingNum) + " " + Text(r.販売価格) + " " + Text(r.粗利) + " "
           + Text(r.手数料) + " " + Text(r.振込金額) + " " + Text(r.出庫経費);
}

// The stock row with its sums as the loads read them outside any commit.
std::string LoadedRecord(const QString& goods)
{
    ClsStockDataList list;
    if (!list.LoadFromGoodTurn(goods, false) || list.empty())
        return "unread";
    return RecordText(list[0]);
}

class RandomHistory {
public:
    // Whole amounts alone, as a shop mostly keeps them, or with fractions.
    RandomHistory(unsigned seed, bool whole) : random_(seed), whole_(whole) {}

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool OneIn(int n) { return Below(n) == 0; }

    QString Date()
    {
        if (OneIn(15))
            return QStringLiteral("NULL");
        if (OneIn(15))
            return QStringLiteral("''");
        return QStringLiteral("'2024/01/0%1'").arg(1 + Below(6));
    }
    QString Time()
    {
        static const char* const times[] = {"'090000'", "'120000'", "'120000'", "'180000'", "''", "NULL"};
        return QString::fromLatin1(times[Below(6)]);
    }
    QString Count()
    {
        if (OneIn(20))
            return QStringLiteral("NULL");
        static const char* const fractions[] = {"", ".5", ".25", ".1", ".75"};
        return QString::number(Below(20)) + QString::fromLatin1(fractions[whole_ ? 0 : Below(5)]);
    }
    QString Money()
    {
        if (OneIn(6))
            return QStringLiteral("NULL");
        if (whole_)
            return QString::number(Below(5000));
        return QStringLiteral("%1.%2").arg(Below(5000)).arg(Below(100), 2, 10, QLatin1Char('0'));
    }
    int WareKind()
    {
        static const int kinds[] = {whWarehousing, whWarehousing, whTakeBack, whStocktaking, whComposition,
                                    whReturnToStock, 9};
        return kinds[Below(7)];
    }
    int ShipKind()
    {
        static const int kinds[] = {skShipment, skShipment, skShipment, skReturn, skDivision, skComponent};
        return kinds[Below(6)];
    }

private:
    std::mt19937 random_;
    bool whole_;
};

struct Movement {
    enum Kind { Shipment, Warehousing, Both, Cancel, Change } kind;
    const char* name;
};

} // namespace

TEST_F(ItemHistorySnapshot, EveryFigureOfACommitIsTheLoadsFigure)
{
    constexpr int kCases = 300;
    // Every case's item and history, written in one transaction.
    int ids = 0;
    ASSERT_TRUE(Tavrel::WriteInTransaction(DB, [&] {
        for (int c = 0; c < kCases; ++c) {
            RandomHistory r(static_cast<unsigned>(1000 + c), c % 2 == 0);
            const QString goods = QStringLiteral("R%1").arg(c, 3, 10, QLatin1Char('0'));
            const QString other = goods.toLower(); // another case of the same goods number
            const bool otherCase = r.OneIn(12);
            Insert(QStringLiteral("INSERT INTO 在庫データ (品番, 商品名, 原価, 在庫数) VALUES ('%1', 'n', %2, %3)")
                     .arg(goods, r.OneIn(8) ? QStringLiteral("NULL") : r.Money(), r.Count()));
            const int rows = r.Below(25);
            for (int i = 0; i < rows; ++i) {
                const QString text = otherCase && r.OneIn(4) ? other : goods;
                if (r.OneIn(2))
                    Insert(QStringLiteral("INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 日付, 時刻, 種別, 原価) VALUES ('H%1', '%2', %3, %4, %5, %6, %7)")
                             .arg(++ids)
                             .arg(text, r.Count(), r.Date(), r.Time())
                             .arg(r.WareKind())
                             .arg(r.Money()));
                else
                    Insert(QStringLiteral("INSERT INTO 販売データ (ID, 品番, 出庫数, 販売日, 時刻, 種別, 販売価格, 手数料, 振込金額, 出庫経費, 粗利) "
                                        "VALUES ('H%1', '%2', %3, %4, %5, %6, %7, %8, %9, %10, %11)")
                             .arg(++ids)
                             .arg(text, r.Count(), r.Date(), r.Time())
                             .arg(r.ShipKind())
                             .arg(r.Money(), r.Money(), r.Money(), r.Money(), r.Money()));
            }
        }
        return !HasFailure();
    }));
    int refused = 0;
    for (int c = 0; c < kCases; ++c) {
        RandomHistory r(static_cast<unsigned>(5000 + c), c % 2 == 0);
        const QString goods = QStringLiteral("R%1").arg(c, 3, 10, QLatin1Char('0'));
        const int mode = c % 5;
        RateInf.SHIPMENTRANGE = mode == 3;
        RateInf.WAREHOUSINGRANGE = mode == 2;
        Srchs.PurchaseDateMin = mode == 1 || mode == 2 ? u"2024/01/03"_qs : UnicodeString();
        Srchs.SalesDateMin = mode == 3 ? u"2024/01/02"_qs : UnicodeString();
        SCOPED_TRACE(testing::Message() << "case " << c << " mode " << mode);

        // The count a person's question stands on, as the loads read it before the commit.
        const std::string countBefore = LoadedRecord(goods);
        static const Movement movements[] = {{Movement::Shipment, "shipment"},   {Movement::Warehousing, "warehousing"},
                                             {Movement::Both, "both"},           {Movement::Cancel, "cancel"},
                                             {Movement::Change, "change"}};
        const Movement& movement = movements[r.Below(5)];
        SCOPED_TRACE(movement.name);
        const auto shipment = [&] {
            ClsSalesData row;
            row.GoodsTurn = goods;
            row.Kind = r.ShipKind();
            row.ShipmentCount = nsDouble(r.Count().toDouble());
            row.SalesPrice = nsDouble(r.Money().toDouble());
            row.GrossProfit = nsDouble(r.Money().toDouble());
            row.SalesDate = QStringLiteral("2024/01/0%1").arg(1 + r.Below(6));
            row.Time = r.OneIn(2) ? u"120000"_qs : u"150000"_qs;
            row.SerialNumber = 1;
            return Sales.AddSales(&row, true);
        };
        const auto warehousing = [&] {
            ClsWarehousingHistory row;
            row.GoodsTurn = goods;
            row.Kind = r.WareKind() == 9 ? whWarehousing : r.WareKind();
            row.WarehousingCount = nsDouble(r.Count().toDouble());
            row.Date = QStringLiteral("2024/01/0%1").arg(1 + r.Below(6));
            row.Time = r.OneIn(2) ? u"120000"_qs : u"150000"_qs;
            ClsWarehousingHistoryList list;
            return list.Add(&row, true);
        };
        const QString table = r.OneIn(2) ? QStringLiteral("販売データ") : QStringLiteral("入庫履歴");
        const QString count = table == QStringLiteral("販売データ") ? QStringLiteral("出庫数") : QStringLiteral("入庫数");
        std::string countInside;
        std::string shipsInside;
        const ClsStockData probe(goods);
        const bool committed = Tavrel::CommitMovement({.GoodsTurns = {goods}, .Sales = true}, [&] {
            const std::optional<ClsStockData> now = Tavrel::StockRowNow(goods);
            if (!now)
                return false;
            countInside = RecordText(*now);
            bool written = true;
            switch (movement.kind) {
            case Movement::Shipment:
                written = shipment();
                break;
            case Movement::Warehousing:
                written = warehousing();
                break;
            case Movement::Both:
                written = shipment() && warehousing() && shipment();
                break;
            case Movement::Cancel:
            case Movement::Change: {
                const bool change = movement.kind == Movement::Change;
                const auto ids = Rows(QStringLiteral("SELECT ID FROM %1 WHERE 品番 = '%2' ORDER BY rowid").arg(table, goods));
                if (ids.empty())
                    break;
                const QString id = ids[static_cast<std::size_t>(r.Below(static_cast<int>(ids.size())))][0];
                if (r.OneIn(4)) {
                    // Written by a statement of its own: the figures are read again.
                    written = DB.ExecuteCount(change ? QStringLiteral("UPDATE %1 SET %2 = 3 WHERE ID = '%3'").arg(table, count, id)
                                                     : QStringLiteral("DELETE FROM %1 WHERE ID = '%2'").arg(table, id))
                                  .has_value();
                } else if (table == QStringLiteral("販売データ")) {
                    ClsSalesData stored;
                    written = Tavrel::ReadStoredSalesRow(goods, id, stored) == true;
                    ClsSalesData changed = stored;
                    changed.ShipmentCount = nsDouble(r.Count().toDouble());
                    if (r.OneIn(2))
                        changed.SalesDate = QStringLiteral("2024/01/0%1").arg(1 + r.Below(6));
                    written = written
                              && (change ? ClsSalesDataList::UpdateChanged(stored, changed)
                                         : Tavrel::DeleteSalesData(&stored) == Tavrel::RowDeletion::Deleted);
                } else {
                    ClsWarehousingHistory stored;
                    written = Tavrel::ReadStoredWarehousingRow(id, stored) == true;
                    ClsWarehousingHistory changed = stored;
                    changed.WarehousingCount = nsDouble(r.Count().toDouble());
                    if (r.OneIn(2))
                        changed.Date = QStringLiteral("2024/01/0%1").arg(1 + r.Below(6));
                    ClsWarehousingHistoryList list;
                    written = written
                              && (change ? ClsWarehousingHistoryList::UpdateChanged(stored, changed)
                                         : list.Delete(id) == Tavrel::RowDeletion::Deleted);
                }
                break;
            }
            }
            if (!written || !AllSSList.SSLoad(goods))
                return false;
            shipsInside = ShipText(AllSSList, goods);
            return Tavrel::UpdateOneStockSummaryField(&probe, true);
        });
        if (!committed) {
            // A shipment cancelled or lowered below what was taken back of it is refused.
            ++refused;
            continue;
        }
        EXPECT_EQ(countInside, countBefore);
        const QStringList stored = Stored(goods);
        const std::string waresInside = WareText(AllWSList, goods);

        // The loads' figures, read afresh outside any commit.
        ASSERT_TRUE(Tavrel::UpdateOneStockSummaryField(&probe, true));
        EXPECT_EQ(stored, Stored(goods));
        ClsShipSummaryList ships;
        ClsWareSummaryList wares;
        ASSERT_TRUE(ships.SSLoad(goods));
        ASSERT_TRUE(wares.WSLoad(goods));
        EXPECT_EQ(shipsInside, ShipText(ships, goods));
        EXPECT_EQ(waresInside, WareText(wares, goods));
        // And the history's own reading, which the engine's sums stand in for where they can.
        ClsShipSummaryList readShips;
        ClsWareSummaryList readWares;
        ASSERT_TRUE(Tavrel::LoadGoodsSummariesAndCosts(readShips, readWares, {goods}));
        EXPECT_EQ(shipsInside, ShipText(readShips, goods));
        EXPECT_EQ(waresInside, WareText(readWares, goods));
        // The stock row as the windows reread it with both sums off one reading of the history.
        ClsStockData reread(goods);
        ASSERT_TRUE(ClsStockDataList().ReloadStockData(&reread, true));
        EXPECT_EQ(RecordText(reread), LoadedRecord(goods));
        if (HasFailure())
            break;
    }
    EXPECT_LT(refused, kCases / 10);
}

namespace {

// Every statement run on connections opened while it lives, as the engine expands it.
class StatementTrace {
public:
    StatementTrace()
    {
        All().clear();
        EXPECT_EQ(sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Install)), SQLITE_OK);
    }
    ~StatementTrace() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Install)); }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    static std::vector<std::string>& All()
    {
        static std::vector<std::string> statements;
        return statements;
    }

private:
    static int OnStatement(unsigned kind, void*, void* statement, void*)
    {
        if (kind != SQLITE_TRACE_STMT)
            return 0;
        if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement))) {
            All().emplace_back(sql);
            sqlite3_free(sql);
        }
        return 0;
    }
    static int Install(sqlite3* db, const char**, const void*)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &OnStatement, nullptr);
        return SQLITE_OK;
    }
};

} // namespace

// A shipment committed as the shipment window commits it (the count its question stood on
// checked, a running number, the row, the remembered destination, the sums held for the list
// and the stored ones) reads the item's shipments and its warehousing once each under the
// lock, however many of those steps need its figures; the rows it adds are read back by their
// ID alone. Its stored figures are the loads' all the same.
TEST_F(ItemHistorySnapshot, AShipmentReadsTheItemsHistoryOnceUnderTheLock)
{
    AddStock(u"X"_qs, u"100"_qs);
    for (int day = 1; day <= 9; ++day) {
        AddWarehousing(u"X"_qs, u"2024/01/0%1"_qs.arg(day), 10, day == 5 ? 4 : 0);
        AddShipment(u"X"_qs, u"2024/01/0%1"_qs.arg(day), 2, 300, 30);
    }
    StatementTrace trace;
    DB.Close();
    ASSERT_TRUE(DB.GetDataBaseFromPath(project_.DataBasePath(), false, false, Tavrel::GetProjectDBPassword()));
    const ClsStockData probe(u"X"_qs);
    const nsDouble answered = [] {
        const std::optional<nsDouble> count = Tavrel::StockCountNow(u"X"_qs);
        return count ? *count : nsDouble();
    }();
    StatementTrace::All().clear();
    ClsSalesData row;
    row.GoodsTurn = u"X"_qs;
    row.ShipmentCount = 1.0;
    row.SalesDate = u"2024/01/09"_qs;
    row.Time = u"170000"_qs;
    row.ShipmentName = u"丸の内商事"_qs;
    const bool committed = Tavrel::CommitMovement({.GoodsTurns = {u"X"_qs}, .Sales = true, .Inputs = true}, [&] {
        const std::optional<ClsStockData> now = Tavrel::StockRowNow(u"X"_qs);
        if (!now || !Tavrel::StockCountIs(*now, answered))
            return false;
        const int serial = Tavrel::GetSerialNumber();
        row.SerialNumber = serial;
        if (serial < 0 || !Sales.AddSales(&row, true))
            return false;
        Inpts.AddInputData(u"ShipmentNameEdit"_qs, row.ShipmentName);
        return AllSSList.SSLoad(u"X"_qs) && Tavrel::UpdateOneStockSummaryField(&probe, true);
    });
    ASSERT_TRUE(committed);
    int shipmentReads = 0;
    int warehousingReads = 0;
    bool locked = false;
    for (const std::string& sql : StatementTrace::All()) {
        if (sql.rfind("BEGIN IMMEDIATE", 0) == 0)
            locked = true;
        else if (sql == "COMMIT")
            locked = false;
        else if (locked && (sql.rfind("SELECT", 0) == 0 || sql.rfind("WITH", 0) == 0) && sql.find("ID") == std::string::npos
                 && sql.find("sqlite_master") == std::string::npos) {
            shipmentReads += sql.find("販売データ") != std::string::npos;
            warehousingReads += sql.find("入庫履歴") != std::string::npos;
        }
    }
    EXPECT_EQ(shipmentReads, 1);
    EXPECT_EQ(warehousingReads, 1);
    // 10 counted on the 5th before its shipment, 10 in on each of the four days after; 2 out on
    // each day from the 5th on, and the one shipped now.
    const auto stored = Rows(u"SELECT 在庫数, 出庫数 FROM 在庫データ WHERE 品番 = 'X'"_qs);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], (QStringList{u"39"_qs, u"11"_qs}));
    ASSERT_TRUE(Tavrel::UpdateOneStockSummaryField(&probe, true));
    EXPECT_EQ(Rows(u"SELECT 在庫数, 出庫数 FROM 在庫データ WHERE 品番 = 'X'"_qs), stored);
}

// An item's sums read outside a commit stand while the file stays as they were read, and only
// so long: after the project is opened again on a file another copy changed meanwhile, after
// another copy's commit and after this copy's own write, the next reading is the file's.
TEST_F(ItemHistorySnapshot, AReadingOfTheSumsStandsOnlyWhileTheFileStaysAsRead)
{
    AddStock(u"X"_qs, u"100"_qs);
    AddWarehousing(u"X"_qs, u"2024/01/01"_qs, 10);
    AddShipment(u"X"_qs, u"2024/01/02"_qs, 2);
    StatementTrace trace;
    const auto reopen = [this] {
        DB.Close();
        ASSERT_TRUE(DB.GetDataBaseFromPath(project_.DataBasePath(), false, false, Tavrel::GetProjectDBPassword()));
    };
    const auto count = [] {
        const std::optional<nsDouble> now = Tavrel::StockCountNow(u"X"_qs);
        return now && !now->IsNull() ? now->value : -1.0;
    };
    const auto shipment = [](int n, double quantity) {
        return u"INSERT INTO 販売データ (品番, ID, 出庫数, 販売日, 時刻, 種別) VALUES ('X', 'S%1', %2, '2024/01/03', '0900%1', 2)"_qs
            .arg(n)
            .arg(quantity);
    };
    reopen();
    EXPECT_EQ(count(), 8.0);
    StatementTrace::All().clear();
    EXPECT_EQ(count(), 8.0);
    const auto historyReads = [] {
        return std::count_if(StatementTrace::All().begin(), StatementTrace::All().end(),
                             [](const std::string& sql) { return sql.find("販売データ") != std::string::npos; });
    };
    EXPECT_EQ(historyReads(), 0) << "the file is as it was read";

    struct Case {
        const char* change;
        std::function<void()> make;
        double count;
    };
    const Case cases[] = {
        {"opened again on a file another copy changed while it was closed",
         [&] {
             DB.Close();
             nsDAODataBase other;
             ASSERT_TRUE(other.Init());
             ASSERT_TRUE(other.GetDataBaseFromPath(project_.DataBasePath(), false, false, Tavrel::GetProjectDBPassword()));
             EXPECT_TRUE(other.Execute(shipment(10, 1)));
             other.Close();
             ASSERT_TRUE(DB.GetDataBaseFromPath(project_.DataBasePath(), false, false, Tavrel::GetProjectDBPassword()));
         },
         7.0},
        {"another copy's commit", [&] { testing_support::InAnotherCopy(shipment(11, 2)); }, 5.0},
        {"this copy's own write", [&] { Insert(shipment(12, 3)); }, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        StatementTrace::All().clear();
        EXPECT_EQ(count(), c.count);
        EXPECT_GE(historyReads(), 1);
    }
}

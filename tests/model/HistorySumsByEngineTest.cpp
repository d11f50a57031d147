// The engine sums an item's history only where its sums are to the last bit those of the item's
// merged history, and leaves every other history to be read: on small histories showing each
// thing that stops it, and on random ones, its entries are those the history's own reading
// gives.
#include "tests/model/StockProject.h"

#include "foundation/dao/WriteTransaction.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/HistorySumsByEngine.h"
#include "model/StockSummary.h"
#include "model/StockSummaryRead.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using stock_testing::StockProject;

namespace {

std::string FigureText(const nsDouble& v)
{
    return v.IsNull() ? std::string("unset") : QString::number(v.value, 'g', 17).toStdString();
}

// A goods number's entries, as text.
std::string EntriesText(const std::vector<ClsShipSummary>& ships, const std::vector<ClsWareSummary>& wares)
{
    std::string out;
    for (const ClsShipSummary& s : ships)
        out += "ship " + s.品番.toStdString() + " " + FigureText(s.出庫数) + " " + FigureText(s.出庫経費) + " " + FigureText(s.粗利) + " "
               + FigureText(s.販売価格) + " " + FigureText(s.振込金額) + " " + FigureText(s.手数料) + "; ";
    for (const ClsWareSummary& w : wares)
        out += "ware " + w.品番.toStdString() + " " + FigureText(w.入庫数) + "; ";
    return out.empty() ? std::string("none") : out;
}

class HistorySumsByEngine : public StockProject {
public:
    using StockProject::AddStock;
    static void Insert(const QString& sql) { ASSERT_TRUE(DB.ExecuteCount(sql).has_value()) << sql.toStdString(); }

    // What the history's own reading gives the goods number.
    static std::string ReadOff(const QString& goods)
    {
        ClsShipSummaryList ships;
        ClsWareSummaryList wares;
        EXPECT_TRUE(Tavrel::LoadGoodsSummariesAndCosts(ships, wares, {goods}));
        return EntriesText({ships.begin(), ships.end()}, {wares.begin(), wares.end()});
    }
    // What the engine gives it; "declined" when it leaves the history to its reading.
    static std::string Summed(const QString& goods)
    {
        Tavrel::HistorySumsByEngine sums;
        if (!sums.Sum(goods))
            return "declined";
        std::vector<ClsShipSummary> ships;
        std::vector<ClsWareSummary> wares;
        sums.Entries(goods, ships, wares);
        return EntriesText(ships, wares);
    }
    // The engine tells the reading's own sums, or declines where it was expected to.
    static void ExpectToldOrDeclined(const QString& goods, bool told)
    {
        EXPECT_EQ(Summed(goods), told ? ReadOff(goods) : "declined");
    }

    void Ware(const QString& goods, const QString& date, const QString& time, const QString& count, const QString& kind)
    {
        Insert(QStringLiteral("INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 日付, 時刻, 種別) VALUES ('H%1', '%2', %3, %4, %5, %6)")
                   .arg(++ids_)
                   .arg(goods, count, date, time, kind));
    }
    void Ship(const QString& goods, const QString& date, const QString& time, const QString& count, const QString& kind,
              const QString& money, const QString& destination = u"'東京商店'"_qs)
    {
        Insert(QStringLiteral("INSERT INTO 販売データ (ID, 品番, 出庫数, 販売日, 時刻, 種別, 販売価格, 手数料, 振込金額, 出庫経費, 粗利, 出庫先) "
                              "VALUES ('H%1', '%2', %3, %4, %5, %6, %7, %7, %7, %7, %7, %8)")
                   .arg(++ids_)
                   .arg(goods, count, date, time, kind, money, destination));
    }

    int ids_ = 0;
};

} // namespace

TEST_F(HistorySumsByEngine, TellsTheHistorysSumsOrLeavesThemToItsReading)
{
    // Every case: whole amounts around a stocktaking on the 3rd at noon, a shipment at its very
    // date and time (after it) and one before; then what the case adds.
    const struct {
        const char* name;
        bool told;
        std::function<void(HistorySumsByEngine&, const QString&)> add;
    } cases[] = {
        {"whole amounts", true, [](HistorySumsByEngine&, const QString&) {}},
        {"unset dates, times and amounts", true,
         [](HistorySumsByEngine& t, const QString& g) {
             t.Ware(g, u"NULL"_qs, u"NULL"_qs, u"NULL"_qs, u"0"_qs);
             t.Ship(g, u"''"_qs, u"NULL"_qs, u"NULL"_qs, u"NULL"_qs, u"NULL"_qs);
             t.Ship(g, u"'2024/01/09'"_qs, u"''"_qs, u"4"_qs, u"NULL"_qs, u"100"_qs);
         }},
        {"a return, a set's parts, an unknown kind", true,
         [](HistorySumsByEngine& t, const QString& g) {
             t.Ship(g, u"'2024/01/05'"_qs, u"'090000'"_qs, u"1"_qs, u"3"_qs, u"500"_qs);
             t.Ship(g, u"'2024/01/05'"_qs, u"'090000'"_qs, u"2"_qs, u"6"_qs, u"50"_qs);
             t.Ship(g, u"'2024/01/05'"_qs, u"'090000'"_qs, u"2"_qs, u"9"_qs, u"50"_qs);
             t.Ware(g, u"'2024/01/05'"_qs, u"'090000'"_qs, u"7"_qs, u"9"_qs);
         }},
        {"no stocktaking", true,
         [](HistorySumsByEngine& t, const QString& g) {
             t.Insert(QStringLiteral("DELETE FROM 入庫履歴 WHERE 品番 = '%1' AND 種別 = 4").arg(g));
         }},
        {"a later stocktaking before a shipment of its day", true,
         [](HistorySumsByEngine& t, const QString& g) {
             t.Ware(g, u"'2024/01/06'"_qs, u"'100000'"_qs, u"40"_qs, u"4"_qs);
             t.Ship(g, u"'2024/01/06'"_qs, u"'095959'"_qs, u"1"_qs, u"2"_qs, u"10"_qs);
         }},
        {"no shipment at all", true,
         [](HistorySumsByEngine& t, const QString& g) {
             t.Insert(QStringLiteral("DELETE FROM 販売データ WHERE 品番 = '%1'").arg(g));
         }},
        {"no stock row", true,
         [](HistorySumsByEngine& t, const QString& g) {
             t.Insert(QStringLiteral("DELETE FROM 在庫データ WHERE 品番 = '%1'").arg(g));
         }},
        {"halves and quarters", true,
         [](HistorySumsByEngine& t, const QString& g) {
             t.Ship(g, u"'2024/01/07'"_qs, u"'120000'"_qs, u"1.5"_qs, u"2"_qs, u"10.25"_qs);
             t.Ware(g, u"'2024/01/05'"_qs, u"'120000'"_qs, u"0.5"_qs, u"0"_qs);
         }},
        {"a fee of tenths", false,
         [](HistorySumsByEngine& t, const QString& g) { t.Ship(g, u"'2024/01/07'"_qs, u"'120000'"_qs, u"1"_qs, u"2"_qs, u"10.1"_qs); }},
        {"a count of a third", false,
         [](HistorySumsByEngine& t, const QString& g) { t.Ware(g, u"'2024/01/01'"_qs, u"'120000'"_qs, u"0.33"_qs, u"0"_qs); }},
        {"a full-width date", false,
         [](HistorySumsByEngine& t, const QString& g) { t.Ship(g, u"'２０２４/01/07'"_qs, u"'120000'"_qs, u"1"_qs, u"2"_qs, u"10"_qs); }},
        {"a kind that is no number", false,
         [](HistorySumsByEngine& t, const QString& g) { t.Ship(g, u"'2024/01/07'"_qs, u"'120000'"_qs, u"1"_qs, u"'x'"_qs, u"10"_qs); }},
        {"a warehousing row at the last stocktaking's date and time", false,
         [](HistorySumsByEngine& t, const QString& g) { t.Ware(g, u"'2024/01/03'"_qs, u"'120000'"_qs, u"5"_qs, u"0"_qs); }},
        {"a row under another case of the goods number", false,
         [](HistorySumsByEngine& t, const QString& g) { t.Ship(g.toLower(), u"'2024/01/07'"_qs, u"'120000'"_qs, u"1"_qs, u"2"_qs, u"10"_qs); }},
        {"a second stock row", false,
         [](HistorySumsByEngine& t, const QString& g) { t.AddStock(g); }},
        {"amounts too large to add exactly", false,
         [](HistorySumsByEngine& t, const QString& g) {
             t.Ship(g, u"'2024/01/07'"_qs, u"'120000'"_qs, u"1"_qs, u"2"_qs, u"9007199254740993"_qs);
         }},
    };
    int c = 0;
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        const QString goods = QStringLiteral("ENG-%1").arg(++c);
        AddStock(goods, u"100"_qs);
        Ware(goods, u"'2024/01/01'"_qs, u"'120000'"_qs, u"30"_qs, u"0"_qs);
        Ship(goods, u"'2024/01/02'"_qs, u"'120000'"_qs, u"3"_qs, u"2"_qs, u"300"_qs);
        Ware(goods, u"'2024/01/03'"_qs, u"'120000'"_qs, u"20"_qs, u"4"_qs);
        Ship(goods, u"'2024/01/03'"_qs, u"'120000'"_qs, u"2"_qs, u"2"_qs, u"200"_qs);
        Ware(goods, u"'2024/01/04'"_qs, u"'080000'"_qs, u"5"_qs, u"1"_qs);
        one.add(*this, goods);
        ExpectToldOrDeclined(goods, one.told);
    }
}

// The bounds the options put on the sums: the purchase dates on the warehousing rows (the
// stocktaking among them), the sales dates and the destination on which shipments give the
// goods number an entry. Without the option the purchase dates bound the history but not the
// grouped sums, and the engine leaves the history to its reading.
TEST_F(HistorySumsByEngine, TheOptionsBoundsAreTheHistorysOwn)
{
    const QString goods = u"ENG-B"_qs;
    AddStock(goods, u"100"_qs);
    Ware(goods, u"'2024/01/01'"_qs, u"'120000'"_qs, u"30"_qs, u"0"_qs);
    Ware(goods, u"'2024/01/02'"_qs, u"'120000'"_qs, u"10"_qs, u"4"_qs);
    Ship(goods, u"'2024/01/02'"_qs, u"'130000'"_qs, u"3"_qs, u"2"_qs, u"300"_qs, u"'大阪商店'"_qs);
    Ware(goods, u"'2024/01/05'"_qs, u"'120000'"_qs, u"20"_qs, u"4"_qs);
    Ship(goods, u"'2024/01/06'"_qs, u"'120000'"_qs, u"2"_qs, u"2"_qs, u"200"_qs);
    Ware(goods, u"'2024/01/07'"_qs, u"'080000'"_qs, u"5"_qs, u"0"_qs);
    const struct {
        const char* name;
        bool warehousingRange, shipmentRange;
        const char16_t *purchaseFrom, *purchaseTo, *salesFrom, *destination;
        bool told;
    } cases[] = {
        {"no bounds", false, false, u"", u"", u"", u"", true},
        {"purchase dates with their option", true, false, u"2024/01/01", u"2024/01/04", u"", u"", true},
        {"purchase dates past every row", true, false, u"2025/01/01", u"", u"", u"", true},
        {"sales dates", false, true, u"", u"", u"2024/01/03", u"", true},
        {"a destination no shipment has", false, true, u"", u"", u"", u"名古屋", true},
        {"a destination", false, true, u"", u"", u"", u"大阪", true},
        {"purchase dates without their option", false, false, u"2024/01/03", u"", u"", u"", false},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        RateInf.WAREHOUSINGRANGE = one.warehousingRange;
        RateInf.SHIPMENTRANGE = one.shipmentRange;
        Srchs.PurchaseDateMin = QString::fromUtf16(one.purchaseFrom);
        Srchs.PurchaseDateMax = QString::fromUtf16(one.purchaseTo);
        Srchs.SalesDateMin = QString::fromUtf16(one.salesFrom);
        Srchs.ShipmentName = QString::fromUtf16(one.destination);
        ExpectToldOrDeclined(goods, one.told);
    }
}

// Random histories of amounts in whole sixteenths (rows sharing dates and times, unset ones, stocktakings,
// every kind) and now and then a row that stops the engine: wherever it sums, its entries are
// the history's; and it sums most of them.
TEST_F(HistorySumsByEngine, RandomHistoriesSumAsTheirReading)
{
    constexpr int kCases = 400;
    std::mt19937 random(77);
    const auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto date = [&] {
        static const char* const dates[] = {"NULL", "''", "'2024/01/01'", "'2024/01/02'", "'2024/01/02'", "'2024/01/03'",
                                            "'2024/01/03'", "'2024/01/04'", "'2024/1/3'"};
        return QString::fromUtf8(dates[below(9)]);
    };
    const auto time = [&] {
        static const char* const times[] = {"NULL", "''", "'090000'", "'120000'", "'120000'", "'180000'"};
        return QString::fromUtf8(times[below(6)]);
    };
    const auto amount = [&] {
        static const char* const parts[] = {"", "", "", ".5", ".25", ".0625"};
        return below(20) == 0 ? u"NULL"_qs : QString::number(below(2000) - 100) + QString::fromUtf8(parts[below(6)]);
    };
    ASSERT_TRUE(Tavrel::WriteInTransaction(DB, [&] {
        for (int c = 0; c < kCases; ++c) {
            const QString goods = QStringLiteral("RND-%1").arg(c);
            if (below(20) != 0)
                AddStock(goods, u"100"_qs);
            const bool odd = below(8) == 0; // one row that stops the engine
            const int rows = below(30);
            for (int i = 0; i < rows; ++i) {
                static const char* const wareKinds[] = {"0", "0", "1", "4", "5", "8", "9", "NULL"};
                static const char* const shipKinds[] = {"2", "2", "2", "3", "6", "7", "9", "NULL"};
                const bool last = i == rows - 1;
                if (below(3) == 0)
                    Ware(goods, date(), time(), odd && last ? u"1.1"_qs : amount(), QString::fromUtf8(wareKinds[below(8)]));
                else
                    Ship(goods, odd && last ? u"'２０２４/01/02'"_qs : date(), time(), amount(),
                         QString::fromUtf8(shipKinds[below(8)]), amount(), below(2) ? u"'大阪商店'"_qs : u"'東京商店'"_qs);
            }
        }
        return !HasFailure();
    }));
    int told = 0;
    for (int c = 0; c < kCases; ++c) {
        const QString goods = QStringLiteral("RND-%1").arg(c);
        const int mode = c % 4;
        RateInf.WAREHOUSINGRANGE = mode == 1;
        RateInf.SHIPMENTRANGE = mode == 2;
        Srchs.PurchaseDateMin = mode == 1 ? u"2024/01/02"_qs : UnicodeString();
        Srchs.SalesDateMin = mode == 2 ? u"2024/01/03"_qs : UnicodeString();
        Srchs.ShipmentName = mode == 2 && c % 8 == 2 ? u"大阪"_qs : UnicodeString();
        SCOPED_TRACE(testing::Message() << "case " << c << " mode " << mode);
        const std::string summed = Summed(goods);
        if (summed == "declined")
            continue;
        ++told;
        EXPECT_EQ(summed, ReadOff(goods));
        if (HasFailure())
            break;
    }
    EXPECT_GT(told, kCases / 2);
}

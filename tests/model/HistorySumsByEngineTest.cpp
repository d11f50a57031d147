// The engine sums an item's history only where its sums are to the last bit those of the item's
// merged history, and leaves every other history to be read: on small histories showing each
// thing that stops it, and on random ones, its entries are those the history's own reading
// gives.
#include "tests/model/StockProject.h"

#include "foundation/dao/WriteTransaction.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/HistoryAmounts.h"
#include "model/HistorySumsByEngine.h"
#include "model/StockSummary.h"
#include "model/StockSummaryRead.h"
#include "model/StockSummarySql.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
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
        {"a return, a set's division and parts, a take-back, a composition, a return to stock", true,
         [](HistorySumsByEngine& t, const QString& g) {
             t.Ship(g, u"'2024/01/05'"_qs, u"'090000'"_qs, u"1"_qs, u"3"_qs, u"500"_qs);
             t.Ship(g, u"'2024/01/05'"_qs, u"'090000'"_qs, u"2"_qs, u"6"_qs, u"50"_qs);
             t.Ship(g, u"'2024/01/05'"_qs, u"'090000'"_qs, u"2"_qs, u"7"_qs, u"50"_qs);
             t.Ware(g, u"'2024/01/05'"_qs, u"'090000'"_qs, u"7"_qs, u"1"_qs);
             t.Ware(g, u"'2024/01/06'"_qs, u"'090000'"_qs, u"7"_qs, u"5"_qs);
             t.Ware(g, u"'2024/01/07'"_qs, u"'090000'"_qs, u"7"_qs, u"8"_qs);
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
    // And one row with one value in another form than the program's own: each leaves the sums
    // to the history's reading.
    const struct {
        const char* name;
        bool shipment;
        const char16_t *date, *time, *count, *kind;
    } otherForms[] = {
        {"an unknown shipment kind", true, u"'2024/01/07'", u"'120000'", u"1", u"9"},
        {"an unknown warehousing kind", false, u"'2024/01/07'", u"'120000'", u"1", u"9"},
        {"a fractional shipment kind", true, u"'2024/01/03'", u"'130000'", u"3", u"2.5"},
        {"a fractional warehousing kind", false, u"'2024/01/08'", u"'120000'", u"9", u"4.5"},
        {"a kind of empty text", true, u"'2024/01/07'", u"'120000'", u"1", u"''"},
        {"a date of a single blank", true, u"' '", u"'120000'", u"1", u"2"},
        {"a time of a single blank on the stocktaking's day", true, u"'2024/01/03'", u"' '", u"3", u"2"},
        {"an unpadded date", false, u"'2024/1/5'", u"'120000'", u"1", u"0"},
        {"a time without seconds", true, u"'2024/01/07'", u"'1200'", u"1", u"2"},
        {"a time with colons", true, u"'2024/01/07'", u"'12:00:00'", u"1", u"2"},
        {"a date with more after a zero byte", true, u"CAST(X'323032342F30312F303700' || 'x' AS TEXT)", u"'120000'", u"1", u"2"},
        {"text in a number column", true, u"'2024/01/07'", u"'120000'", u"'12abc'", u"2"},
        {"an amount of empty text", false, u"'2024/01/07'", u"'120000'", u"''", u"0"},
    };
    int c = 0;
    const auto history = [&] {
        const QString goods = QStringLiteral("ENG-%1").arg(++c);
        AddStock(goods, u"100"_qs);
        Ware(goods, u"'2024/01/01'"_qs, u"'120000'"_qs, u"30"_qs, u"0"_qs);
        Ship(goods, u"'2024/01/02'"_qs, u"'120000'"_qs, u"3"_qs, u"2"_qs, u"300"_qs);
        Ware(goods, u"'2024/01/03'"_qs, u"'120000'"_qs, u"20"_qs, u"4"_qs);
        Ship(goods, u"'2024/01/03'"_qs, u"'120000'"_qs, u"2"_qs, u"2"_qs, u"200"_qs);
        Ware(goods, u"'2024/01/04'"_qs, u"'080000'"_qs, u"5"_qs, u"1"_qs);
        return goods;
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        const QString goods = history();
        one.add(*this, goods);
        ExpectToldOrDeclined(goods, one.told);
    }
    for (const auto& one : otherForms) {
        SCOPED_TRACE(one.name);
        const QString goods = history();
        const auto value = [](const char16_t* v) { return QString::fromUtf16(v); };
        if (one.shipment)
            Ship(goods, value(one.date), value(one.time), value(one.count), value(one.kind), u"10"_qs);
        else
            Ware(goods, value(one.date), value(one.time), value(one.count), value(one.kind));
        ExpectToldOrDeclined(goods, false);
    }
}

// 30 in, a stocktaking of 10, and a shipment of 3 on the stocktaking's day after it: the summary
// write of the item stores the stock its history's reading gives, 7, whatever form a road, an
// older file or another tool left a date, a time or a kind in.
TEST_F(HistorySumsByEngine, TheSummaryWriteStoresTheStockOfTheHistorysReading)
{
    const struct {
        const char* name;
        const char16_t *intakeDate, *stocktakingDate, *stocktakingTime, *shipmentDate, *shipmentTime, *shipmentKind;
    } cases[] = {
        {"the stocktaking's time a single blank", u"'2024/01/01'", u"'2024/01/03'", u"' '", u"'2024/01/03'", u"''", u"2"},
        {"the stocktaking's date a single blank", u"NULL", u"' '", u"'120000'", u"''", u"'130000'", u"2"},
        {"the shipment's kind 2.5", u"'2024/01/01'", u"'2024/01/03'", u"'120000'", u"'2024/01/03'", u"'130000'", u"2.5"},
        {"every value in the program's own forms", u"'2024/01/01'", u"'2024/01/03'", u"'120000'", u"'2024/01/03'", u"'130000'", u"2"},
    };
    int c = 0;
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        const QString goods = QStringLiteral("SUM-%1").arg(++c);
        AddStock(goods, u"100"_qs);
        Ware(goods, QString::fromUtf16(one.intakeDate), u"'090000'"_qs, u"30"_qs, u"0"_qs);
        Ware(goods, QString::fromUtf16(one.stocktakingDate), QString::fromUtf16(one.stocktakingTime), u"10"_qs, u"4"_qs);
        Ship(goods, QString::fromUtf16(one.shipmentDate), QString::fromUtf16(one.shipmentTime), u"3"_qs,
             QString::fromUtf16(one.shipmentKind), u"300"_qs);
        ClsShipSummaryList ships;
        ClsWareSummaryList wares;
        ASSERT_TRUE(Tavrel::LoadGoodsSummariesAndCosts(ships, wares, {goods}));
        const ClsShipSummary* shipped = ships.GetShipSummary(goods);
        const ClsWareSummary* warehoused = wares.GetWareSummary(goods);
        ASSERT_TRUE(shipped && warehoused);
        ASSERT_EQ(warehoused->入庫数.value - shipped->出庫数.value, 7.0); // the history's reading
        const ClsStockData record(goods);
        ASSERT_TRUE(Tavrel::UpdateOneStockSummaryField(&record, true)); // as a movement's commit writes it
        EXPECT_EQ(Rows(QStringLiteral("SELECT 在庫数 FROM 在庫データ WHERE 品番 = '%1'").arg(goods)).at(0).at(0), u"7"_qs);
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

// Random histories (rows sharing dates and times, unset ones, stocktakings, every kind, amounts
// in whole sixteenths): two in three in the program's own forms, the rest with values in every
// form a road, an older file or another tool may leave. Wherever the engine sums, its entries are
// the history's, and so are they after a row, in any form, is taken in and taken out again; and it
// sums the histories in the program's own forms.
TEST_F(HistorySumsByEngine, RandomHistoriesSumAsTheirReading)
{
    constexpr int kCases = 400;
    std::mt19937 random(77);
    const auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // A value of the program's own forms; in a history of another form, now and then one of
    // the other forms of one of its values, drawn for the history.
    enum Slot { kDate, kTime, kWareKind, kShipKind, kAmount, kSlots };
    int oddSlot = kSlots;
    int oddPick = 0;
    const auto value = [&](Slot slot, std::initializer_list<const char*> own, std::initializer_list<const char*> other) {
        const bool odd = slot == oddSlot && below(3) == 0;
        const auto& from = odd ? other : own;
        return QString::fromUtf8(from.begin()[odd ? oddPick % static_cast<int>(other.size()) : below(static_cast<int>(own.size()))]);
    };
    const auto date = [&] {
        return value(kDate, {"NULL", "''", "'2024/01/01'", "'2024/01/02'", "'2024/01/02'", "'2024/01/03'", "'2024/01/03'", "'2024/01/04'"},
                     {"' '", "'2024/1/3'", "'2024/01/3'", "'２０２４/01/02'", "'2024-01-02'", "20240102", "'2024/01/02 '"});
    };
    const auto time = [&] {
        return value(kTime, {"NULL", "''", "'090000'", "'120000'", "'120000'", "'180000'"},
                     {"' '", "'1200'", "'12:00'", "'12:00:00'", "'9:00:00'", "'12000'", "'１２００００'"});
    };
    const auto amount = [&] {
        static const char* const parts[] = {"", "", "", ".5", ".25", ".0625"};
        const QString own = below(20) == 0 ? u"NULL"_qs : QString::number(below(2000) - 100) + QString::fromUtf8(parts[below(6)]);
        const QString other = value(kAmount, {""}, {"''", "' '", "'12abc'", "'1,000'", "'x'", "1.1", "0.3", "1e12", "-2e15"});
        return other.isEmpty() ? own : other;
    };
    const auto wareKind = [&] {
        return value(kWareKind, {"0", "0", "1", "4", "5", "8", "NULL"}, {"9", "4.5", "0.5", "'x'", "''", "' '", "-1"});
    };
    const auto shipKind = [&] {
        return value(kShipKind, {"2", "2", "2", "3", "6", "7", "NULL"}, {"9", "2.5", "3.5", "'x'", "''", "' '", "0"});
    };
    // The odd value of a history in another form, or none.
    const auto drawForm = [&](bool another) {
        oddSlot = another ? below(kSlots) : kSlots;
        oddPick = below(1000);
    };
    // One row of the goods number, of either table; whether it is a shipment.
    const auto addRow = [&](const QString& goods) {
        if (below(3) == 0) {
            Ware(goods, date(), time(), amount(), wareKind());
            return false;
        }
        Ship(goods, date(), time(), amount(), shipKind(), amount(), below(2) ? u"'大阪商店'"_qs : u"'東京商店'"_qs);
        return true;
    };
    std::vector<bool> ownForms;
    ASSERT_TRUE(Tavrel::WriteInTransaction(DB, [&] {
        for (int c = 0; c < kCases; ++c) {
            const QString goods = QStringLiteral("RND-%1").arg(c);
            if (below(20) != 0)
                AddStock(goods, u"100"_qs);
            const bool another = below(3) == 0;
            drawForm(another);
            ownForms.push_back(!another);
            const int rows = below(30);
            for (int i = 0; i < rows; ++i)
                static_cast<void>(addRow(goods));
        }
        return !HasFailure();
    }));
    int told = 0, own = 0;
    for (int c = 0; c < kCases; ++c) {
        const QString goods = QStringLiteral("RND-%1").arg(c);
        const int mode = c % 4;
        RateInf.WAREHOUSINGRANGE = mode == 1;
        RateInf.SHIPMENTRANGE = mode == 2;
        Srchs.PurchaseDateMin = mode == 1 ? u"2024/01/02"_qs : UnicodeString();
        Srchs.SalesDateMin = mode == 2 ? u"2024/01/03"_qs : UnicodeString();
        Srchs.ShipmentName = mode == 2 && c % 8 == 2 ? u"大阪"_qs : UnicodeString();
        SCOPED_TRACE(testing::Message() << "case " << c << " mode " << mode);
        Tavrel::HistorySumsByEngine sums;
        if (!sums.Sum(goods))
            continue;
        ++told;
        own += ownForms[static_cast<std::size_t>(c)];
        const auto entries = [&] {
            std::vector<ClsShipSummary> ships;
            std::vector<ClsWareSummary> wares;
            sums.Entries(goods, ships, wares);
            return EntriesText(ships, wares);
        };
        EXPECT_EQ(entries(), ReadOff(goods));
        // A row written since, in any form, taken in as the history reads it, then taken out.
        drawForm(c % 2 == 0);
        const bool shipment = addRow(goods);
        const QString id = QStringLiteral("H%1").arg(ids_);
        std::vector<HistoryAmounts> added;
        ASSERT_TRUE(shipment ? Tavrel::ReadSalesAmountsOfRow(goods, id, Tavrel::ShipmentCondition(), added)
                             : Tavrel::ReadOwnWareAmountsOfRow(goods, id, added));
        ASSERT_LE(added.size(), 1u);
        if (!added.empty() && sums.TakeIn(added.front(), +1)) {
            EXPECT_EQ(entries(), ReadOff(goods)) << "after taking in " << id.toStdString();
            Insert(QStringLiteral("DELETE FROM %1 WHERE ID = '%2'").arg(shipment ? u"販売データ"_qs : u"入庫履歴"_qs, id));
            if (sums.TakeIn(added.front(), -1)) {
                EXPECT_EQ(entries(), ReadOff(goods)) << "after taking out " << id.toStdString();
            }
        }
        if (HasFailure())
            break;
    }
    const int ownCases = static_cast<int>(std::count(ownForms.begin(), ownForms.end(), true));
    EXPECT_GT(own, ownCases * 3 / 4);
    EXPECT_GT(told, kCases / 2);
}

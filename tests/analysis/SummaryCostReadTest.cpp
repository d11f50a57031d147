// The month summary read with the held costs gives exactly what the join of every movement
// with its stock row gives: every cell bit for bit, set or unset alike, for the whole
// project and for a folder, at month end and with cut-off days.
#include "model/Globals.h"
#include "model/analysis/PeriodSummary.h"
#include "tests/analysis/SummaryProject.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

class SummaryCostRead : public analysis_testing::SummaryProject {
public:
    // The rows of one road; asserts that it ran.
    std::vector<typMonthSummary> Read(Tavrel::SummaryCostRead road)
    {
        std::vector<typMonthSummary> list;
        EXPECT_TRUE(Tavrel::GetMonthSummaryData(list, road));
        EXPECT_EQ(list.size(), 13u);
        return list;
    }
};

// A cell as set or unset and the bits of its value: equal texts could hide a last bit.
std::pair<bool, std::uint64_t> Bits(const nsDouble& v)
{
    return {v.IsNull(), v.IsNull() ? 0 : std::bit_cast<std::uint64_t>(v.value)};
}

void ExpectSameRows(const std::vector<typMonthSummary>& held, const std::vector<typMonthSummary>& joined)
{
    ASSERT_EQ(held.size(), joined.size());
    for (std::size_t r = 0; r < held.size(); ++r) {
        SCOPED_TRACE(r);
        const typMonthSummary& h = held[r];
        const typMonthSummary& j = joined[r];
        EXPECT_EQ((std::pair{h.Year, h.Month}), (std::pair{j.Year, j.Month}));
        const auto cells = [](const typMonthSummary& row) {
            return std::vector{Bits(row.WarehousingNum), Bits(row.ShipmentNum),   Bits(row.WarehousingCost),
                               Bits(row.ShipmentCost),   Bits(row.TransferMoney), Bits(row.GrossProfit),
                               Bits(row.StockMoney),     Bits(row.WarehousingReturnNum), Bits(row.WarehousingReturnCost)};
        };
        EXPECT_EQ(cells(h), cells(j));
    }
}

TEST_F(SummaryCostRead, TheHeldCostsGiveWhatTheJoinGives)
{
    Stock(u"G1"_s, u"甲"_s, u"10"_s, 1);
    Stock(u"G2"_s, u"乙"_s, u"0.1"_s, 1);     // a cost whose products are not exact
    Stock(u"G3"_s, u"丙"_s, {}, 1);           // no cost: counted, not costed
    Stock(u"G4"_s, u"丁"_s, u"1234.5"_s, 2);  // another folder
    Stock(u"Ｇ5"_s, u"庚"_s, u"5"_s, 1);      // full-width letters
    Stock({}, u"己"_s, u"99"_s, 1);           // a stock row without a goods number
    struct Move {
        const char* goods; // nullptr: none
        const char* date;
        const char* count; // nullptr: none
    };
    const Move moves[] = {
        {"G1", "2023/12/31", "1"},  {"G1", "2024/01/01", "2"},  {"G1", "2024/01/31", "3"},
        {"G1", "2024/01/20", "4"},  {"G1", "2024/01/21", "5"},  {"G1", "2024/02/29", "6"},
        {"G2", "2023/05/05", "3"},  {"G2", "2024/03/10", "0.7"}, {"G2", "2024/12/31", "3"},
        {"G3", "2024/01/15", "8"},  {"G4", "2024/01/15", "9"},  {"G4", "2023/01/01", "11"},
        {"G9", "2024/01/15", "13"}, {"g1", "2024/06/01", "1"},  {"G1", "2024/06/01", nullptr},
        {nullptr, "2024/06/01", "17"}, {"G1", "2024/1/5", "19"}, {"G2", "2025/01/01", "23"},
        {"\xef\xbd\x87" "5", "2024/02/01", "29"}, // ｇ5, case-blind Ｇ5; g1 above is G1's
    };
    for (const Move& m : moves) {
        const QString goods = m.goods ? QString::fromUtf8(m.goods) : QString();
        const QString count = m.count ? QString::fromLatin1(m.count) : QString();
        Ship(goods, QString::fromLatin1(m.date), count, u"100.1"_s, u"0.3"_s);
        Ware(goods, QString::fromLatin1(m.date), count);
    }
    // Some go back to their supplier: summed apart by either road.
    Execute(u"UPDATE 販売データ SET 種別=3 WHERE 販売日 IN ('2024/01/20', '2024/03/10', '2024/06/01')"_s);
    struct Case {
        const char* name;
        int year, month, cutoff;
        int folder; // 0: the whole project
    };
    const Case cases[] = {
        {"January 2024, month end", 2024, 0, 0, 0},
        {"January 2024, cut-off day 20", 2024, 0, 19, 0},
        {"April 2023, cut-off day 28", 2023, 3, 27, 0},
        {"January 2024, month end, folder 1", 2024, 0, 0, 1},
        {"December 2023, cut-off day 2, folder 2", 2023, 11, 1, 2},
        {"January 2026, a year without movement", 2026, 0, 0, 0},
    };
    const auto compare = [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SummaryOption.MonthSummaryYear = c.year;
            SummaryOption.MonthSummaryMonth = c.month;
            SummaryOption.CutoffDate = c.cutoff;
            SummaryOption.IsMonthSummaryWhole = c.folder == 0;
            SelectFolder(c.folder);
            ExpectSameRows(Read(Tavrel::SummaryCostRead::Held), Read(Tavrel::SummaryCostRead::Joined));
        }
    };
    compare();
    // The fixture reaches the hard cells: an inexact cost sum and an unset period.
    SummaryOption.MonthSummaryYear = 2024;
    SummaryOption.MonthSummaryMonth = 0;
    SummaryOption.CutoffDate = 0;
    SummaryOption.IsMonthSummaryWhole = true;
    const std::vector<typMonthSummary> year = Read(Tavrel::SummaryCostRead::Held);
    EXPECT_EQ(year[0].ShipmentCost.value, 10.0 + 1234.5 * 11 + 0.30000000000000004);
    EXPECT_TRUE(year[4].ShipmentNum.IsNull());
    // Goods numbers on two stock rows, one differing in case only: both roads count their
    // movements once per row.
    Stock(u"G2"_s, u"乙"_s, u"0.2"_s, 1);
    Stock(u"g1"_s, u"戊"_s, u"7"_s, 1);
    compare();
}

} // namespace

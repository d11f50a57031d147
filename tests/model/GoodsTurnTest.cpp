// Goods numbers: stepping the numeric tail, proposing the next free number over the
// numbers in use, the project's last number in the settings, existence tests that never
// call an unchecked number free, listing, and renaming across the project's tables.
#include "tests/model/StockProject.h"

#include "model/Globals.h"
#include "model/GoodsTurn.h"
#include "model/StockData.h"
#include "model/TavrelSettings.h"

#include <gtest/gtest.h>

using stock_testing::StockProject;

namespace {

// Checks goods numbers first as plain strings, then against the tables of a project. A proposal
// starts at the list's LastGoodsTurn, steps the numeric tail and asks the database about each
// candidate, moving LastGoodsTurn along over the numbers in use. Existence tests answer "in use"
// when their query fails, so that a number is not given out twice. A rename has to carry the
// history and component tables along with the stock row, and then loads the renamed row into the
// list held in memory.
TEST(GoodsTurnStep, NextAndPrevious)
{
    // A step keeps the width of the tail: A0099 becomes A0100, but 999 and A9 have no next because
    // they would need another digit. The value must fit a signed 32-bit integer, so A2147483647
    // can only step down and A2147483648 not at all. Leading zeros do not count toward that limit,
    // and zero has no previous.
    const struct {
        QString from, next, previous;
    } cases[] = {
        {u"A0099"_qs, u"A0100"_qs, u"A0098"_qs},
        {u"A0100"_qs, u"A0101"_qs, u"A0099"_qs},
        {u"A-09"_qs, u"A-10"_qs, u"A-08"_qs},
        {u"099"_qs, u"100"_qs, u"098"_qs},
        {u"123"_qs, u"124"_qs, u"122"_qs},
        {u"999"_qs, u""_qs, u"998"_qs},
        {u"A9"_qs, u""_qs, u"A8"_qs},
        {u"A0001"_qs, u"A0002"_qs, u"A0000"_qs},
        {u"A0000"_qs, u"A0001"_qs, u""_qs},
        {u"X99Y"_qs, u""_qs, u""_qs},
        {u"ABC"_qs, u""_qs, u""_qs},
        {u""_qs, u""_qs, u""_qs},
        {u"A１"_qs, u""_qs, u""_qs}, // a full-width digit is no tail
        {u"A2147483647"_qs, u""_qs, u"A2147483646"_qs},
        {u"A2147483648"_qs, u""_qs, u""_qs},
        {u"A00000000000000000001"_qs, u"A00000000000000000002"_qs, u"A00000000000000000000"_qs},
    };
    for (const auto& c : cases) {
        // An empty string is the answer when there is no step.
        EXPECT_EQ(ClsStockDataList::GetNextGoodsTurn(c.from), c.next) << c.from.toStdString();
        EXPECT_EQ(ClsStockDataList::GetPrevGoodsTurn(c.from), c.previous) << c.from.toStdString();
    }
}

// Each proposal test runs through Propose, which fills the stock table first and returns the
// proposal together with the last number as the call leaves it.
class GoodsTurn : public StockProject {
protected:
    // The proposal after last with the given numbers in use, and where last ends.
    std::pair<QString, QString> Propose(const QString& last, const QStringList& used) const
    {
        for (const QString& goods : used)
            AddStock(goods);
        ClsStockDataList list;
        list.LastGoodsTurn = last;
        // The old text must be overwritten in every case, also when there is nothing to propose.
        UnicodeString result = u"old"_qs;
        list.GetLatestGoodsTurn(result);
        return {result, list.LastGoodsTurn};
    }
};

TEST_F(GoodsTurn, ProposalSkipsNumbersInUse)
{
    // B002 and B003 are in use, so the search goes on to B004. The last number moves to B003, the
    // last one found in use, and not to the proposal itself.
    EXPECT_EQ(Propose(u"B001"_qs, {u"B002"_qs, u"B003"_qs}), std::make_pair(u"B004"_qs, u"B003"_qs));
}

TEST_F(GoodsTurn, ProposalOfAFreeNextNumber)
{
    // A002 is free at once and the last number stays A001, so proposing a number does not use it
    // up.
    EXPECT_EQ(Propose(u"A001"_qs, {}), std::make_pair(u"A002"_qs, u"A001"_qs));
}

TEST_F(GoodsTurn, ProposalThatWouldGrowStopsAtTheLastNumberTried)
{
    // X99 is in use and its next would need a third digit. The answer is then X99 itself, so a
    // proposal alone does not show that a number is free.
    EXPECT_EQ(Propose(u"X98"_qs, {u"X99"_qs}), std::make_pair(u"X99"_qs, u"X99"_qs));
}

TEST_F(GoodsTurn, NoProposalWithoutAUsableLastNumber)
{
    // Three ways to have no next number: no last number, no numeric tail, and a tail of nines. The
    // last number is left as it was.
    EXPECT_EQ(Propose(u""_qs, {}), std::make_pair(u""_qs, u""_qs));
    EXPECT_EQ(Propose(u"ABC"_qs, {}), std::make_pair(u""_qs, u"ABC"_qs));
    EXPECT_EQ(Propose(u"999"_qs, {}), std::make_pair(u""_qs, u"999"_qs));
}

TEST_F(GoodsTurn, AFailedQueryNeverCountsANumberAsFree)
{
    AddStock(u"A"_qs);
    EXPECT_TRUE(Tavrel::ChkSameGoodsTurn(u"A"_qs));
    EXPECT_FALSE(Tavrel::ChkSameGoodsTurn(u"B"_qs));
    // The quoted number gives a query that runs and finds nothing. A broken statement would count
    // as in use and answer true.
    EXPECT_FALSE(Tavrel::CheckGoodsTurnExsist(u"it's"_qs));
    // With the table gone by that name every stock query fails. B was free a moment ago and must
    // now count as in use.
    Exec(u"ALTER TABLE 在庫データ RENAME TO 在庫退避"_qs);
    EXPECT_TRUE(Tavrel::ChkSameGoodsTurn(u"B"_qs));
    EXPECT_TRUE(Tavrel::CheckGoodsTurnExsist(u"B"_qs));
    EXPECT_TRUE(ClsStockDataList::CheckExsistGoodsTurn(u"B"_qs));
    ClsStockDataList list;
    list.LastGoodsTurn = u"B001"_qs;
    UnicodeString result;
    list.GetLatestGoodsTurn(result);
    // When the query fails, the search ends without a proposal.
    EXPECT_EQ(result, u""_qs);
    std::vector<UnicodeString> all{u"x"_qs};
    // A failure answers false and also clears the list, so old numbers cannot pass for a result.
    EXPECT_FALSE(Tavrel::GetAllGoodsTurn(all));
    EXPECT_TRUE(all.empty());
    Exec(u"ALTER TABLE 在庫退避 RENAME TO 在庫データ"_qs);
}

TEST_F(GoodsTurn, LastNumberIsKeptPerProject)
{
    ClsStockDataList list;
    list.SetLastGoodsTurn(u"Z-0042"_qs);
    EXPECT_EQ(Tavrel::GetINIValue(u"STK-最終品番", u""), u"Z-0042"_qs);
    // The second list has nothing in memory, so the number can reach it only through the project's
    // settings.
    ClsStockDataList other;
    other.LoadLastGoodsTurn();
    EXPECT_EQ(other.LastGoodsTurn, u"Z-0042"_qs);
}

TEST_F(GoodsTurn, AllNumbersSortedByCodeUnits)
{
    std::vector<UnicodeString> all{u"x"_qs};
    // An empty table is a success with an empty list, unlike the failed query, which answers
    // false.
    EXPECT_TRUE(Tavrel::GetAllGoodsTurn(all));
    EXPECT_TRUE(all.empty());
    for (const QString& goods : {u"カ1"_qs, u"A9"_qs, u"a1"_qs, u"A10"_qs})
        AddStock(goods);
    EXPECT_TRUE(Tavrel::GetAllGoodsTurn(all));
    // Plain character order, not numeric: A10 comes before A9 because 1 sorts before 9, capitals
    // come before small letters, and カ comes last.
    EXPECT_EQ(all, (std::vector<UnicodeString>{u"A10"_qs, u"A9"_qs, u"a1"_qs, u"カ1"_qs}));
}

// Two goods numbers are the same in memory exactly when the store takes one for the other:
// ASCII and full-width letters blind to case, look-alikes taken, nothing else folded.
TEST_F(GoodsTurn, TwoNumbersAreTheSameExactlyWhenTheStoreTakesOneForTheOther)
{
    const struct {
        QString stored, named;
        bool same;
    } cases[] = {
        {u"abc-1"_qs, u"ABC-1"_qs, true},
        {u"ABC-1"_qs, u"abc-1"_qs, true},
        {u"ＡＢＣ"_qs, u"ａｂｃ"_qs, true},
        {u"A_1"_qs, u"a_1"_qs, true},
        {u"X～1"_qs, u"x〜1"_qs, true}, // the look-alike the store keeps
        {u"A"_qs, u"Ａ"_qs, false},      // half-width and full-width are two letters
        {u"Σ-1"_qs, u"σ-1"_qs, false},   // Greek keeps its case
        {u"A-1"_qs, u"A-1 "_qs, false},
        {u"A-1"_qs, u"A-2"_qs, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.stored + u" / "_qs + c.named).toStdString());
        // The table is emptied for each pair, so that only the stored number of this case can
        // answer.
        Exec(u"DELETE FROM 在庫データ"_qs);
        AddStock(c.stored);
        EXPECT_EQ(Tavrel::CheckGoodsTurnExsist(c.named), c.same) << "the store";
        EXPECT_EQ(Tavrel::SameGoodsTurn(c.stored, c.named), c.same);
        // The comparison is asked both ways round, since it must not depend on which spelling is
        // the stored one.
        EXPECT_EQ(Tavrel::SameGoodsTurn(c.named, c.stored), c.same);
        Tavrel::GoodsTurnIndex<QString> index;
        // The index has to follow the same rule as the store: a value put in under one spelling is
        // found under the other.
        index.insert(c.stored, c.stored);
        EXPECT_EQ(index.value(c.named, {}), c.same ? c.stored : QString());
        // With false the load replaces the records held from the previous pair; the later count of
        // one relies on this.
        ASSERT_TRUE(Stock.LoadFromGoodTurn(c.stored, false));
        EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(c.named) != nullptr, c.same);
        if (c.same) {
            // Read again under the other spelling, the record held is refreshed, not doubled.
            ASSERT_TRUE(Stock.LoadFromGoodTurn(c.named, true));
            EXPECT_EQ(Stock.size(), 1u);
            // The record keeps the spelling of the store, not the one it was asked for.
            EXPECT_EQ(Stock[0].品番, c.stored);
        }
    }
}

TEST_F(GoodsTurn, RenameMovesHistoryAndBothComponentColumnsInOneTransaction)
{
    AddStock(u"OLD"_qs);
    AddStock(u"SET"_qs);
    AddShipment(u"OLD"_qs, u"2024/01/01"_qs, 1);
    AddWarehousing(u"OLD"_qs, u"2024/01/01"_qs, 2);
    // OLD is the parent in the first row and the component in the second, so a rename that handled
    // one column only would leave one of them behind.
    Exec(u"INSERT INTO 群体マスタ VALUES ('OLD', 'PART', 1, 1)"_qs);
    Exec(u"INSERT INTO 群体マスタ VALUES ('SET', 'OLD', 1, 1)"_qs);
    ASSERT_TRUE(Stock.LoadFromGoodTurn(u"OLD"_qs, false));
    ASSERT_TRUE(Tavrel::ChangeGoodsTurn(u"OLD"_qs, u"N'EW"_qs));
    // UNION ALL keeps both rows although they are equal, so a history table left unrenamed would
    // show.
    EXPECT_EQ(Rows(u"SELECT 品番 FROM 販売データ UNION ALL SELECT 品番 FROM 入庫履歴"_qs),
              (std::vector<QStringList>{{u"N'EW"_qs}, {u"N'EW"_qs}}));
    EXPECT_EQ(Rows(u"SELECT 親品番, 子品番 FROM 群体マスタ ORDER BY 親品番"_qs),
              (std::vector<QStringList>{{u"N'EW"_qs, u"PART"_qs}, {u"SET"_qs, u"N'EW"_qs}}));
    ASSERT_EQ(Stock.size(), 2u); // the renamed row is added; the caller drops the old one
    EXPECT_EQ(Stock[1].品番, u"N'EW"_qs);

    // A refused statement changes nothing anywhere.
    Exec(u"DROP TABLE 入庫履歴"_qs);
    // The missing table makes one statement of the rename fail while the stock and sales tables
    // could still be written. Their rows must keep N'EW, and the list in memory must not grow.
    EXPECT_FALSE(Tavrel::ChangeGoodsTurn(u"N'EW"_qs, u"THIRD"_qs));
    EXPECT_EQ(Rows(u"SELECT COUNT(*) FROM 在庫データ WHERE 品番 = 'N''EW'"_qs)[0][0], u"1"_qs);
    EXPECT_EQ(Rows(u"SELECT COUNT(*) FROM 販売データ WHERE 品番 = 'N''EW'"_qs)[0][0], u"1"_qs);
    EXPECT_EQ(Stock.size(), 2u);
}

TEST_F(GoodsTurn, ComponentOfASet)
{
    Exec(u"INSERT INTO 群体マスタ VALUES ('SET', 'PART', 1, 1)"_qs);
    // Only the component side of a set counts: PART is one, while SET, which stands as a parent
    // only, is not.
    EXPECT_TRUE(Tavrel::IsColonyCell(u"PART"_qs));
    EXPECT_FALSE(Tavrel::IsColonyCell(u"SET"_qs));
}

} // namespace

/*
 * Exercises an in-memory table of narrow texts that moves pages to a swap file once it outgrows
 * its memory. Rows and columns count from 1, and a column is addressed by number or by title. The
 * small tests fix the rules for titles, null numbers, sorting and extracting runs of rows. The
 * large ones fill a table far past its memory and read each cell back, which sends the data
 * through the swap file. They count the *.TMP files in the temporary folder, so stray files of
 * that kind would upset them.
 */
#include "foundation/TSLtabCL.h"

#include "platform/vcl/Exception.h"
#include "platform/vcl/NarrowText.h"
#include "tests/foundation/WideLiterals.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

// Entry 0 of the result is row 1 of the table, as the title row is not included.
std::vector<std::string> Column(TSLtabCL& table, uint32_t c)
{
    std::vector<std::string> texts;
    for (uint32_t row = 1; row <= table.GetRowNum(); ++row)
        texts.push_back(table.GetCell(row, c));
    return texts;
}

QStringList SwapFiles()
{
    return QDir(QDir::tempPath()).entryList({"*.TMP"}, QDir::Files);
}

TEST(TSLtabCLTest, CountsFollowTheHighestCellWritten)
{
    TSLtabCL table;
    EXPECT_EQ(table.GetRowNum(), 0u);
    EXPECT_EQ(table.GetColNum(), 0u);
    table.SetTitle(3, "C");
    EXPECT_EQ(table.GetColNum(), 3u);
    EXPECT_EQ(table.GetRowNum(), 0u);

    // Writing row 5 brings rows 1 to 4 into being with empty cells.
    EXPECT_TRUE(table.SetCell(5, 2, "x"));
    EXPECT_EQ(table.GetRowNum(), 5u);
    for (uint32_t row = 1; row <= 4; ++row)
        EXPECT_EQ(table.GetCell(row, 2), "");
    EXPECT_EQ(table.GetCell(5, 2), "x");
    EXPECT_EQ(table.GetCell(6, 2), "");  // beyond the rows
    EXPECT_EQ(table.GetCell(5, 9), "");  // beyond the columns
    // The suffix on 0u is needed: a plain 0 could equally mean a null title pointer, and the call
    // would be ambiguous.
    EXPECT_FALSE(table.SetCell(1, 0u, "x")); // column 0 names no column
    EXPECT_FALSE(table.SetCell(0, 1, "x"));  // nor row 0 a data row
    EXPECT_EQ(table.GetColNum(), 3u);
}

TEST(TSLtabCLTest, TitlesAliasesAndCellsByTitle)
{
    TSLtabCL table;
    table.SetTitle(1, "ID");
    table.SetTitle(2, W(u"名前"));
    table.SetTitle(3, "ID"); // a repeated title finds the first column
    table.SetAlias(2, "name");

    EXPECT_EQ(table.GetTitle(2), A(u"名前"));
    EXPECT_EQ(table.GetAlias(2), "name");
    EXPECT_EQ(table.GetAlias(1), "");
    EXPECT_EQ(table.GetColumnFromTitle("ID"), 1u);
    EXPECT_EQ(table.GetColumnFromTitle(A(u"名前").c_str()), 2u);
    EXPECT_EQ(table.GetColumnFromTitle("id"), 0u); // byte for byte
    // The stale entry shows that the list is replaced, not added to.
    std::vector<std::string> titles{"stale"};
    table.GetTitleList(titles);
    EXPECT_EQ(titles, (std::vector<std::string>{"ID", A(u"名前"), "ID"}));
    EXPECT_EQ(table.GetRowNum(), 0u); // titles and aliases are no data rows

    EXPECT_TRUE(table.SetCell(1, "ID", "7"));
    EXPECT_TRUE(table.SetCell(1, W(u"名前"), W(u"東京①～")));
    EXPECT_TRUE(table.SetCell(2, W(u"名前"), "raw"));
    // The emoji takes two UTF-16 units but comes back as a single question mark.
    EXPECT_TRUE(table.SetCell(3, "ID", W(u"😀x"))); // outside CP932
    EXPECT_EQ(table.GetCell(1, 1), "7");
    EXPECT_EQ(table.GetCell(1, W(u"名前")), A(u"東京①～"));
    EXPECT_EQ(table.GetCell(2, A(u"名前").c_str()), "raw");
    EXPECT_EQ(table.GetCell(3, "ID"), "?x");
    // Writing by the title "ID" reached column 1, so column 3 with the same title stayed empty.
    EXPECT_EQ(table.GetCell(1, 3), "");

    // An unknown title reads empty and writes nothing.
    EXPECT_EQ(table.GetCell(1, "none"), "");
    EXPECT_FALSE(table.SetCell(9, "none", "x"));
    EXPECT_FALSE(table.SetCellLong(9, "none", nsLong(1)));
    EXPECT_FALSE(table.SetCellDouble(9, "none", nsDouble(1.0), 2));
    EXPECT_EQ(table.GetRowNum(), 3u);

    // Renaming a title is seen by the next look-up.
    table.SetTitle(1, "KEY");
    EXPECT_EQ(table.GetColumnFromTitle("KEY"), 1u);
    // With column 1 renamed, the repeated title now leads to column 3. Its cell in row 1 is empty,
    // which is why the next read gives the default.
    EXPECT_EQ(table.GetColumnFromTitle("ID"), 3u);
    EXPECT_EQ(table.GetCellWithDefault(1, "ID", "dflt"), "dflt");
    EXPECT_EQ(table.GetCellWithDefault(1, "KEY", "dflt"), "7");
}

// The look-up by title follows every change of the title row on a wide table: repeated
// titles keep their first column, a column added by a cell write brings its empty title,
// and Clear and ClearAll keep or drop the titles.
TEST(TSLtabCLTest, TitleLookUpsFollowTheTitleRowOfAWideTable)
{
    TSLtabCL table;
    constexpr uint32_t kColumns = 400;
    // F1 lands in columns 1, 101, 201 and 301, and F0 first in column 100.
    for (uint32_t c = 1; c <= kColumns; ++c)
        table.SetTitle(c, ("F" + std::to_string(c % 100)).c_str()); // each title four times
    table.SetCell(1, 1, "x");

    // F100 is never made, because c % 100 stays below 100. The empty title finds nothing as long
    // as each column has a title.
    const struct {
        const char* title;
        uint32_t column;
    } before[] = {{"F1", 1}, {"F99", 99}, {"F0", 100}, {"F100", 0}, {"", 0}};
    for (const auto& c : before) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(table.GetColumnFromTitle(c.title), c.column);
    }

    table.SetCell(1, kColumns + 1, "beyond"); // a new column with no title
    EXPECT_EQ(table.GetColumnFromTitle(""), kColumns + 1);
    EXPECT_EQ(table.GetCell(1, ""), "beyond");
    table.SetTitle(kColumns + 1, "F1");
    EXPECT_EQ(table.GetColumnFromTitle("F1"), 1u);
    table.SetTitle(1, "G");
    // Column 1 no longer carries F1, so the next holder, column 101, must be found.
    EXPECT_EQ(table.GetColumnFromTitle("F1"), 101u);
    EXPECT_EQ(table.GetColumnFromTitle("G"), 1u);

    table.Clear();
    EXPECT_EQ(table.GetColumnFromTitle("F99"), 99u);
    table.ClearAll();
    EXPECT_EQ(table.GetColumnFromTitle("F99"), 0u);
    // A title set after ClearAll must be found at its new place, column 1, and not at the old
    // column 99.
    table.SetTitle(1, "F99");
    EXPECT_EQ(table.GetColumnFromTitle("F99"), 1u);
}

TEST(TSLtabCLTest, NullableCells)
{
    TSLtabCL table;
    for (uint32_t c = 1; c <= 4; ++c)
        table.SetTitle(c, std::string(1, static_cast<char>('A' + c - 1)).c_str());

    table.SetCell(1, "A", "abc");
    table.SetCell(2, "A", "-42");
    table.SetCellLong(3, "A", nsLong());
    // This value ends up as an empty cell, just as the null in the row above does.
    table.SetCellLong(4, "A", nsLong(-2147483647));
    table.SetCellLong(5, 1u, nsLong(123456));
    table.SetCell(6, "A", "99999999999");
    EXPECT_TRUE(table.GetCellLong(1, 2u).IsNull()); // empty cell
    // Text that is no number reads as 0, whereas an empty cell reads as null.
    EXPECT_EQ(table.GetCellLong(1, "A").value, 0);
    EXPECT_EQ(table.GetCellLong(2, W(u"A")).value, -42);
    EXPECT_EQ(table.GetCell(3, "A"), "");
    EXPECT_EQ(table.GetCell(4, "A"), "");
    EXPECT_EQ(table.GetCell(5, "A"), "123456");
    // The text exceeds the 32-bit range, so the reading stops at the largest value and does not
    // wrap round.
    EXPECT_EQ(table.GetCellLong(6, "A").value, INT32_MAX);
    EXPECT_TRUE(table.GetCellLong(1, "none").IsNull());
    EXPECT_EQ(table.GetCellLongWithDefault(3, "A", 5), 5);
    EXPECT_EQ(table.GetCellLongWithDefault(2, "A", 5), -42);

    // The second number limits the decimals without padding them: 3.0 with 2 is stored as "3", and
    // 12.7 with 0 is rounded to "13". With -1 the value 0.1 keeps its decimal.
    const std::pair<nsDouble, int> doubles[] = {{1234.5, 2}, {3.0, 2}, {nsDouble(), 2}, {0.1, -1}, {12.7, 0}, {-0.25, 3}};
    const char* stored[] = {"1234.5", "3", "", "0.1", "13", "-0.25"};
    for (uint32_t i = 0; i < std::size(doubles); ++i) {
        EXPECT_TRUE(table.SetCellDouble(i + 1, "B", doubles[i].first, doubles[i].second));
        EXPECT_EQ(table.GetCell(i + 1, "B"), stored[i]) << i;
    }
    EXPECT_EQ(table.GetCellDouble(1, "B").value, 1234.5);
    EXPECT_TRUE(table.GetCellDouble(3, "B").IsNull());
    EXPECT_TRUE(table.GetCellDouble(1, "C").IsNull());
    EXPECT_EQ(table.GetCellDouble(6, W(u"B")).value, -0.25);
    EXPECT_EQ(table.GetCellDoubleWithDefault(3, "B", 7.5), 7.5);
    EXPECT_EQ(table.GetCellDoubleWithDefault(2, "B", 7.5), 3.0);

    EXPECT_TRUE(table.SetCellULONGToHEX(1, "D", 255, 4));
    // The last argument is a minimum width: 255 with 4 becomes "00ff", while 0xDEADBEEF with 2
    // keeps all eight digits.
    EXPECT_TRUE(table.SetCellULONGToHEX(2, "D", 0xDEADBEEF, 2));
    EXPECT_EQ(table.GetCell(1, "D"), "00ff");
    EXPECT_EQ(table.GetCell(2, "D"), "deadbeef");
    EXPECT_EQ(table.GetCellULONGFromHEX(1, "D"), 255u);
    EXPECT_EQ(table.GetCellULONGFromHEX(2, "D"), 0xDEADBEEFu);
    // The cell holds "abc", which reads as 0 in decimal but is a valid hexadecimal number.
    EXPECT_EQ(table.GetCellULONGFromHEX(1, "A"), 0xABCu);
    EXPECT_EQ(table.GetCellULONGFromHEX(3, "D"), 0u);
}

// Each row's second cell is "v" followed by its key, so a row whose cells were separated by a move
// is noticed at once. The keys are deliberately out of order.
class FilledTable : public testing::Test {
protected:
    void SetUp() override
    {
        table.SetTitle(1, "K");
        table.SetTitle(2, "V");
        table.SetAlias(1, "key");
        const char* keys[] = {"10", "9", "A", "1"};
        for (uint32_t row = 1; row <= 4; ++row) {
            table.SetCell(row, 1, keys[row - 1]);
            table.SetCell(row, 2, ("v" + std::string(keys[row - 1])).c_str());
        }
    }

    TSLtabCL table;
};

TEST_F(FilledTable, DeleteAndSwapRows)
{
    EXPECT_TRUE(table.DeleteRow(1));
    EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"9", "A", "1"}));
    EXPECT_EQ(Column(table, 2), (std::vector<std::string>{"v9", "vA", "v1"}));
    EXPECT_FALSE(table.DeleteRow(0));
    EXPECT_FALSE(table.DeleteRow(4));
    EXPECT_TRUE(table.DeleteRow(3));
    EXPECT_EQ(table.GetRowNum(), 2u);
    EXPECT_EQ(table.GetCell(3, 1), "");
    table.SetCell(3, 1, "new"); // the freed row comes back empty
    // Row 3 once held "v1" here; the old text must not reappear when the row number is used again.
    EXPECT_EQ(table.GetCell(3, 2), "");

    EXPECT_TRUE(table.SwapRow(1, 3));
    EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"new", "A", "9"}));
    // Swapping a row with itself succeeds, but both numbers must name existing rows.
    EXPECT_TRUE(table.SwapRow(2, 2));
    EXPECT_FALSE(table.SwapRow(0, 1));
    EXPECT_FALSE(table.SwapRow(1, 4));

    TSLtabCL empty;
    empty.SetTitle(1, "K");
    EXPECT_FALSE(empty.DeleteRow(1));
}

TEST_F(FilledTable, ClearKeepsTitlesAndClearAllDropsThem)
{
    table.Clear();
    EXPECT_EQ(table.GetRowNum(), 0u);
    EXPECT_EQ(table.GetColNum(), 2u);
    EXPECT_EQ(table.GetTitle(2), "V");
    // Clear keeps the titles but drops the aliases along with the data rows.
    EXPECT_EQ(table.GetAlias(1), "");
    EXPECT_TRUE(table.SetCell(1, "V", "x"));

    table.ClearAll();
    EXPECT_EQ(table.GetColNum(), 0u);
    EXPECT_EQ(table.GetRowNum(), 0u);
    // With the titles gone, "V" names no column and the write is refused.
    EXPECT_FALSE(table.SetCell(1, "V", "x"));
    EXPECT_EQ(table.GetTitle(1), "");
}

TEST_F(FilledTable, SortOrdersByBytesAndRowsTravelTogether)
{
    EXPECT_FALSE(table.Sort("none"));
    EXPECT_TRUE(table.Sort("K"));
    // Texts are compared, not numbers, so "10" comes before "9", and digits come before letters.
    EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"1", "10", "9", "A"}));
    EXPECT_EQ(Column(table, 2), (std::vector<std::string>{"v1", "v10", "v9", "vA"}));
    EXPECT_EQ(table.GetTitle(1), "K");
    EXPECT_EQ(table.GetAlias(1), "key");
}

TEST(TSLtabCLTest, SortMatchesByteOrderOnManyRows)
{
    TSLtabCL table;
    table.SetTitle(1, "K");
    table.SetTitle(2, "N");
    // The fixed seed gives the same keys on each run.
    std::mt19937 draw(7);
    std::vector<std::string> keys;
    for (uint32_t row = 1; row <= 700; ++row) {
        std::string key = std::to_string(draw() % 200);
        // The first byte of this character lies above 0x7F, so the keys also test that bytes are
        // compared as unsigned values, as strcmp does.
        if (row % 5 == 0)
            key = A(u"品") + key;
        if (row % 11 == 0)
            key.clear(); // empty cells sort first
        if (!key.empty())
            table.SetCell(row, 1, key.c_str());
        // The second column records the row number before sorting. It lets the last loop look up
        // the key that belonged to each row, and it creates the row even when the key is empty and
        // not written.
        table.SetCell(row, 2, std::to_string(row).c_str());
        keys.push_back(key);
    }
    ASSERT_TRUE(table.Sort("K"));
    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return std::strcmp(a.c_str(), b.c_str()) < 0;
    });
    // Rows with equal keys may come out in any order, since this compares just the key column.
    EXPECT_EQ(Column(table, 1), sorted);
    // Every row kept its own second column.
    for (uint32_t row = 1; row <= 700; ++row)
        EXPECT_EQ(keys[std::stoul(table.GetCell(row, 2)) - 1], table.GetCell(row, 1));
}

TEST(TSLtabCLTest, ExtractRunsOfEqualKeys)
{
    TSLtabCL table;
    table.SetTitle(1, "K");
    table.SetTitle(2, "V");
    // The keys stand in ascending order, with a run of three between two single ones, so runs at
    // the start, in the middle and at the end are all tried.
    const char* keys[] = {"A", "B", "B", "B", "C"};
    for (uint32_t row = 1; row <= 5; ++row) {
        table.SetCell(row, 1, keys[row - 1]);
        table.SetCell(row, 2, std::to_string(row).c_str());
    }
    uint32_t first = 0;
    uint32_t last = 0;
    // The two numbers are filled in by the call, and both ends belong to the run: "B" gives rows 2
    // to 4.
    ASSERT_TRUE(table.ExtractRow(first, last, "K", "B"));
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(last, 4u);
    ASSERT_TRUE(table.ExtractRow(first, last, "K", "A"));
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, 1u);
    ASSERT_TRUE(table.ExtractRow(first, last, "K", "C"));
    EXPECT_EQ(first, 5u);
    EXPECT_EQ(last, 5u);
    // "D" would come after the last key and "0" before the first, so a search must stop properly
    // at both ends.
    EXPECT_FALSE(table.ExtractRow(first, last, "K", "D"));
    EXPECT_FALSE(table.ExtractRow(first, last, "K", "0"));
    EXPECT_FALSE(table.ExtractRow(first, last, "X", "B"));

    TSLtabCL run;
    // The receiving table starts with another title and seven rows, all of which must give way to
    // the three extracted rows.
    run.SetTitle(1, "old");
    run.SetCell(7, 1, "gone");
    ASSERT_TRUE(table.ExtractLtab(run, "K", "B"));
    EXPECT_EQ(run.GetTitle(1), "K");
    EXPECT_EQ(run.GetTitle(2), "V");
    EXPECT_EQ(run.GetRowNum(), 3u);
    EXPECT_EQ(Column(run, 2), (std::vector<std::string>{"2", "3", "4"}));
    EXPECT_FALSE(table.ExtractLtab(run, "K", "D"));
}

// Texts of about 450 KB: far beyond the 64 KB of pages in memory.
void FillLarge(TSLtabCL& table, const std::string& tag)
{
    for (uint32_t c = 1; c <= 5; ++c)
        table.SetTitle(c, ("col" + std::to_string(c)).c_str());
    // The number of trailing dots runs from 0 to 39 with the row, so the cells have different
    // lengths and do not fall at regular places in the pages.
    for (uint32_t row = 1; row <= 3000; ++row)
        for (uint32_t c = 1; c <= 5; ++c)
            table.SetCell(row, c, (tag + ":" + std::to_string(row) + "/" + std::to_string(c) + std::string(row % 40, '.')).c_str());
}

// Reads through a const table: paging the store in is no change of the table.
void ExpectLarge(const TSLtabCL& table, const std::string& tag)
{
    // A failed ASSERT leaves only this helper, and the calling test goes on after it.
    ASSERT_EQ(table.GetRowNum(), 3000u);
    for (uint32_t row = 1; row <= 3000; ++row)
        for (uint32_t c = 1; c <= 5; ++c)
            ASSERT_EQ(table.GetCell(row, c), tag + ":" + std::to_string(row) + "/" + std::to_string(c) + std::string(row % 40, '.'));
}

TEST(TSLtabCLTest, LargeTableIsReadBackFromItsSwapFile)
{
    TSLtabCL table;
    FillLarge(table, "t");
    ASSERT_EQ(SwapFiles().size(), 1); // made when the first page left memory
    const QFileInfo swap(QDir(QDir::tempPath()).filePath(SwapFiles().first()));
    // The file must hold most of the table, not just a page or two.
    EXPECT_GT(swap.size(), 300 * 1024);
    ExpectLarge(table, "t");

    // A cell longer than two pages of the store, among the others.
    const std::string memo(40000, 'm');
    table.SetCell(1500, 3, (memo + "end").c_str());
    // Written right after the long cell, this shows that its end does not run into the next text.
    table.SetCell(1501, 3, "after");
    EXPECT_EQ(table.GetCell(1500, 3), memo + "end");
    EXPECT_EQ(table.GetCell(1501, 3), "after");
    EXPECT_EQ(table.GetCell(1, 1), "t:1/1.");

    // Sorting and deleting move row-map entries only.
    ASSERT_TRUE(table.Sort("col2"));
    EXPECT_EQ(table.GetCell(1, 2), "t:1/2.");
    // In byte order row 999 comes last, after rows such as 2999 and 3000. Its text ends in 39
    // dots, of which the first two are compared.
    EXPECT_EQ(table.GetCell(3000, 2).substr(0, 9), "t:999/2..");
    EXPECT_TRUE(table.DeleteRow(1));
    EXPECT_EQ(table.GetRowNum(), 2999u);
}

TEST(TSLtabCLTest, TablesMadeInTheSameSecondKeepTheirOwnSwapFiles)
{
    {
        // The inner block ends both tables before the last check, which expects their destructors
        // to have removed the swap files.
        TSLtabCL first;
        TSLtabCL second;
        FillLarge(first, "first");
        FillLarge(second, "second");
        EXPECT_EQ(SwapFiles().size(), 2); // made when their first pages left memory
        // Both tables are filled before either is read, so if they shared one file, the second
        // would have overwritten the first.
        ExpectLarge(first, "first");
        ExpectLarge(second, "second");
    }
    EXPECT_TRUE(SwapFiles().isEmpty());
}

TEST(TSLtabCLTest, AConstTableIsReadByTitleAndNumber)
{
    TSLtabCL table;
    table.SetTitle(1, "code");
    table.SetTitle(2, "qty");
    table.SetCell(1, "code", "A-1");
    table.SetCell(1, "qty", "12");
    // The view refers to the same table, so changes made through the other name must show here.
    const TSLtabCL& view = table;
    EXPECT_EQ(view.GetColumnFromTitle("qty"), 2u);
    EXPECT_EQ(view.GetCell(1, "code"), "A-1");
    EXPECT_EQ(view.GetCellLong(1, "qty").value, 12);
    EXPECT_EQ(view.GetCellWithDefault(1, "missing", "none"), "none");
    table.SetTitle(3, "new"); // a new title is found through the const view too
    EXPECT_EQ(view.GetColumnFromTitle("new"), 3u);
}

TEST(TSLtabCLTest, WithoutASwapFileATableWorksInMemoryThenSaysSo)
{
    const QByteArray temporary = qgetenv("TMPDIR");
    // The variable points to a missing folder only while the table is constructed. It is put back
    // at once, so the later failure depends on the folder the table took at its start.
    qputenv("TMPDIR", temporary + "/missing");
    TSLtabCL table;
    qputenv("TMPDIR", temporary);
    table.SetTitle(1, "A");
    table.SetCell(1, 1, "fits in memory");
    EXPECT_EQ(table.GetCell(1, 1), "fits in memory");
    try {
        // The small cell above needed no file. This amount does, and the write that needs one must
        // throw an exception with a message instead of losing data quietly.
        FillLarge(table, "t");
        FAIL() << "no error when the store outgrew its memory";
    } catch (const Exception& e) {
        EXPECT_FALSE(e.Message.isEmpty());
    }
}

} // namespace

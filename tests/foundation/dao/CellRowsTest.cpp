// Lists read straight from the engine into records: the same texts the string table holds,
// whatever order and whichever text objects a record maker asks its columns by, and a list
// read again, larger or smaller, holding exactly the rows of its last read.
#include "DaoWrapperFixture.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/CellRows.h"
#include "foundation/dao/ReadSteps.h"
#include "platform/vcl/NarrowText.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using dao_wrapper_testing::DaoWrapperTest;

namespace {

struct Item {
    UnicodeString Code;
    UnicodeString Name;
    UnicodeString Price;
};

class CellListTest : public DaoWrapperTest {
protected:
    void SetUp() override
    {
        DaoWrapperTest::SetUp();
        ASSERT_TRUE(db.ExecuteCount(u"CREATE TABLE 品目 (コード VarChar(20), 品名 VarChar(255), 単価 Double)"_s).has_value());
        const char16_t* rows[] = {u"('A1', '緑茶', 120.5)", u"('B2', ' ', NULL)", u"('C3', '茶😀', 7)",
                                  u"('D4', NULL, 0.25)"};
        for (const char16_t* row : rows)
            ASSERT_TRUE(db.ExecuteCount(u"INSERT INTO 品目 VALUES "_s + QString::fromUtf16(row)).has_value());
    }

    // The rows as the string table reads them, one "code|name|price" per row.
    std::vector<UnicodeString> TableRows(const UnicodeString& sql)
    {
        TSLtabCL table;
        EXPECT_TRUE(table.ReadDAOSQL(db, sql, true));
        std::vector<UnicodeString> rows;
        for (uint32_t r = 1; r <= table.GetRowNum(); ++r)
            rows.push_back(ToWideString(table.GetCell(r, u"コード"_s)) + u'|' + ToWideString(table.GetCell(r, u"品名"_s)) +
                           u'|' + ToWideString(table.GetCell(r, u"単価"_s)));
        return rows;
    }

    static std::vector<UnicodeString> Joined(const std::vector<Item>& items)
    {
        std::vector<UnicodeString> rows;
        for (const Item& item : items)
            rows.push_back(item.Code + u'|' + item.Name + u'|' + item.Price);
        return rows;
    }
};

const UnicodeString kCode = u"コード"_s;
const UnicodeString kName = u"品名"_s;
const UnicodeString kPrice = u"単価"_s;

} // namespace

TEST_F(CellListTest, RecordsHoldTheTextsOfTheStringTableHowEverTheirColumnsAreAsked)
{
    const UnicodeString sql = u"SELECT * FROM 品目 ORDER BY コード"_s;
    // The same titles every row; the titles made anew at every row; the order changing row by
    // row, with a title missing from some rows.
    int row = 0;
    const struct {
        const char* what;
        std::function<Item(const std::function<const std::string&(const UnicodeString&)>&)> make;
    } makers[] = {
        {"kept titles",
         [](const auto& cell) { return Item{ToWideString(cell(kCode)), ToWideString(cell(kName)), ToWideString(cell(kPrice))}; }},
        {"titles made at each row",
         [](const auto& cell) {
             return Item{ToWideString(cell(QString(u"コー"_s + u"ド"_s))), ToWideString(cell(QString(u"品"_s + u"名"_s))),
                         ToWideString(cell(QString(u"単"_s + u"価"_s)))};
         }},
        {"order changing by row",
         [&row](const auto& cell) {
             Item item;
             if (row++ % 2 == 0) {
                 item.Price = ToWideString(cell(kPrice));
                 item.Code = ToWideString(cell(kCode));
                 item.Name = ToWideString(cell(kName));
             } else {
                 item.Code = ToWideString(cell(kCode));
                 item.Name = ToWideString(cell(kName));
                 item.Price = ToWideString(cell(kPrice));
             }
             return item;
         }},
    };
    const std::vector<UnicodeString> expected = TableRows(sql);
    ASSERT_EQ(expected, (std::vector<UnicodeString>{u"A1|緑茶|120.5"_s, u"B2||"_s, u"C3|茶?|7"_s, u"D4||0.25"_s}));
    for (const auto& maker : makers) {
        SCOPED_TRACE(maker.what);
        std::vector<Item> items;
        ASSERT_TRUE(Tavrel::ReadCellList(db, sql, items, [&maker](auto cell) {
            return maker.make([&cell](const UnicodeString& title) -> const std::string& { return cell(title); });
        }));
        EXPECT_EQ(Joined(items), expected);
    }
}

TEST_F(CellListTest, AListReadAgainHoldsExactlyTheRowsOfItsLastRead)
{
    const auto make = [](auto cell) {
        return Item{ToWideString(cell(kCode)), ToWideString(cell(kName)), ToWideString(cell(kPrice))};
    };
    const struct {
        const char* where;
        std::vector<UnicodeString> codes;
    } reads[] = {
        {"", {u"A1"_s, u"B2"_s, u"C3"_s, u"D4"_s}},
        {" WHERE コード = 'B2'", {u"B2"_s}},
        {" WHERE コード >= 'B2'", {u"B2"_s, u"C3"_s, u"D4"_s}},
        {" WHERE コード <> 'A1'", {u"B2"_s, u"C3"_s, u"D4"_s}},
        {" WHERE コード = 'none'", {}},
        {"", {u"A1"_s, u"B2"_s, u"C3"_s, u"D4"_s}},
    };
    std::vector<Item> items;
    for (const auto& read : reads) {
        SCOPED_TRACE(read.where);
        ASSERT_TRUE(Tavrel::ReadCellList(db, u"SELECT * FROM 品目"_s + QString::fromUtf8(read.where) + u" ORDER BY コード"_s,
                                         items, make));
        std::vector<UnicodeString> codes;
        for (const Item& item : items)
            codes.push_back(item.Code);
        EXPECT_EQ(codes, read.codes);
    }
    // A query that cannot be read leaves the list as it was.
    EXPECT_FALSE(Tavrel::ReadCellList(db, u"SELECT * FROM 無い表"_s, items, make));
    EXPECT_EQ(items.size(), 4u);
}

TEST_F(CellListTest, AStatementReadAgainAsItsTableGrowsAndShrinksGivesExactlyItsRows)
{
    // The same statement each time, so that a read is sized by the one before it: more rows
    // than last time (past a block), fewer (less than half), as many, none, some again.
    const auto make = [](auto cell) {
        return Item{Tavrel::WideCell(cell, kCode), Tavrel::WideCell(cell, kName), Tavrel::WideCell(cell, kPrice)};
    };
    const UnicodeString sql = u"SELECT * FROM 品目 ORDER BY コード"_s;
    const auto insert = [this](int from, int count) {
        for (int i = from; i < from + count; ++i)
            ASSERT_TRUE(db.ExecuteCount(u"INSERT INTO 品目 VALUES ('K%1', '品%2', %2)"_s.arg(i, 4, 10, QChar(u'0')).arg(i % 7))
                            .has_value());
    };
    const struct {
        const char* what;
        std::function<void()> change;
        std::size_t rows;
    } reads[] = {
        {"the table as it is", [] {}, 4},
        {"as many again", [] {}, 4},
        {"more, past a block", [&] { insert(0, 300); }, 304},
        {"fewer than half", [&] { ASSERT_TRUE(db.ExecuteCount(u"DELETE FROM 品目 WHERE コード >= 'K0010'"_s).has_value()); }, 14},
        {"none", [&] { ASSERT_TRUE(db.ExecuteCount(u"DELETE FROM 品目"_s).has_value()); }, 0},
        {"some again", [&] { insert(500, 5); }, 5},
    };
    std::vector<Item> kept{{u"old"_s, {}, {}}};
    for (const auto& read : reads) {
        SCOPED_TRACE(read.what);
        read.change();
        const std::vector<UnicodeString> expected = TableRows(sql);
        ASSERT_EQ(expected.size(), read.rows);
        std::vector<Item> fresh;
        ASSERT_TRUE(Tavrel::ReadCellList(db, sql, fresh, make));
        EXPECT_EQ(Joined(fresh), expected);
        ASSERT_TRUE(Tavrel::ReadCellList(db, sql, kept, make));
        EXPECT_EQ(Joined(kept), expected);
    }
}

TEST_F(CellListTest, StepsStopAReadBetweenRowsAndLeaveAReadBegunInAStepWhole)
{
    const auto make = [](auto cell) { return Item{ToWideString(cell(kCode)), {}, {}}; };
    const UnicodeString sql = u"SELECT * FROM 品目 ORDER BY コード"_s;
    std::vector<Item> items;
    ASSERT_TRUE(Tavrel::ReadCellList(db, sql, items, make));
    std::vector<std::size_t> told;
    std::size_t innerRows = 0;
    bool innerRead = false;
    {
        // Every second row a step; the second answers stop, after reading the table again
        // itself on the same connection, as a timer may while the windows paint.
        Tavrel::ScopedReadSteps steps(2, [&](std::size_t rows) {
            told.push_back(rows);
            if (rows < 4)
                return true;
            std::vector<Item> inner;
            innerRead = Tavrel::ReadCellList(db, sql, inner, make);
            innerRows = inner.size();
            return false;
        });
        std::vector<Item> fresh{{u"kept"_s, {}, {}}};
        EXPECT_FALSE(Tavrel::ReadCellList(db, sql, fresh, make)); // stopped at row 4 of 4
        ASSERT_EQ(fresh.size(), 1u);
        EXPECT_EQ(fresh[0].Code, u"kept"_s);
        EXPECT_TRUE(steps.Stopped());
        EXPECT_FALSE(Tavrel::ReadCellList(db, sql, items, make)); // and stays stopped
    }
    EXPECT_EQ(told, (std::vector<std::size_t>{2, 4}));
    EXPECT_TRUE(innerRead);
    EXPECT_EQ(innerRows, 4u);
    EXPECT_EQ(items.size(), 4u);
    // Out of the steps' scope, reads run whole again.
    EXPECT_TRUE(Tavrel::ReadCellList(db, sql, items, make));
}

TEST_F(CellListTest, WideTextsAreTheStringTablesAndARepeatedTextIsHeldOnce)
{
    // Some thousands of rows; a column of three texts over and over, one of texts
    // all different, one of numbers.
    ASSERT_TRUE(db.ExecuteCount(u"DELETE FROM 品目"_s).has_value());
    constexpr int kRows = 2500;
    ASSERT_TRUE(db.BeginTrans());
    for (int i = 1; i <= kRows; ++i) {
        const char16_t* names[] = {u"'緑茶'", u"'茶😀'", u"' '"};
        ASSERT_TRUE(db.ExecuteCount(u"INSERT INTO 品目 VALUES ('K%1', %2, %3)"_s.arg(i, 5, 10, QChar(u'0'))
                                        .arg(QString::fromUtf16(names[i % 3]))
                                        .arg(i))
                        .has_value());
    }
    ASSERT_TRUE(db.CommitTrans());
    const UnicodeString sql = u"SELECT * FROM 品目 ORDER BY コード"_s;
    std::vector<Item> items;
    ASSERT_TRUE(Tavrel::ReadCellList(db, sql, items, [](auto cell) {
        return Item{Tavrel::WideCell(cell, kCode), Tavrel::WideCell(cell, kName), Tavrel::WideCell(cell, kPrice)};
    }));
    const std::vector<UnicodeString> expected = TableRows(sql);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(Joined(items), expected);
    // Every row holding 緑茶 (or 茶?) holds the same copy.
    for (std::size_t i = 3; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].Name.constData(), items[i - 3].Name.constData());
    }
}

TEST_F(CellListTest, WideCellsMadeFromTheEnginesTextAreTheNarrowCellsReadBack)
{
    // Texts as the engine may hold them, bytes that are no UTF-8 among them, each in two rows
    // so that a shared text is also met again; then a blob and a null.
    const char* const texts[] = {
        "414243",                 // ASCII
        "20",                     // the recordset writer's one blank
        "2020",                   // two blanks, kept
        "E38182E382A2E6BCA2",     // あア漢
        "EFBDB6EFBE9E",           // ｶﾞ half-width
        "EFBD9EE3809CEFBC8DE28892", // ～〜－−
        "C2A5E280BE5C7E",         // ¥‾\~
        "E291A0E9AB99EFA891",     // ①髙﨑
        "F09F9880F0A0AEB7",       // an emoji and 𠮷, outside CP932
        "C3A4",                   // ä, outside CP932
        "6180FF62",               // lone bytes that are no UTF-8
        "EDA080C0AF",             // a surrogate and an over-long form in UTF-8
        "E6BCA2E381",             // a character cut off at the end
        "E5898D00E5BE8C",         // a zero byte within
    };
    ASSERT_TRUE(db.ExecuteCount(u"CREATE TABLE 文字 (番号 Long, 値 Text)"_s).has_value());
    int number = 0;
    for (int round = 0; round < 2; ++round)
        for (const char* hex : texts)
            ASSERT_TRUE(db.ExecuteCount(u"INSERT INTO 文字 VALUES (%1, CAST(X'%2' AS TEXT))"_s.arg(++number).arg(QLatin1StringView(hex)))
                            .has_value());
    for (const char* value : {"X'41FF0042'", "NULL"})
        ASSERT_TRUE(db.ExecuteCount(u"INSERT INTO 文字 VALUES (%1, %2)"_s.arg(++number).arg(QLatin1StringView(value))).has_value());

    const UnicodeString sql = u"SELECT 値 FROM 文字 ORDER BY 番号"_s;
    std::vector<UnicodeString> narrowRead;
    std::vector<UnicodeString> wideRead;
    ASSERT_TRUE(Tavrel::ReadCellRows(db, sql, [](const Tavrel::CellTitles&) {}, [&](const Tavrel::CellRow& row) {
        wideRead.push_back(row.Wide(1)); // before the narrow text is made, and after
        narrowRead.push_back(ToWideString(row.Text(1)));
        EXPECT_EQ(row.Wide(1), narrowRead.back());
    }));
    EXPECT_EQ(wideRead, narrowRead);
    std::vector<UnicodeString> sharedRead;
    ASSERT_TRUE(Tavrel::ReadCellList(db, sql, sharedRead, [](auto cell) { return Tavrel::WideCell(cell, u"値"_s); }));
    EXPECT_EQ(sharedRead, narrowRead);

    // And all of it as the string table reads it; a blob's bytes are the characters of their numbers.
    TSLtabCL table;
    ASSERT_TRUE(table.ReadDAOSQL(db, sql, true));
    ASSERT_EQ(table.GetRowNum(), narrowRead.size());
    for (uint32_t r = 1; r <= table.GetRowNum(); ++r)
        EXPECT_EQ(ToWideString(table.GetCell(r, 1)), narrowRead[r - 1]) << r;
    EXPECT_EQ(narrowRead[2 * std::size(texts)], ToWideString(ToNarrowString(QString::fromLatin1("A\xFF"))));
    EXPECT_EQ(narrowRead.back(), u""_s);
}

TEST_F(CellListTest, NumbersTakenFromTheEngineAreTheNumbersOfTheirTexts)
{
    ASSERT_TRUE(db.ExecuteCount(u"CREATE TABLE 数 (番号 Long, 実数 Double, 金額 Currency, 文字 Text)"_s).has_value());
    const char* const values[] = {"0",   "-0.0",    "0.1",   "-2.5",   "1e300",  "-1e-300", "12345678901234567",
                                  "9007199254740993", "1.23456789", "NULL", "'1.5'", "'abc'", "X'31'"};
    int number = 0;
    for (const char* value : values) {
        const auto v = QLatin1StringView(value);
        ASSERT_TRUE(db.ExecuteCount(u"INSERT INTO 数 VALUES (%1, %2, %2, %2)"_s.arg(++number).arg(v)).has_value());
        ASSERT_TRUE(db.ExecuteCount(u"INSERT INTO 数 VALUES (%1, CAST(%2 AS INTEGER), NULL, NULL)"_s.arg(++number).arg(v))
                        .has_value());
    }
    int row = 0;
    ASSERT_TRUE(Tavrel::ReadCellRows(db, u"SELECT * FROM 数 ORDER BY 番号"_s, [](const Tavrel::CellTitles&) {},
                                     [&row](const Tavrel::CellRow& cells) {
                                         ++row;
                                         for (std::uint32_t c = 2; c <= 4; ++c) {
                                             SCOPED_TRACE(testing::Message() << "row " << row << " column " << c);
                                             const nsDouble taken = cells.Double(c); // before the text
                                             const nsDouble read = Tavrel::CellDouble(cells.Text(c));
                                             ASSERT_EQ(taken.IsNull(), read.IsNull()) << cells.Text(c);
                                             if (read.IsNull())
                                                 continue;
                                             EXPECT_EQ(taken.value, read.value) << cells.Text(c);
                                             EXPECT_EQ(std::signbit(taken.value), std::signbit(read.value)) << cells.Text(c);
                                             // and after it
                                             EXPECT_EQ(cells.Double(c).value, read.value);
                                         }
                                     }));
    EXPECT_EQ(row, 2 * static_cast<int>(std::size(values)));
}

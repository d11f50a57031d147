// Access SQL meaning: LIKE, case-blind text, DELETE *, Memo, MONEY, ALTER COLUMN,
// one statement per call, changed-row counts, duplicate names of a join, field types.
#include "EngineFixture.h"

#include "platform/dao/AccessText.h"
#include "platform/dao/FieldType.h"
#include "platform/vcl/Exception.h"

#include <QElapsedTimer>

#include <iterator>
#include <random>
#include <string>
#include <vector>
#include <functional>

using namespace Qt::Literals::StringLiterals;
using dao_testing::EngineTest;

// Checks the SQL dialect at two levels. The text and type functions are called directly, with
// tables of inputs and expected answers, while the tests on EngineTest send whole statements
// through db and look at the rows, counts, field lists or exceptions that come back. Each of those
// starts from a new empty database, so many of them can make a table named t. Within one test the
// statements share that database and run in order, so a later expectation often rests on the rows
// or columns an earlier statement left behind. Column answers texts, hence a count is compared
// with "4" and not with 4.
TEST(AccessLike, Wildcards)
{
    // The SQL wildcards % and _ are plain characters here, so "1000" fails against "100%" and
    // "axb" against "a_b". A star inside brackets is plain too, and a "[" that is never closed
    // stands for itself. Full-width letters fold their case as ASCII letters do.
    struct Case {
        const char16_t* text;
        const char16_t* pattern;
        bool matches;
    } cases[] = {
        {u"ABC123", u"A*", true},          {u"ABC123", u"*123", true},
        {u"ABC123", u"*C1*", true},        {u"ABC123", u"B*", false},
        {u"ABC", u"A?C", true},            {u"AC", u"A?C", false},
        {u"A5C", u"A#C", true},            {u"AXC", u"A#C", false},
        {u"ABC", u"A[BX]C", true},         {u"AYC", u"A[BX]C", false},
        {u"AQC", u"A[A-Z]C", true},        {u"A1C", u"A[!A-Z]C", true},
        {u"AQC", u"A[!A-Z]C", false},      {u"A*C", u"A[*]C", true},
        {u"100%", u"100%", true},          {u"1000", u"100%", false},
        {u"a_b", u"a_b", true},            {u"axb", u"a_b", false},
        {u"abc", u"ABC", true},            {u"ａｂ", u"ＡＢ*", true},
        {u"ＡＢＣ", u"ａｂｃ", true},      {u"在庫データ", u"*データ", true},
        {u"", u"*", true},                 {u"", u"?", false},
        {u"[x", u"[x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString() + " LIKE " + QString::fromUtf16(c.pattern).toStdString());
        EXPECT_EQ(dao::AccessLike(QString::fromUtf16(c.text), QString::fromUtf16(c.pattern)), c.matches);
    }
}

// With n stars a naive matcher multiplies its tries: four letters "a" can be placed in 200 in
// 64,684,950 ways before "*a*a*a*a*b" is given up for want of a "b".
TEST(AccessLike, ManyStarsAgainstALongTextFinishAtOnce)
{
    // Backtracking would try every way of spreading the stars over the text.
    const QString text = QString(200, u'a');
    // The first three patterns ask for something the text lacks: a "b", a digit, a character other
    // than "a". They fail only after the stars have been tried, which is the costly case. The last
    // two match, so a matcher that just gives up early does not pass.
    const struct {
        QString pattern;
        bool matches;
    } cases[] = {
        {u"*a*a*a*a*b"_s, false},
        {u"*a*a*a*a*a*a*a*a*a*a*a*a*?*#"_s, false},
        {u"*a*a*a*a*[!a]*"_s, false},
        {u"*a*a*a*a*a"_s, true},
        {u"*?*?*?*?*[a-c]"_s, true},
    };
    QElapsedTimer clock;
    clock.start();
    for (const auto& c : cases)
        for (int repeat = 0; repeat < 100; ++repeat)
            EXPECT_EQ(dao::AccessLike(text, c.pattern), c.matches) << c.pattern.toStdString();
    // The clock covers 5 patterns of 100 repeats, 500 matches in all, so the limit of 500
    // milliseconds leaves one millisecond for each on average.
    EXPECT_LT(clock.elapsed(), 500);
}

TEST(AccessLike, AStarTakesAsMuchAsTheRestLeavesIt)
{
    // The first place where the rest seems to fit may be the wrong one. In "abcabd" the first "ab"
    // is followed by "c", so for "*abd" the star must go on and take "abc"; for "a*b?" it must
    // take "bca", or "abd" is left over at the end. Stars may also take nothing, as "aaa" against
    // "a*a*a" needs, but "aa" is one letter short of that pattern.
    const struct {
        const char16_t* text;
        const char16_t* pattern;
        bool matches;
    } cases[] = {
        {u"abcabd", u"*abd", true},  {u"abcabd", u"a*b?", true},  {u"aaa", u"a*a*a", true},
        {u"aa", u"a*a*a", false},    {u"x1y2", u"*#*#", true},    {u"x1y", u"*#*#", false},
        {u"[]x", u"[]x", true},      {u"ab", u"**b", true},       {u"!]]", u"[!]]]", true},
        {u"b]]", u"[!]]]", false}, // "[!]" holds no class to negate: it is the set of "!"
    };
    for (const auto& c : cases)
        EXPECT_EQ(dao::AccessLike(QString::fromUtf16(c.text), QString::fromUtf16(c.pattern)), c.matches)
            << QString::fromUtf16(c.text).toStdString() << " LIKE " << QString::fromUtf16(c.pattern).toStdString();
}

TEST_F(EngineTest, LikeInStatements)
{
    db->Execute(u"CREATE TABLE t (name VarChar(20))"_s);
    for (const QString& v : {u"ａｂｃ"_s, u"abc"_s, u"a%c"_s, u"xyz"_s})
        db->Execute(u"INSERT INTO t VALUES('"_s + v + u"')"_s);
    // Case is folded but width is not: the full-width pattern finds the full-width name and leaves
    // the plain "abc" out.
    EXPECT_EQ(Column(u"SELECT name FROM t WHERE name LIKE 'ＡＢ*' ORDER BY name"_s), QStringList{u"ａｂｃ"_s});
    EXPECT_EQ(Column(u"SELECT name FROM t WHERE name LIKE 'A%C'"_s), QStringList{u"a%c"_s});
    EXPECT_EQ(Column(u"SELECT count(*) FROM t WHERE name LIKE '*'"_s), QStringList{u"4"_s});
    // NULL LIKE '*' is NULL and not true, and WHERE keeps only true rows, so none of the four is
    // counted.
    EXPECT_EQ(Column(u"SELECT count(*) FROM t WHERE NULL LIKE '*'"_s), QStringList{u"0"_s});
    // A pattern that changes from row to row is compiled for each row, not kept from the first.
    EXPECT_EQ(Column(u"SELECT count(*) FROM t a, t b WHERE a.name LIKE b.name"_s), QStringList{u"4"_s});
    // The || binds tighter than LIKE, so the star is joined to the name before matching. No name
    // begins another one, and the 16 pairs therefore still give just the 4 in which a name meets
    // itself.
    EXPECT_EQ(Column(u"SELECT count(*) FROM t a, t b WHERE a.name LIKE b.name || '*'"_s), QStringList{u"4"_s});
}

TEST(CaseBlind, Order)
{
    EXPECT_EQ(dao::CompareCaseBlind("abc", "ABC"), 0);
    EXPECT_EQ(dao::CompareCaseBlind("ＡＢＣ", "ａｂｃ"), 0);
    EXPECT_LT(dao::CompareCaseBlind("abc", "ABD"), 0);
    // A text that is used up first comes first, whatever the case of the shared part; the same
    // holds for whole characters in "商品" and "商品あ" below.
    EXPECT_GT(dao::CompareCaseBlind("abcd", "ABC"), 0);
    EXPECT_NE(dao::CompareCaseBlind("ＡＢＣ", "abc"), 0); // width still counts
    // Texts that share their first characters and part inside a character of several bytes:
    // that character is compared whole, folded.
    EXPECT_EQ(dao::CompareCaseBlind("商品Ａ", "商品ａ"), 0);
    // In UTF-8 Ｚ is EF BC BA and ａ is EF BD 81, so the two part at their second byte, where Ｚ is
    // lower. Folded, Ｚ becomes ｚ, EF BD 9A, and the third byte puts it after ａ.
    EXPECT_GT(dao::CompareCaseBlind("品Ｚ", "品ａ"), 0); // ｚ after ａ, though Ｚ's bytes come first
    EXPECT_LT(dao::CompareCaseBlind("商品あ", "商品い"), 0);
    EXPECT_LT(dao::CompareCaseBlind("商品", "商品あ"), 0);
}

// Any two texts of ASCII, full-width letters and other characters, mixed, order as their
// folded texts do byte for byte: the ASCII road and the whole-character road agree.
TEST(CaseBlind, OrderIsThatOfTheFoldedTexts)
{
    // One-byte and three-byte characters are mixed so that a pair may part at a letter, at a
    // character without case, or inside a character of several bytes.
    const std::vector<std::string> pieces{"A", "a", "Z", "z", "0", "/", " ", "Ａ", "ａ", "Ｚ", "商", "品", "あ"};
    // The fixed seed gives the same stream of numbers on each run, so a pair that fails can be met
    // again.
    std::mt19937 random(42);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    // Length 0 is allowed, so empty texts, and texts that are the beginning of their partner, come
    // up as well.
    std::uniform_int_distribution<int> length(0, 6);
    const auto text = [&] {
        std::string t;
        for (int n = length(random); n > 0; --n)
            t += pieces[piece(random)];
        return t;
    };
    // Only the sign of a comparison has a meaning: std::string::compare may answer any positive or
    // negative number, so both results are brought to -1, 0 or 1 before they are compared.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (int round = 0; round < 20000; ++round) {
        // Half the pairs share a beginning, as goods numbers and dates do.
        const std::string shared = round % 2 ? text() : std::string();
        const std::string a = shared + text();
        const std::string b = shared + text();
        std::string foldedA;
        std::string foldedB;
        dao::FoldCaseBlind(a, foldedA);
        dao::FoldCaseBlind(b, foldedB);
        // std::string compares its characters as unsigned bytes, so the bytes of full-width
        // letters come after ASCII; this is the order CompareCaseBlind must give without building
        // the folded texts first. The first pair that disagrees ends the test and is printed.
        ASSERT_EQ(sign(dao::CompareCaseBlind(a, b)), sign(foldedA.compare(foldedB))) << a << " / " << b;
    }
}

TEST_F(EngineTest, TextComparedGroupedAndSortedIgnoringCase)
{
    db->Execute(u"CREATE TABLE t (name VarChar(20), note Memo, n INTEGER)"_s);
    db->Execute(u"INSERT INTO t VALUES('apple','x',1)"_s);
    db->Execute(u"INSERT INTO t VALUES('APPLE','X',2)"_s);
    db->Execute(u"INSERT INTO t VALUES('Banana','y',3)"_s);
    db->Execute(u"INSERT INTO t VALUES('ｃｈｅｒｒｙ','z',4)"_s);
    EXPECT_EQ(Column(u"SELECT n FROM t WHERE name = 'Apple' ORDER BY n"_s), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(Column(u"SELECT n FROM t WHERE note = 'X' ORDER BY n"_s), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(Column(u"SELECT n FROM t WHERE name = 'ＣＨＥＲＲＹ'"_s), QStringList{u"4"_s});
    // 'apple' and 'APPLE' fall into one group of 2; Banana and the full-width name make a group of
    // 1 each.
    EXPECT_EQ(Column(u"SELECT count(*) FROM t GROUP BY name ORDER BY name"_s),
              (QStringList{u"2"_s, u"1"_s, u"1"_s}));
    // The condition leaves out 'apple', which compares equal to 'APPLE' and would have no fixed
    // place beside it.
    EXPECT_EQ(Column(u"SELECT name FROM t WHERE n > 1 ORDER BY name"_s),
              (QStringList{u"APPLE"_s, u"Banana"_s, u"ｃｈｅｒｒｙ"_s}));
}

TEST_F(EngineTest, DeleteStarFromDeletesRows)
{
    db->Execute(u"CREATE TABLE t (a INTEGER)"_s);
    db->Execute(u"INSERT INTO t VALUES(1)"_s);
    db->Execute(u"INSERT INTO t VALUES(2)"_s);
    EXPECT_EQ(db->Execute(u"DELETE * FROM t"_s), 2);
    EXPECT_EQ(Column(u"SELECT count(*) FROM t"_s), QStringList{u"0"_s});
    // The table is already empty, so 0 is the right count; the point is that small letters and a
    // WHERE are accepted after the star.
    EXPECT_EQ(db->Execute(u"delete * from t where a = 1"_s), 0);
}

TEST_F(EngineTest, MemoKeepsTextAndMoneyReadsAsFixedPoint)
{
    db->Execute(u"CREATE TABLE t (id INTEGER, note Memo, price MONEY)"_s);
    // A Memo column can come from CREATE TABLE or be added later, in any case of the word; '007'
    // in extra checks the second way.
    db->Execute(u"ALTER TABLE t ADD COLUMN extra memo"_s);
    // A column of numeric affinity in SQLite would turn '0012' into 12, '007' into 7 and '1e5'
    // into 100000. The texts must come back as they were written. The price goes in as a text too,
    // and is still read as an amount.
    db->Execute(u"INSERT INTO t VALUES(1, '0012', '0.00001', '007')"_s);
    db->Execute(u"INSERT INTO t VALUES(2, '1e5', 1234.56789, NULL)"_s);
    db->Execute(u"INSERT INTO t VALUES(3, NULL, 12, NULL)"_s);
    db->Execute(u"INSERT INTO t VALUES(4, NULL, 0.1, NULL)"_s);
    const auto rs = db->OpenRecordset(u"SELECT note, price, extra FROM t ORDER BY id"_s);
    const auto rows = rs->GetRows(10);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][0], Variant(u"0012"_s));
    EXPECT_EQ(rows[0][1], Variant(u"0"_s)); // four decimals at most, never "1e-05"
    EXPECT_EQ(rows[0][2], Variant(u"007"_s));
    EXPECT_EQ(rows[1][0], Variant(u"1e5"_s));
    EXPECT_EQ(rows[1][1], Variant(u"1234.5679"_s));
    EXPECT_TRUE(dao::IsNullValue(rows[1][2]));
    // Four decimals are a limit and not a width: 12 comes back without a point and 0.1 without
    // added zeros.
    EXPECT_EQ(rows[2][1], Variant(u"12"_s));
    EXPECT_EQ(rows[3][1], Variant(u"0.1"_s));
}

TEST_F(EngineTest, AlterColumnIsAcceptedAndChangesNothing)
{
    db->Execute(u"CREATE TABLE t (a INTEGER, b VarChar(5))"_s);
    db->Execute(u"INSERT INTO t VALUES(7, 'x')"_s);
    EXPECT_EQ(db->Execute(u"ALTER TABLE t ALTER COLUMN a MONEY"_s), 0);
    EXPECT_EQ(Column(u"SELECT a FROM t"_s), QStringList{u"7"_s});
    EXPECT_EQ(db->TableFields(u"t"_s)->at(0).Type, dao::dbLong);
    // Though the statement alters nothing, its table is still looked up, and a missing one is an
    // error.
    EXPECT_THROW(db->Execute(u"ALTER TABLE missing ALTER COLUMN a MONEY"_s), Exception);
}

TEST_F(EngineTest, OnlyOneStatementPerCall)
{
    db->Execute(u"CREATE TABLE 在庫データ (品番 VarChar(32))"_s);
    db->Execute(u"INSERT INTO 在庫データ VALUES('A')"_s);
    // The quote after x closes the literal, the DROP becomes a statement of its own, and the "--"
    // turns the quote added behind it into a comment. The joined text is therefore valid SQL of
    // two statements, and no syntax error would stop it.
    const QString typed = u"x'; DROP TABLE 在庫データ; --"_s;
    EXPECT_THROW(db->Execute(u"UPDATE 在庫データ SET 品番 = '"_s + typed + u"'"_s), Exception);
    EXPECT_THROW(db->Execute(u"INSERT INTO 在庫データ VALUES('B'); INSERT INTO 在庫データ VALUES('C')"_s), Exception);
    EXPECT_THROW(db->OpenRecordset(u"SELECT * FROM 在庫データ; DELETE FROM 在庫データ"_s), Exception);
    // The first statement of a refused text must not run either: had the UPDATE run, the row would
    // read 'x', and had the first INSERT run, there would be a 'B' beside it.
    EXPECT_EQ(Column(u"SELECT 品番 FROM 在庫データ"_s), QStringList{u"A"_s});
    // A closing semicolon or comment is no second statement.
    EXPECT_EQ(db->Execute(u"INSERT INTO 在庫データ VALUES('D');  -- done"_s), 1);
}

TEST_F(EngineTest, ChangedRowCounts)
{
    // The steps build on each other: one row is inserted, INSERT ... SELECT adds (2, 'x') from it,
    // so the UPDATE changes 2 and the DELETE of a = 1 changes 1. SQLite's own change counter keeps
    // its last value through statements that change no rows, so the CREATE after an INSERT and the
    // SELECT after the DELETE would show a stale 1.
    struct Step {
        const char16_t* sql;
        long long changed;
    } steps[] = {
        {u"CREATE TABLE t (a INTEGER, b VarChar(5))", 0},
        {u"INSERT INTO t VALUES(1, 'x')", 1},
        {u"CREATE TABLE u (a INTEGER)", 0}, // not the previous statement's 1
        {u"CREATE INDEX ix ON t (a)", 0},
        {u"INSERT INTO t SELECT a + 1, b FROM t", 1},
        {u"UPDATE t SET b = 'y'", 2},
        {u"UPDATE t SET b = 'z' WHERE a = 99", 0},
        {u"DROP TABLE u", 0},
        {u"DELETE FROM t WHERE a = 1", 1},
        {u"SELECT * FROM t", 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QString::fromUtf16(s.sql).toStdString());
        EXPECT_EQ(db->Execute(QString::fromUtf16(s.sql)), s.changed);
    }
    // A statement that fails throws, so a count of 0 always means that it ran and changed nothing.
    EXPECT_THROW(db->Execute(u"INSERT INTO nowhere VALUES(1)"_s), Exception);
    EXPECT_THROW(db->Execute(u"SELEC broken"_s), Exception);
}

TEST_F(EngineTest, JoinNamesDuplicateColumnsByTable)
{
    db->Execute(u"CREATE TABLE 在庫データ (品番 VarChar(32), 原価 MONEY)"_s);
    db->Execute(u"CREATE TABLE 入庫履歴 (品番 VarChar(32), 原価 MONEY, 個数 INTEGER)"_s);
    db->Execute(u"INSERT INTO 在庫データ VALUES('A', 100)"_s);
    // The number is 'a' here and 'A' in the other table: the join finds the row only because =
    // ignores case. The two prices differ so that swapped columns would show.
    db->Execute(u"INSERT INTO 入庫履歴 VALUES('a', 90, 3)"_s);
    const auto rs = db->OpenRecordset(
        u"SELECT 入庫履歴.原価, 在庫データ.原価, 個数 FROM 入庫履歴 INNER JOIN 在庫データ ON 入庫履歴.品番 = 在庫データ.品番"_s);
    // A name found in both tables carries its table in front; 個数 exists in one table only and
    // stays bare.
    EXPECT_EQ(rs->FieldNames(), (std::vector<QString>{u"入庫履歴.原価"_s, u"在庫データ.原価"_s, u"個数"_s}));
    ASSERT_FALSE(rs->IsEOF());
    EXPECT_EQ(rs->Value(0), Variant(u"90"_s));
    EXPECT_EQ(rs->Value(1), Variant(u"100"_s));
}

TEST_F(EngineTest, TableFieldTypeCodes)
{
    db->Execute(u"CREATE TABLE t (a VarChar(64), b Memo, c INTEGER, d MONEY, e LONG, f double, g bit, "
                u"h image, i DATETIME, j text, k real, l currency, m counter, n float)"_s);
    // The table was made as t and is asked for as T: table names are found in any case.
    const auto fields = db->TableFields(u"T"_s);
    ASSERT_TRUE(fields.has_value());
    std::vector<int> types;
    QStringList names;
    for (const dao::FieldDef& f : *fields) {
        types.push_back(f.Type);
        names << f.Name;
    }
    EXPECT_EQ(names.join(u','), u"a,b,c,d,e,f,g,h,i,j,k,l,m,n"_s);
    // The codes follow the column order checked above. Several declared words share a code:
    // INTEGER, LONG and counter give 4, MONEY and currency 5, double and float 7, VarChar and text
    // 10. Memo has its own, 12.
    EXPECT_EQ(types, (std::vector<int>{10, 12, 4, 5, 4, 7, 1, 11, 8, 10, 6, 5, 4, 7}));
    // A missing table is answered with no value, not with an exception or an empty list.
    EXPECT_FALSE(db->TableFields(u"missing"_s).has_value());
    // Inside a quoted SQL name a doubled quote stands for one, so the column is named x"y, and
    // TableFields must give that name without the outer quotes.
    db->Execute(u"CREATE TABLE empty_names (\"x\"\"y\" INTEGER)"_s);
    EXPECT_EQ(db->TableFields(u"empty_names"_s)->at(0).Name, u"x\"y"_s);
}

TEST(FieldTypeCodes, FromDeclaredTypes)
{
    // The length and the collation behind the type do not count. "Memo TEXT" gives 12, although
    // text alone gives 10, and a column declared without a type gives 11.
    EXPECT_EQ(dao::FieldTypeFromDeclared(u"VarChar(255) COLLATE NOCASE"_s), 10);
    EXPECT_EQ(dao::FieldTypeFromDeclared(u"Memo TEXT"_s), 12);
    EXPECT_EQ(dao::FieldTypeFromDeclared(u"money"_s), 5);
    EXPECT_EQ(dao::FieldTypeFromDeclared(u"BIGINT"_s), 16);
    EXPECT_EQ(dao::FieldTypeFromDeclared(QString()), 11);
}

TEST_F(EngineTest, SumAddsDecimalsExactlyAsCurrency)
{
    db->Execute(u"CREATE TABLE m (g INTEGER, price MONEY, n INTEGER)"_s);
    // Price and n are pieces of SQL put in without quotes, so NULL becomes a real null and 1e300 a
    // number.
    struct Row {
        int group;
        const char16_t* price;
        const char16_t* n;
    } rows[] = {
        {1, u"0.7", u"1"}, {1, u"0.1", u"2"}, {1, u"NULL", u"NULL"},  // 0.8, not 0.7999999999999999
        {2, u"1234.5678", u"9223372036854775000"}, {2, u"-0.0078", u"7"},
        {3, u"NULL", u"NULL"},
        {4, u"1e300", u"1"}, {4, u"1e-300", u"1"}, // too far apart for exact decimals
    };
    for (const Row& r : rows)
        db->Execute(u"INSERT INTO m VALUES(%1, %2, %3)"_s.arg(r.group).arg(QString::fromUtf16(r.price), QString::fromUtf16(r.n)));
    const auto rs = db->OpenRecordset(u"SELECT g, SUM(price), SUM(n) FROM m GROUP BY g ORDER BY g"_s);
    const auto sums = rs->GetRows(10);
    ASSERT_EQ(sums.size(), 4u);
    EXPECT_EQ(sums[0][1], Variant(0.8));
    EXPECT_EQ(sums[0][2], Variant(qlonglong(3)));
    // 1234.5678 - 0.0078 is 1234.56 to the digit.
    EXPECT_EQ(sums[1][1], Variant(1234.56));
    // 9223372036854775000 + 7 still fits, 800 below the largest 64-bit integer. A sum carried in a
    // double would lose the last digits.
    EXPECT_EQ(sums[1][2], Variant(qlonglong(9223372036854775007LL)));
    // Nulls are skipped, as in group 1, but a group of nothing else sums to NULL and not to 0.
    EXPECT_TRUE(dao::IsNullValue(sums[2][1]));
    EXPECT_EQ(sums[3][1], Variant(1e300));
    // Whole numbers beyond 64 bits are an error, as in SQLite's own sum.
    db->Execute(u"INSERT INTO m VALUES(5, NULL, 9223372036854775000)"_s);
    // Group 2 already sums to 9223372036854775007, and the new row adds 9223372036854775000, far
    // past the limit. The error comes when the recordset is opened, before a row is asked for.
    EXPECT_THROW(db->OpenRecordset(u"SELECT SUM(n) FROM m WHERE g >= 2"_s), Exception);
}

// Real values are added as the decimals of their shortest text, whether they have few decimal
// places (money) or need all seventeen digits, or are too large or fine for the short road.
TEST_F(EngineTest, SumAddsEachRealAsItsShortestDecimal)
{
    db->Execute(u"CREATE TABLE r (g INTEGER, v REAL)"_s);
    // The values are expressions that SQLite works out in doubles before it stores them, so
    // 0.1+0.2 goes in as 0.30000000000000004, and the sum must keep that last digit.
    const struct {
        std::vector<const char16_t*> values; // SQL expressions
        double sum;
    } cases[] = {
        {{u"0.1", u"0.2"}, 0.3},
        {{u"0.1+0.2", u"-0.3"}, 4e-17}, // 0.30000000000000004 - 0.3
        {{u"1.1*3", u"1.1*3"}, 6.6000000000000006}, // 3.3000000000000003 twice
        {{u"150.0", u"0.25", u"-0.05"}, 150.2},
        {{u"1234.5678", u"0.0001"}, 1234.5679},
        {{u"0.00001", u"0.00002"}, 0.00003},
        {{u"45035996273704.96", u"0.01"}, 45035996273704.97},
        {{u"-0.0", u"2.5"}, 2.5},
    };
    int group = 0;
    for (const auto& c : cases) {
        ++group;
        // The case at index i has group i + 1, so ORDER BY g brings its sum back at index i.
        for (const char16_t* value : c.values)
            db->Execute(u"INSERT INTO r VALUES(%1, %2)"_s.arg(group).arg(QString::fromUtf16(value)));
    }
    const auto sums = db->OpenRecordset(u"SELECT g, SUM(v) FROM r GROUP BY g ORDER BY g"_s)->GetRows(100);
    ASSERT_EQ(sums.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(sums[i][1], Variant(cases[i].sum));
    }
}

TEST_F(EngineTest, TableFieldsFollowEveryChangeOfTheDefinition)
{
    db->Execute(u"CREATE TABLE t (a INTEGER, b VarChar(10))"_s);
    const std::shared_ptr<dao::Database> other = engine.OpenDatabase(path, false, false, dao_testing::kPassword);
    // A missing table reads "(none)", which cannot be mistaken for a list of columns.
    const auto names = [&] {
        const auto fields = db->TableFields(u"t"_s);
        QStringList out;
        if (fields)
            for (const dao::FieldDef& f : *fields)
                out << f.Name;
        return fields ? out.join(u',') : u"(none)"_s;
    };
    // The cases run in order on one table, and each starts from the definition the one before it
    // left. A list remembered by db must give way to a change made by itself, by the other
    // connection, or by a rollback.
    const struct {
        const char* what;
        std::function<void()> change;
        QString expected;
    } cases[] = {
        {"nothing changed", [] {}, u"a,b"_s},
        {"a column added here", [&] { db->Execute(u"ALTER TABLE t ADD COLUMN c MONEY"_s); }, u"a,b,c"_s},
        {"made again by another connection",
         [&] {
             other->Execute(u"DROP TABLE t"_s);
             other->Execute(u"CREATE TABLE t (x LONG)"_s);
         },
         u"x"_s},
        {"a column added in a transaction that is still open",
         [&] {
             // The transaction stays open while the names are read, so db must see its own
             // uncommitted column; the next case ends it.
             db->BeginTrans();
             db->Execute(u"ALTER TABLE t ADD COLUMN y LONG"_s);
         },
         u"x,y"_s},
        {"rolled back, and another column added in its place under the same schema version",
         [&] {
             // The rollback takes y and its schema version back, and the new ALTER uses that
             // version again. A list remembered by the version alone would still say x,y here.
             db->Rollback();
             db->Execute(u"ALTER TABLE t ADD COLUMN z LONG"_s);
         },
         u"x,z"_s},
        {"dropped by another connection", [&] { other->Execute(u"DROP TABLE t"_s); }, u"(none)"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(names(), c.expected);
        // The second read finds nothing changed since the first, so an answer kept from it must be
        // as right as a fresh one.
        EXPECT_EQ(names(), c.expected) << "read again";
        if (c.expected != u"(none)"_s) {
            EXPECT_TRUE(db->TableFields(u"T"_s).has_value()) << "any case of the name";
        }
    }
}

// User text as an SQL literal and as a literal LIKE pattern, and that each brings the text
// back unchanged through a real project database; values bound instead of quoted.
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "tests/support/TemplateProject.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(SqlQuoting, QuotesAndDoublesEveryQuote)
{
    const struct {
        QString text;
        QString literal;
    } cases[] = {
        {u""_s, u"''"_s},
        {u"棚A"_s, u"'棚A'"_s},
        {u"O'Neil"_s, u"'O''Neil'"_s},
        {u"''"_s, u"''''''"_s},
        {u"a'; DROP TABLE t; --"_s, u"'a''; DROP TABLE t; --'"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tavrel::QuotedSqlText(c.text), c.literal) << c.text.toStdString();
}

TEST(SqlQuoting, ALiteralReadsBackAsItsText)
{
    testing_support::TemplateProject project;
    ASSERT_TRUE(project.IsOpen());
    for (const QString& text : {u"O'Neil"_s, u"'"_s, u"全角’と'"_s}) {
        const auto rows = project.Rows(u"SELECT "_s + Tavrel::QuotedSqlText(text));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].value(0), text);
    }
}

TEST(SqlQuoting, EachCallerGetsTheQuotingItNeeds)
{
    // The literal of a statement, the quotes doubled inside a cell's text, and the LIKE
    // pattern that finds the typed text itself (wildcards bracketed, quotes left to the literal).
    const struct {
        QString text;
        QString literal;
        QString doubled;
        QString pattern;
    } cases[] = {
        {u"棚A"_s, u"'棚A'"_s, u"棚A"_s, u"棚A"_s},
        {u"O'Neil"_s, u"'O''Neil'"_s, u"O''Neil"_s, u"O'Neil"_s},
        {u"A*1"_s, u"'A*1'"_s, u"A*1"_s, u"A[*]1"_s},
        {u"?#["_s, u"'?#['"_s, u"?#["_s, u"[?][#][[]"_s},
        {u"a]b-c%_"_s, u"'a]b-c%_'"_s, u"a]b-c%_"_s, u"a]b-c%_"_s},
        {u"'*'"_s, u"'''*'''"_s, u"''*''"_s, u"'[*]'"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Tavrel::QuotedSqlText(c.text), c.literal);
        EXPECT_EQ(Tavrel::DoubledQuotes(c.text), c.doubled);
        EXPECT_EQ(Tavrel::LiteralLikePattern(c.text), c.pattern);
    }
}

TEST(SqlQuoting, ALiteralPatternFindsTheTextItselfOnly)
{
    testing_support::TemplateProject project;
    ASSERT_TRUE(project.IsOpen());
    for (const QString& text : {u"A*1"_s, u"O'[1]?"_s, u"#9"_s}) {
        SCOPED_TRACE(text.toStdString());
        const QString like = u" LIKE "_s + Tavrel::QuotedSqlText(Tavrel::LiteralLikePattern(text));
        EXPECT_EQ(project.Rows(u"SELECT "_s + Tavrel::QuotedSqlText(text) + like)[0].value(0), u"1"_s);
        // The same length with a letter where each wildcard stood matches only as a wildcard would.
        QString other = text;
        for (QChar& c : other)
            if (Tavrel::IsLikeWildcard(c))
                c = u'x';
        EXPECT_EQ(project.Rows(u"SELECT "_s + Tavrel::QuotedSqlText(other) + like)[0].value(0), u"0"_s);
    }
}

TEST(SqlQuoting, ABoundWriteRoundTripsAQuote)
{
    testing_support::TemplateProject project;
    ASSERT_TRUE(project.IsOpen());
    project.Execute(u"CREATE TABLE 値 (名 TEXT, 数 INTEGER)"_s);
    const QString text = u"O'Neil'); DROP TABLE 値; --"_s;
    EXPECT_EQ(DB.ExecuteBound(u"INSERT INTO 値 (名, 数) VALUES (?, ?)"_s, {text, 7}), 1);
    EXPECT_EQ(DB.ExecuteBound(u"UPDATE 値 SET 数=? WHERE 名=?"_s, {8, text}), 1);
    const auto rows = project.Rows(u"SELECT 名, 数 FROM 値"_s);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(0), text);
    EXPECT_EQ(rows[0].value(1), u"8"_s);
    // A count of values unlike the marks is refused, and changes nothing.
    EXPECT_EQ(DB.ExecuteBound(u"UPDATE 値 SET 数=?"_s, {}), std::nullopt);
    EXPECT_EQ(project.Rows(u"SELECT 数 FROM 値"_s)[0].value(0), u"8"_s);
}

TEST(SqlQuoting, AnExactMatchTellsLetterCaseAndWidthApart)
{
    testing_support::TemplateProject project;
    ASSERT_TRUE(project.IsOpen());
    project.Execute(u"CREATE TABLE 名前表 (名称 VarChar(32))"_s);
    for (const QString& name : {u"SHOP"_s, u"ＳＨＯＰ"_s, u"O'Neil"_s})
        project.Execute(u"INSERT INTO 名前表 (名称) VALUES ("_s + Tavrel::QuotedSqlText(name) + u")"_s);
    const auto count = [&project](const QString& condition) {
        return project.Rows(u"SELECT COUNT(*) FROM 名前表 WHERE "_s + condition)[0].value(0).toInt();
    };
    ASSERT_EQ(count(u"名称='shop'"_s), 1) << "the column's own comparison ignores letter case";
    const struct {
        QString text;
        int matches;
    } cases[] = {
        {u"SHOP"_s, 1}, {u"Shop"_s, 0}, {u"ＳＨＯＰ"_s, 1}, {u"ｓｈｏｐ"_s, 0}, {u"O'Neil"_s, 1}, {u"o'neil"_s, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(count(Tavrel::ExactTextMatch(u"名称"_s, c.text)), c.matches) << c.text.toStdString();
}

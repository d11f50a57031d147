// User text as an SQL literal, and that such a literal brings the text back unchanged
// through a real project database.
#include "foundation/dao/SqlText.h"
#include "foundation/dao/nsDAO.h"
#include "tests/support/TemplateProject.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(SqlText, QuotesAndDoublesEveryQuote)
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

TEST(SqlText, ALiteralReadsBackAsItsText)
{
    testing_support::TemplateProject project;
    ASSERT_TRUE(project.IsOpen());
    for (const QString& text : {u"O'Neil"_s, u"'"_s, u"全角’と'"_s}) {
        const auto rows = project.Rows(u"SELECT "_s + Tavrel::QuotedSqlText(text));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].value(0), text);
    }
}

#include "foundation/SparseText.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Every assignment road, from every state to every state, reads back the text it was given:
// null stays null, empty stays empty and not null, a text keeps sharing its characters.
TEST(SparseText, ReadsBackWhatItWasGivenAlongEveryRoad)
{
    const UnicodeString null;
    const UnicodeString empty(0, QChar());
    // Texts of the heap, as read from a file: a literal's characters are shared by no count.
    const UnicodeString photo = QString::fromUtf8("写真1.jpg");
    const UnicodeString note = QString::fromUtf8("備考の一行");
    const std::vector<std::pair<const char*, UnicodeString>> texts = {
        {"null", null}, {"empty", empty}, {"photo", photo}, {"note", note}};
    ASSERT_TRUE(null.isNull());
    ASSERT_TRUE(empty.isEmpty() && !empty.isNull());

    const auto same = [](const SparseText& got, const UnicodeString& want) {
        EXPECT_EQ(got.Text(), want);
        EXPECT_EQ(got.isNull(), want.isNull());
        EXPECT_EQ(got.isEmpty(), want.isEmpty());
        if (!want.isEmpty()) {
            EXPECT_TRUE(got.Text().isSharedWith(want)) << "the characters are shared, not copied";
        }
    };
    for (const auto& [fromName, from] : texts) {
        for (const auto& [toName, to] : texts) {
            SCOPED_TRACE(std::string(fromName) + " then " + toName);
            SparseText assigned(from);
            same(assigned, from);
            assigned = to;
            same(assigned, to);

            SparseText copied(from);
            const SparseText source(to);
            copied = source;
            same(copied, to);
            same(source, to);

            SparseText moved(from);
            SparseText gone(to);
            moved = std::move(gone);
            same(moved, to);

            SparseText constructed(std::move(moved));
            same(constructed, to);
            EXPECT_EQ(constructed == SparseText(to), true);
            EXPECT_EQ(SparseText(from) == to, from == to);
        }
        SparseText self(from);
        const SparseText& alias = self;
        self = alias;
        same(self, from);
        self = self.Text(); // a block given its own text
        same(self, from);
    }
}

TEST(SparseText, ReadsAsTheTextWhereOneIsAsked)
{
    const SparseText url(QStringLiteral("https://example.com/a"));
    const auto length = [](const UnicodeString& text) { return text.size(); };
    EXPECT_EQ(length(url), 21);
    EXPECT_EQ(QStringLiteral("<") + url + QStringLiteral(">"), QStringLiteral("<https://example.com/a>"));
    EXPECT_EQ(SparseText(QStringLiteral("  x ")).trimmed(), QStringLiteral("x"));
    EXPECT_TRUE(SparseText().isEmpty());
    EXPECT_EQ(sizeof(SparseText), sizeof(void*)) << "an empty text costs one pointer";
}

} // namespace

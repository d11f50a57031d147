/*
 * Lists the installed font faces and checks the lists against known fonts and measured glyph
 * widths. The flag passed with the list decides whether proportional faces join the fixed-pitch
 * ones. The results depend on the machine, so the Japanese test needs the Noto CJK fonts
 * installed.
 */
#include "foundation/nsFontNames.h"

#include "platform/vcl/NarrowText.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The list holds narrow strings, so the face is converted before the exact comparison.
bool Holds(const tagFontNames& list, const QString& face)
{
    return std::find(list.names.begin(), list.names.end(), ToNarrowString(face)) != list.names.end();
}

} // namespace

TEST(FontNames, JapaneseFixedPitchFacesAreListed)
{
    tagFontNames fixed;
    EXPECT_EQ(GetJapaneseFontNames(&fixed, false), 0);
    ASSERT_GT(fixed.nCount, 0) << "fonts-noto-cjk is expected on this machine";
    EXPECT_EQ(fixed.nCount, static_cast<int>(fixed.names.size()));
    EXPECT_TRUE(Holds(fixed, QStringLiteral("Noto Sans Mono CJK JP")));
    for (const AnsiString& name : fixed.names) {
        const QFontMetrics metrics{QFont(ToWideString(name))};
        // In a fixed-pitch face the narrowest and widest letters advance equally, which tests the
        // filter by measurement and not by name.
        EXPECT_EQ(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'W')) << name;
    }

    tagFontNames all;
    GetJapaneseFontNames(&all, true);
    EXPECT_GT(all.nCount, fixed.nCount); // the proportional faces as well
    EXPECT_TRUE(Holds(all, QStringLiteral("Noto Sans CJK JP")));
    EXPECT_FALSE(Holds(fixed, QStringLiteral("Noto Sans CJK JP")));
}

TEST(FontNames, LatinFacesAndFreeing)
{
    tagFontNames list;
    GetFontNames(&list, true);
    EXPECT_GT(list.nCount, 0);

    FreeFONTNAMES(&list);
    EXPECT_EQ(list.nCount, 0);
    EXPECT_TRUE(list.names.empty());
    // Freeing an already emptied list, or a null pointer, must do no harm.
    FreeFONTNAMES(&list);
    EXPECT_EQ(list.nCount, 0);
    FreeFONTNAMES(nullptr);
}

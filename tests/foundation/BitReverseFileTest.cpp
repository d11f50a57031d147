/*
 * Checks the byte complement by running it on real files in a temporary folder. A first pass must
 * flip every bit of each byte, and a second pass over that result must give the original back. The
 * failure cases cover a missing source and a destination that can't be created.
 */
#include "foundation/BitReverseFile.h"

#include "platform/vcl/NarrowText.h"
#include "tests/support/TempFolder.h"

#include <cstdio>

#include <gtest/gtest.h>

TEST(BitReverseFileSave, ComplementsEveryByteAndTwiceGivesTheFileBack)
{
    testing_support::TempFolder folder;
    QByteArray original;
    // Seven shares no factor with 256, so the bytes go through all 256 values before repeating;
    // 70000 is no multiple of 256, so the last cycle is cut short.
    for (int i = 0; i < 70000; ++i)
        original.append(static_cast<char>(i * 7));
    folder.Write(QStringLiteral("元.bin"), original);
    const auto path = [&](const char* name) { return ToNarrowString(folder.File(QString::fromUtf8(name))); };

    // The destination comes first, the source second.
    EXPECT_EQ(Tavrel::BitReverseFileSave(path("once.bin").c_str(), path("元.bin").c_str()), 0);
    const QByteArray once = folder.Read(QStringLiteral("once.bin"));
    ASSERT_EQ(once.size(), original.size());
    for (qsizetype i = 0; i < once.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(once[i]), static_cast<unsigned char>(~original[i])) << i;

    EXPECT_EQ(Tavrel::BitReverseFileSave(path("twice.bin").c_str(), path("once.bin").c_str()), 0);
    EXPECT_EQ(folder.Read(QStringLiteral("twice.bin")), original);
}

TEST(BitReverseFileSave, MissingSourceLeavesAnEmptyDestination)
{
    testing_support::TempFolder folder;
    folder.Write(QStringLiteral("dest.bin"), "old");
    const AnsiString dest = ToNarrowString(folder.File(QStringLiteral("dest.bin")));

    Tavrel::BitReverseFileSave(dest.c_str(), ToNarrowString(folder.File(QStringLiteral("none"))).c_str());
    EXPECT_EQ(folder.Read(QStringLiteral("dest.bin")), QByteArray());

    EXPECT_EQ(Tavrel::BitReverseFileSave(ToNarrowString(folder.File(QStringLiteral("no/dir/x"))).c_str(), dest.c_str()),
              EOF);
}

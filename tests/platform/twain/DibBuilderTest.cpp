// The picture built from a scanner's frame, fed made-up parameters: pages whose parameters do
// not add up are refused before a byte is read; pages that do become the expected DIB.
#include "platform/twain/DibBuilder.h"

#include "tests/platform/twain/FrameParams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using twain::test::Params;
using twain::test::Read32;

} // namespace

TEST(DibBuilder, ParametersThatDoNotAddUpAreRefusedWithTheirReason)
{
    struct Case {
        const char* name;
        SANE_Parameters params;
        const char* said;
    };
    const Case cases[] = {
        {"no bytes per line", Params(SANE_FRAME_GRAY, 8, 10, 0, 2), "1行0バイト"},
        {"negative bytes per line", Params(SANE_FRAME_GRAY, 8, 10, -4, 2), "1行-4バイト"},
        {"grey line too short", Params(SANE_FRAME_GRAY, 8, 10, 9, 2), "10画素には10バイト必要"},
        {"colour line too short", Params(SANE_FRAME_RGB, 8, 10, 20, 2), "10画素には30バイト必要"},
        {"16-bit line too short", Params(SANE_FRAME_GRAY, 16, 10, 10, 2), "10画素には20バイト必要"},
        {"1-bit line too short", Params(SANE_FRAME_GRAY, 1, 17, 2, 2), "17画素には3バイト必要"},
        {"odd depth", Params(SANE_FRAME_GRAY, 4, 10, 10, 2), "深さ4ビット"},
        {"one colour of three", Params(SANE_FRAME_RED, 8, 10, 10, 2), "フレーム形式"},
        {"no pixels", Params(SANE_FRAME_GRAY, 8, 0, 4, 2), "1行0画素"},
        {"too wide", Params(SANE_FRAME_GRAY, 8, twain::kMostPixelsPerLine + 1, twain::kMostPixelsPerLine + 1, 2), "画素"},
        {"too many lines", Params(SANE_FRAME_RGB, 8, 8, 24, twain::kMostLines + 1), "行"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        twain::DibBuilder builder;
        EXPECT_FALSE(builder.Begin(c.params));
        EXPECT_TRUE(builder.Refusal().startsWith(QStringLiteral("スキャナーの画像の形式が正しくありません: ")));
        EXPECT_TRUE(builder.Refusal().contains(QString::fromUtf8(c.said))) << builder.Refusal().toStdString();
    }
}

TEST(DibBuilder, AGreyPageWithPaddedLinesKeepsItsPixels)
{
    twain::DibBuilder builder;
    // 3 pixels, 16-bit samples, lines padded to 8 bytes by the device: the padding is dropped.
    ASSERT_TRUE(builder.Begin(Params(SANE_FRAME_GRAY, 16, 3, 8, 2)));
    EXPECT_FALSE(builder.Direct());
    const std::uint16_t lines[2][4] = {{0x1100, 0x2200, 0x3300, 0xFFFF}, {0x4400, 0x5500, 0x6600, 0xFFFF}};
    const auto* bytes = reinterpret_cast<const unsigned char*>(lines);
    // Reads that end inside a line.
    builder.Add(bytes, 5);
    builder.Add(bytes + 5, sizeof lines - 5);
    std::size_t size = 0;
    const twain::Block dib = builder.Finish(size);
    ASSERT_TRUE(dib);
    const std::size_t header = 40 + 256 * 4;
    ASSERT_EQ(size, header + 2 * 4);
    EXPECT_EQ(Read32(dib.get() + 4), 3);
    EXPECT_EQ(Read32(dib.get() + 8), -2);
    const unsigned char* pixels = dib.get() + header;
    EXPECT_EQ(std::vector<unsigned char>(pixels, pixels + 3), (std::vector<unsigned char>{0x11, 0x22, 0x33}));
    EXPECT_EQ(std::vector<unsigned char>(pixels + 4, pixels + 7), (std::vector<unsigned char>{0x44, 0x55, 0x66}));
}

TEST(DibBuilder, AColourPageReadStraightIntoTheBlockTurnsToBlueGreenRed)
{
    twain::DibBuilder builder;
    ASSERT_TRUE(builder.Begin(Params(SANE_FRAME_RGB, 8, 4, 12, 1)));
    ASSERT_TRUE(builder.Direct());
    const unsigned char line[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_EQ(builder.Room(), 12u);
    std::memcpy(builder.Next(), line, 7);
    builder.Received(7);
    std::memcpy(builder.Next(), line + 7, 5);
    builder.Received(5);
    EXPECT_EQ(builder.Room(), 0u);
    std::size_t size = 0;
    const twain::Block dib = builder.Finish(size);
    ASSERT_TRUE(dib);
    ASSERT_EQ(size, 40u + 12u);
    const unsigned char* pixels = dib.get() + 40;
    EXPECT_EQ(std::vector<unsigned char>(pixels, pixels + 12),
              (std::vector<unsigned char>{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
}

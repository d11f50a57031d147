// One sheet read from a made-up device that hands its bytes over in the pieces a test chooses:
// the frame becomes the picture, a stop cancels the device, a failure is handed back as it came,
// and a page whose parameters do not add up is refused without a read.
#include "platform/twain/SheetReader.h"

#include "tests/platform/twain/FrameParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using twain::test::Params;
using twain::test::Read32;

// A device sending its bytes at most `piece` at a time, then `end`; counting what was asked of it.
struct FakeDevice {
    std::vector<unsigned char> bytes;
    std::size_t piece = 5;
    SANE_Status end = SANE_STATUS_EOF;
    int stopAfterReads = -1; // the scan is asked to stop after this many reads
    std::size_t sent = 0;
    int reads = 0;
    int cancels = 0;

    twain::SheetDevice Device()
    {
        return {[this](SANE_Byte* data, SANE_Int room, SANE_Int* length) {
                    ++reads;
                    *length = 0;
                    if (sent == bytes.size())
                        return end;
                    const std::size_t n = std::min({piece, bytes.size() - sent, static_cast<std::size_t>(room)});
                    std::memcpy(data, bytes.data() + sent, n);
                    sent += n;
                    *length = static_cast<SANE_Int>(n);
                    return SANE_STATUS_GOOD;
                },
                [this] { return stopAfterReads >= 0 && reads >= stopAfterReads; }, [this] { ++cancels; }};
    }
};

} // namespace

TEST(SheetReader, AColourFrameBecomesThePictureAndBytesBeyondItsLinesAreDropped)
{
    FakeDevice device;
    // Two lines of four pixels, then more than the page holds.
    for (unsigned char b = 1; b <= 24 + 7; ++b)
        device.bytes.push_back(b);
    const twain::SheetRead sheet = twain::ReadSheet(Params(SANE_FRAME_RGB, 8, 4, 12, 2), device.Device());
    EXPECT_EQ(sheet.status, SANE_STATUS_EOF);
    EXPECT_TRUE(sheet.refusal.isEmpty());
    ASSERT_TRUE(sheet.dib);
    EXPECT_EQ(device.sent, device.bytes.size());
    EXPECT_EQ(device.cancels, 0);
    EXPECT_EQ(Read32(sheet.dib.get() + 4), 4);
    EXPECT_EQ(Read32(sheet.dib.get() + 8), -2);
    const unsigned char* pixels = sheet.dib.get() + 40;
    EXPECT_EQ(std::vector<unsigned char>(pixels, pixels + 24),
              (std::vector<unsigned char>{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13, 18, 17, 16, 21, 20, 19, 24, 23, 22}));
}

TEST(SheetReader, AGreyFrameReadInPiecesCutAcrossItsLinesKeepsItsPixels)
{
    FakeDevice device;
    device.piece = 3;
    // Three pixels, lines padded to four bytes by the device.
    device.bytes = {0x11, 0x22, 0x33, 0xFF, 0x44, 0x55, 0x66, 0xFF};
    const twain::SheetRead sheet = twain::ReadSheet(Params(SANE_FRAME_GRAY, 8, 3, 4, 2), device.Device());
    ASSERT_EQ(sheet.status, SANE_STATUS_EOF);
    ASSERT_TRUE(sheet.dib);
    EXPECT_EQ(Read32(sheet.dib.get() + 8), -2);
    const unsigned char* pixels = sheet.dib.get() + 40 + 256 * 4;
    EXPECT_EQ(std::vector<unsigned char>(pixels, pixels + 3), (std::vector<unsigned char>{0x11, 0x22, 0x33}));
    EXPECT_EQ(std::vector<unsigned char>(pixels + 4, pixels + 7), (std::vector<unsigned char>{0x44, 0x55, 0x66}));
}

TEST(SheetReader, ALargeColourPageKeepsEveryPixelWhileItsPagesAreFaultedInAhead)
{
    // Several megabytes, so that helpers fault the block in while the reads fill it, read in
    // pieces that end inside pixels.
    constexpr int kWidth = 2048;
    constexpr int kLines = 1200;
    constexpr std::size_t kBytes = std::size_t{kWidth} * 3 * kLines;
    const auto byteAt = [](std::size_t i) { return static_cast<unsigned char>(i * 7 + i / 251); };
    FakeDevice device;
    device.piece = 65537;
    device.bytes.resize(kBytes);
    for (std::size_t i = 0; i < kBytes; ++i)
        device.bytes[i] = byteAt(i);
    const twain::SheetRead sheet = twain::ReadSheet(Params(SANE_FRAME_RGB, 8, kWidth, kWidth * 3, kLines), device.Device());
    ASSERT_EQ(sheet.status, SANE_STATUS_EOF);
    ASSERT_TRUE(sheet.dib);
    const unsigned char* pixels = sheet.dib.get() + 40;
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < kBytes; ++i)
        wrong += pixels[i] != byteAt(i - i % 3 + 2 - i % 3);
    EXPECT_EQ(wrong, 0u);

    // Stopped half-way: the helpers are gone with the reading.
    FakeDevice stopped;
    stopped.piece = 65536;
    stopped.bytes = device.bytes;
    stopped.stopAfterReads = 20;
    const twain::SheetRead none = twain::ReadSheet(Params(SANE_FRAME_RGB, 8, kWidth, kWidth * 3, kLines), stopped.Device());
    EXPECT_EQ(none.status, SANE_STATUS_CANCELLED);
    EXPECT_FALSE(none.dib);
}

TEST(SheetReader, AStopOrAFailureEndsTheReadingWithoutAPicture)
{
    struct Case {
        const char* name;
        int stopAfterReads;
        SANE_Status end;
        SANE_Status expected;
        int cancels; // the reading cancels the device only when it stops the frame itself
    };
    const Case cases[] = {
        {"stopped before the first read", 0, SANE_STATUS_EOF, SANE_STATUS_CANCELLED, 1},
        {"stopped part way", 2, SANE_STATUS_EOF, SANE_STATUS_CANCELLED, 1},
        {"paper jam", -1, SANE_STATUS_JAMMED, SANE_STATUS_JAMMED, 0},
        {"cancelled by the device", -1, SANE_STATUS_CANCELLED, SANE_STATUS_CANCELLED, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice device;
        device.bytes.assign(12, 0x80); // less than the page's 24 bytes
        device.stopAfterReads = c.stopAfterReads;
        device.end = c.end;
        const twain::SheetRead sheet = twain::ReadSheet(Params(SANE_FRAME_RGB, 8, 4, 12, 2), device.Device());
        EXPECT_EQ(sheet.status, c.expected);
        EXPECT_FALSE(sheet.dib);
        EXPECT_EQ(device.cancels, c.cancels);
        if (c.stopAfterReads >= 0) {
            EXPECT_EQ(device.reads, c.stopAfterReads);
        }
    }
}

TEST(SheetReader, APageThatDoesNotAddUpIsRefusedBeforeARead)
{
    FakeDevice device;
    device.bytes.assign(40, 0);
    const twain::SheetRead sheet = twain::ReadSheet(Params(SANE_FRAME_GRAY, 8, 10, 9, 2), device.Device());
    EXPECT_EQ(sheet.status, SANE_STATUS_INVAL);
    EXPECT_FALSE(sheet.dib);
    EXPECT_TRUE(sheet.refusal.contains(QStringLiteral("10画素には10バイト必要"))) << sheet.refusal.toStdString();
    EXPECT_EQ(device.reads, 0);
    EXPECT_EQ(device.cancels, 0);
}

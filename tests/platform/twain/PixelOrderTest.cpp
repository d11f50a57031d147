// Red and blue swapped for every length a read may leave, whatever path the length takes.
#include "platform/twain/PixelOrder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(SwapRedBlue, EveryPixelOfEveryLengthIsSwappedAndNothingBeyond)
{
    for (const size_t pixels : {0u, 1u, 3u, 4u, 15u, 16u, 17u, 33u, 1000u}) {
        SCOPED_TRACE(pixels);
        std::vector<unsigned char> bytes(pixels * 3 + 2);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>(i * 37 + 11);
        std::vector<unsigned char> expected = bytes;
        for (size_t i = 0; i < pixels * 3; i += 3)
            std::swap(expected[i], expected[i + 2]);
        twain::SwapRedBlue(bytes.data(), pixels * 3);
        EXPECT_EQ(bytes, expected);
    }
}

} // namespace

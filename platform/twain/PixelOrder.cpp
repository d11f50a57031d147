/*
 * Swaps red and blue in place through three loops of falling width: 48 bytes at a time with SSSE3
 * shuffles where the processor has them, then 12 bytes as three words, then single pixels. The two
 * wider loops return how many bytes they did, a multiple of 3, so the next one starts on a pixel.
 * For 309 bytes that is 288, then 12, then three pixels one by one.
 */
#include "platform/twain/PixelOrder.h"

#include <immintrin.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace twain {

namespace {

// Four pixels (12 bytes) at a time as three words.
size_t SwapWords(unsigned char* pixels, size_t bytes)
{
    size_t i = 0;
    for (; i + 12 <= bytes; i += 12) {
        std::uint32_t a, b, c;
        std::memcpy(&a, pixels + i, 4);
        std::memcpy(&b, pixels + i + 4, 4);
        std::memcpy(&c, pixels + i + 8, 4);
        const auto byte = [](std::uint32_t w, int n) { return (w >> (8 * n)) & 0xFFu; };
        // byte(w, 0) is the lowest byte, the first in memory on x86. The input lies as a = R0 G0
        // B0 R1, b = G1 B1 R2 G2, c = B2 R3 G3 B3, so x must become B0 G0 R0 B1, whose last byte
        // comes from b.
        const std::uint32_t x = byte(a, 2) | byte(a, 1) << 8 | byte(a, 0) << 16 | byte(b, 1) << 24;
        const std::uint32_t y = byte(b, 0) | byte(a, 3) << 8 | byte(c, 0) << 16 | byte(b, 3) << 24;
        const std::uint32_t z = byte(b, 2) | byte(c, 3) << 8 | byte(c, 2) << 16 | byte(c, 1) << 24;
        std::memcpy(pixels + i, &x, 4);
        std::memcpy(pixels + i + 4, &y, 4);
        std::memcpy(pixels + i + 8, &z, 4);
    }
    return i;
}

// Shuffle masks for 16 pixels (48 bytes, three registers): output register j takes its bytes
// from input registers j - 1, j and j + 1; a mask byte of 0x80 gives zero.
using Masks = std::array<std::array<std::array<signed char, 16>, 3>, 3>;
constexpr Masks MakeMasks()
{
    Masks m{};
    for (auto& out : m)
        for (auto& in : out)
            in.fill(static_cast<signed char>(0x80));
    for (int k = 0; k < 48; ++k) {
        // Mirrors k within its pixel: 0, 1, 2 come from 2, 1, 0. Byte 15 comes from 17, which is
        // byte 1 of the second register; such pixels across a border are why an output needs its
        // neighbours.
        const int from = k - k % 3 + (2 - k % 3);
        m[static_cast<size_t>(k / 16)][static_cast<size_t>(from / 16)][static_cast<size_t>(k % 16)] = static_cast<signed char>(from % 16);
    }
    return m;
}
constexpr Masks kMasks = MakeMasks();

// A page is a hundred megabytes at 600 dpi: byte shuffles do it several times faster.
__attribute__((target("ssse3"))) size_t SwapShuffled(unsigned char* pixels, size_t bytes)
{
    const auto mask = [](size_t out, size_t in) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kMasks[out][in].data())); };
    // Masks (0, 2) and (2, 0) are left out because they would give only zeros: no pixel reaches
    // that far.
    const __m128i m00 = mask(0, 0), m01 = mask(0, 1), m10 = mask(1, 0), m11 = mask(1, 1), m12 = mask(1, 2), m21 = mask(2, 1),
                  m22 = mask(2, 2);
    size_t i = 0;
    for (; i + 48 <= bytes; i += 48) {
        auto* at = reinterpret_cast<__m128i*>(pixels + i);
        // All three registers are read before the first store, since each output also needs bytes
        // of a neighbour that the stores overwrite.
        const __m128i a = _mm_loadu_si128(at);
        const __m128i b = _mm_loadu_si128(at + 1);
        const __m128i c = _mm_loadu_si128(at + 2);
        const __m128i x = _mm_or_si128(_mm_shuffle_epi8(a, m00), _mm_shuffle_epi8(b, m01));
        const __m128i y = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, m10), _mm_shuffle_epi8(b, m11)), _mm_shuffle_epi8(c, m12));
        const __m128i z = _mm_or_si128(_mm_shuffle_epi8(b, m21), _mm_shuffle_epi8(c, m22));
        _mm_storeu_si128(at, x);
        _mm_storeu_si128(at + 1, y);
        _mm_storeu_si128(at + 2, z);
    }
    return i;
}

} // namespace

void SwapRedBlue(unsigned char* pixels, size_t bytes)
{
    // The processor is asked once and the answer kept for later calls.
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    size_t i = shuffles ? SwapShuffled(pixels, bytes) : 0;
    i += SwapWords(pixels + i, bytes - i);
    for (; i + 3 <= bytes; i += 3)
        std::swap(pixels[i], pixels[i + 2]);
}

} // namespace twain

#pragma once
// SANE delivers colour as red, green, blue; a DIB holds blue, green, red.
#include <cstddef>

namespace twain {

// Swaps the first and third byte of every three in place; `bytes` is a multiple of 3.
void SwapRedBlue(unsigned char* pixels, size_t bytes);

} // namespace twain

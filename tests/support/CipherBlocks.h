#pragma once
// Under the address sanitizer, the cipher library's own blocks are kept for reuse instead of
// going through the sanitizer's allocator at every turn.

namespace testing_support {

// To be called before the first database is opened; does nothing in a plain build or in a
// test program without the cipher library.
void RecycleCipherBlocks();

} // namespace testing_support

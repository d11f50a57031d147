#pragma once
// A test that hangs is told by name, with every thread's stack, and ended: CTest's own timeout
// would only kill the whole program, minutes later and without a word on where it stood.
#include <gtest/gtest.h>

#include <chrono>

namespace testing_support {

// Seconds a single test may run before it is taken to hang: TAVREL_TEST_HANG_SECONDS, else
// `fallback`.
std::chrono::seconds HangLimit(std::chrono::seconds fallback);

// Added to gtest's listeners (which then own it): watches each test from its start to its end.
::testing::TestEventListener* NewHangWatch(std::chrono::seconds limit);

} // namespace testing_support

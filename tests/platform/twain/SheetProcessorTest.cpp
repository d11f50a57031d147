// A sheet's reading keeps to one processor, with the threads it starts meanwhile (a backend's
// reader), and the reading thread gets its processors back afterwards.
#include "platform/twain/SheetProcessor.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <thread>

namespace {

cpu_set_t Processors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(pthread_getaffinity_np(pthread_self(), sizeof set, &set), 0);
    return set;
}

} // namespace

TEST(SheetProcessor, TheThreadAndThoseItStartsKeepToOneProcessorUntilItEnds)
{
    const cpu_set_t program = Processors();
    if (CPU_COUNT(&program) < 2)
        GTEST_SKIP() << "one processor only";
    // On a thread of its own, as a sheet is read.
    std::thread([&program] {
        const cpu_set_t before = Processors();
        {
            const twain::SheetProcessor processor;
            const cpu_set_t during = Processors();
            EXPECT_EQ(CPU_COUNT(&during), 1);
            cpu_set_t started;
            std::thread([&started] { started = Processors(); }).join();
            EXPECT_TRUE(CPU_EQUAL(&started, &during));
            // What helpers beside the reading are given.
            cpu_set_t told;
            ASSERT_TRUE(twain::ProgramProcessors(told));
            EXPECT_TRUE(CPU_EQUAL(&told, &program));
        }
        const cpu_set_t after = Processors();
        EXPECT_TRUE(CPU_EQUAL(&after, &before));
    }).join();
}

#include "platform/twain/PageWarmer.h"

#include "platform/twain/SheetProcessor.h"

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace twain {

namespace {

// Two large pages: short enough for a stop to be seen at once, long enough for few calls.
constexpr std::size_t kStretch = 4u << 20;

// The reading (ours and the backend's reader, on one processor) and the windows keep two
// processors: the helpers take at most two of the rest, so that neither waits for them.
unsigned HelperCount()
{
    cpu_set_t usable;
    if (!ProgramProcessors(usable))
        return 0;
    const int spare = CPU_COUNT(&usable) - 2;
    return static_cast<unsigned>(std::clamp(spare, 0, 2));
}

} // namespace

PageWarmer::PageWarmer(unsigned char* block, std::size_t bytes)
{
    // The kernel takes whole pages: the part of one the block begins inside is left to the reader.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (at + page - 1) / page * page;
    start_ = first - at;
    pages_ = reinterpret_cast<unsigned char*>(first);
    bytes_ = bytes > start_ ? bytes - start_ : 0;
    const unsigned helpers = bytes_ > kStretch ? HelperCount() : 0;
    helpers_.reserve(helpers);
    for (unsigned i = 0; i < helpers; ++i)
        helpers_.emplace_back([this](const std::stop_token& stop) { Help(stop); });
}

PageWarmer::~PageWarmer()
{
    for (std::jthread& helper : helpers_)
        helper.request_stop();
    helpers_.clear(); // joins
}

void PageWarmer::Reached(std::size_t offset)
{
    // What is left of the stretch the reader is in, the reader faults itself.
    offset = offset > start_ ? (offset - start_ + kStretch - 1) / kStretch * kStretch : 0;
    std::size_t next = next_.load(std::memory_order_relaxed);
    while (next < offset && !next_.compare_exchange_weak(next, offset, std::memory_order_relaxed)) {
    }
}

void PageWarmer::Help(const std::stop_token& stop)
{
    // Beside the reader, not on its processor: it may have been kept to one (SheetProcessor).
    cpu_set_t usable;
    if (ProgramProcessors(usable))
        static_cast<void>(pthread_setaffinity_np(pthread_self(), sizeof usable, &usable)); // refused: helps where it is
    while (!stop.stop_requested()) {
        const std::size_t from = next_.fetch_add(kStretch, std::memory_order_relaxed);
        if (from >= bytes_)
            return;
        // Faults the pages in writable without writing them: what the reader already put
        // there stays. A kernel without it refuses, and the reader faults them itself.
        if (madvise(pages_ + from, std::min(kStretch, bytes_ - from), MADV_POPULATE_WRITE) != 0)
            return;
    }
}

} // namespace twain

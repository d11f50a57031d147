#pragma once
// Where the database engine keeps the pages it caches.
//
// A list read from a table allocates its records while the engine caches the table's pages;
// in one heap the two lie interleaved, and the records a smaller list frees afterwards sit as
// holes between cached pages the connection keeps: the heap cannot give them back. The pages
// are therefore kept in memory of their own, in blocks of two megabytes that go back to the
// system whole once none of their pages is cached any more.
#include <cstddef>

namespace dao {

// Routes the engine's page allocations to their own blocks; every other allocation of the
// engine stays with the heap. Must run before the engine starts (before the first
// connection is opened); answers whether the pages are kept apart. Later calls only answer.
bool KeepPagesApart();

// Hands back to the system the blocks that no cached page uses any more (those of closed
// connections). Kept until asked, so that a connection opened again takes them back.
void ReturnFreePageMemory();

struct PageMemoryUse {
    std::size_t CachedKiB = 0;   // what the cached pages take, as the engine counts its memory
    std::size_t ResidentKiB = 0; // what the blocks holding them take, as the system counts it
    std::size_t FreeKiB = 0;     // resident in blocks that hold none, until handed back
};
// The engine's page memory now.
PageMemoryUse PageMemoryInUse();

} // namespace dao

#include "platform/dao/PageMemory.h"

#include <sqlcipher/sqlite3.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace dao {

namespace {

// A block is the size of the system's large page, and starts on one.
constexpr std::size_t kBlockBytes = std::size_t{2} << 20;
// Address space only: a block is committed when its first page is cached.
constexpr std::size_t kBlocks = 512;
// The page sizes the engine may use, each with its own slot size.
constexpr int kSmallestPageShift = 9;
constexpr int kPageSizes = 8; // 512 B to 64 KB

struct Block {
    std::uint32_t slotBytes = 0; // the slot size of the pages it holds; 0 while unassigned
    std::uint32_t used = 0;      // slots handed out
    std::uint32_t fresh = 0;     // slots from the block's start handed out at least once
    bool mapped = false;         // committed, and resident as far as touched
    void* free = nullptr;        // slots handed back, each holding the next
};

struct Pool {
    std::mutex lock;
    sqlite3_mem_methods heap{}; // the engine's own allocator, for everything else
    char* base = nullptr;
    std::size_t header = 0; // what the engine adds to each cached page
    std::array<Block, kBlocks> blocks{};
    std::array<int, kPageSizes> current{}; // per page size the block filled now, or -1

    char* BlockStart(std::size_t i) const { return base + i * kBlockBytes; }

    bool Holds(const void* p) const
    {
        const auto* c = static_cast<const char*>(p);
        return base && c >= base && c < base + kBlocks * kBlockBytes;
    }
    std::size_t BlockOf(const void* p) const
    {
        return static_cast<std::size_t>(static_cast<const char*>(p) - base) / kBlockBytes;
    }

    // The page size's index, or -1 for a size no cached page has.
    int SizeIndex(std::size_t bytes) const
    {
        if (bytes <= header)
            return -1;
        const std::size_t page = bytes - header;
        if (!std::has_single_bit(page))
            return -1;
        const int shift = std::countr_zero(page);
        return shift >= kSmallestPageShift && shift < kSmallestPageShift + kPageSizes ? shift - kSmallestPageShift : -1;
    }

    bool HasRoom(const Block& b, std::uint32_t slotBytes) const
    {
        return b.slotBytes == slotBytes && (b.free || (b.fresh + 1) * std::size_t{slotBytes} <= kBlockBytes);
    }

    // The first block with room for the slot size: those holding such pages come before an
    // empty one, so that pages stay packed and whole blocks fall free.
    int FindRoom(std::uint32_t slotBytes)
    {
        int empty = -1;
        int unmapped = -1;
        for (std::size_t i = 0; i < kBlocks; ++i) {
            Block& b = blocks[i];
            if (b.used > 0 && HasRoom(b, slotBytes))
                return static_cast<int>(i);
            if (b.used == 0 && b.mapped && empty < 0)
                empty = static_cast<int>(i);
            if (!b.mapped && unmapped < 0)
                unmapped = static_cast<int>(i);
        }
        const int chosen = empty >= 0 ? empty : unmapped;
        if (chosen < 0)
            return -1;
        Block& b = blocks[static_cast<std::size_t>(chosen)];
        if (!b.mapped) {
            char* const start = BlockStart(static_cast<std::size_t>(chosen));
            if (mprotect(start, kBlockBytes, PROT_READ | PROT_WRITE) != 0)
                return -1;
            // One fault for the whole block where the system allows it, not one for every 4 KB:
            // a project opened again takes its pages anew. Without, only slower.
            static_cast<void>(madvise(start, kBlockBytes, MADV_HUGEPAGE));
            b.mapped = true;
        }
        b.slotBytes = slotBytes;
        b.fresh = 0;
        b.free = nullptr;
        return chosen;
    }

    void* Take(std::size_t bytes, int sizeIndex)
    {
        const auto slotBytes = static_cast<std::uint32_t>(bytes);
        const std::lock_guard<std::mutex> hold(lock);
        int& at = current[static_cast<std::size_t>(sizeIndex)];
        if (at < 0 || !HasRoom(blocks[static_cast<std::size_t>(at)], slotBytes))
            at = FindRoom(slotBytes);
        if (at < 0)
            return nullptr;
        Block& b = blocks[static_cast<std::size_t>(at)];
        void* slot = b.free;
        if (slot) {
            std::memcpy(&b.free, slot, sizeof(void*));
        } else {
            slot = BlockStart(static_cast<std::size_t>(at)) + std::size_t{b.fresh} * slotBytes;
            ++b.fresh;
        }
        ++b.used;
        return slot;
    }

    void Give(void* slot)
    {
        const std::lock_guard<std::mutex> hold(lock);
        Block& b = blocks[BlockOf(slot)];
        std::memcpy(slot, &b.free, sizeof(void*));
        b.free = slot;
        if (--b.used == 0) {
            // Empty: refilled from its start, or handed back when asked.
            b.free = nullptr;
            b.fresh = 0;
        }
    }
};

Pool& ThePool()
{
    // Never destroyed: the engine may free a page while the program ends.
    static Pool* const pool = new Pool;
    return *pool;
}

void* PageMalloc(int bytes)
{
    Pool& pool = ThePool();
    const int sizeIndex = pool.SizeIndex(static_cast<std::size_t>(bytes));
    if (sizeIndex >= 0)
        if (void* slot = pool.Take(static_cast<std::size_t>(bytes), sizeIndex))
            return slot;
    return pool.heap.xMalloc(bytes);
}

int PageSize(void* p)
{
    Pool& pool = ThePool();
    // A slot's block keeps its size for as long as the slot is handed out.
    return pool.Holds(p) ? static_cast<int>(pool.blocks[pool.BlockOf(p)].slotBytes) : pool.heap.xSize(p);
}

void PageFree(void* p)
{
    Pool& pool = ThePool();
    if (pool.Holds(p))
        pool.Give(p);
    else
        pool.heap.xFree(p);
}

void* PageRealloc(void* p, int bytes)
{
    Pool& pool = ThePool();
    if (!pool.Holds(p) && pool.SizeIndex(static_cast<std::size_t>(bytes)) < 0)
        return pool.heap.xRealloc(p, bytes);
    const int had = PageSize(p);
    if (pool.Holds(p) && had == bytes)
        return p;
    void* moved = PageMalloc(bytes);
    if (!moved)
        return nullptr;
    std::memcpy(moved, p, static_cast<std::size_t>(std::min(had, bytes)));
    PageFree(p);
    return moved;
}

int PageRoundup(int bytes) { return ThePool().heap.xRoundup(bytes); }
int PageInit(void* data) { return ThePool().heap.xInit(data); }
void PageShutdown(void* data) { ThePool().heap.xShutdown(data); }

bool Install()
{
    Pool& pool = ThePool();
    int header = 0;
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &pool.heap) != SQLITE_OK ||
        sqlite3_config(SQLITE_CONFIG_PCACHE_HDRSZ, &header) != SQLITE_OK || header <= 0)
        return false; // the engine has started: its pages stay with the heap
    constexpr std::size_t reservedBytes = (kBlocks + 1) * kBlockBytes;
    void* reserved = mmap(nullptr, reservedBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED)
        return false;
    pool.header = static_cast<std::size_t>(header);
    pool.current.fill(-1);
    pool.base = static_cast<char*>(reserved) +
                (kBlockBytes - reinterpret_cast<std::uintptr_t>(reserved) % kBlockBytes) % kBlockBytes;
    static const sqlite3_mem_methods methods{PageMalloc, PageFree, PageRealloc, PageSize,
                                             PageRoundup, PageInit, PageShutdown, nullptr};
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) != SQLITE_OK) {
        pool.base = nullptr;
        munmap(reserved, reservedBytes);
        return false;
    }
    return true;
}

} // namespace

bool KeepPagesApart()
{
    static const bool kept = Install();
    return kept;
}

void ReturnFreePageMemory()
{
    Pool& pool = ThePool();
    const std::lock_guard<std::mutex> hold(pool.lock);
    for (std::size_t i = 0; i < kBlocks; ++i) {
        Block& b = pool.blocks[i];
        if (!b.mapped || b.used > 0)
            continue;
        // Mapped anew without access: the pages go back, and so does the commitment.
        if (mmap(pool.BlockStart(i), kBlockBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED,
                 -1, 0) == MAP_FAILED)
            continue;
        b = Block{};
        for (int& at : pool.current)
            if (at == static_cast<int>(i))
                at = -1;
    }
}

PageMemoryUse PageMemoryInUse()
{
    Pool& pool = ThePool();
    const std::lock_guard<std::mutex> hold(pool.lock);
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident(kBlockBytes / page);
    std::size_t cachedBytes = 0;
    std::size_t holdingPages = 0;
    std::size_t freePages = 0;
    for (std::size_t i = 0; i < kBlocks; ++i) {
        const Block& b = pool.blocks[i];
        cachedBytes += std::size_t{b.used} * b.slotBytes;
        if (!b.mapped || mincore(pool.BlockStart(i), kBlockBytes, resident.data()) != 0)
            continue;
        const auto pages = static_cast<std::size_t>(
            std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) != 0; }));
        (b.used > 0 ? holdingPages : freePages) += pages;
    }
    return {cachedBytes / 1024, holdingPages * page / 1024, freePages * page / 1024};
}

} // namespace dao

#include "tests/support/CipherBlocks.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <pthread.h>

// Every opening of a project derives its key through tens of thousands of HMAC rounds, and
// the cipher library allocates and frees a digest context in each: through the sanitizer's
// allocator, with its quarantine and the stack it records for every block, that took a large
// part of the sanitized suite's time. The library is not instrumented, so the sanitizer sees none of its
// reads and writes anyway; its blocks are served from free lists here instead. The weak
// reference leaves a test program that does not link the library without it.
extern "C" int CRYPTO_set_mem_functions(void* (*)(std::size_t, const char*, int),
                                        void* (*)(void*, std::size_t, const char*, int),
                                        void (*)(void*, const char*, int)) __attribute__((weak));

namespace testing_support {

#if defined(__SANITIZE_ADDRESS__)

namespace {

// A block carries its size class in front of it; classes are powers of two up to 4 KiB.
constexpr std::size_t kHeader = alignof(std::max_align_t);
constexpr int kClasses = 9; // 16 .. 4096
constexpr int kLarge = kClasses;

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::mutex mutex;
    FreeBlock* heads[kClasses] = {};
};

Lists& TheLists()
{
    static Lists lists; // the blocks in the lists stay reachable for the leak check
    return lists;
}

int ClassOf(std::size_t size)
{
    std::size_t capacity = 16;
    for (int c = 0; c < kClasses; ++c, capacity *= 2)
        if (size <= capacity)
            return c;
    return kLarge;
}

std::size_t CapacityOf(int sizeClass) { return std::size_t{16} << sizeClass; }

void* Allocate(std::size_t size, const char*, int)
{
    const int sizeClass = ClassOf(size);
    if (sizeClass != kLarge) {
        Lists& lists = TheLists();
        const std::lock_guard lock(lists.mutex);
        if (FreeBlock* block = lists.heads[sizeClass]) {
            lists.heads[sizeClass] = block->next;
            return block;
        }
    }
    const std::size_t capacity = sizeClass == kLarge ? size : CapacityOf(sizeClass);
    auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + capacity));
    if (!raw)
        return nullptr;
    std::memcpy(raw, &sizeClass, sizeof sizeClass);
    if (sizeClass == kLarge)
        std::memcpy(raw + sizeof sizeClass, &size, sizeof size);
    return raw + kHeader;
}

void Release(void* block, const char*, int)
{
    if (!block)
        return;
    auto* raw = static_cast<unsigned char*>(block) - kHeader;
    int sizeClass = 0;
    std::memcpy(&sizeClass, raw, sizeof sizeClass);
    if (sizeClass == kLarge) {
        std::free(raw);
        return;
    }
    Lists& lists = TheLists();
    const std::lock_guard lock(lists.mutex);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = lists.heads[sizeClass];
    lists.heads[sizeClass] = freed;
}

std::size_t SizeOf(void* block)
{
    auto* raw = static_cast<unsigned char*>(block) - kHeader;
    int sizeClass = 0;
    std::memcpy(&sizeClass, raw, sizeof sizeClass);
    if (sizeClass != kLarge)
        return CapacityOf(sizeClass);
    std::size_t size = 0;
    std::memcpy(&size, raw + sizeof sizeClass, sizeof size);
    return size;
}

void* Reallocate(void* block, std::size_t size, const char* file, int line)
{
    if (!block)
        return Allocate(size, file, line);
    if (size == 0) {
        Release(block, file, line);
        return nullptr;
    }
    const std::size_t held = SizeOf(block);
    if (size <= held && ClassOf(size) != kLarge)
        return block;
    void* moved = Allocate(size, file, line);
    if (moved) {
        std::memcpy(moved, block, held < size ? held : size);
        Release(block, file, line);
    }
    return moved;
}

} // namespace

void RecycleCipherBlocks()
{
    if (!CRYPTO_set_mem_functions || !CRYPTO_set_mem_functions(Allocate, Reallocate, Release))
        return;
    // A test that forks while another thread holds the lists must not leave the child locked.
    ::pthread_atfork([] { TheLists().mutex.lock(); }, [] { TheLists().mutex.unlock(); },
                     [] { TheLists().mutex.unlock(); });
}

#else

void RecycleCipherBlocks() {}

#endif

} // namespace testing_support

#pragma once
// A large block that a reader fills from the front, its pages faulted in ahead of the reader
// by helper threads. A fresh page of memory costs the kernel a fault and a clearing; a reader
// that meets every page fresh pays them one after another between its reads, while the
// helpers pay them side by side, during the reads.
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace twain {

class PageWarmer {
public:
    // Starts the helpers over [block, block + bytes); the block outlives the warmer. None
    // start where the process has too few processors to spare.
    PageWarmer(unsigned char* block, std::size_t bytes);
    // Stops the helpers and waits for them: after it the block is the owner's alone.
    ~PageWarmer();
    PageWarmer(const PageWarmer&) = delete;
    PageWarmer& operator=(const PageWarmer&) = delete;

    // The reader has filled the block up to `offset` (from the block's start): what lies
    // before it needs no helper.
    void Reached(std::size_t offset);

private:
    void Help(const std::stop_token& stop);

    unsigned char* pages_ = nullptr; // the block's first whole page
    std::size_t start_ = 0;          // its offset in the block
    std::size_t bytes_ = 0;          // from there to the block's end
    std::atomic<std::size_t> next_{0};
    std::vector<std::jthread> helpers_;
};

} // namespace twain

#include "foundation/TSLtabArray2DCL.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>
#include <numeric>

namespace {

// Blocks given back are kept, a few per thread, for the next table: a small table lives for
// one row or one statement, and mapping and unmapping its block each time costs page faults
// and, in a process with threads, a flush of every processor's address cache. The ones kept
// are unmapped when their thread ends; beyond the few, blocks go back to the system at once.
constexpr int kKeptBlocks = 16;

// Trivially destructible, so that a block given back while the thread's other objects are
// destroyed still finds it; `closed` sends such a block to the system.
struct KeptBlocks {
    void* Blocks[kKeptBlocks];
    int Count;
    bool Closed;
};
thread_local KeptBlocks kept{};

struct KeptBlocksRelease {
    KeptBlocksRelease() = default;
    KeptBlocksRelease(const KeptBlocksRelease&) = delete;
    KeptBlocksRelease& operator=(const KeptBlocksRelease&) = delete;
    ~KeptBlocksRelease()
    {
        kept.Closed = true;
        while (kept.Count > 0)
            ::munmap(kept.Blocks[--kept.Count], kBlockBytes);
    }
    static constexpr std::size_t kBlockBytes = sizeof(std::array<uint32_t, TSLtabArray2DCL::BlockSide * TSLtabArray2DCL::BlockSide>);
};
thread_local KeptBlocksRelease keptRelease;

} // namespace

void TSLtabArray2DCL::Unmap::operator()(Block* block) const
{
    static_cast<void>(&keptRelease); // made on first use in this thread, so the kept blocks are released with it
    if (!kept.Closed && kept.Count < kKeptBlocks) {
        kept.Blocks[kept.Count++] = block;
        return;
    }
    ::munmap(block, sizeof(Block));
}

TSLtabArray2DCL::BlockPtr TSLtabArray2DCL::NewBlock()
{
    static_assert(KeptBlocksRelease::kBlockBytes == sizeof(Block));
    if (kept.Count > 0) {
        // A kept block is resident already; it starts empty like a new one.
        auto* block = static_cast<Block*>(kept.Blocks[--kept.Count]);
        block->fill(0);
        return BlockPtr(block);
    }
    void* pages = ::mmap(nullptr, sizeof(Block), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        throw std::bad_alloc();
    // Anonymous pages read as zero: every handle starts empty.
    return BlockPtr(static_cast<Block*>(pages));
}

bool TSLtabArray2DCL::MakeBlock(uint32_t row, uint32_t col)
{
    const uint32_t neededRows = row / rowPerBlock_ + 1;
    const uint32_t neededCols = col / colPerBlock_ + 1;
    if (rowBlocks_ >= neededRows && colBlocks_ >= neededCols)
        return true;
    const uint32_t newRows = std::max(rowBlocks_, neededRows);
    const uint32_t newCols = std::max(colBlocks_, neededCols);

    std::vector<BlockPtr> table(static_cast<size_t>(newRows) * newCols);
    for (uint32_t rb = 0; rb < newRows; ++rb) {
        for (uint32_t cb = 0; cb < newCols; ++cb) {
            auto& entry = table[Get2DArrayIndex(rb, newCols, cb)];
            if (rb < rowBlocks_ && cb < colBlocks_)
                entry = std::move(blocks_[Get2DArrayIndex(rb, colBlocks_, cb)]);
            else
                entry = NewBlock();
        }
    }
    blocks_ = std::move(table);

    const size_t oldRowMap = rowMap_.size();
    rowMap_.resize(static_cast<size_t>(newRows) * rowPerBlock_);
    std::iota(rowMap_.begin() + static_cast<std::ptrdiff_t>(oldRowMap), rowMap_.end(), static_cast<uint32_t>(oldRowMap));
    const size_t oldColMap = colMap_.size();
    colMap_.resize(static_cast<size_t>(newCols) * colPerBlock_);
    std::iota(colMap_.begin() + static_cast<std::ptrdiff_t>(oldColMap), colMap_.end(), static_cast<uint32_t>(oldColMap));

    rowBlocks_ = newRows;
    colBlocks_ = newCols;
    return true;
}

uint32_t* TSLtabArray2DCL::GetDataPointer(uint32_t row, uint32_t col)
{
    const uint32_t pr = rowMap_[row];
    const uint32_t pc = colMap_[col];
    Block& block = *blocks_[GetBlockIndex(pr, pc)];
    return &block[Get2DArrayIndex(pc % colPerBlock_, rowPerBlock_, pr % rowPerBlock_)];
}

bool TSLtabArray2DCL::Set(uint32_t row, uint32_t col, uint32_t handle)
{
    MakeBlock(row, col);
    *GetDataPointer(row, col) = handle;
    rowNum_ = std::max(rowNum_, row + 1);
    colNum_ = std::max(colNum_, col + 1);
    return true;
}

uint32_t TSLtabArray2DCL::Get(uint32_t row, uint32_t col) const
{
    if (row >= rowNum_ || col >= colNum_)
        return 0;
    const uint32_t pr = rowMap_[row];
    const uint32_t pc = colMap_[col];
    const Block& block = *blocks_[GetBlockIndex(pr, pc)];
    return block[Get2DArrayIndex(pc % colPerBlock_, rowPerBlock_, pr % rowPerBlock_)];
}

bool TSLtabArray2DCL::SwapRow(uint32_t a, uint32_t b)
{
    MakeBlock(a, 0);
    MakeBlock(b, 0);
    std::swap(rowMap_[a], rowMap_[b]);
    return true;
}

void TSLtabArray2DCL::Clear()
{
    blocks_.clear();
    rowMap_.clear();
    colMap_.clear();
    rowNum_ = colNum_ = rowBlocks_ = colBlocks_ = 0;
}

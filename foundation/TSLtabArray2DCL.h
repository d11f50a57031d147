#pragma once
// The 2-D array of cell handles of a string table, in blocks of 100 by 100, with a row
// map so that rows are exchanged without moving any handle.
//
// A block is pages mapped for it alone, its 100 handles of one column side by side: the
// pages come zeroed without being written, only the columns a table uses become resident
// (a summary table of 2 columns touches one page of ten), and they go back to the system
// with the block, but for a few kept per thread for the next small table. A table read for
// a load is freed once the records are built; from the heap its blocks would leave a hole
// below those records that the process keeps.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TSLtabArray2DCL {
public:
    static constexpr uint32_t BlockSide = 100;

    bool Set(uint32_t row, uint32_t col, uint32_t handle);
    // The handle, 0 outside the counts.
    uint32_t Get(uint32_t row, uint32_t col) const;
    bool SwapRow(uint32_t a, uint32_t b);
    bool MakeBlock(uint32_t row, uint32_t col);
    void Clear();

    uint32_t GetRowNum() const { return rowNum_; }
    uint32_t GetColNum() const { return colNum_; }
    uint32_t GetRowBlocks() const { return rowBlocks_; }
    uint32_t GetColBlocks() const { return colBlocks_; }
    uint32_t GetBlockIndex(uint32_t row, uint32_t col) const { return col / colPerBlock_ + (row / rowPerBlock_) * colBlocks_; }
    static uint32_t Get2DArrayIndex(uint32_t a, uint32_t b, uint32_t c) { return c + a * b; }
    uint32_t* GetDataPointer(uint32_t row, uint32_t col);

private:
    using Block = std::array<uint32_t, BlockSide * BlockSide>;
    struct Unmap {
        void operator()(Block* block) const;
    };
    using BlockPtr = std::unique_ptr<Block, Unmap>;
    static BlockPtr NewBlock();

    uint32_t rowNum_ = 0;
    uint32_t colNum_ = 0;
    std::vector<BlockPtr> blocks_;
    uint32_t rowBlocks_ = 0;
    uint32_t colBlocks_ = 0;
    uint32_t rowPerBlock_ = BlockSide;
    uint32_t colPerBlock_ = BlockSide;
    std::vector<uint32_t> colMap_;
    std::vector<uint32_t> rowMap_;
};

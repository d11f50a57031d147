#pragma once
// The paged cell store of a string table: a flat address space of bytes kept in four
// 16 KB pages in memory, the rest paged to a swap file of the table's own, and an
// append-only block allocator on top of it.
#include <QByteArray>

#include <cstdint>
#include <cstring>
#include <cstdio>
#include <memory>
#include <string>

// A growable byte buffer into which one block is copied for reading; never shrinks.
class TSMemUnitCL {
public:
    TSMemUnitCL() = default;
    TSMemUnitCL(const TSMemUnitCL&) = delete;
    TSMemUnitCL& operator=(const TSMemUnitCL&) = delete;
    TSMemUnitCL(TSMemUnitCL&&) = default;
    TSMemUnitCL& operator=(TSMemUnitCL&&) = default;

    // Makes room for n bytes (keeping nothing) and sets the content length to n.
    char* Prepare(int32_t n);
    const char* Data() const { return buffer_ ? buffer_.get() : ""; }
    int32_t Capacity() const { return capacity_; }
    int32_t Length() const { return length_; }
    void Release();

private:
    std::unique_ptr<char[]> buffer_;
    int32_t capacity_ = 0;
    int32_t length_ = 0;
};

class TSBinaryFileCL {
public:
    static constexpr int PageSize = 16384;
    static constexpr int SlotCount = 4;

    TSBinaryFileCL();
    ~TSBinaryFileCL();
    TSBinaryFileCL(const TSBinaryFileCL&) = delete;
    TSBinaryFileCL& operator=(const TSBinaryFileCL&) = delete;

    // len contiguous bytes from addr on, valid until the next access; len spans at most
    // two pages. Longer copies go through GetMemory / SetMemory.
    char* GetNeedMemArea(int addr, int len);
    bool GetMemory(void* dst, int addr, unsigned len);
    bool SetMemory(const void* src, int addr, unsigned len);
    char Peek(int addr);
    bool Poke(int addr, char c);
    int32_t GetInt(int addr);
    bool SetInt(int addr, int32_t v);
    uint32_t GetUINT(int addr);
    bool SetUINT(int addr, uint32_t v);

    // The single paging steps.
    int GetMuchingPageNum(int first, int last) const;
    char* GetRPageAdrFromVAdr(int slot, int addr) const;
    void ChangePri(int slot);
    bool SetPagingArea(int slot, int page);
    void SwapPage(int slotA, int slotB);
    bool SetMemFileAccessPos(long pos);

    // The swap file's path, the file made by this call when the store has not needed it yet;
    // empty when it could not be created.
    const std::string& FileName();

private:
    // One fixed-size value at addr, copied so that no alignment is assumed.
    template <typename T>
    T Load(int addr)
    {
        T v;
        std::memcpy(&v, GetNeedMemArea(addr, sizeof v), sizeof v);
        return v;
    }
    template <typename T>
    bool Store(int addr, T v)
    {
        std::memcpy(GetNeedMemArea(addr, sizeof v), &v, sizeof v);
        return true;
    }

    struct FileCloser {
        void operator()(FILE* f) const { std::fclose(f); }
    };
    struct AlignedFree {
        void operator()(char* p) const;
    };

    // Makes the file at the first need only: most tables never page, and a table is often
    // made for one row.
    bool EnsureSwapFile();
    void CreateSwapFile();
    void WriteBack(int slot);
    void ReadPage(int slot, int page);

    std::unique_ptr<char, AlignedFree> pageMemory_;
    // The stream buffer outlives the stream that writes into it.
    std::unique_ptr<char[]> streamBuffer_;
    std::unique_ptr<FILE, FileCloser> file_;
    int32_t recency_[SlotCount] = {0, 1, 2, 3};
    char* pages_[SlotCount] = {};
    int32_t pageNumbers_[SlotCount + 1] = {0, 1, 2, 3, -1};
    std::string fileName_;
    QByteArray folder_; // where the file goes: the temporary folder when the store was made
    bool fileTried_ = false;
};

class TSMemoryCL : public TSBinaryFileCL {
public:
    TSMemoryCL();

    // A new block holding n bytes copied from data; returns its handle.
    uint32_t GetMem(unsigned n, const void* data);
    // Reserves n bytes without writing them; returns their first address.
    uint32_t KeepMemArea(unsigned n);
    bool FreeMem(unsigned handle);
    // Copies the block into unit; false for handle 0.
    bool GetMPtr(unsigned handle, TSMemUnitCL& unit);
    void Clear();

    uint32_t Top() const { return top_; }

private:
    uint32_t top_ = 0;
};

#include "foundation/TSMemoryCL.h"

#include "platform/vcl/Exception.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {
constexpr size_t StreamBufferSize = 131072;

// The temporary folder as it stands when a store is made; empty when it does not exist.
// The folder is resolved again only when TMPDIR names another one, or when it was missing:
// resolving follows every link of the path, and a table is often made for one row. A folder
// removed since refuses the file just as an empty path does.
QByteArray TemporaryFolder()
{
    struct TempFolder {
        QByteArray Variable;
        QByteArray Resolved;
        bool Known = false;
    };
    thread_local TempFolder temp;
    const char* const set = std::getenv("TMPDIR");
    const QByteArrayView variable = set ? QByteArrayView(set) : QByteArrayView();
    if (!temp.Known || temp.Resolved.isEmpty() || temp.Variable != variable) {
        temp.Variable = variable.toByteArray();
        temp.Resolved = QFile::encodeName(QDir::tempPath());
        temp.Known = true;
    }
    return temp.Resolved;
}

} // namespace

// ---- TSMemUnitCL

char* TSMemUnitCL::Prepare(int32_t n)
{
    if (capacity_ < n || !buffer_) {
        buffer_ = std::make_unique<char[]>(static_cast<size_t>(std::max(n, 1)));
        capacity_ = std::max(n, 1);
    }
    length_ = n;
    return buffer_.get();
}

void TSMemUnitCL::Release()
{
    buffer_.reset();
    capacity_ = 0;
    length_ = 0;
}

// ---- TSBinaryFileCL

void TSBinaryFileCL::AlignedFree::operator()(char* p) const
{
    std::free(p);
}

TSBinaryFileCL::TSBinaryFileCL()
    : pageMemory_(static_cast<char*>(std::aligned_alloc(32, PageSize * SlotCount)))
{
    if (!pageMemory_)
        throw std::bad_alloc();
    std::memset(pageMemory_.get(), 0, PageSize * SlotCount);
    for (int slot = 0; slot < SlotCount; ++slot)
        pages_[slot] = pageMemory_.get() + slot * PageSize;
    folder_ = TemporaryFolder();
}

TSBinaryFileCL::~TSBinaryFileCL()
{
    file_.reset();
    if (!fileName_.empty())
        ::unlink(fileName_.c_str());
}

const std::string& TSBinaryFileCL::FileName()
{
    static_cast<void>(EnsureSwapFile()); // a file that cannot be made leaves the name empty
    return fileName_;
}

bool TSBinaryFileCL::EnsureSwapFile()
{
    // One attempt per store, as when the file was made with the store: a store that could
    // not make it works in memory until a page has to leave it.
    if (!fileTried_) {
        fileTried_ = true;
        CreateSwapFile();
    }
    return static_cast<bool>(file_);
}

// Each table gets a file of its own in the temporary folder of its making: the name is drawn
// at random and the file created exclusively, so two tables made in the same second never
// share one.
void TSBinaryFileCL::CreateSwapFile()
{
    if (folder_.isEmpty())
        return;
    // Seeded once per thread: a table is often made for one row, and seeding costs more than
    // the file. The exclusive creation below is what keeps two tables apart.
    thread_local std::mt19937 draw{std::random_device{}()};
    for (int attempt = 0; attempt < 64; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "/%08X.TMP", static_cast<unsigned>(draw()));
        const std::string path = folder_.toStdString() + name;
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return; // the store works in memory until it needs the file
        }
        file_.reset(::fdopen(fd, "w+b"));
        if (!file_) {
            ::close(fd);
            ::unlink(path.c_str());
            return;
        }
        fileName_ = path; // the stream's buffer comes with its first use: most tables never page
        return;
    }
}

bool TSBinaryFileCL::SetMemFileAccessPos(long pos)
{
    if (!file_)
        return false;
    // Every read and write of the file is positioned here first, so no operation precedes this.
    if (!streamBuffer_) {
        streamBuffer_ = std::make_unique<char[]>(StreamBufferSize);
        std::setvbuf(file_.get(), streamBuffer_.get(), _IOFBF, StreamBufferSize);
    }
    return std::fseek(file_.get(), pos, SEEK_SET) == 0;
}

void TSBinaryFileCL::WriteBack(int slot)
{
    if (!EnsureSwapFile())
        throw Exception(QStringLiteral("一時フォルダに作業ファイルを作成できません。"));
    if (!SetMemFileAccessPos(static_cast<long>(pageNumbers_[slot]) * PageSize)
        || std::fwrite(pages_[slot], PageSize, 1, file_.get()) != 1)
        throw Exception(QStringLiteral("作業ファイル %1 に書き込めません。").arg(QFile::decodeName(fileName_.c_str())));
}

void TSBinaryFileCL::ReadPage(int slot, int page)
{
    // A page beyond the end of the file was never written: its bytes are never read.
    if (SetMemFileAccessPos(static_cast<long>(page) * PageSize))
        (void)std::fread(pages_[slot], 1, PageSize, file_.get());
    pageNumbers_[slot] = page;
}

int TSBinaryFileCL::GetMuchingPageNum(int first, int last) const
{
    for (const int slot : recency_) {
        if (pageNumbers_[slot] != first)
            continue;
        if (first == last || (last == first + 1 && pageNumbers_[slot + 1] == last))
            return slot;
    }
    return -1;
}

char* TSBinaryFileCL::GetRPageAdrFromVAdr(int slot, int addr) const
{
    return pages_[slot] + (addr - pageNumbers_[slot] * PageSize);
}

void TSBinaryFileCL::ChangePri(int slot)
{
    int* const position = std::find(recency_, recency_ + SlotCount, slot);
    std::rotate(recency_, position, position + 1);
}

bool TSBinaryFileCL::SetPagingArea(int slot, int page)
{
    if (pageNumbers_[slot] == page)
        return true;
    WriteBack(slot);
    ReadPage(slot, page);
    return true;
}

void TSBinaryFileCL::SwapPage(int slotA, int slotB)
{
    auto temporary = std::make_unique<char[]>(PageSize);
    std::memcpy(temporary.get(), pages_[slotA], PageSize);
    std::memcpy(pages_[slotA], pages_[slotB], PageSize);
    std::memcpy(pages_[slotB], temporary.get(), PageSize);
    std::swap(pageNumbers_[slotA], pageNumbers_[slotB]);
}

char* TSBinaryFileCL::GetNeedMemArea(int addr, int len)
{
    const int first = addr / PageSize;
    const int last = (addr + std::max(len, 1) - 1) / PageSize;
    if (last > first + 1)
        throw std::out_of_range("an access of the cell store spans more than two pages");

    if (const int slot = GetMuchingPageNum(first, last); slot >= 0) {
        ChangePri(slot);
        return GetRPageAdrFromVAdr(slot, addr);
    }
    if (first == last) {
        const int slot = recency_[SlotCount - 1];
        WriteBack(slot);
        ReadPage(slot, first);
        ChangePri(slot);
        return GetRPageAdrFromVAdr(slot, addr);
    }
    // Two pages: slots 0 and 1 lie next to each other in memory.
    const int wanted[2] = {first, last};
    for (int target = 0; target < 2; ++target) {
        const int holder = static_cast<int>(std::find(pageNumbers_, pageNumbers_ + SlotCount, wanted[target]) - pageNumbers_);
        if (holder == target)
            continue;
        if (holder < SlotCount)
            SwapPage(holder, target);
        else
            SetPagingArea(target, wanted[target]);
    }
    ChangePri(1);
    ChangePri(0);
    return GetRPageAdrFromVAdr(0, addr);
}

// Copies go page by page, so a block of any length fits through the four slots.
bool TSBinaryFileCL::GetMemory(void* dst, int addr, unsigned len)
{
    auto* out = static_cast<char*>(dst);
    while (len > 0) {
        const unsigned chunk = std::min<unsigned>(len, PageSize - addr % PageSize);
        std::memcpy(out, GetNeedMemArea(addr, static_cast<int>(chunk)), chunk);
        out += chunk;
        addr += static_cast<int>(chunk);
        len -= chunk;
    }
    return true;
}

bool TSBinaryFileCL::SetMemory(const void* src, int addr, unsigned len)
{
    const auto* in = static_cast<const char*>(src);
    while (len > 0) {
        const unsigned chunk = std::min<unsigned>(len, PageSize - addr % PageSize);
        std::memcpy(GetNeedMemArea(addr, static_cast<int>(chunk)), in, chunk);
        in += chunk;
        addr += static_cast<int>(chunk);
        len -= chunk;
    }
    return true;
}

char TSBinaryFileCL::Peek(int addr)
{
    return *GetNeedMemArea(addr, 1);
}

bool TSBinaryFileCL::Poke(int addr, char c)
{
    *GetNeedMemArea(addr, 1) = c;
    return true;
}

int32_t TSBinaryFileCL::GetInt(int addr)
{
    return Load<int32_t>(addr);
}

bool TSBinaryFileCL::SetInt(int addr, int32_t v)
{
    return Store(addr, v);
}

uint32_t TSBinaryFileCL::GetUINT(int addr)
{
    return Load<uint32_t>(addr);
}

bool TSBinaryFileCL::SetUINT(int addr, uint32_t v)
{
    return Store(addr, v);
}

// ---- TSMemoryCL

TSMemoryCL::TSMemoryCL()
{
    Clear();
}

uint32_t TSMemoryCL::KeepMemArea(unsigned n)
{
    // Addresses are signed 32-bit: one store holds at most 2 GB.
    if (n > static_cast<unsigned>(INT32_MAX) - top_)
        throw Exception(QStringLiteral("表のデータが2GBを超えました。"));
    const uint32_t address = top_;
    top_ += n;
    return address;
}

uint32_t TSMemoryCL::GetMem(unsigned n, const void* data)
{
    if (n > static_cast<unsigned>(INT32_MAX) - 4)
        throw Exception(QStringLiteral("表のデータが2GBを超えました。"));
    const uint32_t handle = KeepMemArea(4 + n);
    SetUINT(static_cast<int>(handle), n);
    SetMemory(data, static_cast<int>(handle + 4), n);
    return handle;
}

bool TSMemoryCL::FreeMem(unsigned)
{
    return true;
}

bool TSMemoryCL::GetMPtr(unsigned handle, TSMemUnitCL& unit)
{
    if (handle == 0)
        return false;
    const uint32_t n = GetUINT(static_cast<int>(handle));
    char* const buffer = unit.Prepare(static_cast<int32_t>(n));
    GetMemory(buffer, static_cast<int>(handle + 4), n);
    return true;
}

void TSMemoryCL::Clear()
{
    top_ = 0;
    static constexpr char dummy[4] = {};
    GetMem(sizeof dummy, dummy);
}

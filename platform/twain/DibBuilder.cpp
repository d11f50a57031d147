/*
 * Turns the bytes of a scanned frame into one memory block holding a bitmap header, an optional
 * colour table and the rows. Begin must accept the parameters first, and it chooses one of two
 * paths. When Direct() is true, the caller reads up to Room() bytes to Next() and reports them
 * with Received; otherwise it passes them to Add, which collects lines and converts each through
 * AddRow. Finish comes last, writes the header from the rows that really arrived and gives the
 * block away, so another page needs a new Begin.
 */
#include "platform/twain/DibBuilder.h"

#include "platform/twain/PixelOrder.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace Qt::StringLiterals;

namespace twain {

namespace {

// 2 MiB; aligning the block to this lets the kernel back it with huge pages from its first byte.
constexpr std::size_t kLargePage = 2u << 20;

} // namespace

bool DibBuilder::Refuse(const QString& reason)
{
    refusal_ = u"スキャナーの画像の形式が正しくありません: "_s + reason;
    return false;
}

bool DibBuilder::Begin(const SANE_Parameters& p)
{
    params_ = p;
    refusal_.clear();
    if (p.depth != 1 && p.depth != 8 && p.depth != 16)
        return Refuse(u"深さ%1ビット"_s.arg(p.depth));
    colour_ = p.format == SANE_FRAME_RGB;
    if (!colour_ && p.format != SANE_FRAME_GRAY)
        return Refuse(u"フレーム形式%1"_s.arg(static_cast<int>(p.format)));
    if (colour_ && p.depth == 1)
        return Refuse(u"1ビットのカラー"_s);
    if (p.pixels_per_line <= 0 || p.pixels_per_line > kMostPixelsPerLine)
        return Refuse(u"1行%1画素"_s.arg(p.pixels_per_line));
    // Zero or negative line counts pass, as a device may not know the length beforehand. Such a
    // page never goes the direct way, which must size its block in advance.
    if (p.lines > kMostLines)
        return Refuse(u"%1行"_s.arg(p.lines));
    // A line holds at least its pixels' samples; a shorter one would be read past its end.
    const std::size_t channels = colour_ ? 3 : 1;
    // Rounded up to whole bytes: 1001 one-bit pixels need 126 bytes.
    const std::size_t needed = (static_cast<std::size_t>(p.pixels_per_line) * channels * static_cast<std::size_t>(p.depth) + 7) / 8;
    if (p.bytes_per_line <= 0 || static_cast<std::size_t>(p.bytes_per_line) < needed)
        return Refuse(u"1行%1バイト(%2画素には%3バイト必要)"_s.arg(p.bytes_per_line).arg(p.pixels_per_line).arg(needed));

    bits_ = colour_ ? 24 : p.depth == 1 ? 1 : 8;
    width_ = p.pixels_per_line;
    // Rounded up to 4 bytes: 101 colour pixels are 2424 bits, or 303 bytes, and take 304.
    rowBytes_ = ((static_cast<std::size_t>(width_) * static_cast<std::size_t>(bits_) + 31) / 32) * 4;
    // The pixels start at 40 for colour, 48 for 1 bit and 1064 for grey with its 256 entries.
    header_ = 40 + static_cast<std::size_t>(Colours()) * 4;
    line_.clear();
    rows_.clear();
    // An earlier page's warmer must stop before its block is freed by the reset below.
    warmer_.reset();
    direct_ = colour_ && p.depth == 8 && p.lines > 0 && static_cast<std::size_t>(p.bytes_per_line) == rowBytes_;
    if (direct_) {
        capacity_ = header_ + rowBytes_ * static_cast<std::size_t>(p.lines);
        // A page is hundreds of megabytes at high resolutions: large pages spare most of
        // the faults of filling it.
        void* memory = nullptr;
        // Memory from posix_memalign may be released with free, as Block does.
        if (posix_memalign(&memory, kLargePage, capacity_) != 0)
            memory = nullptr;
        else
            static_cast<void>(madvise(memory, capacity_, MADV_HUGEPAGE)); // only a hint
        block_.reset(static_cast<unsigned char*>(memory));
        if (!block_)
            return Refuse(u"%1バイトのメモリを確保できません"_s.arg(capacity_));
        received_ = 0;
        swapped_ = 0;
        warmer_ = std::make_unique<PageWarmer>(block_.get(), capacity_);
    }
    return true;
}

// The size must not exceed Room(); nothing here checks it.
void DibBuilder::Received(std::size_t size)
{
    received_ += size;
    // The warmer counts from the block's start, so the header is included.
    if (warmer_)
        warmer_->Reached(header_ + received_);
    // Whole pixels only: a read may end inside one.
    unsigned char* pixels = block_.get() + header_;
    const std::size_t end = received_ - received_ % 3;
    SwapRedBlue(pixels + swapped_, end - swapped_);
    // Remembers how far the swap has come, since swapping the same bytes again would undo it.
    swapped_ = end;
}

void DibBuilder::Add(const unsigned char* data, std::size_t size)
{
    const std::size_t lineBytes = static_cast<std::size_t>(params_.bytes_per_line);
    while (size > 0) {
        // A line may be spread over several calls, its beginning waiting in line_. Full lines are
        // cleared at once, so there is always room for at least one byte and the loop advances.
        const std::size_t take = std::min(size, lineBytes - line_.size());
        line_.insert(line_.end(), data, data + take);
        data += take;
        size -= take;
        if (line_.size() == lineBytes) {
            AddRow();
            line_.clear();
        }
    }
}

Block DibBuilder::Finish(std::size_t& size)
{
    // Stopped before the block leaves this object, as the new owner may free it at any time.
    warmer_.reset();
    // Whole rows only, so a page that ends early gets its true height: 1000 bytes in rows of 300
    // make 3 rows.
    const std::size_t height = direct_ ? received_ / rowBytes_ : rows_.size() / rowBytes_;
    size = header_ + height * rowBytes_;
    Block dib = direct_ ? std::move(block_) : Block(static_cast<unsigned char*>(std::malloc(size)), &std::free);
    if (!dib)
        return dib;
    if (!direct_ && !rows_.empty())
        std::memcpy(dib.get() + header_, rows_.data(), rows_.size());
    unsigned char* d = dib.get();
    auto put32 = [d](std::size_t at, std::uint32_t v) { std::memcpy(d + at, &v, 4); };
    auto put16 = [d](std::size_t at, std::uint16_t v) { std::memcpy(d + at, &v, 2); };
    // Clears the fields not set below; a compression field of 0 means plain pixels.
    std::memset(d, 0, 40);
    put32(0, 40);
    put32(4, static_cast<std::uint32_t>(width_));
    put32(8, static_cast<std::uint32_t>(-static_cast<std::int32_t>(height))); // top-down
    put16(12, 1);
    put16(14, static_cast<std::uint16_t>(bits_));
    put32(20, static_cast<std::uint32_t>(height * rowBytes_));
    put32(32, static_cast<std::uint32_t>(Colours()));
    for (int i = 0; i < Colours(); ++i) {
        // 1 bit: 0 white, 1 black, as SANE's line art counts; 8 bits: grey levels.
        const auto level = static_cast<unsigned char>(bits_ == 1 ? (i == 0 ? 255 : 0) : i);
        std::memset(d + 40 + static_cast<std::size_t>(i) * 4, level, 3);
        d[40 + static_cast<std::size_t>(i) * 4 + 3] = 0;
    }
    return dib;
}

void DibBuilder::AddRow()
{
    const std::size_t at = rows_.size();
    // The zeros become the row's padding. The pointer is taken afterwards because growing the
    // vector may move it.
    rows_.resize(at + rowBytes_, 0);
    unsigned char* to = &rows_[at];
    const unsigned char* from = line_.data();
    const bool wide = params_.depth == 16;
    const auto sample = [&](int i) -> unsigned char {
        if (!wide)
            return from[i];
        std::uint16_t v;
        std::memcpy(&v, from + 2 * i, 2);
        // Samples are in the machine's byte order, so 0x1234 becomes 0x12.
        return static_cast<unsigned char>(v >> 8);
    };
    if (bits_ == 1) {
        // The bits need no inverting, because the table written in Finish makes 0 white.
        std::memcpy(to, from, static_cast<std::size_t>((width_ + 7) / 8));
    } else if (bits_ == 8) {
        for (int x = 0; x < width_; ++x)
            to[x] = sample(x);
    } else {
        // Reverses red-green-blue into the bitmap's blue-green-red; the direct path does this in
        // Received.
        for (int x = 0; x < width_; ++x) {
            to[3 * x] = sample(3 * x + 2);
            to[3 * x + 1] = sample(3 * x + 1);
            to[3 * x + 2] = sample(3 * x);
        }
    }
}

} // namespace twain

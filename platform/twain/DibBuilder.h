#pragma once
// A SANE frame made into a packed DIB, the form a native transfer hands over. The device's
// parameters are outside input: a page whose depth, format, width or bytes per line do not add
// up is refused with the reason, before a byte is read.
#include "platform/twain/PageWarmer.h"

#include <QString>

#include <sane/sane.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

namespace twain {

// A malloc'd block, the form a native transfer hands over.
using Block = std::unique_ptr<unsigned char, decltype(&std::free)>;

// The widest line and the most lines a page may have (a DIB's sizes, and far beyond any scanner).
inline constexpr int kMostPixelsPerLine = 1 << 16;
inline constexpr int kMostLines = 1 << 17;

// 8-bit grey with its grey table, 1-bit with a two-colour table (white, black), or 24-bit
// colour; rows top-down (a negative height), each padded to 4 bytes; 16-bit samples keep their
// high byte. A colour frame whose lines are already padded is read straight into the block,
// its pixels turned to blue-green-red as they come and its pages faulted in ahead of the reads.
class DibBuilder {
public:
    // False, with Refusal() saying why, for parameters that do not describe a page it can build.
    bool Begin(const SANE_Parameters& p);
    const QString& Refusal() const { return refusal_; }

    // Where the next bytes of a direct read go, and how many fit.
    bool Direct() const { return direct_; }
    unsigned char* Next() { return block_.get() + header_ + received_; }
    std::size_t Room() const { return capacity_ - header_ - received_; }
    void Received(std::size_t size);
    // Bytes of a read that is not direct, cut into lines of bytes_per_line.
    void Add(const unsigned char* data, std::size_t size);
    // The DIB, or null when memory ran out; size is its length.
    Block Finish(std::size_t& size);

private:
    bool Refuse(const QString& reason);
    int Colours() const { return bits_ == 24 ? 0 : 1 << bits_; }
    void AddRow();

    SANE_Parameters params_{};
    QString refusal_;
    bool colour_ = false;
    int bits_ = 8;
    int width_ = 0;
    std::size_t rowBytes_ = 0;
    std::size_t header_ = 40;
    std::vector<unsigned char> line_;
    std::vector<unsigned char> rows_;
    bool direct_ = false;
    Block block_{nullptr, &std::free};
    std::unique_ptr<PageWarmer> warmer_; // after the block: stopped before the block goes
    std::size_t capacity_ = 0;
    std::size_t received_ = 0;
    std::size_t swapped_ = 0;
};

} // namespace twain

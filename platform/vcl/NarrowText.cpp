#include "platform/vcl/NarrowText.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace {

// One iconv descriptor; iconv keeps shift state, so each conversion resets it first.
class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~IconvHandle() { iconv_close(cd_); }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    // Converts one character unit at a time only when a run fails, so that one bad
    // character costs one replacement and the rest of the text survives.
    std::string convert(const char* in, size_t inLeft, size_t unit, const std::string& replacement)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.resize(inLeft * 2 + 16);
        char* src = const_cast<char*>(in);
        char* dst = out.data();
        size_t outLeft = out.size();
        while (inLeft > 0) {
            const size_t rc = iconv(cd_, &src, &inLeft, &dst, &outLeft);
            if (rc != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG) {
                const size_t used = static_cast<size_t>(dst - out.data());
                out.resize(out.size() * 2);
                dst = out.data() + used;
                outLeft = out.size() - used;
                continue;
            }
            // EILSEQ or EINVAL: skip one unit; a whole UTF-16 surrogate pair counts as one
            // character, while a lone high surrogate costs only itself.
            size_t skip = unit;
            if (unit == 2 && inLeft >= 4) {
                const auto unitAt = [src](size_t at) {
                    return static_cast<unsigned char>(src[at + 1]) << 8 | static_cast<unsigned char>(src[at]);
                };
                if (unitAt(0) >= 0xD800 && unitAt(0) <= 0xDBFF && unitAt(2) >= 0xDC00 && unitAt(2) <= 0xDFFF)
                    skip = 4;
            }
            skip = std::min(skip, inLeft);
            src += skip;
            inLeft -= skip;
            if (outLeft < replacement.size() + 1) {
                const size_t used = static_cast<size_t>(dst - out.data());
                out.resize(out.size() * 2 + replacement.size());
                dst = out.data() + used;
                outLeft = out.size() - used;
            }
            for (char c : replacement) {
                *dst++ = c;
                --outLeft;
            }
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(static_cast<size_t>(dst - out.data()));
        return out;
    }

private:
    iconv_t cd_;
};

// The converter's answer for a whole text: what a character it learns from gives.
std::string ConvertedNarrow(const char16_t* text, qsizetype size)
{
    // One converter per thread and direction, reset at every call: opening one is the
    // dearer part of a short conversion.
    thread_local IconvHandle cd("CP932", "UTF-16LE");
    return cd.convert(reinterpret_cast<const char*>(text), static_cast<size_t>(size) * 2, 2, "?");
}

// CP932 converts each character alone (it keeps no state), so a text is the characters' own
// bytes one after another. Those of each character below U+10000 are learnt from the
// converter the first time the character is met, and the next texts are looked up: the
// converter decodes UTF-16 and searches its tables again for every character. An entry is 0
// until learnt, else kLearnt with the count of bytes and the bytes.
constexpr std::uint32_t kLearnt = 1u << 24;
std::array<std::atomic<std::uint32_t>, 0x10000> narrowBytes;

// 0 when the converter gives no one or two bytes for the character alone.
std::uint32_t LearnNarrow(char16_t c)
{
    const std::string bytes = ConvertedNarrow(&c, 1);
    if (bytes.empty() || bytes.size() > 2)
        return 0;
    const auto byte = [&bytes](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    const std::uint32_t entry = kLearnt | static_cast<std::uint32_t>(bytes.size()) << 16 | byte(0) << 8 |
                                (bytes.size() == 2 ? byte(1) : 0);
    narrowBytes[c].store(entry, std::memory_order_relaxed);
    return entry;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

} // namespace

AnsiString ToNarrowString(const UnicodeString& text)
{
    if (text.isEmpty())
        return {};
    // ASCII is the same in CP932: most texts need no converter.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLatin1().toStdString();
    const auto* const units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    std::string out;
    out.reserve(static_cast<std::size_t>(size) * 2);
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = units[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        // CP932 holds no character beyond U+FFFF: a pair is one character it lacks, and so is
        // a lone half.
        if (IsSurrogate(c)) {
            if (IsHighSurrogate(c) && i + 1 < size && IsSurrogate(units[i + 1]) && !IsHighSurrogate(units[i + 1]))
                ++i;
            out.push_back('?');
            continue;
        }
        std::uint32_t entry = narrowBytes[c].load(std::memory_order_relaxed);
        if (entry == 0 && (entry = LearnNarrow(c)) == 0)
            return ConvertedNarrow(units, size); // beyond what a table can hold: the converter's answer
        out.push_back(static_cast<char>(entry >> 8 & 0xFF));
        if ((entry >> 16 & 0xFF) == 2)
            out.push_back(static_cast<char>(entry & 0xFF));
    }
    return out;
}

UnicodeString ToWideString(const AnsiString& text)
{
    if (text.empty())
        return {};
    // CP932 leaves ASCII as it is; most cells are plain ASCII and need no converter.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    thread_local IconvHandle cd("UTF-16LE", "CP932");
    const std::string utf16 = cd.convert(text.data(), text.size(), 1, std::string("\xFD\xFF", 2));
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16.data()),
                              static_cast<qsizetype>(utf16.size() / 2));
}

UnicodeString ToWideString(const char* text)
{
    return text ? ToWideString(AnsiString(text)) : UnicodeString();
}

#include "platform/vcl/NarrowText.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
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

} // namespace

AnsiString ToNarrowString(const UnicodeString& text)
{
    if (text.isEmpty())
        return {};
    // ASCII is the same in CP932: most texts need no converter.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLatin1().toStdString();
    // One converter per thread and direction, reset at every call: opening one is the
    // dearer part of a short conversion.
    thread_local IconvHandle cd("CP932", "UTF-16LE");
    return cd.convert(reinterpret_cast<const char*>(text.utf16()),
                      static_cast<size_t>(text.size()) * 2, 2, "?");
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

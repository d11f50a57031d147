/*
 * Walks a printf format once, copying plain text and handing each conversion the next argument
 * from a cursor. A conversion is taken apart into flags, width and precision and put together
 * again without its size letters, because numbers are held at their widest type. Numbers then go
 * through snprintf, while text and characters are padded here as QString. A missing, surplus or
 * wrongly typed argument throws std::invalid_argument, so no partial text is returned.
 */
#include "platform/vcl/Format.h"

#include "platform/vcl/CLocale.h"
#include "platform/vcl/NarrowText.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace vcl {

FormatArg::FormatArg(const AnsiString& s) : kind_(Kind::Text), s_(ToWideString(s)) {}
FormatArg::FormatArg(const char* s) : kind_(Kind::Text), s_(ToWideString(s)) {}

// Either integer kind is accepted, but a real or a text throws. Values are held widened: an
// unsigned 4294967295 given to %d prints as 4294967295, not -1.
long long FormatArg::asSigned() const
{
    if (kind_ == Kind::Signed)
        return i_;
    if (kind_ == Kind::Unsigned)
        return static_cast<long long>(u_);
    throw std::invalid_argument("format: an integer conversion was given no integer");
}

unsigned long long FormatArg::asUnsigned() const
{
    if (kind_ == Kind::Unsigned)
        return u_;
    if (kind_ == Kind::Signed)
        return static_cast<unsigned long long>(i_);
    throw std::invalid_argument("format: an integer conversion was given no integer");
}

double FormatArg::asReal() const
{
    if (kind_ == Kind::Real)
        return d_;
    throw std::invalid_argument("format: a real conversion was given no real number");
}

const QString& FormatArg::asText() const
{
    if (kind_ == Kind::Text)
        return s_;
    throw std::invalid_argument("format: %s was given no text");
}

namespace {

class ArgCursor {
public:
    ArgCursor(const FormatArg* begin, const FormatArg* end) : it_(begin), end_(end) {}
    const FormatArg& next()
    {
        if (it_ == end_)
            throw std::invalid_argument("format: too few arguments");
        return *it_++;
    }
    bool done() const { return it_ == end_; }

private:
    const FormatArg* it_;
    const FormatArg* end_;
};

std::string CFormat(const std::string& conversion, auto value)
{
    // Held across both snprintf calls, so that the length measured by the first is the length the
    // second writes.
    const ScopedCLocale cLocale;
    const int n = std::snprintf(nullptr, 0, conversion.c_str(), value);
    if (n < 0)
        throw std::invalid_argument("format: bad conversion " + conversion);
    // One more than n for the terminating zero snprintf writes, cut off again below: 42 under
    // %5lld gives n 5, a buffer of 6 and a text of 5.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), conversion.c_str(), value);
    out.resize(static_cast<size_t>(n));
    return out;
}

// Precision cuts before width pads, both counted in UTF-16 units: abcdef with width 5 and
// precision 3 becomes two blanks and abc. A value of -1 switches either off.
QString PadText(QString text, bool leftAlign, int width, int precision)
{
    if (precision >= 0 && text.size() > precision)
        text.truncate(precision);
    if (text.size() < width) {
        const QString fill(width - text.size(), QLatin1Char(' '));
        text = leftAlign ? text + fill : fill + text;
    }
    return text;
}

} // namespace

UnicodeString FormatList(QStringView format, std::initializer_list<FormatArg> list)
{
    ArgCursor args(list.begin(), list.end());
    QString out;
    out.reserve(format.size() + 16);
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format[i];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (++i >= n)
            throw std::invalid_argument("format: lone % at the end");
        if (format[i] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            continue;
        }
        std::string flags;
        while (i < n && QStringView(u"-+ #0").contains(format[i]))
            flags += static_cast<char>(format[i++].unicode());
        int width = -1;
        if (i < n && format[i] == QLatin1Char('*')) {
            width = static_cast<int>(args.next().asSigned());
            // A negative width taken from an argument means left alignment, as in C: -8 becomes
            // the flag - and width 8.
            if (width < 0) {
                flags += '-';
                width = -width;
            }
            ++i;
        } else {
            // The first digit lifts width from -1 to 0 before adding: 12 gives 1, then 12.
            while (i < n && format[i].isDigit())
                width = std::max(width, 0) * 10 + format[i++].digitValue();
        }
        int precision = -1;
        if (i < n && format[i] == QLatin1Char('.')) {
            ++i;
            // A point without digits means precision 0; a negative one from an argument counts as
            // absent, since only values from 0 up are used later.
            precision = 0;
            if (i < n && format[i] == QLatin1Char('*')) {
                precision = static_cast<int>(args.next().asSigned());
                ++i;
            } else {
                while (i < n && format[i].isDigit())
                    precision = precision * 10 + format[i++].digitValue();
            }
        }
        while (i < n && QStringView(u"hlLqjzt").contains(format[i]))
            ++i; // sizes come from the argument itself
        if (i >= n)
            throw std::invalid_argument("format: conversion without a type");
        const char conv = static_cast<char>(format[i].unicode());
        std::string conversion = "%" + flags;
        if (width >= 0)
            conversion += std::to_string(width);
        if (precision >= 0)
            conversion += "." + std::to_string(precision);
        switch (conv) {
        case 'd':
        case 'i':
            // The size is always ll, to match the long long passed: %-6hd becomes %-6lld.
            out += QString::fromLatin1(CFormat(conversion + "lld", args.next().asSigned()));
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            out += QString::fromLatin1(CFormat(conversion + "ll" + conv, args.next().asUnsigned()));
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
            out += QString::fromLatin1(CFormat(conversion + conv, args.next().asReal()));
            break;
        case 'c':
            // Precision does not apply to a character, hence the -1.
            out += PadText(QString(QChar(static_cast<char16_t>(args.next().asUnsigned()))),
                           flags.find('-') != std::string::npos, width, -1);
            break;
        case 's':
            out += PadText(args.next().asText(), flags.find('-') != std::string::npos, width, precision);
            break;
        default:
            throw std::invalid_argument(std::string("format: unsupported conversion %") + conv);
        }
    }
    // A leftover argument is an error too, where C's printf would ignore it.
    if (!args.done())
        throw std::invalid_argument("format: too many arguments");
    return out;
}

AnsiString FormatNarrowList(const AnsiString& format, std::initializer_list<FormatArg> args)
{
    return ToNarrowString(FormatList(ToWideString(format), args));
}

} // namespace vcl

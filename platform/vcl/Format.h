#pragma once
// printf-style formatting into wide text, locale-free and type-checked at run time.
// The program builds its messages and statements from C format strings; this keeps
// those formats while taking QString and CP932 arguments and never overrunning a buffer.
#include "platform/vcl/UnicodeString.h"

#include <QStringView>

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace vcl {

class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Real, Text };

    template <std::signed_integral T>
    FormatArg(T v) : kind_(Kind::Signed), i_(v) {}
    template <std::unsigned_integral T>
    FormatArg(T v) : kind_(Kind::Unsigned), u_(v) {}
    template <std::floating_point T>
    FormatArg(T v) : kind_(Kind::Real), d_(static_cast<double>(v)) {}
    FormatArg(bool v) : kind_(Kind::Signed), i_(v ? 1 : 0) {}
    FormatArg(QChar c) : kind_(Kind::Unsigned), u_(c.unicode()) {}
    FormatArg(const QString& s) : kind_(Kind::Text), s_(s) {}
    FormatArg(QStringView s) : kind_(Kind::Text), s_(s.toString()) {}
    FormatArg(const char16_t* s) : kind_(Kind::Text), s_(QString::fromUtf16(s)) {}
    // Narrow arguments are CP932 text, as everywhere in the program.
    FormatArg(const AnsiString& s);
    FormatArg(const char* s);

    Kind kind() const { return kind_; }
    long long asSigned() const;
    unsigned long long asUnsigned() const;
    double asReal() const;
    const QString& asText() const;

private:
    Kind kind_;
    long long i_ = 0;
    unsigned long long u_ = 0;
    double d_ = 0;
    QString s_;
};

// Throws std::invalid_argument when the format and the arguments do not match.
UnicodeString FormatList(QStringView format, std::initializer_list<FormatArg> args);

template <typename... Args>
UnicodeString Format(QStringView format, const Args&... args)
{
    return FormatList(format, {FormatArg(args)...});
}

// The same for a narrow CP932 format; the result is CP932 too.
AnsiString FormatNarrowList(const AnsiString& format, std::initializer_list<FormatArg> args);

template <typename... Args>
AnsiString FormatNarrow(const AnsiString& format, const Args&... args)
{
    return FormatNarrowList(format, {FormatArg(args)...});
}

} // namespace vcl

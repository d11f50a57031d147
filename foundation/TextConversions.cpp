/*
 * Turns dates, times, byte patterns of doubles and substituted strings into text and back. The
 * date readers narrow down to one strict parser: text with a time is first cut at its blank, and
 * the date part then goes through the same digit and calendar checks as a bare date. Unusable date
 * or time input comes back as an invalid QDate or QTime, or as false, so callers must test the
 * result. The functions keep no state between calls apart from compiled patterns.
 */
#include "foundation/TextConversions.h"

#include "platform/vcl/Format.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

#include <bit>
#include <cstdint>

namespace Tavrel {

QDate ConvertMovementDate(const UnicodeString& text)
{
    const QString trimmed = text.trimmed();
    // Accepts ASCII digits only, so signs, inner blanks and full-width digits are refused before
    // toInt sees them.
    const auto allDigits = [](const QString& part) {
        return !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    QStringList parts;
    if (trimmed.size() == 8 && allDigits(trimmed)) {
        // Eight digits: year, month and day without separators.
        parts = {trimmed.left(4), trimmed.mid(4, 2), trimmed.mid(6, 2)};
    } else {
        // One separator throughout: "/" as the dates are stored, or "." where only digits
        // and periods can be typed.
        const QChar separator = trimmed.contains(u'.') ? u'.' : u'/';
        parts = trimmed.split(separator);
    }
    if (parts.size() != 3)
        return {};
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QString& part = parts[i];
        if (part.size() > (i == 0 ? 4 : 2) || !allDigits(part))
            return {};
        values[i] = part.toInt();
    }
    if (values[0] < 1)
        return {};
    return QDate(values[0], values[1], values[2]); // invalid when the day does not exist
}

namespace {

// A time of day as a person or a spreadsheet writes it: "h:mm" or "h:mm:ss".
QRegularExpressionMatch TimeOfDayMatch(const QString& text)
{
    // Only the shape is matched here: "25:00" passes, and ConvertTimeText relies on QTime to
    // reject it.
    static const QRegularExpression time(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    return time.match(text.trimmed());
}

} // namespace

QDate ConvertDateTimeText(const UnicodeString& text)
{
    // A time after the date ("2024/01/05 13:30", as a spreadsheet may write it) is read past.
    const QString trimmed = text.trimmed();
    // The cut is at the first blank; further blanks before the time are trimmed by TimeOfDayMatch.
    const qsizetype blank = trimmed.indexOf(u' ');
    if (blank < 0)
        return ConvertMovementDate(trimmed);
    if (!TimeOfDayMatch(trimmed.mid(blank + 1)).hasMatch())
        return {};
    return ConvertMovementDate(trimmed.left(blank));
}

QTime ConvertTimeText(const UnicodeString& text)
{
    const QRegularExpressionMatch m = TimeOfDayMatch(text);
    if (!m.hasMatch())
        return {};
    // Without seconds the third capture is empty and toInt gives 0, so "9:05" becomes 9:05:00.
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

std::string SubstituteString(std::string text, const std::string& search, const std::string& replacement)
{
    // An empty search is found at every position, so the loop below would never end.
    if (search.empty())
        return text;
    // Resuming after the inserted text lets "a" be replaced by "aa" without matching its own
    // output.
    for (size_t pos = text.find(search); pos != std::string::npos;
         pos = text.find(search, pos + replacement.size())) {
        text.replace(pos, search.size(), replacement);
    }
    return text;
}

std::string SubstituteString(const UnicodeString& text, const std::string& search, const std::string& replacement)
{
    return SubstituteString(ToNarrowString(text), search, replacement);
}

UnicodeString SubstituteString(const UnicodeString& text, const UnicodeString& search,
                               const UnicodeString& replacement)
{
    return ToWideString(SubstituteString(ToNarrowString(text), ToNarrowString(search), ToNarrowString(replacement)));
}

bool DivideTimeString(const UnicodeString& dateText, int* year, int* month, int* day)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*(\d{1,4})[/\-.](\d{1,2})[/\-.](\d{1,2})(?:\s.*)?$)"));
    const QRegularExpressionMatch m = pattern.match(dateText);
    if (!m.hasMatch())
        return false;
    // The pattern lets "2024/02/30" through; the calendar check stops it before any output is
    // written.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return false;
    *year = date.year();
    *month = date.month();
    *day = date.day();
    return true;
}

UnicodeString ConstructDateString(int year, int month, int day)
{
    return vcl::Format(u"%04d/%02d/%02d", year, month, day);
}

UnicodeString DateText(const QDate& date)
{
    // An invalid date has zero for all three parts and gives "0000/00/00".
    return ConstructDateString(date.year(), date.month(), date.day());
}

UnicodeString ChangeDoubleToString(double value)
{
    // Shifting the integer fixes the byte order whatever the machine's: 1.0 is 0x3FF0000000000000
    // and gives "000000000000F03F".
    const auto bits = std::bit_cast<std::uint64_t>(value);
    QString text;
    for (int i = 0; i < 8; ++i)
        text += vcl::Format(u"%02X", static_cast<unsigned>((bits >> (8 * i)) & 0xFF));
    return text;
}

double ChangeStringToDouble(const UnicodeString& text)
{
    if (text.size() != 16)
        return 0.0;
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        // Like strtol on the pair: reading stops at the first character that is no hex digit.
        unsigned byte = 0;
        // The pair "1G" gives 1 and "G1" gives 0; the following pairs are still read.
        for (int k = 0; k < 2; ++k) {
            const int digit = QStringView(u"0123456789ABCDEF").indexOf(text[2 * i + k].toUpper());
            if (digit < 0)
                break;
            byte = byte * 16 + static_cast<unsigned>(digit);
        }
        bits |= static_cast<std::uint64_t>(byte) << (8 * i);
    }
    return std::bit_cast<double>(bits);
}

} // namespace Tavrel

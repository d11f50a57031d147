#include "model/StrToHan.h"

#include <QChar>
#include <QHash>
#include <QLocale>

#include <cmath>
#include <limits>

namespace Tavrel {

namespace {

constexpr char16_t kVoicedMark = 0x3099;     // combining dakuten
constexpr char16_t kSemiVoicedMark = 0x309A; // combining handakuten

// Full-width to half-width, from the compatibility decompositions of Unicode itself:
// each full-width form decomposes <wide> to its ordinary character, and each half-width
// katakana <narrow> to its full-width one.
QHash<char16_t, char16_t> BuildTable()
{
    QHash<char16_t, char16_t> table;
    for (char32_t c = 0x3000; c <= 0xFFEF; ++c) {
        const QString decomposed = QChar::decomposition(c);
        if (decomposed.size() != 1)
            continue;
        const QChar::Decomposition tag = QChar::decompositionTag(c);
        // Only a 7-bit form: "￥" stays, as "¥" would be stored as "\\" and "￤" as "?".
        if (tag == QChar::Wide && decomposed[0].unicode() < 0x80)
            table.insert(static_cast<char16_t>(c), decomposed[0].unicode());
        else if (tag == QChar::Narrow && c >= 0xFF61 && c <= 0xFF9F) // half-width katakana only
            table.insert(decomposed[0].unicode(), static_cast<char16_t>(c));
    }
    // The spacing voicing marks share the half-width marks with the combining ones.
    table.insert(0x309B, 0xFF9E);
    table.insert(0x309C, 0xFF9F);
    return table;
}

const QHash<char16_t, char16_t>& HalfWidthTable()
{
    static const QHash<char16_t, char16_t> table = BuildTable();
    return table;
}

} // namespace

UnicodeString StrToHan(const UnicodeString& text)
{
    const QHash<char16_t, char16_t>& table = HalfWidthTable();
    UnicodeString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (const auto found = table.constFind(c.unicode()); found != table.cend()) {
            result += QChar(found.value());
            continue;
        }
        // A voiced katakana is its letter and a mark; both have half-width forms.
        const QString parts = QChar::decomposition(c.unicode());
        if (QChar::decompositionTag(c.unicode()) == QChar::Canonical && parts.size() == 2
            && (parts[1] == QChar(kVoicedMark) || parts[1] == QChar(kSemiVoicedMark))) {
            const auto letter = table.constFind(parts[0].unicode());
            if (letter != table.cend()) {
                result += QChar(letter.value());
                result += QChar(table.value(parts[1].unicode()));
                continue;
            }
        }
        result += c;
    }
    return result;
}

namespace {

// The half-width text of a typed number, as both readings take it. No number is longer than
// 64 characters: the rest could not continue it.
UnicodeString TypedNumberDigits(const UnicodeString& text)
{
    UnicodeString digits = StrToHan(text);
    digits.replace(QChar(0x2212), u'-'); // the minus sign a spreadsheet copies
    digits.remove(u',');
    return digits.trimmed();
}

} // namespace

nsDouble TypedNumber(const UnicodeString& text)
{
    const nsDouble value(TypedNumberDigits(text).left(64));
    return value.IsNull() || std::isfinite(value.value) ? value : nsDouble(0.0);
}

std::optional<double> TypedNumberOnly(const UnicodeString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(TypedNumberDigits(text), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> TypedWholeNumber(const UnicodeString& text)
{
    const std::optional<double> value = TypedNumberOnly(text);
    if (!value || *value != std::trunc(*value) || *value < std::numeric_limits<int>::min()
        || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

} // namespace Tavrel

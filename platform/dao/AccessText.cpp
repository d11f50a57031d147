#include "platform/dao/AccessText.h"

#include <sqlcipher/sqlite3.h>

#include <QString>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace dao {

namespace {

// ASCII and full-width Latin letters fold to lower case; nothing else changes.
char16_t Fold(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0xFF21 && c <= 0xFF3A) // Ａ..Ｚ
        return static_cast<char16_t>(c + 0x20);
    return c;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// One step of a pattern: a run of stars, or a test of exactly one character.
struct PatternStep {
    enum Kind { Star, Any, Digit, Class, Literal } kind = Literal;
    bool negate = false;
    char16_t literal = 0;
    QStringView members; // a class's members and ranges, without brackets and '!'
};

// A '[' without its ']' stands for itself; "[]" holds no class.
std::vector<PatternStep> ParsePattern(QStringView pattern)
{
    std::vector<PatternStep> steps;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const char16_t p = pattern[i].unicode();
        PatternStep step;
        if (p == u'*') {
            while (i < pattern.size() && pattern[i] == u'*')
                ++i;
            step.kind = PatternStep::Star;
            steps.push_back(step);
            continue;
        }
        ++i;
        if (p == u'?') {
            step.kind = PatternStep::Any;
        } else if (p == u'#') {
            step.kind = PatternStep::Digit;
        } else if (p == u'[' && pattern.indexOf(u']', i + 1) >= 0) {
            const qsizetype close = pattern.indexOf(u']', i + 1);
            step.kind = PatternStep::Class;
            if (pattern[i] == u'!' && i + 1 < close) {
                step.negate = true;
                ++i;
            }
            step.members = pattern.sliced(i, close - i);
            i = close + 1;
        } else {
            step.literal = Fold(p);
        }
        steps.push_back(step);
    }
    return steps;
}

bool InClass(QStringView members, char16_t c)
{
    const char16_t folded = Fold(c);
    qsizetype i = 0;
    while (i < members.size()) {
        const char16_t low = members[i].unicode();
        if (i + 2 < members.size() && members[i + 1] == u'-') {
            const char16_t high = members[i + 2].unicode();
            if ((c >= low && c <= high) || (folded >= Fold(low) && folded <= Fold(high)))
                return true;
            i += 3;
        } else {
            if (Fold(low) == folded)
                return true;
            ++i;
        }
    }
    return false;
}

bool MatchesOne(const PatternStep& step, char16_t c)
{
    switch (step.kind) {
    case PatternStep::Any:
        return true;
    case PatternStep::Digit:
        return IsDigit(c);
    case PatternStep::Class:
        return InClass(step.members, c) != step.negate;
    default:
        return Fold(c) == step.literal;
    }
}

// Every step but a star takes exactly one character, so on a mismatch it is enough to let the
// latest star take one character more: time is at most text length times pattern length.
bool Match(QStringView text, const std::vector<PatternStep>& steps)
{
    const auto stepCount = static_cast<qsizetype>(steps.size());
    qsizetype ti = 0;
    qsizetype si = 0;
    qsizetype starStep = -1; // the latest star seen
    qsizetype starText = 0;  // where the text after it resumes
    while (ti < text.size()) {
        if (si < stepCount && steps[si].kind == PatternStep::Star) {
            starStep = si++;
            starText = ti;
        } else if (si < stepCount && MatchesOne(steps[si], text[ti].unicode())) {
            ++si;
            ++ti;
        } else if (starStep >= 0) {
            si = starStep + 1;
            ti = ++starText;
        } else {
            return false;
        }
    }
    while (si < stepCount && steps[si].kind == PatternStep::Star)
        ++si;
    return si == stepCount;
}

// A pattern compiled once per statement: the engine keeps it with the statement's constant
// argument (sqlite3_set_auxdata) and hands it back for every row.
struct CompiledPattern {
    QString text; // owns what the steps' class members point into
    std::vector<PatternStep> steps;
};

void FreeCompiledPattern(void* pattern)
{
    delete static_cast<CompiledPattern*>(pattern);
}

// The row's text as UTF-16 in a buffer kept per thread, so that a row costs no allocation.
QStringView Utf16Of(const char* utf8, int bytes)
{
    thread_local std::u16string buffer;
    buffer.resize(static_cast<std::size_t>(bytes));
    std::size_t n = 0;
    bool ascii = true;
    for (int i = 0; i < bytes; ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x80) {
            ascii = false;
            break;
        }
        buffer[n++] = c;
    }
    if (ascii)
        return QStringView(buffer.data(), static_cast<qsizetype>(n));
    const QString wide = QString::fromUtf8(utf8, bytes);
    buffer.assign(reinterpret_cast<const char16_t*>(wide.utf16()), static_cast<std::size_t>(wide.size()));
    return QStringView(buffer.data(), static_cast<qsizetype>(buffer.size()));
}

void LikeFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    (void)argc;
    // SQL's like(pattern, text) is "text LIKE pattern".
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    auto* compiled = static_cast<CompiledPattern*>(sqlite3_get_auxdata(context, 0));
    const bool kept = compiled != nullptr;
    if (!kept) {
        const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        compiled = new CompiledPattern{QString::fromUtf8(pattern, sqlite3_value_bytes(argv[0])), {}};
        compiled->steps = ParsePattern(compiled->text);
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const bool matches = Match(Utf16Of(text, sqlite3_value_bytes(argv[1])), compiled->steps);
    // A pattern that is not a constant of the statement is not kept: the engine frees it now.
    if (!kept)
        sqlite3_set_auxdata(context, 0, compiled, FreeCompiledPattern);
    sqlite3_result_int(context, matches ? 1 : 0);
}

int CollateCaseBlind(void*, int aBytes, const void* a, int bBytes, const void* b)
{
    return CompareCaseBlind(std::string_view(static_cast<const char*>(a), static_cast<size_t>(aBytes)),
                            std::string_view(static_cast<const char*>(b), static_cast<size_t>(bBytes)));
}

} // namespace

bool AccessLike(QStringView text, QStringView pattern) { return Match(text, ParsePattern(pattern)); }

namespace {

// The bytes of the UTF-8 character that starts with `lead` (1 for a stray continuation byte).
size_t CharacterLength(unsigned char lead)
{
    return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// The character of `s` at `i` into `unit` (at most 4 bytes), folded to lower case; `i` moves
// past it. Folding keeps its length and its first byte's kind, so a text splits into the same
// characters before and after.
size_t FoldedCharacter(std::string_view s, size_t& i, unsigned char* unit)
{
    const size_t length = std::min(CharacterLength(static_cast<unsigned char>(s[i])), s.size() - i);
    std::memcpy(unit, s.data() + i, length);
    i += length;
    if (length == 1 && unit[0] >= 'A' && unit[0] <= 'Z')
        unit[0] = static_cast<unsigned char>(unit[0] + 0x20);
    // Full-width Ａ..Ｚ is EF BC A1..BA; its lower case ａ..ｚ is EF BD 81..9A.
    if (length == 3 && unit[0] == 0xEF && unit[1] == 0xBC && unit[2] >= 0xA1 && unit[2] <= 0xBA) {
        unit[1] = 0xBD;
        unit[2] = static_cast<unsigned char>(unit[2] - 0xA1 + 0x81);
    }
    return length;
}

} // namespace

void FoldCaseBlind(std::string_view text, std::string& folded)
{
    folded.clear();
    for (size_t i = 0; i < text.size();) {
        unsigned char unit[4];
        const size_t length = FoldedCharacter(text, i, unit);
        folded.append(reinterpret_cast<const char*>(unit), length);
    }
}

namespace {

unsigned char FoldedAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 0x20) : c; }

// The comparison from `start` on, where both texts start a character.
[[gnu::noinline]] int CompareCaseBlindFrom(std::string_view a, std::string_view b, size_t start)
{
    // Characters that are the same byte for byte fold alike: the comparison goes on at the
    // character holding the first byte where the texts part (characters counted from the
    // start, as below, so that both texts split alike).
    const size_t shorter = std::min(a.size(), b.size());
    const size_t parted = static_cast<size_t>(
        std::mismatch(a.begin() + static_cast<std::ptrdiff_t>(start), a.begin() + static_cast<std::ptrdiff_t>(shorter),
                      b.begin() + static_cast<std::ptrdiff_t>(start))
            .first
        - a.begin());
    size_t i = start;
    while (i < parted) {
        const size_t length = CharacterLength(static_cast<unsigned char>(a[i]));
        if (i + length > parted)
            break;
        i += length;
    }
    size_t j = i;
    while (i < a.size() && j < b.size()) {
        unsigned char ca[4];
        unsigned char cb[4];
        const size_t na = FoldedCharacter(a, i, ca);
        const size_t nb = FoldedCharacter(b, j, cb);
        const int r = std::memcmp(ca, cb, std::min(na, nb));
        if (r != 0)
            return r;
        if (na != nb)
            return na < nb ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

} // namespace

// Works on UTF-8 bytes so that the order stays that of code points, as SQLite's own.
// Folding keeps every character's length, so one character is compared with one.
int CompareCaseBlind(std::string_view a, std::string_view b)
{
    // Most texts are ASCII, a byte a character: those bytes are compared folded, one by one,
    // up to the first byte of another character in either text.
    const auto* ua = reinterpret_cast<const unsigned char*>(a.data());
    const auto* ub = reinterpret_cast<const unsigned char*>(b.data());
    const size_t shorter = std::min(a.size(), b.size());
    for (size_t i = 0; i < shorter; ++i) {
        const unsigned char ca = ua[i];
        const unsigned char cb = ub[i];
        if (ca == cb) {
            if (ca < 0x80)
                continue;
            return CompareCaseBlindFrom(a, b, i);
        }
        if ((ca | cb) >= 0x80)
            return CompareCaseBlindFrom(a, b, i);
        const unsigned char fa = FoldedAscii(ca);
        const unsigned char fb = FoldedAscii(cb);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool RegisterAccessText(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function(db, "like", 2, flags, nullptr, LikeFunction, nullptr, nullptr) == SQLITE_OK
           && sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, CollateCaseBlind) == SQLITE_OK;
}

} // namespace dao

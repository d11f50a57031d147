#include "platform/dao/AccessText.h"

#include <sqlcipher/sqlite3.h>

#include <QString>

#include <algorithm>
#include <cstring>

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

// Matches one bracket class starting after '['; sets `next` past its ']'.
// A '[' without its ']' stands for itself.
bool MatchClass(QStringView pattern, qsizetype open, char16_t c, bool& matched, qsizetype& next)
{
    const qsizetype close = pattern.indexOf(u']', open + 2); // "[]" holds no class
    if (close < 0)
        return false;
    qsizetype i = open + 1;
    bool negate = false;
    if (pattern[i] == u'!' && i + 1 < close) {
        negate = true;
        ++i;
    }
    bool in = false;
    const char16_t folded = Fold(c);
    while (i < close) {
        const char16_t low = pattern[i].unicode();
        if (i + 2 < close && pattern[i + 1] == u'-') {
            const char16_t high = pattern[i + 2].unicode();
            if ((c >= low && c <= high) || (folded >= Fold(low) && folded <= Fold(high)))
                in = true;
            i += 3;
        } else {
            if (Fold(low) == folded)
                in = true;
            ++i;
        }
    }
    matched = in != negate;
    next = close + 1;
    return true;
}

bool Match(QStringView text, qsizetype ti, QStringView pattern, qsizetype pi)
{
    while (pi < pattern.size()) {
        const char16_t p = pattern[pi].unicode();
        if (p == u'*') {
            while (pi < pattern.size() && pattern[pi] == u'*')
                ++pi;
            if (pi == pattern.size())
                return true;
            for (qsizetype k = ti; k <= text.size(); ++k) {
                if (Match(text, k, pattern, pi))
                    return true;
            }
            return false;
        }
        if (ti >= text.size())
            return false;
        const char16_t c = text[ti].unicode();
        if (p == u'?') {
            ++ti;
            ++pi;
        } else if (p == u'#') {
            if (!IsDigit(c))
                return false;
            ++ti;
            ++pi;
        } else if (p == u'[') {
            bool matched = false;
            qsizetype next = 0;
            if (MatchClass(pattern, pi, c, matched, next)) {
                if (!matched)
                    return false;
                ++ti;
                pi = next;
            } else {
                if (c != u'[')
                    return false;
                ++ti;
                ++pi;
            }
        } else {
            if (Fold(c) != Fold(p))
                return false;
            ++ti;
            ++pi;
        }
    }
    return ti == text.size();
}

void LikeFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    (void)argc;
    // SQL's like(pattern, text) is "text LIKE pattern".
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int patternBytes = sqlite3_value_bytes(argv[0]);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int textBytes = sqlite3_value_bytes(argv[1]);
    const QString p = QString::fromUtf8(pattern, patternBytes);
    const QString t = QString::fromUtf8(text, textBytes);
    sqlite3_result_int(context, AccessLike(t, p) ? 1 : 0);
}

int CollateCaseBlind(void*, int aBytes, const void* a, int bBytes, const void* b)
{
    return CompareCaseBlind(std::string_view(static_cast<const char*>(a), static_cast<size_t>(aBytes)),
                            std::string_view(static_cast<const char*>(b), static_cast<size_t>(bBytes)));
}

} // namespace

bool AccessLike(QStringView text, QStringView pattern) { return Match(text, 0, pattern, 0); }

// Works on UTF-8 bytes so that the order stays that of code points, as SQLite's own.
// Folding keeps every character's length, so one character is compared with one.
int CompareCaseBlind(std::string_view a, std::string_view b)
{
    auto next = [](std::string_view s, size_t& i, unsigned char* unit) -> size_t {
        const auto lead = static_cast<unsigned char>(s[i]);
        size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        length = std::min(length, s.size() - i);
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
    };
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        unsigned char ua[4];
        unsigned char ub[4];
        const size_t na = next(a, i, ua);
        const size_t nb = next(b, j, ub);
        const int r = std::memcmp(ua, ub, std::min(na, nb));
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

bool RegisterAccessText(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function(db, "like", 2, flags, nullptr, LikeFunction, nullptr, nullptr) == SQLITE_OK
           && sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, CollateCaseBlind) == SQLITE_OK;
}

} // namespace dao

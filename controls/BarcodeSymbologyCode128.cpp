// Code 128: code sets A, B and C, shift and set changes, names in angle brackets.
#include "controls/BarcodeSymbology.h"

#include <array>
#include <string_view>
#include <vector>

namespace BarcodeSymbology {
namespace {

// Bar and space widths in modules (bar first) of the values 0 to 106.
constexpr std::array<std::string_view, 107> kWidths = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

// The start values follow the order of TCode128Set, so kStartA + set gives 103, 104 or 105.
constexpr int kStartA = 103;
constexpr int kStop = 106;

// Names of the values 64 to 95 in set A. In this and the next three tables the position gives the
// value, so the order must not change.
constexpr std::array<const char16_t*, 32> kControlNames = {
    u"NUL", u"SOH", u"STX", u"ETX", u"EOT", u"ENQ", u"ACK", u"BEL", u"BS",  u"HT",  u"LF",
    u"VT",  u"FF",  u"CR",  u"SO",  u"SI",  u"DLE", u"DC1", u"DC2", u"DC3", u"DC4", u"NAK",
    u"SYN", u"ETB", u"CAN", u"EM",  u"SUB", u"ESC", u"FS",  u"GS",  u"RS",  u"US",
};
// Values 96 to 102 in set A.
constexpr std::array<const char16_t*, 7> kTailA = {
    u"FNC3", u"FNC2", u"SHIFT", u"CODEC", u"CODEB", u"FNC4", u"FNC1",
};
// Values 95 to 102 in set B, which has one printable character less than would fill it up to 96.
constexpr std::array<const char16_t*, 8> kTailB = {
    u"DEL", u"FNC3", u"FNC2", u"SHIFT", u"CODEC", u"FNC4", u"CODEA", u"FNC1",
};
// Values 100 to 102 in set C, after the digit pairs.
constexpr std::array<const char16_t*, 3> kTailC = {u"CODEB", u"CODEA", u"FNC1"};

// Takes 0 to 106 without a check; the callers pass start and stop values, results of SearchCode
// and remainders of 103.
std::string Pattern(int value)
{
    return ElementsOfWidths(kWidths[static_cast<std::size_t>(value)]);
}

// "<" and ">" are doubled, a one-character name stands for itself, a longer one is bracketed.
UnicodeString ShownName(const UnicodeString& name)
{
    if (name == u"<")
        return QStringLiteral("<<");
    if (name == u">")
        return QStringLiteral(">>");
    if (name.size() == 1)
        return name;
    // Brackets are the form Tokens reads back, so the digit pair 07 of set C is shown as "<07>".
    return u'<' + name + u'>';
}

// Splits the written code into tokens; false for a text that ends in a lone ">".
bool Tokens(const UnicodeString& code, std::vector<UnicodeString>& tokens)
{
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        // Tested before the bracketed name, or "<<" would open a name that begins with "<".
        if (c == u'<' && i + 1 < code.size() && code[i + 1] == u'<') {
            tokens.push_back(QStringLiteral("<"));
            ++i;
        } else if (c == u'>') {
            // An escape needs the character it escapes.
            if (i + 1 >= code.size())
                return false;
            // The character after ">" is taken as it stands, so ">>" gives ">" and ">1" gives "1".
            tokens.emplace_back(code[i + 1]);
            ++i;
        } else if (c == u'<') {
            // A name without its closing bracket runs to the end of the code: "<FNC1" reads like
            // "<FNC1>".
            const qsizetype close = code.indexOf(u'>', i + 1);
            const qsizetype end = close < 0 ? code.size() : close;
            // Names are put in capitals to match the tables, so "<fnc1>" works too; characters
            // outside brackets keep their case.
            tokens.push_back(code.mid(i + 1, end - i - 1).toUpper());
            // Stops on the closing bracket, which the loop's own step then passes.
            i = end;
        } else {
            tokens.emplace_back(c);
        }
    }
    return true;
}

} // namespace

// Value 33 is "A" in sets A and B and "33" in set C; 64 is "NUL" in set A. Values outside 0 to 102
// give an empty name.
UnicodeString Code128Name(TCode128Set set, int value)
{
    if (value < 0 || value > 102)
        return {};
    switch (set) {
    case code128SetA:
        if (value < 64)
            return QChar(u' ' + value);
        if (value < 96)
            return QString::fromUtf16(kControlNames[static_cast<std::size_t>(value - 64)]);
        return QString::fromUtf16(kTailA[static_cast<std::size_t>(value - 96)]);
    case code128SetB:
        if (value < 95)
            return QChar(u' ' + value);
        return QString::fromUtf16(kTailB[static_cast<std::size_t>(value - 95)]);
    case code128SetC:
        if (value < 100)
            return QString::number(value).rightJustified(2, u'0');
        return QString::fromUtf16(kTailC[static_cast<std::size_t>(value - 100)]);
    }
    return {};
}

// The match is exact. Set C knows pairs and not single digits, so a code in that set has to write
// them as "<12>". An empty name, from "<>", matches nothing.
int SearchCode(TCode128Set set, const UnicodeString& text)
{
    for (int value = 0; value <= 102; ++value)
        if (Code128Name(set, value) == text)
            return value;
    return -1;
}

// Looks up each token in the set in force, adds its pattern and weighted value, then follows set
// changes. One token that the set lacks makes the whole code invalid.
TBarcodeEncoding Make_CODE128(TBarcodeSource& source)
{
    TCode128Set set = code128SetA;
    if (source.StartChar == u'B')
        set = code128SetB;
    else if (source.StartChar == u'C')
        set = code128SetC;
    else
        source.StartChar = u'A';
    const int start = kStartA + set;

    std::vector<UnicodeString> tokens;
    if (!Tokens(source.Code, tokens))
        return {};

    std::string elements = Pattern(start);
    // The start value counts once and the tokens by position from 1: "AB" in set A gives 103 + 33
    // * 1 + 34 * 2 = 204, and 204 % 103 = 101.
    int sum = start;
    int position = 1;
    bool shifted = false;
    TCode128Set beforeShift = set;
    for (const UnicodeString& token : tokens) {
        const int value = SearchCode(set, token);
        if (value < 0)
            return {};
        elements += Pattern(value);
        sum += value * position++;
        // A shift lasts for one token, which has just been encoded. The set is restored before the
        // token is examined, so that a set change made by that token is not undone.
        if (shifted) {
            set = beforeShift;
            shifted = false;
        }
        // The next token alone is looked up in the other of sets A and B; set C has no shift.
        if (token == QLatin1String("SHIFT") && set != code128SetC) {
            beforeShift = set;
            set = set == code128SetA ? code128SetB : code128SetA;
            shifted = true;
        } else if (token == QLatin1String("CODEA")) {
            set = code128SetA;
        } else if (token == QLatin1String("CODEB")) {
            set = code128SetB;
        } else if (token == QLatin1String("CODEC")) {
            set = code128SetC;
        }
    }
    const int check = sum % 103;
    // The check pattern follows the data directly and the stop pattern closes the barcode; the
    // check value is not part of its own sum.
    elements += Pattern(check);
    elements += Pattern(kStop);
    // The check value is named in the set in force at the end: "AB" started in A, with check value
    // 101, shows "AAB<FNC4>".
    return {elements, source.StartChar + source.Code + ShownName(Code128Name(set, check)), check};
}

} // namespace BarcodeSymbology

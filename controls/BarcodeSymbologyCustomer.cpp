// The Japan Post customer barcode: twenty code positions and a modulo-19 check character.
#include "controls/BarcodeSymbology.h"

#include <array>
#include <string_view>
#include <vector>

namespace BarcodeSymbology {
namespace {

// Three bars per value: 7 long bar, 6 ascender, 3 descender, 2 timing bar.
// Values 0 to 9 are the digits, 10 the hyphen, 11 to 18 the control codes CC1 to CC8.
constexpr std::array<std::string_view, 19> kCustomerBars = {
    "722", "772", "736", "376", "763", "727", "367", "673", "637", "277",
    "272", "362", "326", "632", "236", "623", "263", "227", "777",
};

constexpr int kHyphen = 10;
// Stands for a space in the code and for a letter that no longer fits.
constexpr int kFiller = 14; // CC4
constexpr int kPositions = 20;

std::string Character(int value)
{
    std::string columns;
    for (const char bar : kCustomerBars[static_cast<std::size_t>(value)]) {
        columns += bar;
        columns += '0';
    }
    return columns;
}

} // namespace

TBarcodeEncoding Make_CUSTOMER(const TBarcodeSource& source)
{
    UnicodeString code = source.Code;
    // The padding spaces turn into fillers below. A longer code is not cut here: the loop stops by
    // itself after twenty positions.
    if (code.size() < kPositions)
        code = code.leftJustified(kPositions, u' ');

    std::vector<int> written;
    for (qsizetype i = 0; i < code.size() && i < kPositions && written.size() < kPositions; ++i) {
        const int c = code[i].unicode() & 0xFF;
        if (c >= '0' && c <= '9') {
            written.push_back(c - '0');
        } else if (c == '-') {
            written.push_back(kHyphen);
        } else if (c == ' ') {
            written.push_back(kFiller);
        } else if (c >= 'A' && c <= 'Z') {
            const int index = c - 'A';
            // A letter takes two positions, a control code and a digit: C becomes 11, 2 and Z
            // becomes 13, 5. With one position left a filler goes in, so the count never passes
            // twenty.
            if (kPositions - written.size() >= 2) {
                written.push_back(11 + index / 10);
                written.push_back(index % 10);
            } else {
                written.push_back(kFiller);
            }
        }
    }

    int sum = 0;
    for (const int value : written)
        sum += value;
    // The sum with the check is a multiple of 19. An empty code is twenty fillers, 280, remainder
    // 14, check 5.
    const int check = sum % 19 == 0 ? 0 : 19 - sum % 19;

    std::string elements = "007030";
    for (const int value : written)
        elements += Character(value);
    elements += Character(check);
    elements += "307000";

    // The control codes 11 to 18 have no character to show, so they leave a space.
    QChar checkText = u' ';
    if (check < 10)
        checkText = QChar(u'0' + check);
    else if (check == kHyphen)
        checkText = u'-';
    return {elements, code + checkText, check};
}

} // namespace BarcodeSymbology

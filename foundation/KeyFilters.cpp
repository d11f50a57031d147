/*
 * Decides for one typed character whether an edit keeps it, giving back the character or 0. Each
 * narrow function hands FilterKey its own constant KeySet; each wide one goes through
 * FilterWideKey to the narrow filter of the same name, so both forms accept the same set.
 */
#include "foundation/KeyFilters.h"

#include <string_view>

namespace Tavrel {

namespace {

constexpr char kEnter = 13;

struct KeySet {
    bool letters = false;
    std::string_view others;
};

char FilterKey(char key, const KeySet& accepted)
{
    // Where char is signed, a byte from 0x80 up is negative and would pass the control character
    // test below without this cast.
    const auto code = static_cast<unsigned char>(key);
    if (key == kEnter || code >= 0x80)
        return 0;
    if (code < 0x20)
        return key;
    if (key >= '0' && key <= '9')
        return key;
    if (accepted.letters && ((key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z')))
        return key;
    return accepted.others.find(key) != std::string_view::npos ? key : 0;
}

char16_t FilterWideKey(char16_t key, char (*filter)(char))
{
    // Tested before the cast to char, which keeps only the low byte: U+FF11 would become 0x11 and
    // pass as a control character.
    if (key >= 0x80)
        return 0;
    return static_cast<char16_t>(static_cast<unsigned char>(filter(static_cast<char>(key))));
}

constexpr KeySet kNumber{false, "."};
constexpr KeySet kAlphanumeric{true, "-_"};
constexpr KeySet kDay{false, "/"};
constexpr KeySet kGoodTurn{true, "%*+-._"};
constexpr KeySet kPostCode{false, ""};

} // namespace

char checkNumberKey(char key) { return FilterKey(key, kNumber); }
char checkRealNumberKey(char key) { return FilterKey(key, kNumber); }
char checkAlphanumericKey(char key) { return FilterKey(key, kAlphanumeric); }
char checkDayKey(char key) { return FilterKey(key, kDay); }
char checkGoodTurnKey(char key) { return FilterKey(key, kGoodTurn); }
char checkPostCodeKey(char key) { return FilterKey(key, kPostCode); }

// The parameter type char (*)(char) picks the narrow overload here, not this function again.
char16_t checkNumberKey(char16_t key) { return FilterWideKey(key, checkNumberKey); }
char16_t checkRealNumberKey(char16_t key) { return FilterWideKey(key, checkRealNumberKey); }
char16_t checkAlphanumericKey(char16_t key) { return FilterWideKey(key, checkAlphanumericKey); }
char16_t checkDayKey(char16_t key) { return FilterWideKey(key, checkDayKey); }
char16_t checkGoodTurnKey(char16_t key) { return FilterWideKey(key, checkGoodTurnKey); }
char16_t checkPostCodeKey(char16_t key) { return FilterWideKey(key, checkPostCodeKey); }

} // namespace Tavrel

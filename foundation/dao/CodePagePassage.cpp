#include "foundation/dao/CodePagePassage.h"

#include "platform/vcl/NarrowText.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <unordered_map>

namespace Tavrel {

namespace {

// What the passage makes of each character, learnt the first time it is met: the one
// character it comes back as, marked known; or irregular, when it comes back as anything
// else or otherwise after another character. CP932 converts character by character, so a
// text of regular characters passes as each of them does. A character is tried alone and
// after one that is not ASCII: a text whose narrow form is ASCII is read back without the
// converter, any other goes through the converter whole. A surrogate half is irregular: a
// pair is converted as one character, a lone half is replaced.
constexpr std::uint32_t kKnown = 0x10000;
constexpr std::uint32_t kIrregular = 0x20000;

std::uint32_t CharacterPassage(char16_t c)
{
    static std::array<std::atomic<std::uint32_t>, 0x10000> known{};
    std::atomic<std::uint32_t>& slot = known[c];
    const std::uint32_t seen = slot.load(std::memory_order_relaxed);
    if (seen != 0)
        return seen;
    std::uint32_t passage = kIrregular;
    if (c < 0xD800 || c > 0xDFFF) {
        const UnicodeString alone(QChar{c});
        const UnicodeString back = ToWideString(ToNarrowString(alone));
        const UnicodeString after = ToWideString(ToNarrowString(QChar(u'\u3042') + alone));
        if (back.size() == 1 && after == QChar(u'\u3042') + back)
            passage = kKnown | back.front().unicode();
    }
    slot.store(passage, std::memory_order_relaxed); // the same answer whichever thread learns it
    return passage;
}

// Whether the passage keeps the character as itself or as a look-alike: a character beyond
// ASCII that comes back as another such character ("〜" as "～"), not as ASCII ("¥" as "\\",
// a lost one as "?").
bool KeptByCodePage(char16_t c)
{
    const std::uint32_t passage = CharacterPassage(c);
    if (passage == kIrregular)
        return false;
    const char16_t back = static_cast<char16_t>(passage & 0xFFFF);
    return back == c || back >= 0x80;
}

bool IsAscii(const UnicodeString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The passage of a text that is not all ASCII, made character by character in place; false
// when a character is irregular, text then partly changed.
bool PassEachCharacter(UnicodeString& text)
{
    for (QChar& c : text) {
        const std::uint32_t passage = CharacterPassage(c.unicode());
        if (passage == kIrregular)
            return false;
        c = QChar(static_cast<char16_t>(passage & 0xFFFF));
    }
    return true;
}

// Statements whose passage is kept: enough for the writes of one imported row.
constexpr std::size_t kStatementsKept = 4;

// The names converted so far, forgotten all at once when they grow past a few hundred.
constexpr std::size_t kNamesKept = 512;

} // namespace

bool PassesCodePageUnchanged(const UnicodeString& text)
{
    if (IsAscii(text))
        return true;
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return CharacterPassage(c.unicode()) == (kKnown | c.unicode()); });
}

UnicodeString CharactersCodePageCannotKeep(const UnicodeString& text)
{
    if (PassesCodePageUnchanged(text))
        return {};
    UnicodeString lost;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const UnicodeString character = text.mid(i, length);
        i += length - 1;
        if (length == 1 && KeptByCodePage(character.front().unicode()))
            continue;
        if (!lost.contains(character))
            lost += character;
    }
    return lost;
}

UnicodeString TakeLookAlikes(const UnicodeString& text)
{
    if (PassesCodePageUnchanged(text))
        return text;
    UnicodeString taken = text;
    for (QChar& c : taken)
        if (KeptByCodePage(c.unicode()))
            c = QChar(static_cast<char16_t>(CharacterPassage(c.unicode()) & 0xFFFF));
    return taken;
}

UnicodeString PassedThroughCodePage(const UnicodeString& text)
{
    if (PassesCodePageUnchanged(text))
        return text;
    UnicodeString passed = text;
    return PassEachCharacter(passed) ? passed : ToWideString(ToNarrowString(text));
}

UnicodeString Utf8ThroughCodePage(std::string_view utf8)
{
    const auto size = static_cast<qsizetype>(utf8.size());
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(utf8.data(), size);
    UnicodeString passed = QString::fromUtf8(utf8.data(), size);
    return PassEachCharacter(passed) ? passed : ToWideString(ToNarrowString(QString::fromUtf8(utf8.data(), size)));
}

UnicodeString ThroughCodePage(const UnicodeString& text)
{
    // A statement run for many rows comes again as the same shared text, between the few
    // other statements of each row: the passages of the last few are kept rather than read
    // again. Shared characters cannot change while the copies here hold them.
    struct Kept {
        UnicodeString text;
        UnicodeString passed;
    };
    thread_local std::array<Kept, kStatementsKept> kept;
    thread_local std::size_t next = 0;
    for (const Kept& k : kept)
        if (text.isSharedWith(k.text) && text.constData() == k.text.constData() && text.size() == k.text.size())
            return k.passed;
    UnicodeString passed = PassedThroughCodePage(text);
    kept[next] = {text, passed};
    next = (next + 1) % kept.size();
    return passed;
}

std::string NarrowName(const UnicodeString& name)
{
    thread_local QHash<UnicodeString, std::string> narrow;
    if (const auto found = narrow.constFind(name); found != narrow.cend())
        return *found;
    if (static_cast<std::size_t>(narrow.size()) >= kNamesKept)
        narrow.clear();
    return *narrow.insert(name, ToNarrowString(name));
}

UnicodeString WideName(const std::string& name)
{
    thread_local std::unordered_map<std::string, UnicodeString> wide;
    if (const auto found = wide.find(name); found != wide.end())
        return found->second;
    if (wide.size() >= kNamesKept)
        wide.clear();
    return wide.emplace(name, ToWideString(name)).first->second;
}

const std::vector<Variant>& BoundThroughCodePage(const std::vector<Variant>& values, std::vector<Variant>& passed)
{
    // Most values pass unchanged: the values are copied only when one of them does not.
    const auto changes = [](const Variant& value) {
        return value.typeId() == QMetaType::QString && !PassesCodePageUnchanged(*static_cast<const QString*>(value.constData()));
    };
    const auto first = std::find_if(values.begin(), values.end(), changes);
    if (first == values.end())
        return values;
    passed = values;
    for (auto value = passed.begin() + (first - values.begin()); value != passed.end(); ++value)
        if (value->typeId() == QMetaType::QString)
            *value = ThroughCodePage(value->toString());
    return passed;
}

} // namespace Tavrel

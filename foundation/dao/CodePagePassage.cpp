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

enum Passage : std::uint8_t { Unknown, Unchanged, Changed };

// What the passage does to each character, learnt the first time it is met. CP932 converts
// character by character, so a text passes unchanged when each of its characters does. A
// character is tried alone and after one that is not ASCII: a text whose narrow form is
// ASCII is read back without the converter, any other goes through the converter whole.
Passage CharacterPassage(char16_t c)
{
    static std::array<std::atomic<std::uint8_t>, 0x10000> known{};
    std::atomic<std::uint8_t>& slot = known[c];
    const auto seen = static_cast<Passage>(slot.load(std::memory_order_relaxed));
    if (seen != Unknown)
        return seen;
    Passage passage = Changed; // a surrogate half is converted as a pair or replaced
    if (c < 0xD800 || c > 0xDFFF) {
        const UnicodeString alone(QChar{c});
        const UnicodeString after = QChar(u'\u3042') + alone;
        const bool same = ToWideString(ToNarrowString(alone)) == alone && ToWideString(ToNarrowString(after)) == after;
        passage = same ? Unchanged : Changed;
    }
    slot.store(passage, std::memory_order_relaxed); // the same answer whichever thread learns it
    return passage;
}

// Statements whose passage is kept: enough for the writes of one imported row.
constexpr std::size_t kStatementsKept = 4;

// The names converted so far, forgotten all at once when they grow past a few hundred.
constexpr std::size_t kNamesKept = 512;

} // namespace

bool PassesCodePageUnchanged(const UnicodeString& text)
{
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return true;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return CharacterPassage(c.unicode()) == Unchanged; });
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
    UnicodeString passed = PassesCodePageUnchanged(text) ? text : ToWideString(ToNarrowString(text));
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

} // namespace Tavrel

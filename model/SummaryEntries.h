#pragma once
// Summary entries held by value, one per goods number, found by goods number through an index
// of their own.
#include "platform/vcl/UnicodeString.h"

#include <QHash>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tavrel {
// Hashes goods numbers for the look-ups by goods number.
struct GoodsTurnHash {
    std::size_t operator()(const UnicodeString& s) const { return qHash(s); }
};
} // namespace Tavrel

// Entries held by value, at most one per goods number, found by goods number through an
// index so that overlaying a whole stock list stays linear.
template <class Entry>
class SummaryEntries {
public:
    std::size_t size() const { return entries_.size(); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    const Entry& operator[](std::size_t i) const { return entries_[i]; }
    // The goods number as an entry holds it, null when no entry has it: an equal text read
    // elsewhere can share this one rather than be held once more.
    const UnicodeString* HeldGoodsNumber(const UnicodeString& goodsNumber) const
    {
        const Entry* entry = Find(goodsNumber);
        return entry == nullptr ? nullptr : &entry->品番;
    }
    typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    void clear()
    {
        entries_.clear();
        slots_.clear();
    }
    // The entries of the goods numbers (of every goods number when goods is null) replaced by
    // these, at most one per goods number.
    void ReplaceEntries(const std::vector<UnicodeString>* goods, std::vector<Entry> entries)
    {
        if (goods == nullptr) {
            // The whole list: these entries become it as they are, without a copy, when their
            // goods numbers are all different (as a grouped query gives them).
            clear();
            Reserve(entries.size());
            entries_ = std::move(entries);
            bool distinct = true;
            for (std::size_t i = 0; i < entries_.size() && distinct; ++i) {
                const std::size_t slot = SlotOf(entries_[i].品番);
                distinct = slots_[slot] == kNoEntry;
                slots_[slot] = static_cast<std::uint32_t>(i);
            }
            if (distinct)
                return;
            entries = std::move(entries_);
            clear();
        } else {
            for (const UnicodeString& g : *goods)
                Remove(g);
        }
        // Grown by doubling: a list filled part after part is not copied once per part.
        if (const std::size_t needed = entries_.size() + entries.size(); needed > entries_.capacity())
            entries_.reserve(std::max(needed, 2 * entries_.capacity()));
        for (Entry& entry : entries)
            Put(std::move(entry));
    }

protected:
    Entry* Find(const UnicodeString& goodsNumber)
    {
        const std::uint32_t at = IndexOf(goodsNumber);
        return at == kNoEntry ? nullptr : &entries_[at];
    }
    const Entry* Find(const UnicodeString& goodsNumber) const
    {
        const std::uint32_t at = IndexOf(goodsNumber);
        return at == kNoEntry ? nullptr : &entries_[at];
    }
    // Puts the entry in, in place of the goods number's former entry if any.
    void Put(Entry entry)
    {
        if (Entry* old = Find(entry.品番)) {
            *old = std::move(entry);
            return;
        }
        Reserve(entries_.size() + 1);
        slots_[SlotOf(entry.品番)] = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back(std::move(entry));
    }
    // Removes the goods number's entry; the last entry takes its place.
    void Remove(const UnicodeString& goodsNumber)
    {
        if (slots_.empty())
            return;
        const std::size_t slot = SlotOf(goodsNumber);
        const std::uint32_t at = slots_[slot];
        if (at == kNoEntry)
            return;
        Vacate(slot);
        const auto last = static_cast<std::uint32_t>(entries_.size() - 1);
        if (at != last) {
            slots_[SlotOf(entries_[last].品番)] = at;
            entries_[at] = std::move(entries_.back());
        }
        entries_.pop_back();
    }

private:
    // The index holds the position of each entry in a slot found from the hash of its goods
    // number (the next free slot onward when taken): four bytes a slot, at most three slots
    // in four taken, where a hash of the texts themselves took some forty bytes an entry.
    static constexpr std::uint32_t kNoEntry = 0xFFFFFFFFu;

    std::uint32_t IndexOf(const UnicodeString& goodsNumber) const
    {
        return slots_.empty() ? kNoEntry : slots_[SlotOf(goodsNumber)];
    }
    // The slot holding the goods number, or the free slot where it would go.
    std::size_t SlotOf(const UnicodeString& goodsNumber) const
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = qHash(goodsNumber) & mask;; slot = (slot + 1) & mask)
            if (slots_[slot] == kNoEntry || entries_[slots_[slot]].品番 == goodsNumber)
                return slot;
    }
    // Room for count entries; the slots are laid out again when they grow.
    void Reserve(std::size_t count)
    {
        if (count * 4 < slots_.size() * 3)
            return;
        std::size_t size = 16;
        while (count * 4 >= size * 3)
            size *= 2;
        slots_.assign(size, kNoEntry);
        for (std::size_t i = 0; i < entries_.size(); ++i)
            slots_[SlotOf(entries_[i].品番)] = static_cast<std::uint32_t>(i);
    }
    // Frees the slot, moving back the entries further on that it would cut from their hash
    // slot, so that every entry stays reachable from its hash slot without a gap.
    void Vacate(std::size_t slot)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t free = slot;
        for (std::size_t next = (free + 1) & mask; slots_[next] != kNoEntry; next = (next + 1) & mask) {
            const std::size_t home = qHash(entries_[slots_[next]].品番) & mask;
            // The entry stays when its hash slot lies cyclically in (free, next].
            const bool stays = free <= next ? (free < home && home <= next) : (free < home || home <= next);
            if (!stays) {
                slots_[free] = slots_[next];
                free = next;
            }
        }
        slots_[free] = kNoEntry;
    }

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> slots_;
};

#pragma once
// Goods numbers as such: whether one is in use, all of them, and renaming one across the
// project's tables. Stepping and proposing numbers are members of ClsStockDataList.
#include "platform/vcl/UnicodeString.h"

#include <QHash>

#include <utility>
#include <vector>

namespace Tavrel {

// Whether 在庫データ has a row with the goods number. A query that cannot be read answers
// true: a number that cannot be checked is never offered as free.
[[nodiscard]] bool ChkSameGoodsTurn(const UnicodeString& goodsNumber);
[[nodiscard]] bool CheckGoodsTurnExsist(const UnicodeString& goodsNumber);
// Every goods number of 在庫データ, ascending by UTF-16 code units; false (out empty) when
// the query fails.
[[nodiscard]] bool GetAllGoodsTurn(std::vector<UnicodeString>& out);
// Renames a goods number in 在庫データ, 販売データ, 入庫履歴 and in both columns of
// 群体マスタ, in one transaction, then loads the renamed row into Stock (appended, or
// refreshed when held). False, nothing changed, when any statement is refused.
[[nodiscard]] bool ChangeGoodsTurn(const UnicodeString& oldNumber, const UnicodeString& newNumber);
// A goods number as the forms store it: look-alikes taken ("〜" as "～") and its letters,
// ASCII and full-width, in upper case. The store compares goods numbers blind to the case of
// exactly those letters, so a number typed or pasted in lower case would otherwise stand
// beside the same number in upper case as a second item sharing its history.
UnicodeString GoodsTurnAsStored(const UnicodeString& typed);
// Whether the store takes the two goods numbers for one: equal as GoodsTurnAsStored gives them.
// Every comparison of goods numbers in memory, and every index of them, goes through these two,
// so that a number stored in lower case by an earlier version is the item a label or a file
// names in upper case, and the other way round.
[[nodiscard]] bool SameGoodsTurn(const UnicodeString& a, const UnicodeString& b);

// Values found by goods number as the store compares goods numbers (keyed by
// GoodsTurnAsStored): the one index of goods numbers that the imports and look-ups build.
template <class Value>
class GoodsTurnIndex {
public:
    void reserve(qsizetype size) { byKey_.reserve(size); }
    // In place of the value of a goods number the store takes for this one.
    void insert(const UnicodeString& goodsNumber, Value value) { byKey_.insert(GoodsTurnAsStored(goodsNumber), std::move(value)); }
    void remove(const UnicodeString& goodsNumber) { byKey_.remove(GoodsTurnAsStored(goodsNumber)); }
    // Null when no goods number the store takes for this one was put in.
    const Value* find(const UnicodeString& goodsNumber) const
    {
        const auto found = byKey_.constFind(GoodsTurnAsStored(goodsNumber));
        return found == byKey_.cend() ? nullptr : &*found;
    }
    Value value(const UnicodeString& goodsNumber, const Value& otherwise) const
    {
        const Value* found = find(goodsNumber);
        return found ? *found : otherwise;
    }
    [[nodiscard]] bool contains(const UnicodeString& goodsNumber) const { return find(goodsNumber) != nullptr; }
    [[nodiscard]] qsizetype size() const { return byKey_.size(); }
    // Each value once, in no particular order.
    std::vector<Value> Values() const { return {byKey_.cbegin(), byKey_.cend()}; }

private:
    QHash<UnicodeString, Value> byKey_;
};
// Whether the goods number is a component of some set goods.
[[nodiscard]] bool IsColonyCell(const UnicodeString& goodsNumber);

} // namespace Tavrel

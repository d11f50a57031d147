#pragma once
// Where each stored column of 検索条件マスタ lives in a ClsSrchCond, and how a field is set,
// stored and read. The columns 手数料下限/上限 hold the 振込金額 bounds and 振込金額下限/上限 the
// 手数料 bounds: stored conditions of every project rely on that crossing.
#include "model/SrchCond.h"

#include <string>

namespace Tavrel {

struct SrchCondField {
    UnicodeString ClsSrchCond::*Text = nullptr;
    nsLong ClsSrchCond::*Whole = nullptr;
    nsDouble ClsSrchCond::*Money = nullptr;

    [[nodiscard]] bool IsSet(const ClsSrchCond& cond) const;
    // The stored form: whole numbers as plain digits, money with two decimals truncated and
    // trailing zeros trimmed, texts as they are; empty when unset.
    UnicodeString Stored(const ClsSrchCond& cond) const;
    void Read(ClsSrchCond& cond, const std::string& cell) const;
    void Clear(ClsSrchCond& cond) const;
};

// The field of a condition column; null for 検索ID and unknown names.
const SrchCondField* SrchCondFieldOf(const UnicodeString& column);

// A money value as conditions store and compare it.
UnicodeString SrchMoneyText(const nsDouble& value);

} // namespace Tavrel

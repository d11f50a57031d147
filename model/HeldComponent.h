#pragma once
// A component that a stored set still names: an item deleted for good would free its goods
// number, and a later, unrelated item given that number would become the set's component.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

struct HeldComponent {
    UnicodeString Component; // goods number of the item to be deleted
    UnicodeString Set;       // goods number of the set that names it
};

// The box that refuses such a delete: the component's and the set's goods numbers.
inline constexpr char16_t kHeldComponentMsg[] = u"品番[%s]はセット商品[%s]を構成しているため削除できません。";

// Looks for a component among the goods numbers `goingSql` selects (a query of one column)
// that a set with a stock row outside them names. False when the rows cannot be read; true
// otherwise, `held` naming the first such pair or left empty.
[[nodiscard]] bool FindHeldComponent(const UnicodeString& goingSql, HeldComponent& held);

} // namespace Tavrel

#pragma once
// The writer of a custom control's published property that changes its look: the (already
// corrected) value is stored, then the control repaints.
#include <type_traits>
#include <utility>

namespace vcl {

template <typename T, typename Control>
void StoreAndRepaint(T& field, std::type_identity_t<T> value, Control& control,
                     void (Control::*repaint)())
{
    field = std::move(value);
    (control.*repaint)();
}

} // namespace vcl

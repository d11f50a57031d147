#pragma once
// The type of every control's event (OnClick, OnKeyPress, OnMouseDown, ...): the function a
// form sets, called only inside the event boundary (EventBoundary.h). Whoever raises the event
// (a control's own event override, a signal, a queued step, the program), an exception the
// handler throws stops at the call: it goes to the exception box, or to the setter whose
// change raised it. No control can call a handler raw.
#include "platform/vcl/EventBoundary.h"

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace vcl {

template <class Signature>
class Handler;

template <class... Args>
class Handler<void(Args...)> {
public:
    Handler() = default;
    Handler(std::nullptr_t) {}
    template <class Call, class = std::enable_if_t<!std::is_same_v<std::decay_t<Call>, Handler> &&
                                                   std::is_invocable_v<Call&, Args...>>>
    Handler(Call call) : call_(std::move(call))
    {
    }

    explicit operator bool() const { return static_cast<bool>(call_); }
    friend bool operator==(const Handler& handler, std::nullptr_t) { return !handler.call_; }

    // Runs the handler inside the boundary; answers whether it ended without an exception, so
    // that a caller can drop what the handler was to decide (a key, a close, a move).
    bool operator()(Args... args) const
    {
        return CallFromQt([&] { call_(std::forward<Args>(args)...); });
    }

private:
    std::function<void(Args...)> call_;
};

} // namespace vcl

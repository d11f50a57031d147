#pragma once
// The boundary where Qt calls into our code: a control's event override, a control's signal,
// a timer or a menu action. An exception a handler throws must not unwind through Qt's frames
// (Qt leaves its own state half-changed and what it allocated unfreed), so it stops here and
// goes to the exception box, as one reaching VCL's message loop does.
//
// The program's own setters keep VCL's behaviour: when a setter changes a Qt widget whose
// signal raises a handler (an edit's text raising OnChange), the handler's exception crosses
// Qt only as a stored value and is thrown again from the setter (ThrowingThroughQt).
#include <QObject>
#include <QScopedValueRollback>

#include <exception>
#include <type_traits>
#include <utility>

namespace vcl {

class ThrowingThroughQt;

// The setter's change in progress on this thread, if any.
ThrowingThroughQt*& CurrentChange();

// Hands on an exception stopped at the boundary: to the setter it is thrown again from, else
// to the exception box (ShowExceptionBox).
void StopAtBoundary(std::exception_ptr error);

// Runs what Qt called into; answers whether it ended without an exception.
template <class Call>
bool CallFromQt(Call&& call)
{
    try {
        std::forward<Call>(call)();
        return true;
    } catch (...) {
        StopAtBoundary(std::current_exception());
        return false;
    }
}

// Connects a signal to a handler through the boundary: the way a menu action, a timer or any
// Qt signal reaches a handler of ours. The handler takes the signal's arguments or none.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection ConnectHandler(Sender* sender, Signal signal, const QObject* context, Handler handler)
{
    return QObject::connect(sender, signal, context, [handler = std::move(handler)](const auto&... args) {
        CallFromQt([&] {
            if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                handler(args...);
            else
                handler();
        });
    });
}

// A setter's call into Qt: an exception a handler throws on the way is thrown again here once
// Qt has returned, the first one when several were thrown. Event loops run inside (a modal
// box the handler shows) deliver their own events to the exception box.
class ThrowingThroughQt {
public:
    ThrowingThroughQt() : current_(CurrentChange(), this) {}
    ThrowingThroughQt(const ThrowingThroughQt&) = delete;
    ThrowingThroughQt& operator=(const ThrowingThroughQt&) = delete;

    // Runs the Qt call, then throws what was stopped on the way.
    template <class Call>
    void Run(Call&& call)
    {
        std::forward<Call>(call)();
        if (error_)
            std::rethrow_exception(std::exchange(error_, nullptr));
    }

private:
    friend void StopAtBoundary(std::exception_ptr error);

    QScopedValueRollback<ThrowingThroughQt*> current_;
    std::exception_ptr error_;
};

// A setter that changes a widget through Qt, with the exceptions of the handlers it raises.
template <class Call>
void ChangeThroughQt(Call&& call)
{
    ThrowingThroughQt change;
    change.Run(std::forward<Call>(call));
}

// For the event loop's delivery: what it delivers is not part of a setter's change outside it.
class EventLoopDelivery {
public:
    EventLoopDelivery() : current_(CurrentChange(), nullptr) {}
    EventLoopDelivery(const EventLoopDelivery&) = delete;
    EventLoopDelivery& operator=(const EventLoopDelivery&) = delete;

private:
    QScopedValueRollback<ThrowingThroughQt*> current_;
};

} // namespace vcl

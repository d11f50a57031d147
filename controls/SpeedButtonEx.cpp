/*
 * Times mouse presses and reports those held longer than a limit, and passes clicks, enter and
 * leave on to optional handlers. A press stores the tick count, and the release compares against
 * it before the base class handles the event, so a long press raises OnLongMouseUp first and can
 * still end in OnClick. Entering and leaving can also switch the stored colour.
 */
#include "controls/SpeedButtonEx.h"

#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/PropertyWriter.h"
#include "platform/vcl/TickCount.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>

TSpeedButtonEx::TSpeedButtonEx(QWidget* parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // OnClick is looked up at each click, so it may be assigned or cleared at any time after
    // construction.
    vcl::ConnectHandler(this, &QToolButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

void TSpeedButtonEx::SetDownColor(TColor value) { vcl::StoreAndRepaint(downColor_, value, *this, &TSpeedButtonEx::Repaint); }

void TSpeedButtonEx::SetDownFontColor(TColor value)
{
    vcl::StoreAndRepaint(downFontColor_, value, *this, &TSpeedButtonEx::Repaint);
}

void TSpeedButtonEx::SetColor(TColor value)
{
    color_ = value;
    // update() only schedules a paint, so several colour changes in a row end in one.
    update();
}

TShiftState TSpeedButtonEx::GetShiftState()
{
    TShiftState state = 0;
    // Asks the keyboard itself, so keys pressed since the last event handled count too. With Shift
    // and the left button held the result is ssShift | ssLeft.
    const Qt::KeyboardModifiers keys = QApplication::queryKeyboardModifiers();
    const Qt::MouseButtons buttons = QApplication::mouseButtons();
    const std::pair<bool, TShiftState> flags[] = {
        {keys.testFlag(Qt::ShiftModifier), ssShift},    {keys.testFlag(Qt::AltModifier), ssAlt},
        {keys.testFlag(Qt::ControlModifier), ssCtrl},   {buttons.testFlag(Qt::LeftButton), ssLeft},
        {buttons.testFlag(Qt::RightButton), ssRight},   {buttons.testFlag(Qt::MiddleButton), ssMiddle}};
    for (const auto& [on, flag] : flags)
        if (on)
            state |= flag;
    return state;
}

// pressTick_ is private: an override has to call this one, or MouseUp measures from an older
// press.
void TSpeedButtonEx::MouseDown(TMouseButton, TShiftState, int, int) { pressTick_ = vcl::GetTickCount(); }

void TSpeedButtonEx::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Unsigned difference: a press across the tick count's wrap still measures right.
    if (vcl::GetTickCount() - pressTick_ > LongMouseUpTime && OnLongMouseUp)
        OnLongMouseUp(this, Button, Shift, X, Y);
}

void TSpeedButtonEx::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    MouseDown(vcl::MouseButtonOf(event->button()), vcl::ShiftStateOf(*event), at.x(), at.y());
    QToolButton::mousePressEvent(event);
}

void TSpeedButtonEx::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    MouseUp(vcl::MouseButtonOf(event->button()), vcl::ShiftStateOf(*event), at.x(), at.y());
    QToolButton::mouseReleaseEvent(event);
}

void TSpeedButtonEx::enterEvent(QEnterEvent* event)
{
    QToolButton::enterEvent(event);
    const QPoint at = event->position().toPoint();
    // The handler runs before the colour changes: it still reads the old Color() and can set
    // UseMouseColor or MouseEnterColor for this very entry.
    if (OnMouseEnter)
        OnMouseEnter(this, GetShiftState(), at.x(), at.y());
    if (UseMouseColor && isEnabled())
        SetColor(MouseEnterColor);
}

void TSpeedButtonEx::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    if (OnMouseLeave) {
        // A leave event carries no position, so the cursor's is mapped into the button; it can be
        // negative or beyond the button's size.
        const QPoint at = mapFromGlobal(QCursor::pos());
        OnMouseLeave(this, GetShiftState(), at.x(), at.y());
    }
    if (UseMouseColor && isEnabled())
        SetColor(MouseLeaveColor);
}

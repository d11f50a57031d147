#pragma once
// What every control of a form shares: VCL's events in VCL's order and the properties the
// forms set (Enabled, Visible, Color, Font, TabOrder, TabStop, Tag, Hint, bounds).
// TWinControl<QtWidget> puts them over a Qt widget. The order in which a key reaches a
// control lives once, in vcl::RouteKeyPress and its neighbours; the grid uses it too.
//
// A key goes as in VCL: Return and Escape are first offered to the form's default and cancel
// buttons (unless the control takes them itself, as a memo does), those of a docked form
// before those of the form it is docked into; then the form's OnKeyDown
// when it previews keys, the control's OnKeyDown with the Windows key code, and per typed
// character the form's and the control's OnKeyPress, where Key 0 drops the character. The
// characters left go into the control. Input-method text arrives as key presses too.
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/VirtualKeys.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <functional>
#include <type_traits>

using TKeyEvent = vcl::Handler<void(QObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = vcl::Handler<void(QObject* Sender, char16_t& Key)>;
using TMouseEvent = vcl::Handler<void(QObject* Sender, TMouseButton Button, TShiftState Shift,
                                       int X, int Y)>;
using TMouseMoveEvent = vcl::Handler<void(QObject* Sender, TShiftState Shift, int X, int Y)>;

enum TImeMode { imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata,
                imChinese, imSHanguel, imHanguel };

class TForm;

// The form a control stands on, the outermost one when forms are docked into each other
// (null when it stands on none).
TForm* GetParentForm(const QWidget* control);
// The innermost form a control stands on: the docked form itself when it is docked.
TForm* GetNearestForm(const QWidget* control);

namespace vcl {

// The steps a key takes in one control; RouteKeyPress calls them in VCL's order.
class KeyTarget {
public:
    virtual ~KeyTarget() = default;
    virtual QWidget& KeyWidget() = 0;
    // Whether the control takes Return or Escape itself instead of the form's buttons.
    virtual bool WantsDialogKey(Word /*key*/) const { return false; }
    virtual void KeyDown(Word& Key, TShiftState Shift) = 0;
    virtual void KeyPress(char16_t& Key) = 0;
    virtual void KeyUp(Word& Key, TShiftState Shift) = 0;
    // The widget's own handling of a key (a synthetic one for a character KeyPress changed).
    virtual void NativeKeyPress(QKeyEvent& event) = 0;
    virtual void NativeKeyRelease(QKeyEvent& event) = 0;
    virtual void NativeInputMethod(QInputMethodEvent& event) = 0;
};

void RouteKeyPress(KeyTarget& target, QKeyEvent& event);
void RouteKeyRelease(KeyTarget& target, QKeyEvent& event);
void RouteInputMethod(KeyTarget& target, QInputMethodEvent& event);
// The key event a control's own handling takes for one character: Backspace for 8, Ctrl with
// its letter for the other control characters, else the character as typed text.
QKeyEvent SyntheticKeyOf(QChar character, Qt::KeyboardModifiers keypad = Qt::NoModifier);

// Whether a focus change counts as entering or leaving a control: switching windows and
// opening a popup do not, as in VCL; nor does the focus leaving a control whose form is
// being destroyed, whose handlers are gone with it.
bool CountsAsEnterExit(const QWidget& control, const QFocusEvent& event);

// The shared property work of TWinControl, outside the template.
void ApplyColor(QWidget& control, TColor color);
void ApplyFontColor(QWidget& control, TColor color);
int TabOrderOf(const QWidget& control);
void SetTabOrderOf(QWidget& control, int order);
void JoinTabOrder(QWidget& control);
// Tab and Shift+Tab: the next control of the window in tab order that can take the focus.
bool FocusNextTabStop(QWidget& window, bool forward);

} // namespace vcl

// VCL's windowed control over the Qt widget QtWidget.
template <class QtWidget>
class TWinControl : public QtWidget, public vcl::KeyTarget {
public:
    explicit TWinControl(QWidget* parent = nullptr) : QtWidget(parent) { vcl::JoinTabOrder(*this); }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    int Tag = 0;

    // The control's own flags (a control on a disabled or hidden panel keeps them).
    bool Enabled() const { return !this->testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool enabled) { this->setEnabled(enabled); }
    bool Visible() const { return !this->isHidden(); }
    void SetVisible(bool visible) { this->setVisible(visible); }

    TColor Color() const { return color_; }
    void SetColor(TColor color)
    {
        color_ = color;
        vcl::ApplyColor(*this, color);
    }
    TFont Font() const { return TFont{this->font(), fontColor_}; }
    void SetFont(const TFont& font)
    {
        this->setFont(font.Qt);
        fontColor_ = font.Color;
        vcl::ApplyFontColor(*this, font.Color);
    }
    // The place in the parent's tab order, counted from 0; setting it moves the others on.
    int TabOrder() const { return vcl::TabOrderOf(*this); }
    void SetTabOrder(int order) { vcl::SetTabOrderOf(*this, order); }
    bool TabStop() const { return this->focusPolicy() & Qt::TabFocus; }
    void SetTabStop(bool stop) { this->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus); }
    UnicodeString Hint() const { return this->toolTip(); }
    void SetHint(const UnicodeString& hint) { this->setToolTip(hint); }

    int Left() const { return this->x(); }
    int Top() const { return this->y(); }
    int Width() const { return this->width(); }
    int Height() const { return this->height(); }
    void SetBounds(int left, int top, int width, int height) { this->setGeometry(left, top, width, height); }
    void SetFocus() { this->setFocus(Qt::OtherFocusReason); }
    bool Focused() const { return this->hasFocus(); }

protected:
    // The colour a kind of control starts with (its palette already shows it).
    void InitColor(TColor color) { color_ = color; }

    // VCL's dynamic methods: a derived control does its part and then raises the event.
    // A key whose handler threw goes no further, as the exception stopped it in VCL.
    void KeyDown(Word& Key, TShiftState Shift) override
    {
        if (OnKeyDown && !OnKeyDown(this, Key, Shift))
            Key = 0;
    }
    void KeyPress(char16_t& Key) override
    {
        if (OnKeyPress && !OnKeyPress(this, Key))
            Key = 0;
    }
    void KeyUp(Word& Key, TShiftState Shift) override
    {
        if (OnKeyUp && !OnKeyUp(this, Key, Shift))
            Key = 0;
    }
    virtual void Click()
    {
        if (OnClick)
            OnClick(this);
    }
    virtual void DblClick()
    {
        if (OnDblClick)
            OnDblClick(this);
    }
    virtual void DoEnter()
    {
        if (OnEnter)
            OnEnter(this);
    }
    virtual void DoExit()
    {
        if (OnExit)
            OnExit(this);
    }
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
    {
        if (OnMouseDown)
            OnMouseDown(this, Button, Shift, X, Y);
    }
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
    {
        if (OnMouseUp)
            OnMouseUp(this, Button, Shift, X, Y);
    }

    QWidget& KeyWidget() override { return *this; }
    void NativeKeyPress(QKeyEvent& event) override { QtWidget::keyPressEvent(&event); }
    void NativeKeyRelease(QKeyEvent& event) override { QtWidget::keyReleaseEvent(&event); }
    void NativeInputMethod(QInputMethodEvent& event) override { QtWidget::inputMethodEvent(&event); }

    // Qt's events come in through the event boundary (EventBoundary.h).
    void keyPressEvent(QKeyEvent* event) override
    {
        vcl::CallFromQt([&] { vcl::RouteKeyPress(*this, *event); });
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        vcl::CallFromQt([&] { vcl::RouteKeyRelease(*this, *event); });
    }
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        vcl::CallFromQt([&] { vcl::RouteInputMethod(*this, *event); });
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QtWidget::focusInEvent(event);
        if (vcl::CountsAsEnterExit(*this, *event))
            vcl::CallFromQt([this] { DoEnter(); });
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QtWidget::focusOutEvent(event);
        if (vcl::CountsAsEnterExit(*this, *event))
            vcl::CallFromQt([this] { DoExit(); });
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        QtWidget::mousePressEvent(event);
        clickPending_ = event->button() == Qt::LeftButton;
        const QPoint at = event->position().toPoint();
        vcl::CallFromQt([&] {
            MouseDown(vcl::MouseButtonOf(event->button()), vcl::ShiftStateOf(*event), at.x(), at.y());
        });
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        QtWidget::mouseMoveEvent(event);
        const QPoint at = event->position().toPoint();
        if (OnMouseMove)
            vcl::CallFromQt([&] { OnMouseMove(this, vcl::ShiftStateOf(*event), at.x(), at.y()); });
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QtWidget::mouseReleaseEvent(event);
        const QPoint at = event->position().toPoint();
        // A left press released over the control is a click (buttons click through Qt's
        // own signal); the second press of a double click is none.
        const bool click = clickPending_ && event->button() == Qt::LeftButton && this->rect().contains(at);
        if (event->button() == Qt::LeftButton)
            clickPending_ = false;
        vcl::CallFromQt([&] {
            if (click && !std::is_base_of_v<QAbstractButton, QtWidget>)
                Click();
            MouseUp(vcl::MouseButtonOf(event->button()), vcl::ShiftStateOf(*event), at.x(), at.y());
        });
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QtWidget::mouseDoubleClickEvent(event);
        clickPending_ = false;
        if (event->button() == Qt::LeftButton)
            vcl::CallFromQt([this] { DblClick(); });
    }

private:
    TColor color_ = clWindow;
    TColor fontColor_ = clWindowText;
    bool clickPending_ = false;
};

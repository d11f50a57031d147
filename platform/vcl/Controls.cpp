#include "platform/vcl/Controls.h"
#include "platform/vcl/KeyRoute.h"
#include "platform/vcl/TabStops.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/SystemColors.h"

#include <QInputMethodEvent>
#include <QPalette>
#include <QScopedValueRollback>
#include <QVariant>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

TForm* GetParentForm(const QWidget* control)
{
    // The outermost form, as VCL's: a form docked into another hands its keys to the outer one.
    TForm* outermost = nullptr;
    for (const QWidget* w = control; w; w = w->parentWidget())
        if (auto* form = qobject_cast<TForm*>(const_cast<QWidget*>(w)))
            outermost = form;
    return outermost;
}

TForm* GetNearestForm(const QWidget* control)
{
    for (const QWidget* w = control; w; w = w->parentWidget())
        if (auto* form = qobject_cast<TForm*>(const_cast<QWidget*>(w)))
            return form;
    return nullptr;
}

namespace vcl {

QKeyEvent SyntheticKeyOf(QChar character, Qt::KeyboardModifiers keypad)
{
    const char16_t c = character.unicode();
    switch (c) {
    case 0x08: return QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    case 0x09: return QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    case 0x0D: return QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    case 0x1B: return QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    default: break;
    }
    if (c >= 1 && c <= 26) // Ctrl with a letter: the editing shortcuts
        return QKeyEvent(QEvent::KeyPress, Qt::Key_A + (c - 1), Qt::ControlModifier);
    return QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, keypad, QString(character));
}

namespace {

// The key-presses of typed characters, form first when it previews keys; what they leave.
QString PressCharacters(KeyTarget& target, TForm* form, const QString& typed)
{
    QString kept;
    for (const QChar character : typed) {
        char16_t key = character.unicode();
        if (form && form->KeyPreview && form->OnKeyPress && !form->OnKeyPress(form, key))
            key = 0; // the handler threw: the key goes no further
        if (key != 0)
            target.KeyPress(key);
        if (key != 0)
            kept += QChar(key);
    }
    return kept;
}

// Return or Escape to the buttons of the form the control stands on, then of each form it is
// docked into, up to its window: a docked form's cancel button takes Escape only while the
// focus is inside that form, and the outer form's own buttons still answer.
bool OfferDialogKey(const QWidget& control, Word key, TShiftState shift)
{
    for (TForm* form = GetNearestForm(&control); form;
         form = form->isWindow() ? nullptr : GetNearestForm(form->parentWidget()))
        if (form->DialogKey(key, shift))
            return true;
    return false;
}

void PressKeyDown(KeyTarget& target, TForm* form, Word& key, TShiftState shift)
{
    if (form && form->KeyPreview && form->OnKeyDown && !form->OnKeyDown(form, key, shift))
        key = 0; // the handler threw: the key goes no further
    if (key != 0)
        target.KeyDown(key, shift);
}

} // namespace

namespace {
QWidget* keyWidgetInRoute = nullptr;
} // namespace

QWidget* KeyWidgetInRoute()
{
    return keyWidgetInRoute;
}

void RouteKeyPress(KeyTarget& target, QKeyEvent& event)
{
    const QScopedValueRollback inRoute(keyWidgetInRoute, &target.KeyWidget());
    TForm* form = GetParentForm(&target.KeyWidget());
    Word key = VirtualKeyOf(event);
    const TShiftState shift = ShiftStateOf(event);
    const bool dialogKey = key == VK_RETURN || key == VK_ESCAPE;
    if (dialogKey && !target.WantsDialogKey(key) && OfferDialogKey(target.KeyWidget(), key, shift)) {
        event.accept();
        return;
    }
    const bool hadKey = key != 0;
    if (hadKey)
        PressKeyDown(target, form, key, shift);
    const QString typed = CharactersOf(event);
    const QString kept = PressCharacters(target, form, typed);
    if (typed.isEmpty()) {
        // A key that types nothing goes on unless the key-down handler zeroed it.
        if (!hadKey || key != 0)
            target.NativeKeyPress(event);
    } else if (kept == typed) {
        target.NativeKeyPress(event);
    } else {
        for (const QChar character : kept) {
            QKeyEvent synthetic = SyntheticKeyOf(character, event.modifiers() & Qt::KeypadModifier);
            target.NativeKeyPress(synthetic);
        }
    }
    // A key never travels on to the parent, as in VCL.
    event.accept();
}

void RouteKeyRelease(KeyTarget& target, QKeyEvent& event)
{
    event.accept();
    if (event.isAutoRepeat())
        return; // a held key is released once
    Word key = VirtualKeyOf(event);
    if (key != 0) {
        TForm* form = GetParentForm(&target.KeyWidget());
        const TShiftState shift = ShiftStateOf(event);
        if (form && form->KeyPreview && form->OnKeyUp && !form->OnKeyUp(form, key, shift))
            key = 0; // the handler threw: the key goes no further
        if (key != 0)
            target.KeyUp(key, shift);
        if (key == 0)
            return;
    }
    target.NativeKeyRelease(event);
    event.accept();
}

void RouteInputMethod(KeyTarget& target, QInputMethodEvent& event)
{
    const QString committed = event.commitString();
    if (committed.isEmpty()) {
        target.NativeInputMethod(event);
        return;
    }
    // Committed text comes as the input method's key-down and one key-press per character.
    TForm* form = GetParentForm(&target.KeyWidget());
    Word key = VK_PROCESSKEY;
    PressKeyDown(target, form, key, 0);
    const QString kept = PressCharacters(target, form, committed);
    QInputMethodEvent filtered(event.preeditString(), event.attributes());
    filtered.setCommitString(kept, event.replacementStart(), event.replacementLength());
    target.NativeInputMethod(filtered);
    event.accept();
}

bool CountsAsEnterExit(const QWidget& control, const QFocusEvent& event)
{
    if (event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason)
        return false;
    for (const QWidget* up = &control; up; up = up->parentWidget())
        if (FormIsGoing(up))
            return false;
    return true;
}

namespace {

void SetPaletteColor(QWidget& control, TColor color, std::initializer_list<QPalette::ColorRole> roles)
{
    QPalette colours = control.palette();
    for (const QPalette::ColorRole role : roles)
        colours.setColor(role, ResolveColor(color));
    control.setPalette(colours);
}

} // namespace

void ApplyColor(QWidget& control, TColor color)
{
    SetPaletteColor(control, color, {QPalette::Base, QPalette::Window, QPalette::Button});
    control.setAutoFillBackground(true);
}

void ApplyFontColor(QWidget& control, TColor color)
{
    SetPaletteColor(control, color, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText});
}

// The tab order: each control keeps its place among its parent's controls as a property; the
// form walks them in that order (Qt's own focus chain cannot be reordered backwards).
namespace {

constexpr const char* kTabOrder = "vclTabOrder";

std::vector<QWidget*> TabSiblings(const QWidget& control)
{
    std::vector<QWidget*> siblings;
    if (!control.parentWidget())
        return siblings;
    for (QWidget* child : control.parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->property(kTabOrder).isValid())
            siblings.push_back(child);
    std::stable_sort(siblings.begin(), siblings.end(), [](const QWidget* a, const QWidget* b) {
        return a->property(kTabOrder).toInt() < b->property(kTabOrder).toInt();
    });
    return siblings;
}

void Renumber(const std::vector<QWidget*>& ordered)
{
    for (std::size_t i = 0; i < ordered.size(); ++i)
        ordered[i]->setProperty(kTabOrder, static_cast<int>(i));
}

void CollectControls(const QWidget& parent, std::vector<QWidget*>& controls)
{
    // Controls in their tab order, other widgets after them; a container's controls follow it.
    std::vector<QWidget*> children;
    for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            children.push_back(child);
    std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
        const QVariant x = a->property(kTabOrder);
        const QVariant y = b->property(kTabOrder);
        return x.isValid() && (!y.isValid() || x.toInt() < y.toInt());
    });
    for (QWidget* child : children) {
        if (child->property(kTabOrder).isValid())
            controls.push_back(child);
        CollectControls(*child, controls);
    }
}

} // namespace

int TabOrderOf(const QWidget& control)
{
    const QVariant order = control.property(kTabOrder);
    return order.isValid() ? order.toInt() : -1;
}

void JoinTabOrder(QWidget& control)
{
    // Only how many siblings came before counts: no order to sort, once per control made.
    int before = 0;
    if (const QWidget* parent = control.parentWidget())
        for (const QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            before += child->property(kTabOrder).isValid() ? 1 : 0;
    control.setProperty(kTabOrder, before);
}

void SetTabOrderOf(QWidget& control, int order)
{
    std::vector<QWidget*> ordered = TabSiblings(control);
    std::erase(ordered, &control);
    const auto at = static_cast<std::size_t>(std::clamp(order, 0, static_cast<int>(ordered.size())));
    ordered.insert(ordered.begin() + static_cast<std::ptrdiff_t>(at), &control);
    Renumber(ordered);
}

QWidget* TabStopBeside(QWidget& window, bool forward)
{
    std::vector<QWidget*> controls;
    CollectControls(window, controls);
    if (controls.empty())
        return nullptr;
    const auto size = static_cast<std::ptrdiff_t>(controls.size());
    // The walk goes on from the innermost control holding the focus, a tab stop or not (a
    // read-only input clicked into, a boxed edit whose line has the focus while it edits).
    const QWidget* const focus = window.focusWidget();
    auto found = std::find(controls.begin(), controls.end(), focus);
    if (found == controls.end() && focus) {
        const auto holder = std::find_if(controls.rbegin(), controls.rend(),
                                         [focus](const QWidget* control) { return control->isAncestorOf(focus); });
        if (holder != controls.rend())
            found = std::prev(holder.base());
    }
    std::ptrdiff_t index = found == controls.end() ? (forward ? -1 : size) : found - controls.begin();
    for (std::ptrdiff_t step = 0; step < size; ++step) {
        index = ((forward ? index + 1 : index - 1) % size + size) % size;
        QWidget* candidate = controls[static_cast<std::size_t>(index)];
        if ((candidate->focusPolicy() & Qt::TabFocus) && candidate->isVisible() && candidate->isEnabled())
            return candidate;
    }
    return nullptr;
}

bool FocusTabStopAbove(QWidget& window, const QWidget& input)
{
    QWidget* const previous = TabStopBeside(window, false);
    if (!previous || previous->mapTo(&window, QPoint()).y() > input.mapTo(&window, QPoint()).y())
        return false;
    previous->setFocus(Qt::BacktabFocusReason);
    return true;
}

bool FocusNextTabStop(QWidget& window, bool forward)
{
    QWidget* const next = TabStopBeside(window, forward);
    if (!next)
        return false;
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace vcl

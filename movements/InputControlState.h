#pragma once
// How the shipment window and the history dialogs show an input that takes typing and one that
// does not: colour, read-only state, tab stop, the search edits' list and button, the memos'
// alignment and the speed buttons' visibility, alike in every such window.
#include "platform/vcl/Graphics.h"
#include "platform/vcl/VirtualKeys.h"

#include <Qt>

#include <functional>
#include <optional>

class QObject;
class QWidget;
class TEdit;
class TMemo;

namespace Tavrel {

// The grey of an input that takes no typing.
inline constexpr TColor kNoInputColor = 0xD9D9D9; // RGB (217, 217, 217)
// The yellow of the input that has the focus.
inline constexpr TColor kFocusInputColor = 0x80FFFF; // RGB (255, 255, 128)

// How a memo looks in either state; a memo that keeps its own alignment (a many-line
// description) gives none and may stay out of the tab order.
struct MemoInputLook {
    std::optional<Qt::Alignment> NoInputAlignment;
    std::optional<Qt::Alignment> InputAlignment;
    bool TabStop = true;
};

// The control takes no typing: greyed, read-only, out of the tab order; a speed button hides.
void MakeInputImpossible(QWidget* control, const MemoInputLook& memoLook);

// The control takes typing again, emptied when clear; buttons and labels show, a grid hides.
void MakeInputPossible(QWidget* control, bool clear, const MemoInputLook& memoLook);

// Whether an edit or memo is read-only; any other control is not.
bool IsReadOnlyInput(const QWidget* control);

// The background of an edit, search edit or memo; other controls are left alone.
void SetInputColor(QWidget* control, TColor color);

void SetMemoAlignment(TMemo* memo, Qt::Alignment alignment);

// Enter and Up in a one-line input: Enter moves on to the next input, Up back by the window's
// own rule (focusBack answers whether it moved), except while a search edit's list is open
// (Enter there takes the chosen item). False for any other key, which the form handles.
bool StepInputFocus(QWidget& window, QObject* sender, Word& key, const std::function<bool()>& focusBack);

// A date input left: a date it reads is written the one way; one it cannot read is refused
// with a box over owner, emptied and given the focus again.
void AmendDateInput(QWidget* owner, TEdit* edit);

} // namespace Tavrel

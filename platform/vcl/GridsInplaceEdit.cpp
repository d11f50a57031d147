// The grid's in-place editor.
#include "platform/vcl/Grids.h"

#include <QApplication>
#include <QFocusEvent>

// The viewport is the parent, so PlaceEditor can use cell coordinates as they are.
TInplaceEdit::TInplaceEdit(TStringGrid& grid) : TEdit(grid.viewport()), grid_(grid)
{
    setFrame(false);
    hide();
}

void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift)
{
    // The grid's KeyDown raises OnKeyDown itself. Clearing Key afterwards skips the call at the
    // end of this method, which would otherwise give the handler the same key twice.
    const auto sendToGrid = [&] {
        grid_.KeyDown(Key, Shift);
        Key = 0;
    };
    switch (Key) {
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_ESCAPE:
        sendToGrid();
        break;
    case VK_INSERT:
        // Only a plain Insert goes to the grid; with a modifier held it stays with the editor.
        if (Shift == 0)
            sendToGrid();
        break;
    case VK_DELETE:
        if (Shift & ssCtrl)
            sendToGrid();
        break;
    default:
        break;
    }
    if (Key != 0 && grid_.OnKeyDown && !grid_.OnKeyDown(&grid_, Key, Shift))
        Key = 0; // the handler threw: the key goes no further
}

void TInplaceEdit::KeyPress(char16_t& Key)
{
    // The grid sees the character first and may change it, clear it or close the editor on Return.
    // Tab, Escape and Return are then dropped in any case, so they never become text.
    grid_.KeyPress(Key);
    switch (Key) {
    case 9: case 27: case 13:
        Key = 0;
        break;
    default:
        break;
    }
}

void TInplaceEdit::TypeCharacter(QChar character)
{
    char16_t key = character.unicode();
    KeyPress(key);
    if (key == 0)
        return;
    // Built from key, not from character, since a handler may have replaced it on the way.
    QKeyEvent typed = vcl::SyntheticKeyOf(QChar(key));
    NativeKeyPress(typed);
}

void TInplaceEdit::NativeKeyPress(QKeyEvent& event)
{
    // A key that closed the editor goes no further.
    if (isVisible())
        QLineEdit::keyPressEvent(&event);
}

void TInplaceEdit::focusOutEvent(QFocusEvent* event)
{
    vcl::CallFromQt([&] {
        QLineEdit::focusOutEvent(event);
        if (!vcl::CountsAsEnterExit(*this, *event))
            return;
        // Focus that moves to another part of the grid is no exit; only focus leaving the grid
        // altogether raises DoExit.
        if (!grid_.FocusIsOurs(QApplication::focusWidget())) {
            grid_.focusInside_ = false;
            grid_.DoExit();
        }
    });
}

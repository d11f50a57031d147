#pragma once
// Looking along a window's tab order without moving the focus (FocusNextTabStop in
// Controls.h moves it).
class QWidget;

namespace vcl {

// The control FocusNextTabStop would focus from the window's focused control, without
// focusing it; null when there is none.
QWidget* TabStopBeside(QWidget& window, bool forward);

// Up in a window's input: the previous tab stop takes the focus, unless it lies lower on the
// screen than the input (the walk would wrap from the first field to a bottom button, or
// climb from the top of one column to the foot of the column beside it). True when the focus
// moved, so that the caller consumes the key.
bool FocusTabStopAbove(QWidget& window, const QWidget& input);

} // namespace vcl

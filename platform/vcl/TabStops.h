#pragma once
// Looking along a window's tab order without moving the focus (FocusNextTabStop in
// Controls.h moves it).
class QWidget;

namespace vcl {

// The control FocusNextTabStop would focus from the window's focused control, without
// focusing it; null when there is none.
QWidget* TabStopBeside(QWidget& window, bool forward);

} // namespace vcl

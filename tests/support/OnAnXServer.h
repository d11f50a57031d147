#pragma once
// For tests run by OnAnXServer.sh on an X server with a window manager: the person's clicks
// and keys given through xdotool, so that they pass the window manager and the X server and
// reach the program as a person's do, where a window blocked by a modal one drops them.
#include <QPoint>
#include <QRect>
#include <QString>

#include <string>

class QWidget;
class TForm;

namespace testing_support {

// Whether the test runs on an X server; elsewhere it skips with kNeedsAnXServer, for the
// offscreen platform has no window manager.
bool OnAnXServer();
inline constexpr char kNeedsAnXServer[] = "needs an X server with a window manager: run by tests/support/OnAnXServer.sh";

// Readies the embedded browser for a test: as root Chromium starts only without its sandbox,
// which is turned off (every page of the tests is a local file). Empty when the browser may
// start, else why the test skips: under the address sanitizer Chromium, which frees objects by
// another size than it made them with, runs only with that check off (CTest turns it off for
// the suites named EMBEDDED_BROWSER in their tavrel_test).
std::string EmbeddedBrowserSkip();

// Moves the pointer to the middle of the widget on the screen and clicks the left button.
[[nodiscard]] bool ClickOnScreen(const QWidget& widget);

// Moves the pointer to a point of the screen, as a person's hand does, with no button held.
[[nodiscard]] bool MoveOnScreen(const QPoint& at);

// Moves the pointer to a point of the screen and clicks a button there (1 left, 3 right).
[[nodiscard]] bool ClickAtOnScreen(const QPoint& at, int button = 1);

// Presses the left button at `from` (screen coordinates), moves the mouse in steps to `to` and
// lets go there, as a person drags; the program handles each step before the next.
[[nodiscard]] bool DragOnScreen(const QPoint& from, const QPoint& to);

// Makes the window the active one through the window manager, then types the keys
// (xdotool's names, "alt+F4") as the person would.
[[nodiscard]] bool KeysToWindow(const QWidget& window, const QString& keys);

// The window's client area once the window manager has framed and placed it and nothing moves.
QRect SettledPlace(const QWidget& window);

// Shows the form modally, as the program does, and gives its settled place (invalid when it
// never showed); then lets the window manager take the window back for `pause` milliseconds.
QRect ShowModalAndClose(TForm& form, int pause = 0);

} // namespace testing_support

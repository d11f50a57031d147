#pragma once
// Where the windows were left and how the main window's docked forms were laid out, in the
// settings store; nothing is cached.
class QWidget;

namespace Tavrel {

// The main window, its docked forms, status bar and the goods master window (section STANDARD).
void LoadWinPos();
void SaveWinPos();
// Puts the main window, its docked forms and the goods master window back where they stand
// after installation; the program takes the places at its next start.
void ResetWinPos();

// Any other window by its name: the project window in STANDARD, the others in the open
// project's section. A window never placed, or placed where no screen shows it any more,
// is centred in the work area; a top above 50 becomes 100. Always true.
[[nodiscard]] bool SetWindowPos(QWidget* form, bool positionOnly);
[[nodiscard]] bool SaveWindowPos(QWidget* form, bool positionOnly);

} // namespace Tavrel

#pragma once
// Where a window opens: centred on its screen or over its owner, and shown beside a modal
// window that runs meanwhile.
#include <QRect>

class QWidget;

namespace vcl {

// The work area (the screen less its panels) of the window's screen, or the primary one.
QRect WorkArea(const QWidget* window);

// Centres the window in its screen's work area.
void CentreOnScreen(QWidget* window);
// Centres the window over the owner; on the screen when there is none.
void CentreOver(QWidget* window, const QWidget* owner);

// The window that a window or box opened now belongs over: the modal window that runs, else
// `owner` (which may be null).
QWidget* OwnerNow(QWidget* owner);

// Shows a non-modal window owned by the modal window that runs now, else by `owner`: it takes
// input beside that modal window, stays above its owner only (not above other windows or
// programs), closes when its owner hides, and never keeps the program running on its own.
void ShowBesideModal(QWidget* window, QWidget* owner);

} // namespace vcl

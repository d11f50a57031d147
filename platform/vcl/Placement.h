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

// Shows a non-modal window that takes input while a modal one runs, as a window opened from
// that modal one does.
void ShowBesideModal(QWidget* window);

} // namespace vcl

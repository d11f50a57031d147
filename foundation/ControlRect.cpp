/*
 * Width 10 at left 5 gives Left 5, Right 14.
 */
#include "foundation/ControlRect.h"

#include <QWidget>

TRect CTRL_R(const QWidget* control)
{
    const QRect g = control->geometry();
    return {g.left(), g.top(), g.left() + g.width() - 1, g.top() + g.height() - 1};
}

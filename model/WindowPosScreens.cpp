/*
 * Answers from the screens Qt reports at the moment of each call; nothing is cached.
 */
#include "model/WindowPosScreens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Tavrel {

bool IsOnSomeScreen(const QRect& bounds)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return true; // nothing to judge by: keep the place
    // One shared pixel is enough; a null rectangle meets no screen.
    for (const QScreen* screen : screens)
        if (screen->availableGeometry().intersects(bounds))
            return true;
    return false;
}

QRect WorkArea(const QWidget* form)
{
    const QScreen* screen = form ? form->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all the result is a null rectangle.
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace Tavrel

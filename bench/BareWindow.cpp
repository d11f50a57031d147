// The bare side of the start-up bench: a Qt program that shows one empty window and, at its
// first paint, prints its resident memory ("VmRSS: <n> kB") and ends, as the program does
// with TAVREL_QUIT_WHEN_SHOWN.
#include "platform/vcl/QuitWhenShown.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 400);
    vcl::QuitWhenShown quitWhenShown;
    window.installEventFilter(&quitWhenShown);
    window.show();
    return QApplication::exec();
}

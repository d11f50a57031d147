// The bare side of the start-up bench: a Qt program that shows one empty window and, at its
// first paint, prints its resident memory ("VmRSS: <n> kB") and ends, as the program does
// with TAVREL_QUIT_WHEN_SHOWN.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class QuitWhenShown : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QFile status(QStringLiteral("/proc/self/status"));
            if (status.open(QIODevice::ReadOnly))
                for (const QByteArray& line : status.readAll().split('\n'))
                    if (line.startsWith("VmRSS:"))
                        std::printf("%s\n", line.simplified().constData());
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 400);
    QuitWhenShown quitWhenShown;
    window.installEventFilter(&quitWhenShown);
    window.show();
    return QApplication::exec();
}

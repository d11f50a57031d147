#pragma once
// For the start-up bench: installed on a window, its first paint prints "shown"; then the
// process's resident memory ("VmRSS: <n> kB") is printed and the program ends, at once or,
// for a program that makes more forms after its first window, when Finish() says they exist.
// Header-only and Qt-only, so that the bench's bare Qt window measures itself exactly as the
// program does.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <cstdio>

namespace vcl {

class QuitWhenShown : public QObject {
public:
    explicit QuitWhenShown(bool waitForFinish = false) : waitForFinish_(waitForFinish) {}

    // Prints the resident memory and ends the program, once the window has been shown.
    void Finish()
    {
        finished_ = true;
        if (!shown_)
            return;
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmRSS:"))
                    std::printf("%s\n", line.simplified().constData());
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            shown_ = true;
            std::printf("shown\n");
            std::fflush(stdout);
            if (!waitForFinish_ || finished_)
                Finish();
        }
        return false;
    }

private:
    bool waitForFinish_ = false;
    bool shown_ = false;
    bool finished_ = false;
};

} // namespace vcl

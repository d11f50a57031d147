/*
 * Runs xdotool as a child process for pointer and key actions, waits for it to end and reports
 * failure through a bool. An action being sent does not mean the program has handled it: apart
 * from the drag, which runs the event loop between its steps, the input functions return without a
 * wait, so the test must let events run before it checks their effect. Window places are found by
 * polling, since the window manager frames and moves windows in its own time.
 */
#include "tests/support/OnAnXServer.h"

#include "platform/vcl/Forms.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace testing_support {

namespace {

// A program that cannot start or crashes gives a negative result, so it counts as failure just as
// a nonzero exit code does.
bool Xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

} // namespace

bool OnAnXServer()
{
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

std::string EmbeddedBrowserSkip()
{
#if defined(__SANITIZE_ADDRESS__)
    if (!qEnvironmentVariable("ASAN_OPTIONS").contains(QStringLiteral("new_delete_type_mismatch=0")))
        return "Qt WebEngine's Chromium frees objects by another size than it made them with, which the "
               "address sanitizer stops the process for: run with ASAN_OPTIONS=new_delete_type_mismatch=0, "
               "as CTest does";
#endif
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return {};
}

bool ClickOnScreen(const QWidget& widget)
{
    // Where the window manager has put the window, once it shows.
    if (!QTest::qWaitForWindowExposed(widget.window()))
        return false;
    const QPoint at = widget.mapToGlobal(widget.rect().center());
    return Xdotool({QStringLiteral("mousemove"), QString::number(at.x()),
                    QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

bool MoveOnScreen(const QPoint& at)
{
    return Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

bool ClickAtOnScreen(const QPoint& at, int button)
{
    return Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QString::number(button)});
}

bool DragOnScreen(const QPoint& from, const QPoint& to)
{
    const auto moveTo = [](const QPoint& at) {
        const bool moved = Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        // Runs the event loop so that this move is handled by itself; moves that pile up may be
        // merged into one.
        QTest::qWait(30);
        return moved;
    };
    if (!moveTo(from) || !Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}))
        return false;
    QTest::qWait(30);
    constexpr int kSteps = 8;
    bool moved = true;
    // Multiplying before dividing keeps rounding from adding up: for 20 pixels, step 3 gives 60 /
    // 8 = 7.5, rounded to 8, and step 8 gives exactly 20.
    for (int step = 1; step <= kSteps && moved; ++step)
        moved = moveTo(from + (to - from) * step / kSteps);
    // Let go whatever happened, so that no button stays down for the next test.
    const bool released = Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    QTest::qWait(100);
    return moved && released;
}

bool KeysToWindow(const QWidget& window, const QString& keys)
{
    const QString id = QString::number(window.window()->winId());
    // The keys go to whichever window has the focus, so --sync waits until this one is active.
    return Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id}) &&
           Xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

QRect SettledPlace(const QWidget& window)
{
    // Framed by the window manager; Qt now and then misses the frame's extents, and the place
    // settles all the same.
    static_cast<void>(QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); }, 2000));
    QRect place = window.geometry();
    QElapsedTimer still;
    still.start();
    // Each change of geometry starts the 150 ms anew, so a window that keeps moving keeps the loop
    // going.
    while (still.elapsed() < 150) {
        QTest::qWait(10);
        if (window.geometry() != place) {
            place = window.geometry();
            still.restart();
        }
    }
    return place;
}

QRect ShowModalAndClose(TForm& form, int pause)
{
    QRect place;
    // Queued before ShowModal, which blocks until the form closes, so this runs inside its event
    // loop. Close is called even when the form was never exposed, else ShowModal would not return.
    QTimer::singleShot(0, &form, [&] {
        if (QTest::qWaitForWindowExposed(&form))
            place = SettledPlace(form);
        form.Close();
    });
    form.ShowModal();
    QTest::qWait(pause);
    return place;
}

} // namespace testing_support

#include "tests/support/OnAnXServer.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QWidget>

namespace testing_support {

namespace {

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
    return "Qt WebEngine's Chromium trips the address sanitizer; the plain build runs this";
#else
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return {};
#endif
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

bool KeysToWindow(const QWidget& window, const QString& keys)
{
    const QString id = QString::number(window.window()->winId());
    return Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id}) &&
           Xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

} // namespace testing_support

/*
 * Turns a stored exception into a message box captioned with the application's title, or with Qt's
 * display name while that title is empty.
 */
#include "platform/vcl/ExceptionBox.h"

#include "platform/vcl/Exception.h"
#include "platform/vcl/MessageBox.h"

#include <QGuiApplication>

namespace vcl {

namespace {
QString applicationTitle;
} // namespace

void SetApplicationTitle(const QString& title)
{
    applicationTitle = title;
}

QString ApplicationTitle()
{
    return applicationTitle.isEmpty() ? QGuiApplication::applicationDisplayName() : applicationTitle;
}

void ShowExceptionBox(std::exception_ptr error)
{
    UnicodeString message;
    try {
        // Throwing it again is how its type is found, so the pointer must not be null. Exception
        // is caught before its base std::exception, or the wide text would be passed over.
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        message = e.Message;
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        // Anything else is shown as an empty message, as the run-time library does.
    }
    MessageBoxRequest request;
    request.text = message;
    request.caption = ApplicationTitle();
    request.flags = MB_OK | MB_ICONHAND;
    ShowMessageBox(request);
}

} // namespace vcl

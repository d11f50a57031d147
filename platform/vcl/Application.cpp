#include "platform/vcl/Application.h"

#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/JapaneseDesktop.h"
#include "platform/vcl/MessageBox.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    vcl::InstallFontSubstitutes();
    setFont(vcl::FormDefaultFont());
    vcl::InstallJapaneseLanguage(*this);
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    // What the loop delivers belongs to no setter's change outside it (EventBoundary.h).
    const vcl::EventLoopDelivery delivery;
    // The last net: our handlers are caught at the event boundary, before Qt's frames.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}

void TApplication::ShowException(std::exception_ptr error)
{
    UnicodeString message;
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        message = e.Message;
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        // Anything else is shown as an empty message, as the run-time library does.
    }
    vcl::MessageBoxRequest request;
    request.text = message;
    request.caption = QApplication::applicationDisplayName();
    request.flags = vcl::MB_OK | vcl::MB_ICONHAND;
    vcl::ShowMessageBox(request);
}

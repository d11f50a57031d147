#include "platform/vcl/Application.h"

#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/ExceptionBox.h"
#include "platform/vcl/JapaneseDesktop.h"
#include "platform/vcl/ProcessWait.h"
#include "platform/vcl/QtMessageBox.h"
#include "platform/vcl/Wait.h"

#include <utility>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    vcl::InstallFontSubstitutes();
    setFont(vcl::FormDefaultFont());
    vcl::InstallJapaneseLanguage(*this);
    // The doors that need no window system get the desktop's box and wait.
    vcl::InstallQtMessageBox();
    static_cast<void>(vcl::SetProcessWaiter(vcl::WaitWithClosedInput)); // nothing stood there before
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
    vcl::ShowExceptionBox(std::move(error));
}

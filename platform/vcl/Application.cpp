#include "platform/vcl/Application.h"

#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/ExceptionBox.h"
#include "platform/vcl/FontSetUp.h"
#include "platform/vcl/JapaneseDesktop.h"
#include "platform/vcl/ProcessWait.h"
#include "platform/vcl/QtMessageBox.h"
#include "platform/vcl/Wait.h"

#include <QImageReader>

#include <utility>

namespace {

// The machine's language is read while the application object is made: it is set first.
int& MachineLanguageFirst(int& argc)
{
    vcl::ReadMachineLanguageAsJapanese();
    return argc;
}

} // namespace

TApplication::TApplication(int& argc, char** argv, vcl::FontSetUpAhead* fontsUnderWay)
    : QApplication(MachineLanguageFirst(argc), argv)
{
    vcl::InstallJapaneseLanguage(*this);
    // The doors that need no window system get the desktop's box and wait.
    vcl::InstallQtMessageBox();
    static_cast<void>(vcl::SetProcessWaiter(vcl::WaitWithClosedInput)); // nothing stood there before
    if (fontsUnderWay) {
        // Qt asks every image-format plugin before its own PNG reader, so the first icon (the
        // project window's menu bar has one) loads them all: loaded here, while fontconfig
        // is still setting up on its thread.
        static_cast<void>(QImageReader::supportedImageFormats());
        fontsUnderWay->Wait();
    }
    vcl::InstallFontSubstitutes();
    setFont(vcl::FormDefaultFont());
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

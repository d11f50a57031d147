#pragma once
// The application object: an exception that reaches the event loop is shown in the
// program's exception box instead of ending the program.
#include <QApplication>

#include <exception>

namespace vcl {
class FontSetUpAhead;
}

class TApplication : public QApplication {
    Q_OBJECT
public:
    // fontsUnderWay: fontconfig's set-up begun before the application (the program's start),
    // waited for before the first font is made.
    TApplication(int& argc, char** argv, vcl::FontSetUpAhead* fontsUnderWay = nullptr);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the exception box for the exception in flight (its message, or an empty one).
    static void ShowException(std::exception_ptr error);
};

#pragma once
// TForm: a window with VCL's modal result. ShowModal goes through a seam so that a test
// can fill a dialog's controls and press its buttons instead of a person.
#include "platform/vcl/Controls.h"
#include "platform/vcl/UnicodeString.h"

#include <QDialog>
#include <QRect>

#include <functional>

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

// What a form does when it closes; caNone keeps it open.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = vcl::Handler<void(QObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = vcl::Handler<void(QObject* Sender, bool& CanClose)>;

class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // Shows the form modally and returns its modal result (mrCancel when closed otherwise).
    int ShowModal();

    int ModalResult() const { return modalResult_; }
    // Setting a result other than mrNone ends a modal showing, as in VCL: OnCloseQuery may
    // refuse (the result goes back to mrNone), then OnClose runs.
    void SetModalResult(int result);
    // Closes the form as its close box does: a modal one with mrCancel.
    void Close() { close(); }

    UnicodeString Caption() const { return windowTitle(); }
    void SetCaption(const UnicodeString& caption) { setWindowTitle(caption); }
    // A dialog border: the client area has this fixed size.
    void SetClientSize(int width, int height) { setFixedSize(width, height); }

    // Raised each time the form is shown, before the person sees it.
    TNotifyEvent OnShow;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;
    TNotifyEvent OnResize;

    // With KeyPreview the form's key events run before those of the control with the focus.
    bool KeyPreview = false;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    // Return presses the focused button, else the default one; Escape the cancel button. Only
    // the form's own buttons count, not those of a form docked into it. True when a button
    // took the key (it must be visible and enabled, no shift key held).
    bool DialogKey(Word key, TShiftState shift);

    // A form shown again comes back with its client area exactly where it was.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // OnCloseQuery and OnClose; false when either keeps the form open.
    bool CloseQueryAndClose();

    int modalResult_ = mrNone;
    bool showingModal_ = false;   // inside ShowModal, a real loop or a test's responder
    bool inModal_ = false;        // inside the real loop
    QRect placeAtHide_; // the client area when the form last went
};

namespace vcl {

// Whether the widget is a form whose destruction has begun: its controls may still lose the
// focus while Qt takes the form down, but the handlers of the form's own class are gone.
bool FormIsGoing(const QWidget* widget);

// A test's stand-in for the person at a modal form: it may fill controls and press the
// form's buttons; ShowModal then returns the form's modal result (mrCancel if unset).
using ModalResponder = std::function<void(TForm& form)>;

// Installs a responder; an empty one restores real modal loops. Returns the previous one.
ModalResponder SetModalResponder(ModalResponder responder);

} // namespace vcl

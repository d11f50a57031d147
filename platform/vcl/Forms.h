#pragma once
// TForm: a window with VCL's modal result. ShowModal goes through a seam so that a test
// can fill a dialog's controls and press its buttons instead of a person.
#include "platform/vcl/Controls.h"
#include "platform/vcl/UnicodeString.h"

#include <QDialog>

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

class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);

    // Shows the form modally and returns its modal result (mrCancel when closed otherwise).
    int ShowModal();

    int ModalResult() const { return modalResult_; }
    // Setting a result other than mrNone ends a modal showing, as in VCL.
    void SetModalResult(int result);

    UnicodeString Caption() const { return windowTitle(); }
    void SetCaption(const UnicodeString& caption) { setWindowTitle(caption); }
    // A dialog border: the client area has this fixed size.
    void SetClientSize(int width, int height) { setFixedSize(width, height); }

    // Raised each time the form is shown, before the person sees it.
    TNotifyEvent OnShow;

    // With KeyPreview the form's key events run before those of the control with the focus.
    bool KeyPreview = false;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    // Return presses the focused button, else the default one; Escape the cancel button.
    // True when a button took the key (it must be visible and enabled, no shift key held).
    bool DialogKey(Word key, TShiftState shift);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    int modalResult_ = mrNone;
    bool inModal_ = false;
};

namespace vcl {

// A test's stand-in for the person at a modal form: it may fill controls and press the
// form's buttons; ShowModal then returns the form's modal result (mrCancel if unset).
using ModalResponder = std::function<void(TForm& form)>;

// Installs a responder; an empty one restores real modal loops. Returns the previous one.
ModalResponder SetModalResponder(ModalResponder responder);

} // namespace vcl

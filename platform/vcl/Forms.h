#pragma once
// TForm: a window with VCL's modal result. ShowModal goes through a seam so that a test
// can fill a dialog's controls and press its buttons instead of a person.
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

private:
    int modalResult_ = mrNone;
    bool inModal_ = false;
};

namespace vcl {

// A test's stand-in for the person at a modal form: it may fill controls and call the
// form's own handlers; ShowModal then returns the form's modal result (mrCancel if unset).
using ModalResponder = std::function<void(TForm& form)>;

// Installs a responder; an empty one restores real modal loops. Returns the previous one.
ModalResponder SetModalResponder(ModalResponder responder);

} // namespace vcl

namespace vcl {
// The responder in force (empty when real modal loops run).
ModalResponder& CurrentModalResponder();
} // namespace vcl

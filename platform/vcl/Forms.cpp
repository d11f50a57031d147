#include "platform/vcl/Forms.h"

#include <utility>

namespace vcl {

ModalResponder& CurrentModalResponder()
{
    static ModalResponder current;
    return current;
}

ModalResponder SetModalResponder(ModalResponder next)
{
    return std::exchange(CurrentModalResponder(), std::move(next));
}

} // namespace vcl

TForm::TForm(QWidget* parent) : QDialog(parent)
{
}

int TForm::ShowModal()
{
    modalResult_ = mrNone;
    // A copy: the responder may open further forms, or replace itself.
    if (const vcl::ModalResponder answer = vcl::CurrentModalResponder(); answer) {
        show();
        answer(*this);
        hide();
    } else {
        inModal_ = true;
        const int code = exec();
        inModal_ = false;
        if (modalResult_ == mrNone)
            modalResult_ = code == QDialog::Accepted ? mrOk : mrCancel;
    }
    if (modalResult_ == mrNone)
        modalResult_ = mrCancel;
    return modalResult_;
}

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    if (inModal_ && result != mrNone)
        done(result);
}

#include "platform/vcl/Forms.h"

#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QShowEvent>

#include <utility>

namespace vcl {

namespace {

ModalResponder& CurrentModalResponder()
{
    static ModalResponder current;
    return current;
}

} // namespace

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
        // Shown and active as a real modal form is, so that focus and OnEnter work.
        show();
        QApplication::setActiveWindow(this);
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

bool TForm::DialogKey(Word key, TShiftState shift)
{
    if ((shift & (ssShift | ssAlt | ssCtrl)) != 0)
        return false;
    TButton* chosen = nullptr;
    if (key == VK_RETURN)
        chosen = dynamic_cast<TButton*>(focusWidget());
    for (TButton* button : findChildren<TButton*>()) {
        if (chosen)
            break;
        if ((key == VK_RETURN && button->Default()) || (key == VK_ESCAPE && button->Cancel()))
            chosen = button;
    }
    if (!chosen || !chosen->isVisibleTo(this) || !chosen->isEnabled())
        return false;
    chosen->click();
    return true;
}

void TForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (OnShow && !event->spontaneous())
        OnShow(this);
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    // A key no control took: Return and Escape go to the buttons; Escape never closes a
    // form without a cancel button, as in VCL.
    const Word key = vcl::VirtualKeyOf(*event);
    if (key == VK_RETURN || key == VK_ESCAPE) {
        DialogKey(key, vcl::ShiftStateOf(*event));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TForm::focusNextPrevChild(bool next)
{
    return vcl::FocusNextTabStop(*this, next) || QDialog::focusNextPrevChild(next);
}

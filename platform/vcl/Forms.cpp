#include "platform/vcl/Forms.h"

#include "platform/vcl/BoxInWrite.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QWindow>

#include <unordered_set>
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

namespace vcl {

namespace {

// Never destroyed: a form may still go after the program's statics are gone.
std::unordered_set<const QWidget*>& GoingForms()
{
    static auto* forms = new std::unordered_set<const QWidget*>;
    return *forms;
}

} // namespace

bool FormIsGoing(const QWidget* widget)
{
    return GoingForms().contains(widget);
}

} // namespace vcl

TForm::TForm(QWidget* parent) : QDialog(parent)
{
    // Forgotten only once the last of the widget is gone, so that the address is never
    // mistaken for a later form's.
    connect(this, &QObject::destroyed, [form = static_cast<const QWidget*>(this)] { vcl::GoingForms().erase(form); });
}

TForm::~TForm()
{
    vcl::GoingForms().insert(this);
}

int TForm::ShowModal()
{
    modalResult_ = mrNone;
    vcl::CheckNoWriteOpen(QStringLiteral("[%1] %2").arg(QString::fromLatin1(metaObject()->className()), windowTitle()));
    const QScopedValueRollback showing(showingModal_, true);
    // A copy: the responder may open further forms, or replace itself.
    if (const vcl::ModalResponder answer = vcl::CurrentModalResponder(); answer) {
        // Shown and active as a real modal form is, so that focus and OnEnter work.
        show();
        QApplication::setActiveWindow(this);
        answer(*this);
        if (modalResult_ == mrNone)
            Close();   // the person's close box
        hide();
    } else {
        int code = 0;
        {
            const QScopedValueRollback inLoop(inModal_, true);
            code = exec();
        }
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
    if (!showingModal_ || result == mrNone)
        return;
    if (!CloseQueryAndClose()) {
        modalResult_ = mrNone;
        return;
    }
    if (inModal_)
        done(result);
}

bool TForm::CloseQueryAndClose()
{
    // A handler that threw keeps the form open, as the exception stopped VCL's close.
    bool canClose = true;
    if (OnCloseQuery && !OnCloseQuery(this, canClose))
        return false;
    if (!canClose)
        return false;
    TCloseAction action = caHide;
    if (OnClose && !OnClose(this, action))
        return false;
    return action != caNone;
}

void TForm::closeEvent(QCloseEvent* event)
{
    vcl::CallFromQt([&] {
        if (showingModal_) {
            // A modal form closes through its modal result, as VCL's does.
            event->ignore();
            SetModalResult(mrCancel);
            return;
        }
        if (CloseQueryAndClose())
            QDialog::closeEvent(event);
        else
            event->ignore();
    });
}

void TForm::resizeEvent(QResizeEvent* event)
{
    vcl::CallFromQt([&] {
        QDialog::resizeEvent(event);
        if (OnResize)
            OnResize(this);
    });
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
        // The buttons of a form docked into this one answer for that form only.
        if (GetNearestForm(button) != this)
            continue;
        if ((key == VK_RETURN && button->Default()) || (key == VK_ESCAPE && button->Cancel()))
            chosen = button;
    }
    if (!chosen || !chosen->isVisibleTo(this) || !chosen->isEnabled())
        return false;
    chosen->click();
    return true;
}

void TForm::setVisible(bool visible)
{
    // A window first placed by its frame (a dialog centring itself, move()) is placed by its
    // frame again at its next showing, at the place Qt keeps for its client area, and the window
    // manager, taking it back, moves it to where its frame was: under a window manager a form
    // came back one title bar lower. The client area is kept as the form goes and placed there,
    // as a client area, before it shows again.
    if (isWindow() && visible != isVisible()) {
        if (!visible) {
            placeAtHide_ = geometry();
        } else if (placeAtHide_.isValid()) {
            // A place the program gave meanwhile holds, as a client area too; so does a size.
            const QRect place =
                testAttribute(Qt::WA_PendingMoveEvent) ? geometry() : QRect(placeAtHide_.topLeft(), size());
            setGeometry(place);
            if (QWindow* const handle = windowHandle())
                handle->setGeometry(place);
        }
    }
    QDialog::setVisible(visible);
}

void TForm::showEvent(QShowEvent* event)
{
    vcl::CallFromQt([&] {
        QDialog::showEvent(event);
        if (OnShow && !event->spontaneous())
            OnShow(this);
    });
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    vcl::CallFromQt([&] {
        // A key no control took: Return and Escape go to the buttons; Escape never closes a
        // form without a cancel button, as in VCL.
        const Word key = vcl::VirtualKeyOf(*event);
        if (key == VK_RETURN || key == VK_ESCAPE) {
            DialogKey(key, vcl::ShiftStateOf(*event));
            event->accept();
            return;
        }
        QWidget::keyPressEvent(event);
    });
}

bool TForm::focusNextPrevChild(bool next)
{
    return vcl::FocusNextTabStop(*this, next) || QDialog::focusNextPrevChild(next);
}

#include "platform/vcl/Application.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Forms.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;

// Thrown from an event the event loop delivers. (Not from a mouse press: Qt passes a copy of
// a mouse event down, and an exception passing Qt's own frames leaves that copy unfreed.)
class ThrowingButton : public QPushButton {
public:
    void customEvent(QEvent*) override { throw Exception(QStringLiteral("在庫がありません")); }
};

TEST(Seams, ExceptionReachingTheEventLoopIsShownInTheExceptionBox)
{
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    ThrowingButton button;
    button.show();
    QCoreApplication::postEvent(&button, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&button, QEvent::User);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("在庫がありません"));
}

class AskForm : public TForm {
public:
    void OkBtnClick() { SetModalResult(mrOk); }
};

TEST(Seams, ModalFormIsAnsweredByTheScript)
{
    ScriptedModal modal;
    AskForm form;
    EXPECT_EQ(form.ShowModal(), mrCancel) << "a form without a script is cancelled";
    modal.On<AskForm>([](AskForm& f) { f.OkBtnClick(); });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(modal.Shown().size(), 2u);
}

} // namespace

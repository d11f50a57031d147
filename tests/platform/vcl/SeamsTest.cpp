#include "platform/vcl/Application.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MessageBox.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using testing_support::ScopedSeam;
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
    modal.Cancels<AskForm>();
    EXPECT_EQ(form.ShowModal(), mrCancel) << "a cancel the test declared";
    modal.On<AskForm>([](AskForm& f) { f.OkBtnClick(); });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(modal.Shown().size(), 2u);
}

TEST(Seams, AFormNobodyScriptedFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedModal modal;
            AskForm form;
            form.setWindowTitle(QStringLiteral("確認"));
            EXPECT_EQ(form.ShowModal(), mrCancel);
        },
        "unexpected modal form");
    // Without any script at all the test program's own responder fails the test.
    EXPECT_NONFATAL_FAILURE(
        {
            AskForm form;
            form.ShowModal();
        },
        "unexpected modal form");
}

int Answer()
{
    return vcl::ShowMessageBox({}).result;
}

vcl::MessageBoxReply Refuse(const vcl::MessageBoxRequest&)
{
    return {vcl::IDNO, false};
}

TEST(Seams, AReplacedSeamComesBackWhenTheTestFailsHalfWay)
{
    ScopedSeam original(vcl::SetMessageBoxResponder,
                        [](const vcl::MessageBoxRequest&) { return vcl::MessageBoxReply{vcl::IDOK, false}; });

    // A replacement whose scope ends in an exception, then one whose scope ends early.
    EXPECT_THROW(
        {
            ScopedSeam failing(vcl::SetMessageBoxResponder, Refuse);
            throw std::runtime_error("half-way");
        },
        std::runtime_error);
    EXPECT_EQ(Answer(), vcl::IDOK);

    const auto earlyReturn = [] {
        ScopedSeam failing(vcl::SetMessageBoxResponder, Refuse);
        if (Answer() == vcl::IDNO)
            return;
        ADD_FAILURE() << "the replacement was not in force";
    };
    earlyReturn();
    EXPECT_EQ(Answer(), vcl::IDOK);
}

} // namespace

namespace {

TEST(TForm, CloseQueryCanRefuseAModalResultAndOnCloseFollows)
{
    ScriptedModal modal;
    AskForm form;
    std::vector<std::string> seen;
    bool allow = false;
    form.OnCloseQuery = [&](QObject*, bool& canClose) {
        seen.push_back("query");
        canClose = allow;
    };
    form.OnClose = [&](QObject*, TCloseAction& action) {
        seen.push_back("close");
        EXPECT_EQ(action, caHide);
    };
    modal.On<AskForm>([&](AskForm& f) {
        f.OkBtnClick();
        EXPECT_EQ(f.ModalResult(), mrNone) << "refused";
        allow = true;
        f.OkBtnClick();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(seen, (std::vector<std::string>{"query", "query", "close"}));

    seen.clear();
    modal.Cancels<AskForm>();
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(seen, (std::vector<std::string>{"query", "close"})) << "the close box asks too";
}

} // namespace

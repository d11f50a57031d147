#include "platform/vcl/Application.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MessageBox.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"

#include <QCoreApplication>
#include <QProcess>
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

// How a test program's run ends, as CTest reads it: a skip is not a pass, and a failure is not a
// skip. Each run is a process of its own, running the tests below.
TEST(Seams, ARunWithASkippedTestEndsAsSkippedAndOneWithAFailedTestAsFailed)
{
    struct Case {
        const char* tests;
        int code;
    } const cases[] = {
        {"Passes", 0},
        {"Skips", 77},
        {"Passes:SeamsRunEnd.DISABLED_Skips", 77},
        {"Skips:SeamsRunEnd.DISABLED_Fails", 1},
        {"Passes:SeamsRunEnd.DISABLED_Fails", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tests);
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAVREL_RUN_END_CHILD"), QStringLiteral("1"));
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_also_run_disabled_tests"),
                   QStringLiteral("--gtest_filter=SeamsRunEnd.DISABLED_") + QString::fromLatin1(c.tests)});
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), c.code) << run.readAll().toStdString();
    }
}

// Not tests of their own: the tests the runs above are made of.
bool RunEndChild()
{
    return qEnvironmentVariableIsSet("TAVREL_RUN_END_CHILD");
}

TEST(SeamsRunEnd, DISABLED_Passes)
{
    SUCCEED();
}

TEST(SeamsRunEnd, DISABLED_Skips)
{
    GTEST_SKIP() << "skipped as ARunWithASkippedTestEndsAsSkippedAndOneWithAFailedTestAsFailed asks";
}

TEST(SeamsRunEnd, DISABLED_Fails)
{
    if (!RunEndChild())
        GTEST_SKIP() << "started by ARunWithASkippedTestEndsAsSkippedAndOneWithAFailedTestAsFailed only";
    ADD_FAILURE() << "failed as ARunWithASkippedTestEndsAsSkippedAndOneWithAFailedTestAsFailed asks";
}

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

/*
 * Checks the message boxes, the debug trace and the bounds of a control. Most box tests queue an
 * answer in ScriptedBoxes, call the nsLib function, then compare its return value and the box
 * recorded last. The final group switches the scripted answers off and presses keys on a real
 * modal box. The caption is global and shared by the wide and narrow forms, so tests that set it
 * also empty it again.
 */
#include "foundation/nsLib.h"
#include "foundation/ControlRect.h"

#include "platform/vcl/NarrowText.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScopedSeam.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using testing_support::ScriptedBoxes;
using vcl::MsgIcon;

// Sets the global caption for each test and clears it afterwards, since MessageBoxCaption expects
// to start with an empty one.
class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override { nsLib::SetMsgBoxTitle(u"Tavrel Zodazoruzivi Revarir"); }
    void TearDown() override { nsLib::SetMsgBoxTitle(u""); }
    ScriptedBoxes boxes;
};

TEST_F(MessageBoxes, EveryKindShowsItsIconButtonsAndMapsItsResult)
{
    using Box = std::function<int()>;
    struct Case {
        const char* name;
        // The call is kept as a function because the answer must be queued before the box is
        // shown.
        Box show;
        int answer;
        MsgIcon icon;
        unsigned buttons;
        int result;
    };
    // OK boxes return the button id, but the question boxes return their own numbers: 0 for yes, 1
    // for no, 2 for cancel. A box that failed and answered 0 counts as no, even where cancel
    // exists, so a failure is not taken for consent.
    const Case cases[] = {
        {"error", [] { return nsLib::ErrMsgBox(nullptr, u"e"); }, vcl::IDOK, MsgIcon::Error, vcl::MB_OK, vcl::IDOK},
        {"warning", [] { return nsLib::ExcMsgBox(nullptr, u"w"); }, vcl::IDOK, MsgIcon::Warning, vcl::MB_OK, vcl::IDOK},
        {"info", [] { return nsLib::InfMsgBox(nullptr, u"i"); }, vcl::IDOK, MsgIcon::Information, vcl::MB_OK, vcl::IDOK},
        {"yes", [] { return nsLib::YesNoMsgBox(nullptr, u"q"); }, vcl::IDYES, MsgIcon::Information, vcl::MB_YESNO, 0},
        {"no", [] { return nsLib::YesNoMsgBox(nullptr, u"q"); }, vcl::IDNO, MsgIcon::Information, vcl::MB_YESNO, 1},
        {"failed yes/no", [] { return nsLib::YesNoMsgBox(nullptr, u"q"); }, 0, MsgIcon::Information, vcl::MB_YESNO, 1},
        {"warning yes", [] { return nsLib::YesNoExcMsgBox(nullptr, u"q"); }, vcl::IDYES, MsgIcon::Warning, vcl::MB_YESNO, 0},
        {"warning no", [] { return nsLib::YesNoExcMsgBox(nullptr, u"q"); }, vcl::IDNO, MsgIcon::Warning, vcl::MB_YESNO, 1},
        {"ync yes", [] { return nsLib::YesNoCancelMsgBox(nullptr, u"q"); }, vcl::IDYES, MsgIcon::Information, vcl::MB_YESNOCANCEL, 0},
        {"ync no", [] { return nsLib::YesNoCancelMsgBox(nullptr, u"q"); }, vcl::IDNO, MsgIcon::Information, vcl::MB_YESNOCANCEL, 1},
        {"ync escape", [] { return nsLib::YesNoCancelMsgBox(nullptr, u"q"); }, vcl::IDCANCEL, MsgIcon::Information, vcl::MB_YESNOCANCEL, 2},
        {"ync failed", [] { return nsLib::YesNoCancelMsgBox(nullptr, u"q"); }, 0, MsgIcon::Information, vcl::MB_YESNOCANCEL, 1},
    };
    for (const Case& c : cases) {
        boxes.Answer(c.answer);
        EXPECT_EQ(c.show(), c.result) << c.name;
        EXPECT_EQ(boxes.Last().icon, c.icon) << c.name;
        EXPECT_EQ(boxes.Last().buttons, c.buttons) << c.name;
        EXPECT_EQ(boxes.Last().caption, QStringLiteral("Tavrel Zodazoruzivi Revarir")) << c.name;
    }
}

TEST_F(MessageBoxes, FormatsJapaneseTextWithLineBreaks)
{
    boxes.Answer(vcl::IDOK);
    nsLib::ErrMsgBox(nullptr, u"選択した在庫案件のデータベースファイル[%s]のオープンに失敗しました。\n%d件", QStringLiteral("/tmp/a"), 3);
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("選択した在庫案件のデータベースファイル[/tmp/a]のオープンに失敗しました。\n3件"));
}

TEST_F(MessageBoxes, NarrowFormTakesCp932AndSharesTheCaption)
{
    boxes.Answer(vcl::IDYES);
    // "在庫" in CP932
    EXPECT_EQ(nsLib::YesNoMsgBox(nullptr, AnsiString("\x8D\xDD\x8C\xC9 %s"), AnsiString("OK")), 0);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("在庫 OK"));
    // The caption was set through the wide setter and shows up here in a box opened by the narrow
    // form.
    EXPECT_EQ(boxes.Last().caption, QStringLiteral("Tavrel Zodazoruzivi Revarir"));
}

TEST(MessageBoxCaption, EmptyUntilSetAndKeptWithinItsBuffers)
{
    ScriptedBoxes boxes;
    // One answer for each of the three boxes shown below.
    boxes.Answer(vcl::IDOK).Answer(vcl::IDOK).Answer(vcl::IDOK);
    nsLib::InfMsgBox(nullptr, u"x");
    EXPECT_TRUE(boxes.Last().caption.isEmpty());

    const QString ascii63(63, QLatin1Char('A'));
    // 65 characters go in, and both the wide and the narrow buffer keep the first 63.
    nsLib::SetMsgBoxTitle(ascii63 + QStringLiteral("BC"));
    EXPECT_EQ(QString::fromUtf16(nsLib::wMsgTitle), ascii63);
    EXPECT_EQ(std::string(nsLib::MsgTitle), ascii63.toStdString());
    nsLib::InfMsgBox(nullptr, u"x");
    EXPECT_EQ(boxes.Last().caption, ascii63);
    nsLib::InfMsgBox(nullptr, AnsiString("x")); // the narrow box shows the same caption whole
    EXPECT_EQ(boxes.Last().caption, ascii63);

    // 32 Japanese characters take 64 bytes in CP932: the narrow caption stops at 31 whole ones.
    nsLib::SetMsgBoxTitle(QString(32, QChar(u'在')));
    EXPECT_EQ(ToWideString(AnsiString(nsLib::MsgTitle)), QString(31, QChar(u'在')));
    nsLib::SetMsgBoxTitle(u"");
}

TEST(MessageBoxCheck, TickedBoxIsNotShownAgain)
{
    ScriptedBoxes boxes;
    // The second argument is the state of the check box. The first box is closed unticked, so the
    // second call shows it again; that one is ticked, so the third call returns IDCANCEL without
    // showing anything. This needs no earlier tick to be remembered under the value name used
    // below.
    boxes.Answer(vcl::IDOK, false).Answer(vcl::IDOK, true);
    const auto show = [] {
        return nsLib::MessageBoxCheck(nullptr, u"注意", u"Tavrel", vcl::MB_OK, vcl::IDCANCEL, u"CHECK_TEST_VALUE");
    };
    EXPECT_EQ(show(), vcl::IDOK);
    EXPECT_EQ(show(), vcl::IDOK);
    EXPECT_EQ(show(), vcl::IDCANCEL) << "the default result, without a box";
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

// Global because a Qt message handler is a plain function pointer and cannot capture a local list.
QStringList tracedLines;

void KeepTrace(QtMsgType, const QMessageLogContext&, const QString& text)
{
    tracedLines << text;
}

TEST(DebugTrace, WideAndNarrowFormatsGoToTheDebugOutputOnly)
{
    tracedLines.clear();
    {
        testing_support::ScopedSeam trace(qInstallMessageHandler, KeepTrace);
        nsDebug::sprintf(u"在庫 %s=%d", QStringLiteral("件数"), 3);
        nsDebug::sprintf(AnsiString("\x8D\xDD\x8C\xC9 %s %.1f"), AnsiString("\x95\x69"), 2.5); // CP932 "在庫 %s", "品"
    }
    EXPECT_EQ(tracedLines, (QStringList{QStringLiteral("在庫 件数=3"), QStringLiteral("在庫 品 2.5")}));
}

TEST(ControlBounds, RightAndBottomAreInclusive)
{
    QWidget parent;
    QWidget child(&parent);
    child.setGeometry(10, 20, 30, 40);
    // The right edge is 10 + 30 - 1 = 39 and the bottom is 20 + 40 - 1 = 59, so both name the last
    // pixel inside the control.
    EXPECT_EQ(CTRL_R(&child), (TRect{10, 20, 39, 59}));
}

} // namespace

namespace {

// The real box, answered by keys the way a person would.
int ShowRealBoxAndPress(Qt::Key key, const std::function<int()>& show)
{
    // An empty responder lets the real box appear in place of a scripted answer.
    testing_support::ScopedSeam realBoxes(vcl::SetMessageBoxResponder, {});
    // show() blocks until the box closes, so the key press has to be queued before it. The zero
    // timer fires once the box's own event loop runs, when the box is the active modal widget.
    QTimer::singleShot(0, [key] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, key);
    });
    return show();
}

TEST(RealMessageBox, EscapeCancelsAYesNoCancelBoxAndEnterChoosesYes)
{
    nsLib::SetMsgBoxTitle(u"Tavrel");
    EXPECT_EQ(ShowRealBoxAndPress(Qt::Key_Escape, [] { return nsLib::YesNoCancelMsgBox(nullptr, u"保存しますか"); }), 2);
    // Enter presses the default button, which is Yes here and therefore gives 0.
    EXPECT_EQ(ShowRealBoxAndPress(Qt::Key_Return, [] { return nsLib::YesNoMsgBox(nullptr, u"削除しますか"); }), 0);
    EXPECT_EQ(ShowRealBoxAndPress(Qt::Key_Return, [] { return nsLib::ErrMsgBox(nullptr, u"失敗"); }), vcl::IDOK);
    nsLib::SetMsgBoxTitle(u"");
}

} // namespace

// An exception thrown by one of our handlers stops where Qt called into our code and is shown
// in the exception box; a setter of the program still sees the exceptions of the handlers it
// raises, as in VCL.
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/ScriptedBoxes.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testing_support::ScriptedBoxes;

const QString kMessage = QStringLiteral("在庫がありません");

[[noreturn]] void Throw() { throw Exception(kMessage); }

// A form with the controls the cases drive; each case makes one of them throw and fires it twice.
struct BoundaryForm {
    TForm form;
    TButton* button = vcl::Place<TButton>(&form, {8, 8, 80, 30}, QStringLiteral("押す"));
    TPanel* panel = vcl::Place<TPanel>(&form, {8, 48, 80, 30});
    TEdit* edit = vcl::Place<TEdit>(&form, {8, 88, 120, 21});
    TTimer timer{&form};
    QAction action{QStringLiteral("在庫一覧"), &form};

    BoundaryForm()
    {
        timer.SetEnabled(false);
        form.resize(200, 130);
        form.show();
        QApplication::setActiveWindow(&form);
    }
};

struct BoundaryCase {
    const char* name;
    std::function<void(BoundaryForm&)> arm;   // sets the throwing handler
    std::function<void(BoundaryForm&)> fire;  // has Qt call it once
};

TEST(EventBoundary, HandlerExceptionsAreShownWhereQtCalledUs)
{
    const BoundaryCase cases[] = {
        {"ButtonClick", [](BoundaryForm& f) { f.button->OnClick = [](QObject*) { Throw(); }; },
         [](BoundaryForm& f) { QTest::mouseClick(f.button, Qt::LeftButton); }},
        {"Timer",
         [](BoundaryForm& f) {
             f.timer.SetInterval(1);
             f.timer.OnTimer = [&f](QObject*) {
                 f.timer.SetEnabled(false);
                 Throw();
             };
         },
         [](BoundaryForm& f) {
             f.timer.SetEnabled(true);
             EXPECT_TRUE(QTest::qWaitFor([&f] { return !f.timer.Enabled(); }, 5000));
         }},
        {"MenuAction",
         [](BoundaryForm& f) { vcl::ConnectHandler(&f.action, &QAction::triggered, &f.form, [] { Throw(); }); },
         [](BoundaryForm& f) { f.action.trigger(); }},
        // Qt hands a mouse press down as a copy that an exception passing its frames would leak.
        {"MouseDown", [](BoundaryForm& f) { f.panel->OnMouseDown = [](QObject*, TMouseButton, TShiftState, int, int) { Throw(); }; },
         [](BoundaryForm& f) { QTest::mousePress(f.panel, Qt::LeftButton); QTest::mouseRelease(f.panel, Qt::LeftButton); }},
        {"TypedText", [](BoundaryForm& f) { f.edit->OnChange = [](QObject*) { Throw(); }; },
         [](BoundaryForm& f) { QTest::keyClicks(f.edit, QStringLiteral("a")); }},
    };
    for (const BoundaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoundaryForm f;
        c.arm(f);
        ScriptedBoxes boxes;
        boxes.Answer(vcl::IDOK).Answer(vcl::IDOK);
        c.fire(f);
        c.fire(f);   // the control still delivers after the first exception
        ASSERT_EQ(boxes.Shown().size(), 2u);
        for (const auto& box : boxes.Shown()) {
            EXPECT_EQ(box.icon, vcl::MsgIcon::Error);
            EXPECT_EQ(box.text, kMessage);
        }
    }
}

TEST(EventBoundary, SetterThrowsTheExceptionOfTheHandlerItRaised)
{
    TEdit edit;
    TMemo memo;
    edit.OnChange = [](QObject*) { Throw(); };
    memo.OnChange = [](QObject*) { Throw(); };
    ScriptedBoxes boxes;   // none expected: the exception goes to the program, not to the box
    EXPECT_THROW(edit.SetText(QStringLiteral("棚")), Exception);
    EXPECT_THROW(memo.SetText(QStringLiteral("棚")), Exception);
    EXPECT_EQ(edit.Text(), QStringLiteral("棚"));
    EXPECT_EQ(memo.Text(), QStringLiteral("棚"));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(EventBoundary, EventLoopInsideASetterShowsItsOwnExceptions)
{
    // A handler raised by a setter runs an event loop (as a modal box does) in which a timer
    // throws: that exception belongs to the loop, not to the setter.
    TEdit edit;
    TTimer timer;
    timer.SetInterval(1);
    timer.OnTimer = [&timer](QObject*) {
        timer.SetEnabled(false);
        Throw();
    };
    timer.SetEnabled(false);
    edit.OnChange = [&timer](QObject*) {
        timer.SetEnabled(true);
        EXPECT_TRUE(QTest::qWaitFor([&timer] { return !timer.Enabled(); }, 5000));
    };
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    EXPECT_NO_THROW(edit.SetText(QStringLiteral("棚")));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, kMessage);
}

} // namespace

namespace {

// Whoever calls a handler, the call is the boundary: an exception it throws is shown and
// stops what the handler was to decide (a close, a typed key) instead of letting it through.
TEST(EventBoundary, AThrowingHandlerIsShownAndStopsWhatItWasToDecide)
{
    const struct {
        const char* name;
        std::function<void(BoundaryForm&)> arm;
        std::function<void(BoundaryForm&)> fire;
        std::function<void(BoundaryForm&)> check;
    } cases[] = {
        {"CalledByTheProgram", [](BoundaryForm& f) { f.button->OnClick = [](QObject*) { Throw(); }; },
         [](BoundaryForm& f) { EXPECT_FALSE(f.button->OnClick(f.button)); }, [](BoundaryForm&) {}},
        {"CloseQuery", [](BoundaryForm& f) { f.form.OnCloseQuery = [](QObject*, bool&) { Throw(); }; },
         [](BoundaryForm& f) { f.form.close(); }, [](BoundaryForm& f) { EXPECT_TRUE(f.form.isVisible()); }},
        {"KeyPress", [](BoundaryForm& f) { f.edit->OnKeyPress = [](QObject*, char16_t&) { Throw(); }; },
         [](BoundaryForm& f) { QTest::keyClicks(f.edit, QStringLiteral("a")); },
         [](BoundaryForm& f) { EXPECT_TRUE(f.edit->Text().isEmpty()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoundaryForm f;
        c.arm(f);
        ScriptedBoxes boxes;
        boxes.Answer(vcl::IDOK);
        EXPECT_NO_THROW(c.fire(f));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Last().text, kMessage);
        c.check(f);
        f.form.OnCloseQuery = nullptr;
    }
}

} // namespace

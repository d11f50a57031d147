// The events of the VCL controls, in VCL's order, driven through real Qt key, input-method,
// mouse and focus events on a shown form.
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A form with an edit whose every event is logged, a second edit, a button and a default button.
struct EventForm {
    // Declared before the controls because their initialisers below already place them on it.
    TForm form;
    TEdit* edit = vcl::Place<TEdit>(&form, {8, 8, 120, 21});
    TEdit* other = vcl::Place<TEdit>(&form, {8, 40, 120, 21});
    TButton* button = vcl::Place<TButton>(&form, {8, 72, 80, 30}, QStringLiteral("押す"));
    TButton* okButton = vcl::Place<TButton>(&form, {96, 72, 80, 30}, QStringLiteral("OK"));
    Log log;

    // Every handler is installed before the form is shown, and the log is emptied last. What
    // showing and focusing raise, such as the edit's own OnEnter, is therefore missing from the
    // expected logs, which begin with the case's first action.
    EventForm()
    {
        form.resize(200, 120);
        // Builds a handler that logs a prefix and the key code in decimal, so the A key gives
        // "down:65". The returned lambda copies the pointer to the prefix, which works because the
        // callers pass string literals.
        const auto key = [this](const char* what) {
            return [this, what](QObject*, Word& k, TShiftState) { log.push_back(what + std::to_string(k)); };
        };
        edit->OnKeyDown = key("down:");
        edit->OnKeyUp = key("up:");
        // Logs the character itself rather than a code, so a typed a gives "press:a" and Return
        // gives "press:\r".
        edit->OnKeyPress = [this](QObject*, char16_t& k) {
            log.push_back("press:" + QString(QChar(k)).toStdString());
        };
        // The text is read inside the handler, so the entry also proves that the edit already
        // holds the new text when OnChange runs.
        edit->OnChange = [this](QObject*) { log.push_back("change:" + edit->Text().toStdString()); };
        edit->OnEnter = [this](QObject*) { log.push_back("enter"); };
        edit->OnExit = [this](QObject*) { log.push_back("exit"); };
        other->OnEnter = [this](QObject*) { log.push_back("other:enter"); };
        button->OnClick = [this](QObject*) { log.push_back("button:click"); };
        okButton->OnClick = [this](QObject*) { log.push_back("ok:click"); };
        form.show();
        // Qt gives keyboard focus only inside the active window, so this has to come before
        // SetFocus; otherwise the enter and exit events could not be relied on.
        QApplication::setActiveWindow(&form);
        edit->SetFocus();
        log.clear();
    }
};

// Delivers finished text the way an input method does: one event carrying the whole string, with
// no Qt key event for its characters.
void Commit(QWidget* target, const QString& text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(target, &commit);
}

// One row of the table: the steps to run on a fresh form, the complete log they must leave and the
// final text. An empty log is an expectation too, namely that nothing was raised.
struct EventCase {
    const char* name;
    std::function<void(EventForm&)> act;
    Log expected;
    const char16_t* text;   // the edit's text afterwards
};

// GoogleTest finds this by its name and signature and uses it to print the parameter. The
// instantiation below passes no name generator, so the tests are only numbered and this text is
// what tells the rows apart.
void PrintTo(const EventCase& c, std::ostream* out)
{
    *out << c.name;
}

// Holds no state: the form is built in the test body, so a handler that one row replaces cannot
// leak into the next.
class ControlEvents : public ::testing::TestWithParam<EventCase> {};

// Compares the whole log at once, so an extra event, a missing one or a changed order fails the
// row. The text is checked separately, since a handler may have altered or dropped a character on
// its way in.
TEST_P(ControlEvents, ArriveInVclOrder)
{
    EventForm f;
    GetParam().act(f);
    EXPECT_EQ(f.log, GetParam().expected);
    EXPECT_EQ(f.edit->Text(), QString::fromUtf16(GetParam().text));
}

// Key codes name the key and not the character, so typing a small a logs 65 and then "press:a".
// For a character that is accepted the order is down, press, change, up.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlEvents,
    ::testing::Values(
        EventCase{"TypedCharacters",
                  [](EventForm& f) { QTest::keyClicks(f.edit, QStringLiteral("ab")); },
                  {"down:65", "press:a", "change:a", "up:65", "down:66", "press:b", "change:ab", "up:66"},
                  u"ab"},
        EventCase{"KeyPressDropsOrChangesACharacter",
                  [](EventForm& f) {
                      // Takes the place of the logging handler from the constructor, so the
                      // entries are a bare "press" without the character.
                      f.edit->OnKeyPress = [&f](QObject*, char16_t& k) {
                          f.log.push_back("press");
                          // Zero drops the character and another value replaces it. For "axb" the
                          // a becomes A, the x vanishes and the b passes, giving "Ab"; the x still
                          // logs its down, press and up, but no change.
                          k = k == u'x' ? 0 : k == u'a' ? u'A' : k;
                      };
                      QTest::keyClicks(f.edit, QStringLiteral("axb"));
                  },
                  {"down:65", "press", "change:A", "up:65", "down:88", "press", "up:88", "down:66", "press",
                   "change:Ab", "up:66"},
                  u"Ab"},
        EventCase{"InputMethodTextArrivesAsKeyPresses",
                  [](EventForm& f) {
                      // Each character of the committed text passes through OnKeyPress separately
                      // and can be dropped alone, yet the text changes in one step. Three presses
                      // are followed by a single "change:あう", and no key-up comes after the one
                      // key-down.
                      f.edit->OnKeyPress = [&f](QObject*, char16_t& k) {
                          f.log.push_back("press");
                          if (k == u'い')
                              k = 0;
                      };
                      Commit(f.edit, QStringLiteral("あいう"));
                  },
                  {"down:229", "press", "press", "press", "change:あう"},
                  u"あう"},
        EventCase{"ProgramChangeRaisesOnChangeOnce",
                  [](EventForm& f) {
                      f.edit->SetText(QStringLiteral("棚"));
                      // Writing the text that is already there is no change, so the log keeps one
                      // entry for the two calls.
                      f.edit->SetText(QStringLiteral("棚"));
                  },
                  {"change:棚"},
                  u"棚"},
        EventCase{"KeyZeroedInKeyDownDoesNotMoveTheCaret",
                  [](EventForm& f) {
                      f.edit->SetText(QStringLiteral("ab"));
                      // This handler logs nothing, which is why the expected log has no "down:"
                      // entries. The key-up of the zeroed key still arrives as "up:37".
                      f.edit->OnKeyDown = [](QObject*, Word& k, TShiftState) {
                          if (k == VK_LEFT)
                              k = 0;
                      };
                      QTest::keyClick(f.edit, Qt::Key_Left);
                      // Shows where the caret stands: still after the b, the c gives "abc"; had
                      // Left moved it, the text would be "acb".
                      QTest::keyClick(f.edit, Qt::Key_C);
                  },
                  {"change:ab", "up:37", "press:c", "change:abc", "up:67"},
                  u"abc"},
        EventCase{"OnExitWhenTheFocusMoves",
                  [](EventForm& f) { f.other->SetFocus(); },
                  {"exit", "other:enter"},
                  u""},
        EventCase{"TabMovesTheFocusWithoutKeyEvents",
                  [](EventForm& f) { QTest::keyPress(f.edit, Qt::Key_Tab); },   // the release goes to the next control
                  {"exit", "other:enter"},
                  u""},
        EventCase{"DisabledButtonNeverClicks",
                  [](EventForm& f) {
                      // Tried both ways, by a call from the program and by a mouse event, because
                      // the two reach the button along different paths.
                      f.button->SetEnabled(false);
                      f.button->click();
                      QTest::mouseClick(f.button, Qt::LeftButton);
                  },
                  {},
                  u""},
        EventCase{"ReturnPressesTheDefaultButtonBeforeTheEditSeesIt",
                  [](EventForm& f) {
                      // The button takes the key press, so the edit logs neither a down nor a
                      // press for it. The focus does not move, and the release still reaches the
                      // edit as "up:13".
                      f.okButton->SetDefault(true);
                      QTest::keyClick(f.edit, Qt::Key_Return);
                  },
                  {"ok:click", "up:13"},
                  u""},
        EventCase{"ReturnWithADisabledDefaultButtonReachesTheEdit",
                  [](EventForm& f) {
                      // A disabled default button must not swallow Return. The edit then gets the
                      // full down, press and up, and its text stays empty because a one-line edit
                      // takes no line break.
                      f.okButton->SetDefault(true);
                      f.okButton->SetEnabled(false);
                      QTest::keyClick(f.edit, Qt::Key_Return);
                  },
                  {"down:13", "press:\r", "up:13"},
                  u""},
        EventCase{"EscapeWithoutACancelButtonLeavesTheFormOpen",
                  [](EventForm& f) {
                      QTest::keyClick(f.edit, Qt::Key_Escape);
                      // Checked here because a table row can only state the log and the edit's
                      // text, and the form is gone once the test body ends.
                      EXPECT_TRUE(f.form.isVisible());
                  },
                  {"down:27", "press:\x1b", "up:27"},
                  u""},
        EventCase{"FormPreviewsKeysAndMayDropThem",
                  [](EventForm& f) {
                      // With KeyPreview on, the form's OnKeyPress runs before the edit's, and with
                      // the form as its sender.
                      f.form.KeyPreview = true;
                      f.form.OnKeyPress = [&f](QObject* sender, char16_t& k) {
                          f.log.push_back(sender == &f.form ? "form:press" : "?");
                          // Zeroing in the form keeps the character from the edit's OnKeyPress and
                          // from its text, but the key's down and up are still logged. The 2 goes
                          // through both handlers: "form:press", "press:2", "change:2".
                          if (k == u'1')
                              k = 0;
                      };
                      QTest::keyClicks(f.edit, QStringLiteral("12"));
                  },
                  {"down:49", "form:press", "up:49", "down:50", "form:press", "press:2", "change:2", "up:50"},
                  u"2"},
        EventCase{"MaxLengthCountsUtf16Units",
                  [](EventForm& f) {
                      f.edit->SetMaxLength(3);
                      // One unit here and two for the next character fill the limit of three, so
                      // the b that follows is refused.
                      QTest::keyClicks(f.edit, QStringLiteral("a"));
                      Commit(f.edit, QString::fromUtf16(u"𠮷"));   // two units
                      QTest::keyClicks(f.edit, QStringLiteral("b"));
                      // Only the resulting text matters in this row, so the events on the way are
                      // thrown away to match the empty expected log.
                      f.log.clear();
                  },
                  {},
                  u"a𠮷"}));

// The limit binds typing and not SetText: six characters stay whole under a limit of 4.
TEST(TEdit, ProgramTextLongerThanMaxLengthIsKeptWholeButTypingStops)
{
    TEdit edit;
    edit.SetMaxLength(4);
    edit.SetText(QStringLiteral("123456"));
    EXPECT_EQ(edit.Text(), QStringLiteral("123456"));
    edit.SetText(QStringLiteral("12"));
    // Two of the four places are taken, so the 3 and the 4 go in while the 5 and the 6 are
    // refused.
    QTest::keyClicks(&edit, QStringLiteral("3456"));
    EXPECT_EQ(edit.Text(), QStringLiteral("1234"));
    edit.SetMaxLength(0);
    QTest::keyClicks(&edit, QStringLiteral("5"));
    EXPECT_EQ(edit.Text(), QStringLiteral("12345")) << "0 is no limit";
}

// The text goes in and comes out with CR LF, and the limit is counted on that form: "a\r\nb" is 4
// units although it shows only two characters.
TEST(TMemo, TextUsesCrLfAndMaxLengthCountsALineBreakAsTwo)
{
    TMemo memo;
    Log changes;
    memo.OnChange = [&](QObject*) { changes.push_back("change"); };
    memo.SetText(QStringLiteral("a\r\nb"));
    EXPECT_EQ(memo.Text(), QStringLiteral("a\r\nb"));
    EXPECT_EQ(memo.Lines(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(changes.size(), 1u);

    memo.SetMaxLength(6);
    // Return has to break the line after the b. That brings the text to exactly 6 units, so the c
    // typed next no longer fits.
    memo.moveCursor(QTextCursor::End);
    QTest::keyClick(&memo, Qt::Key_Return);   // 4 + 2 units
    QTest::keyClicks(&memo, QStringLiteral("c"));
    EXPECT_EQ(memo.Text(), QStringLiteral("a\r\nb\r\n"));
}

// OnClick follows a change of state, even one made by the program. The second SetChecked(true)
// changes nothing and so raises nothing, while click() unchecks the box and makes the count 2.
TEST(TCheckBox, CheckingFromTheProgramClicksAsVclDoes)
{
    TCheckBox box;
    int clicks = 0;
    box.OnClick = [&](QObject*) { ++clicks; };
    box.SetChecked(true);
    box.SetChecked(true);
    EXPECT_EQ(clicks, 1);
    box.click();
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(clicks, 2);
}

// Unlike the edit's SetText, neither choosing an item nor setting the text from the program raises
// an event here. OnSelect is watched as well, to show that typing is not taken for choosing from
// the list.
TEST(TComboBox, OnChangeFollowsThePersonNotTheProgram)
{
    TForm form;
    auto* combo = vcl::Place<TComboBox>(&form, {0, 0, 120, 21});
    combo->AddItem(QStringLiteral("東京"));
    combo->AddItem(QStringLiteral("大阪"));
    Log log;
    combo->OnChange = [&](QObject*) { log.push_back("change:" + combo->Text().toStdString()); };
    combo->OnSelect = [&](QObject*) { log.push_back("select"); };
    combo->SetItemIndex(1);
    combo->SetText(QStringLiteral("京都"));
    EXPECT_TRUE(log.empty());
    QTest::keyClicks(combo, QStringLiteral("x"));
    EXPECT_EQ(log, Log{"change:京都x"});
}

// Buttons under one parent with the same group index exclude each other. Two share group 1, and
// the third has a group to itself so that it can be switched on and off.
TEST(TSpeedButton, AGroupKeepsOneButtonDown)
{
    QWidget panel;
    auto* first = vcl::Place<TSpeedButton>(&panel, {0, 0, 40, 22}, QStringLiteral("入庫"));
    auto* second = vcl::Place<TSpeedButton>(&panel, {40, 0, 40, 22}, QStringLiteral("出庫"));
    auto* toggle = vcl::Place<TSpeedButton>(&panel, {80, 0, 40, 22}, QStringLiteral("連続"));
    first->SetGroupIndex(1);
    second->SetGroupIndex(1);
    toggle->SetGroupIndex(2);
    // Lets the only button of its group come up again on a second click; the first button, without
    // this, stays down.
    toggle->SetAllowAllUp(true);
    int clicks = 0;
    first->OnClick = [&](QObject*) { ++clicks; };

    first->click();
    EXPECT_TRUE(first->Down());
    // The state does not change, but this still counts as a click, hence the 2 below.
    first->click();
    EXPECT_TRUE(first->Down()) << "without AllowAllUp the down button stays down";
    EXPECT_EQ(clicks, 2);
    // Pressing the second button from the program releases the first, as a click would, but
    // without raising OnClick.
    second->SetDown(true);
    EXPECT_FALSE(first->Down());
    EXPECT_EQ(clicks, 2) << "setting Down clicks nothing";

    toggle->click();
    EXPECT_TRUE(toggle->Down());
    toggle->click();
    EXPECT_FALSE(toggle->Down());
    EXPECT_TRUE(second->Down()) << "another group is left alone";
}

// The order starts as the order of placing, and the focus must follow the order as changed
// afterwards, in both directions and around the ends.
TEST(TWinControl, TabOrderMovesTheOthersOn)
{
    TForm form;
    auto* a = vcl::Place<TEdit>(&form, {0, 0, 50, 21});
    auto* b = vcl::Place<TEdit>(&form, {0, 30, 50, 21});
    auto* c = vcl::Place<TEdit>(&form, {0, 60, 50, 21});
    EXPECT_EQ(std::vector<int>({a->TabOrder(), b->TabOrder(), c->TabOrder()}), std::vector<int>({0, 1, 2}));
    // Moving c to the front pushes a from 0 to 1 and b from 1 to 2, so the numbers stay without
    // gaps or duplicates.
    c->SetTabOrder(0);
    EXPECT_EQ(std::vector<int>({a->TabOrder(), b->TabOrder(), c->TabOrder()}), std::vector<int>({1, 2, 0}));
    form.show();
    QApplication::setActiveWindow(&form);
    b->SetFocus();
    QTest::keyClick(b, Qt::Key_Tab);
    EXPECT_TRUE(c->Focused()) << "after b comes the end, then c at the start";
    QTest::keyClick(c, Qt::Key_Tab);
    EXPECT_TRUE(a->Focused());
    QTest::keyClick(a, Qt::Key_Backtab);
    EXPECT_TRUE(c->Focused());
    // The order is now c, a, b. With b out of the round, the control after a is c again.
    b->SetEnabled(false);
    QTest::keyClick(a, Qt::Key_Tab);
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(c->Focused()) << "a disabled control is passed over";
}

// A place of two numbers gives only a position, and the size then comes from the control's size
// hint; four numbers fix the whole rectangle.
TEST(Place, GivesBoundsCaptionAndTheNaturalSizeWhereNoneIsGiven)
{
    TForm form;
    auto* label = vcl::Place<TLabel>(&form, {3, 16}, QStringLiteral("新しいフォルダ名を入力"));
    EXPECT_EQ(label->pos(), QPoint(3, 16));
    EXPECT_EQ(label->size(), label->sizeHint());
    auto* edit = vcl::Place<TEdit>(&form, {88, 45, 240, 21}, QStringLiteral("初期"));
    EXPECT_EQ(edit->geometry(), QRect(88, 45, 240, 21));
    EXPECT_EQ(edit->Text(), QStringLiteral("初期"));
    label->SetFont(vcl::PixelFont(QStringLiteral("Tahoma"), 24, clBlue));
    EXPECT_EQ(label->size(), label->sizeHint()) << "an auto-size label follows its font";
    EXPECT_EQ(label->Font().Color, clBlue);
    // Qt paints with the palette, so the font's colour has to arrive there as well as in the Font
    // property.
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

} // namespace

namespace {

// The first sheet placed becomes the active one without a call. OnChange is for a tab chosen by
// hand, and a switch made by the program leaves the count at 0.
TEST(TPageControl, OnChangeFollowsThePersonsTabNotTheProgram)
{
    TForm form;
    auto* pages = vcl::Place<TPageControl>(&form, {0, 0, 300, 200});
    auto* first = vcl::Place<TTabSheet>(pages, {}, QStringLiteral("全般"));
    auto* second = vcl::Place<TTabSheet>(pages, {}, QStringLiteral("色の設定"));
    int changes = 0;
    pages->OnChange = [&](QObject*) { ++changes; };
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->ActivePage(), first);
    EXPECT_EQ(second->PageIndex(), 1);
    EXPECT_EQ(pages->tabText(1), QStringLiteral("色の設定"));

    // Also prepares the click below: with the first tab still current, clicking it would change
    // nothing and prove nothing.
    pages->SetActivePage(second);
    EXPECT_EQ(changes, 0);
    // Shown before the click so that the tab bar is laid out and the tab's rectangle is a real
    // place to hit.
    form.show();
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(0).center());
    EXPECT_EQ(pages->ActivePage(), first);
    EXPECT_EQ(changes, 1);
}

// The timer is never enabled explicitly, so this also shows that a new one runs by itself once it
// has an interval and a handler.
TEST(TTimer, RunsWhileEnabledAndStopsWhenDisabled)
{
    TTimer timer;
    int ticks = 0;
    timer.SetInterval(5);
    timer.OnTimer = [&](QObject*) {
        // Disables the timer from inside its own handler. At 5 ms a tick, the 80 ms wait leaves
        // time for many more, so a count still at 2 shows that it really stopped.
        if (++ticks == 2)
            timer.SetEnabled(false);
    };
    QTest::qWait(80);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(timer.Enabled());
}

// The count of 2 is made up of the plain left click and the first press and release of the double
// click.
TEST(TLabel, AClickIsAPressAndReleaseOverIt)
{
    TForm form;
    auto* label = vcl::Place<TLabel>(&form, {10, 10}, QStringLiteral("「詳細検索」を確認する"));
    int clicks = 0;
    int doubleClicks = 0;
    label->OnClick = [&](QObject*) { ++clicks; };
    label->OnDblClick = [&](QObject*) { ++doubleClicks; };
    form.show();
    QTest::mouseClick(label, Qt::LeftButton);
    QTest::mouseClick(label, Qt::RightButton);
    // A double click as the system delivers it: press, release, double-click press, release.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // The last but one argument is the set of buttons still held after the event, which is why
        // it is empty for a release.
        QMouseEvent event(type, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(label, &event);
    }
    EXPECT_EQ(clicks, 2) << "the right button and the second press of a double click are no click";
    EXPECT_EQ(doubleClicks, 1);
}

// Key preview has to work across nested forms: the edit sits in the docked form, yet the outermost
// one counts as its parent form and sees F1 as 112.
TEST(TForm, ADockedFormHandsItsKeysToTheOuterForm)
{
    TForm outer;
    auto* docked = new TForm(&outer);
    // A form is a window by default even when it has a parent; this flag turns it into an ordinary
    // child inside the outer form.
    docked->setWindowFlags(Qt::Widget);
    auto* edit = vcl::Place<TEdit>(docked, {0, 0, 100, 21});
    EXPECT_EQ(GetParentForm(edit), &outer);
    std::vector<std::string> seen;
    outer.KeyPreview = true;
    outer.OnKeyDown = [&](QObject*, Word& k, TShiftState) { seen.push_back("outer:" + std::to_string(k)); };
    QTest::keyClick(edit, Qt::Key_F1);
    EXPECT_EQ(seen, std::vector<std::string>{"outer:112"});
}

// Escape looks for a cancel button from the typed control outwards: first in its own form, then in
// the outer one. A hidden button is passed over, and a docked form's button does not answer for
// keys typed outside that form.
TEST(TForm, ADockedFormsCancelButtonTakesEscapeOnlyFromInsideThatForm)
{
    struct Case {
        const char* name;
        bool dockedCancelShown;
        bool outerHasCancel;
        bool typeInDocked;
        std::vector<std::string> clicked;
    };
    const Case cases[] = {
        {"InsideTheDockedForm", true, false, true, {"docked"}},
        {"InsideTheOuterForm", true, false, false, {}},
        {"DockedCancelHidden", false, false, true, {}},
        {"DockedBeforeOuter", true, true, true, {"docked"}},
        {"OuterFromInsideTheDockedFormWithoutItsOwn", false, true, true, {"outer"}},
        {"OuterFromTheOuterForm", true, true, false, {"outer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm outer;
        outer.resize(300, 200);
        auto* outerEdit = vcl::Place<TEdit>(&outer, {0, 0, 100, 21});
        auto* panel = vcl::Place<TPanel>(&outer, {0, 30, 300, 170});
        // The docked form's parent is a panel and not the outer form itself, so the way outwards
        // has to pass through a control that is no form.
        auto* docked = new TForm(panel);
        docked->setWindowFlags(Qt::Widget);
        docked->setGeometry(0, 0, 300, 170);
        auto* dockedEdit = vcl::Place<TEdit>(docked, {0, 0, 100, 21});
        std::vector<std::string> clicked;
        auto* dockedCancel = vcl::Place<TButton>(docked, {0, 30, 80, 30}, QStringLiteral("ｷｬﾝｾﾙ"));
        dockedCancel->SetCancel(true);
        dockedCancel->SetVisible(c.dockedCancelShown);
        dockedCancel->OnClick = [&](QObject*) { clicked.push_back("docked"); };
        if (c.outerHasCancel) {
            auto* outerCancel = vcl::Place<TButton>(&outer, {120, 0, 80, 25}, QStringLiteral("閉じる"));
            outerCancel->SetCancel(true);
            outerCancel->OnClick = [&](QObject*) { clicked.push_back("outer"); };
        }
        outer.show();
        QApplication::setActiveWindow(&outer);
        TEdit* typed = c.typeInDocked ? dockedEdit : outerEdit;
        typed->SetFocus();
        std::vector<std::string> keys;
        typed->OnKeyDown = [&](QObject*, Word& k, TShiftState) { keys.push_back(std::to_string(k)); };
        QTest::keyClick(typed, Qt::Key_Escape);
        EXPECT_EQ(clicked, c.clicked);
        // The expected keys follow from the clicks: where a button took Escape the control must
        // see nothing, and where none did it must get 27 exactly once.
        EXPECT_EQ(keys, c.clicked.empty() ? std::vector<std::string>{"27"} : std::vector<std::string>{})
            << "a key no button took goes on to the control";
    }
}

} // namespace

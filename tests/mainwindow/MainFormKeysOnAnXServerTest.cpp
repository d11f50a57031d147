// The main window's keys on an X server with a window manager, typed as a person does: the
// command keys after a menu of the menu bar was opened and closed with Escape, when the menu
// bar keeps the keyboard, and typed in a form floating in a window of its own; and the letters
// that open the menus of the bar.
#include "mainwindow/DockGrabber.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/StockFolderFrm.h"
#include "mainwindow/StockFolderFrmControls.h"
#include "movements/DeliveryFrm.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"
#include "tests/support/OnAnXServer.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

QStringList loggedLines;

void KeepLoggedLine(QtMsgType, const QMessageLogContext&, const QString& text)
{
    loggedLines << text;
}

class MainFormKeysOnAnXServer : public testing_support::MainFormCommands {
protected:
    void SetUp() override
    {
        MainFormCommands::SetUp();
        if (!testing_support::OnAnXServer())
            GTEST_SKIP() << testing_support::kNeedsAnXServer;
    }

    // A row shown in the docked detail form; then `form` floated out of its area into a window
    // of its own, which is placed and sized, as a person may, to show the whole form.
    void ShowARowAndFloatOut(QWidget* form)
    {
        AddStockWithCount(u"A"_s, 5);
        ShowMainWindow();
        SelectRows(2, 2);
        MainForm->DispSelRowStockInf();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm));
        MainForm->UndockForm(form);
        QWidget* const window = form->window();
        ASSERT_NE(window, MainForm);
        const QRect controls = form->childrenRect();
        window->setGeometry(20, 20, controls.right() + 1, controls.bottom() + 1 + TDockGrabber::kHeight);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        static_cast<void>(testing_support::SettledPlace(*window));
    }

    // Types the keys one by one into the window that holds the field, with the caret in the
    // field as a click leaves it.
    static void TypeInto(QWidget* field, const std::vector<const char*>& keys)
    {
        ASSERT_TRUE(testing_support::ClickOnScreen(*field));
        ASSERT_TRUE(QTest::qWaitFor([field] { return QApplication::focusWidget() == field; }));
        for (const char* key : keys)
            ASSERT_TRUE(testing_support::KeysToWindow(*field, QString::fromLatin1(key)));
    }

    // Opens the menu 在庫管理 by its letter in the main window and closes it again, which sets
    // its items for the mode of the moment.
    static void OpenAndCloseTheStockMenu()
    {
        ASSERT_TRUE(testing_support::KeysToWindow(*MainForm, u"alt+e"_s));
        ASSERT_TRUE(QTest::qWaitFor([] { return MainForm->StockMenu->isVisible(); }));
        for (int press = 0; press < 2; ++press)
            ASSERT_TRUE(testing_support::KeysToWindow(*MainForm, u"Escape"_s));
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
    }
};

TEST_F(MainFormKeysOnAnXServer, EachCommandKeyWorksAfterAMenuWasClosedWithEscape)
{
    AddStockWithCount(u"A"_s, 5);
    AddShipment(u"A"_s, 1); // so that 出庫参照 opens its window
    ShowMainWindow();
    SelectRows(2, 2);
    MainForm->StockRefBtn->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm));
    QStringList opened;
    modal_.On<TDeliveryForm>([&opened](TDeliveryForm& form) { opened << form.Caption(); });
    loggedLines.clear();
    const testing_support::ScopedSeam logged(qInstallMessageHandler, KeepLoggedLine);

    const struct {
        const char* key;
        int mode;              // the docked form's input the key starts
        const char16_t* shown; // or the window the key opens
    } cases[] = {
        {"F2", 3, nullptr}, {"F3", 2, nullptr}, {"F4", 4, nullptr}, {"F6", 1, u"出庫参照"}, {"F7", 1, u"出庫処理"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        opened.clear();
        ASSERT_TRUE(testing_support::KeysToWindow(*MainForm, u"alt+f"_s));
        ASSERT_TRUE(QTest::qWaitFor([] { return MainForm->FileMenu->isVisible(); }));
        ASSERT_TRUE(testing_support::KeysToWindow(*MainForm, u"Escape"_s));
        ASSERT_TRUE(QTest::qWaitFor([] { return MainForm->FileMenu->isHidden(); }));
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() == MainForm->MainMenu; }))
            << "the menu bar keeps the keyboard";
        ASSERT_TRUE(testing_support::KeysToWindow(*MainForm, QString::fromLatin1(c.key)));
        if (c.shown) {
            EXPECT_TRUE(QTest::qWaitFor([&opened] { return !opened.isEmpty(); }, 3000));
            EXPECT_EQ(opened.join(u'|').toStdString(), QString::fromUtf16(c.shown).toStdString());
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&c] { return WarehousingForm->ManageMode == c.mode; }, 3000));
            WarehousingForm->CancelBtn->click();
        }
        EXPECT_EQ(WarehousingForm->ManageMode, 1) << "back to showing the row";
    }
    EXPECT_EQ(loggedLines.filter(u"Ambiguous shortcut"_s).join(u'\n').toStdString(), "");
}

TEST_F(MainFormKeysOnAnXServer, AKeyTypedInTheFloatingDetailFormActsOnlyWhenItsCommandWould)
{
    ShowARowAndFloatOut(WarehousingForm);
    ASSERT_FALSE(HasFatalFailure());

    // F3 and F4 while changing, and F3 while adding, would drop what was typed: they do
    // nothing, and the field takes the next key as the person goes on typing.
    const struct {
        const char* what;
        TSpeedButton* command;
        int mode;
        QWidget* field;
        std::vector<const char*> keys;
        const char16_t* typed;
    } cases[] = {
        {"stock change", MainForm->StockChangeBtn, 3, WarehousingForm->NoteEdit, {"1", "F3", "2", "F4", "3"}, u"123"},
        {"stock add", MainForm->AddStockBtn, 4, WarehousingForm->NStockEdit, {"1", "F3", "2"}, u"12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (WarehousingForm->ManageMode != 1)
            WarehousingForm->CancelBtn->click();
        c.command->click();
        ASSERT_EQ(WarehousingForm->ManageMode, c.mode);
        TypeInto(c.field, c.keys);
        const auto text = [field = c.field] {
            if (const auto* memo = qobject_cast<const TMemo*>(field))
                return memo->Text();
            return static_cast<const TEdit*>(field)->Text();
        };
        const QString typed = QString::fromUtf16(c.typed);
        EXPECT_TRUE(QTest::qWaitFor([&] { return text() == typed; }, 3000)) << text().toStdString();
        EXPECT_EQ(WarehousingForm->ManageMode, c.mode);
        EXPECT_EQ(Texts().join(u'|').toStdString(), "");
    }
    // Set while adding, the menu leaves 在庫変更 off; back to showing the row, F2 typed in the
    // floating form starts the change all the same.
    OpenAndCloseTheStockMenu();
    ASSERT_FALSE(MainForm->StockChangeMainMenu->isEnabled());
    WarehousingForm->CancelBtn->click();
    ASSERT_EQ(WarehousingForm->ManageMode, 1);
    TypeInto(WarehousingForm->GoodsTurnEdit, {"F2"});
    EXPECT_TRUE(QTest::qWaitFor([] { return WarehousingForm->ManageMode == 3; }, 3000));
    EXPECT_EQ(Texts().join(u'|').toStdString(), "");
}

TEST_F(MainFormKeysOnAnXServer, F3TypedInTheFloatingFolderPanelActsOnlyWhenItsCommandWould)
{
    ShowARowAndFloatOut(StockFolderForm);
    ASSERT_FALSE(HasFatalFailure());
    QWidget* const tree = StockFolderForm->StockTreeView;

    // While changing, F3 in the panel leaves the change alone.
    MainForm->StockChangeBtn->click();
    ASSERT_EQ(WarehousingForm->ManageMode, 3);
    TypeInto(tree, {"F3"});
    QTest::qWait(300);
    EXPECT_EQ(WarehousingForm->ManageMode, 3);
    EXPECT_EQ(Texts().join(u'|').toStdString(), "");

    // Set while changing, the menu leaves 入庫 off; showing the row again, F3 in the panel
    // starts a warehousing.
    OpenAndCloseTheStockMenu();
    ASSERT_FALSE(MainForm->WarehousingMainMenu->isEnabled());
    WarehousingForm->CancelBtn->click();
    ASSERT_EQ(WarehousingForm->ManageMode, 1);
    TypeInto(tree, {"F3"});
    EXPECT_TRUE(QTest::qWaitFor([] { return WarehousingForm->ManageMode == 2; }, 3000));
    EXPECT_EQ(Texts().join(u'|').toStdString(), "");
}

TEST_F(MainFormKeysOnAnXServer, EachMenuOfTheBarOpensByALetterOfItsOwn)
{
    ShowMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm));
    const struct {
        const char* keys;
        QMenu* TMainForm::*menu;
    } cases[] = {
        {"alt+f", &TMainForm::FileMenu},    {"alt+e", &TMainForm::StockMenu},  {"alt+v", &TMainForm::DispMenu},
        {"alt+o", &TMainForm::SettingMenu}, {"alt+s", &TMainForm::SearchMenu}, {"alt+h", &TMainForm::HelpMenuGroup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        QMenu* const menu = MainForm->*c.menu;
        ASSERT_TRUE(testing_support::KeysToWindow(*MainForm, QString::fromLatin1(c.keys)));
        EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << menu->title().toStdString();
        // Closed again, and the menu bar let go, so that the next letter starts afresh.
        for (int press = 0; press < 2; ++press)
            ASSERT_TRUE(testing_support::KeysToWindow(*MainForm, u"Escape"_s));
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
    }
}

} // namespace

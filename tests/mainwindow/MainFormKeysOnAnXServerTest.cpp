// The main window's keys on an X server with a window manager, typed as a person does: the
// command keys after a menu of the menu bar was opened and closed with Escape, when the menu
// bar keeps the keyboard, and the letters that open the menus of the bar.
#include "mainwindow/MainFrm.h"
#include "movements/DeliveryFrm.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"
#include "tests/support/OnAnXServer.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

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

// The detail form dragged by its grip strip on an X server with a window manager, as a person
// drags it: out over the list it floats in a window that shows the whole form, and dragged back
// onto its area it docks again; what is typed into it, docked and floating, is stored.
#include "mainwindow/DockGrabber.h"
#include "mainwindow/DockSplitHost.h"
#include "mainwindow/MainFrm.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Placement.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"
#include "tests/support/OnAnXServer.h"

#include <QApplication>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class MainFormDockOnAnXServer : public testing_support::MainFormCommands {
protected:
    void SetUp() override
    {
        MainFormCommands::SetUp();
        if (!testing_support::OnAnXServer())
            GTEST_SKIP() << testing_support::kNeedsAnXServer;
    }

    static QPoint Centre(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

    // Drags the detail form by the strip above it, wherever it is, to the point on the screen.
    static void DragGripTo(const QPoint& to)
    {
        const TDockGrabber* grip = MainForm->DockGrabberOf(WarehousingForm);
        ASSERT_NE(grip, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grip->window()));
        ASSERT_TRUE(testing_support::DragOnScreen(Centre(grip), to));
    }

    // Adds `count` pieces to the selected row through the detail form, typed as a person types
    // into its quantity field, and commits.
    void AddTyped(const char* count)
    {
        MainForm->AddStockBtn->click();
        ASSERT_EQ(WarehousingForm->ManageMode, 4);
        TMemo* const field = WarehousingForm->NStockEdit;
        field->SetText({});
        ASSERT_TRUE(testing_support::ClickOnScreen(*field));
        ASSERT_TRUE(QTest::qWaitFor([field] { return QApplication::focusWidget() == field; }));
        ASSERT_TRUE(testing_support::KeysToWindow(*field, QString::fromLatin1(count)));
        ASSERT_TRUE(QTest::qWaitFor([field, count] { return field->Text() == QString::fromLatin1(count); }));
        boxes_.Answer(vcl::IDYES);
        WarehousingForm->AddStockBtn->click();
        ASSERT_EQ(WarehousingForm->ManageMode, 1);
    }
};

TEST_F(MainFormDockOnAnXServer, TheFormDraggedOutShowsItselfWholeAndDraggedBackDocks)
{
    AddStockWithCount(u"A"_s, 5);
    ShowMainWindow();
    SelectRows(2, 2);
    MainForm->DispSelRowStockInf();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm));
    static_cast<void>(testing_support::SettledPlace(*MainForm));
    ASSERT_EQ(WarehousingForm->parentWidget(), MainForm->BottomPanel);
    const int areaHeight = MainForm->BottomPanel->height();
    const QSize docked = WarehousingForm->size();
    AddTyped("1");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(StoredCount(u"A"_s), 6);

    // Each time it is let go over the list, the form floats at the size it had docked, within
    // the screen; dragged back onto the collapsed area it came from, or onto the bar above it
    // that a person aims at as the window's bottom edge, it docks there at its old height.
    const struct {
        const char* where;
        std::function<QPoint()> back;
    } cases[] = {
        {"the collapsed area",
         [] { return MainForm->BottomPanel->mapToGlobal(QPoint(MainForm->BottomPanel->width() / 2, 2)); }},
        {"the bar above it", [] { return Centre(MainForm->Panel3->SplitBar()); }},
    };
    double count = 6;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        DragGripTo(Centre(MainForm->Panel2));
        ASSERT_FALSE(HasFatalFailure());
        QWidget* const window = WarehousingForm->window();
        ASSERT_NE(window, MainForm);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const QRect place = testing_support::SettledPlace(*window);
        const QSize whole = (docked + QSize(0, TDockGrabber::kHeight)).boundedTo(vcl::WorkArea(window).size());
        EXPECT_EQ(place.size(), whole);
        EXPECT_GE(WarehousingForm->height(), WarehousingForm->AddStockBtn->geometry().bottom() + 1)
            << "the window holds the form's controls, not its grip alone";
        AddTyped("2");
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(StoredCount(u"A"_s), count += 2);

        ASSERT_EQ(MainForm->BottomPanel->height(), 4);
        DragGripTo(c.back());
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(QTest::qWaitFor([] { return WarehousingForm->parentWidget() == MainForm->BottomPanel; }, 2000));
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(MainForm->BottomPanel->height(), areaHeight);
        AddTyped("3");
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(StoredCount(u"A"_s), count += 3);
    }
    // One question for each of the five adds, and nothing else.
    EXPECT_EQ(Texts(), QStringList(5, u"品番[A]の在庫追加してもよろしいですか"_s)) << Texts().join(u'|').toStdString();
}

} // namespace

// The candidate lists of the movement windows under a person's mouse, on an X server with a
// window manager: the window holding the edit shows modally, as every window of the program
// does, and the list window beside it takes the pointer's hover, a click that chooses and the
// right button's menu. A window the modal one does not own would have them all dropped.
#include "controls/XnsSrchItemEdit.h"
#include "model/Globals.h"
#include "tests/movements/DeliveryProject.h"
#include "tests/movements/WarehousingProject.h"
#include "tests/support/OnAnXServer.h"
#include "tests/support/ScopedSeam.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `steps` inside the form's modal loop, shown as the program shows it, then closes it.
void InRealModalLoop(TForm& form, const std::function<void()>& steps, const std::function<void()>& show)
{
    const testing_support::ScopedSeam realLoops(vcl::SetModalResponder, vcl::ModalResponder());
    bool ran = false;
    QTimer::singleShot(0, &form, [&] {
        ran = true;
        steps();
        form.Close();
    });
    show();
    EXPECT_TRUE(ran) << "the window never showed";
}

// Opens the edit's list with the keys a person uses: a click into the edit, then Down.
void OpenListOnScreen(TForm& form, XnsSrchItemEdit& edit)
{
    // Clicked where the window manager has put the window once it stays there.
    ASSERT_TRUE(testing_support::SettledPlace(form).isValid());
    ASSERT_TRUE(testing_support::ClickOnScreen(edit));
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit.hasFocus(); }, 3000));
    if (!edit.GetListShowing()) {
        ASSERT_TRUE(testing_support::KeysToWindow(form, QStringLiteral("Down")));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit.GetListShowing(); }, 3000)) << "the list did not open";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(XnsSrchItemEdit::GetRefForm()));
}

// The middle of a list entry on the screen.
QPoint EntryOnScreen(int row)
{
    QListWidget* list = XnsSrchItemEdit::GetRefList();
    return list->viewport()->mapToGlobal(list->visualItemRect(list->item(row)).center());
}

} // namespace

namespace delivery_testing {
namespace {

class DeliveryCandidatesOnAnXServer : public DeliveryProject {
protected:
    void SetUp() override
    {
        DeliveryProject::SetUp();
        if (!testing_support::OnAnXServer())
            GTEST_SKIP() << testing_support::kNeedsAnXServer;
        AddStock(u"A"_qs, u"商品A"_qs, u"600"_qs, u"1000"_qs);
        Warehouse(u"A"_qs, u"2024/01/01"_qs, 10);
        ASSERT_NE(Load(u"A"_qs), nullptr);
    }
};

// 出庫先 in 出庫処理: the pointer over an entry marks it, and a click puts it into the edit.
TEST_F(DeliveryCandidatesOnAnXServer, TheDestinationListTakesTheHoverAndTheClick)
{
    const testing_support::ScopedGlobal destinations(
        ShipmentNameMaster, {{nsLong(1), u"山田商店"_qs}, {nsLong(2), u"山本"_qs}, {nsLong(3), u"伊藤"_qs}});
    form_->SetMasterData();
    XnsSrchItemEdit& edit = *form_->ShipmentNameEdit;
    InRealModalLoop(
        *form_,
        [&] {
            OpenListOnScreen(*form_, edit);
            if (HasFatalFailure())
                return;
            QListWidget* list = XnsSrchItemEdit::GetRefList();
            ASSERT_GE(list->count(), 2);
            const QString second = list->item(1)->text();
            ASSERT_TRUE(testing_support::MoveOnScreen(EntryOnScreen(1)));
            EXPECT_TRUE(QTest::qWaitFor([&] { return list->currentRow() == 1; }, 3000)) << "the hover marks nothing";
            ASSERT_TRUE(testing_support::ClickAtOnScreen(EntryOnScreen(1)));
            EXPECT_TRUE(QTest::qWaitFor([&] { return edit.GetText() == second; }, 3000)) << "the click chose nothing";
            EXPECT_FALSE(edit.GetListShowing());
        },
        [&] { static_cast<void>(form_->ShipmentManagement(u"A"_qs, false)); });
}

} // namespace
} // namespace delivery_testing

namespace warehousing_testing {
namespace {

class WarehousingCandidatesOnAnXServer : public WarehousingProject {
protected:
    void SetUp() override
    {
        WarehousingProject::SetUp();
        if (!testing_support::OnAnXServer())
            GTEST_SKIP() << testing_support::kNeedsAnXServer;
    }
};

// 商品名 in 入庫: the remembered names' list takes the hover, and its right-button menu deletes
// the name under the pointer.
TEST_F(WarehousingCandidatesOnAnXServer, TheRememberedNamesListTakesTheHoverAndTheRightButtonMenu)
{
    Inpts.AddInputData(u"TradeNameEdit"_qs, u"古い名前"_qs);
    Inpts.AddInputData(u"TradeNameEdit"_qs, u"新しい名前"_qs);
    TWarehousingForm& form = *form_;
    XnsSrchItemEdit& edit = *form.TradeNameEdit;
    // Shown anew, so that it shows modally as the main window it is docked in does.
    form.hide();
    QTest::qWait(300); // the window manager lets the window go before it comes back
    InRealModalLoop(
        form,
        [&] {
            form.ManageMode = 0;
            form.CallWarehousingManage();
            ASSERT_EQ(form.TradeNameEdit->Items().Count(), 2);
            OpenListOnScreen(form, edit);
            if (HasFatalFailure())
                return;
            QListWidget* list = XnsSrchItemEdit::GetRefList();
            ASSERT_EQ(list->count(), 2);
            const int row = list->item(0)->text() == u"古い名前"_qs ? 0 : 1;
            ASSERT_TRUE(testing_support::MoveOnScreen(EntryOnScreen(row)));
            EXPECT_TRUE(QTest::qWaitFor([&] { return list->currentRow() == row; }, 3000)) << "the hover marks nothing";
            ASSERT_TRUE(testing_support::ClickAtOnScreen(EntryOnScreen(row), 3));
            ASSERT_TRUE(QTest::qWaitFor([&] { return form.UtiPopupMenu->isVisible(); }, 3000))
                << "the right button opened no menu";
            boxes_->Answer(vcl::IDYES);
            const QRect item = form.UtiPopupMenu->actionGeometry(form.UDelMenu);
            ASSERT_TRUE(testing_support::ClickAtOnScreen(form.UtiPopupMenu->mapToGlobal(item.center())));
            EXPECT_TRUE(QTest::qWaitFor([&] { return form.TradeNameEdit->Items().Count() == 1; }, 3000))
                << "削除 deleted nothing";
            EXPECT_EQ(boxes_->Last().text, u"項目[古い名前]を削除してもよろしいですか。"_qs);
        },
        [&] { form.ShowModal(); });
    ASSERT_EQ(form.TradeNameEdit->Items().Count(), 1);
    EXPECT_EQ(form.TradeNameEdit->Items().Strings(0), u"新しい名前"_qs);
    EXPECT_TRUE(Rows(u"SELECT * FROM データ入力 WHERE VALUE='古い名前'"_qs).empty());
}

} // namespace
} // namespace warehousing_testing

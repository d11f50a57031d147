// The modes of the warehousing form: how each is entered, what it opens and proposes.
#include "tests/movements/WarehousingProject.h"

#include "controls/XnsSrchItemEdit.h"
#include "model/Globals.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace warehousing_testing {
namespace {

// Takes the form through reference (1), warehousing (2), change (3) and addition (4) and checks
// what each entry shows, locks, presets and passes to the main window. The base fixture supplies
// the form, the answered message boxes and the recorded command states, and stock row A001 is
// added for the entries that look a row up. Where a test calls the warehousing entry again, it
// first sets ManageMode to 0, so the entry does not start from its own mode. A second fixture
// docks the form into a host window, where Escape leads through the window's callback back to
// reference.
class WarehousingFormModes : public WarehousingProject {
protected:
    void SetUp() override
    {
        WarehousingProject::SetUp();
        AddStock(u"A001"_s, u"品一"_s, u"10"_s, u"2.5"_s);
    }
};

TEST_F(WarehousingFormModes, EachModeHasItsCaptionColourInputsAndCommandState)
{
    TWarehousingForm& f = *form_;
    struct Case {
        int mode;
        std::function<void()> enter;
        QString caption;
        TColor colour;
        std::vector<QWidget*> readOnly;
        std::vector<QWidget*> open;
        std::optional<int> state; // passed to the main window, when the entry passes one
        // Null where the case makes no demand on the focus; the check is then skipped.
        QWidget* focus;
        std::vector<QWidget*> disabled;
    };
    // The lists name only the widgets a case makes a demand on, so a widget missing from a list is
    // left unchecked, not expected in the opposite state.
    const Case cases[] = {
        {1, [&] { f.StockReferenceManagement(u"A001"_s); }, u"在庫参照"_s, 0xBBFFD1,
         {f.GoodsIDEdit, f.GoodsTurnEdit, f.TradeNameEdit, f.NStockEdit, f.StockingDayEdit, f.SupplierEdit,
          f.StockingFeeEdit, f.ProductsMemo, f.StockingDayRefBtn},
         {}, 0, nullptr, {f.AddSetBtn}},
        {2, [&] { f.CallWarehousingManage(); }, u"入庫処理"_s, 0xDDDDFF, {f.StockNumEdit, f.StockMoneyEdit},
         {f.GoodsIDEdit, f.GoodsTurnEdit, f.TradeNameEdit, f.NStockEdit, f.StockingDayEdit, f.StockingFeeEdit},
         std::nullopt, f.GoodsIDEdit, {f.ChangeStockBtn, f.AddStockBtn, f.NextRefBtn, f.ShipmentBtn}},
        {3, [&] { f.StockChangeManagement(u"A001"_s); }, u"在庫変更"_s, 0xB0FFFF,
         {f.StockNumEdit, f.NStockEdit, f.StockMoneyEdit},
         {f.GoodsTurnEdit, f.TradeNameEdit, f.FirstStockingDayEdit, f.StockingFeeEdit}, 3, f.GoodsTurnEdit,
         {f.WarehousingManagementBtn, f.AddStockBtn}},
        {4, [&] { f.StockAddManagement(u"A001"_s, false); }, u"在庫追加"_s, 0xB0D8FF,
         {f.StockNumEdit, f.UnitEdit, f.GoodsIDEdit, f.GoodsTurnEdit, f.TradeNameEdit, f.NoteEdit, f.OPEdit,
          f.FirstStockingDayEdit, f.StockMoneyEdit},
         {f.SupplierEdit, f.ChargePersonEdit, f.NStockEdit, f.StockingDayEdit, f.StockingFeeEdit}, 2, f.SupplierEdit,
         {f.WarehousingManagementBtn, f.ChangeStockBtn, f.AddSetBtn}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        f.ManageMode = 0;
        // Drops the states of the entry before, because the comparison below is with the whole
        // list and not just its last element.
        commandStates_.clear();
        c.enter();
        EXPECT_EQ(f.ManageMode, c.mode);
        EXPECT_EQ(f.Caption(), c.caption);
        EXPECT_EQ(f.LPanel->Color(), c.colour);
        EXPECT_TRUE(f.LPanel->isVisible() && f.RPanel->isVisible() && f.CPanel->isVisible());
        for (QWidget* w : c.readOnly)
            EXPECT_TRUE(IsReadOnly(w)) << w->objectName().toStdString();
        for (QWidget* w : c.open)
            EXPECT_FALSE(IsReadOnly(w)) << w->objectName().toStdString();
        // No state becomes an empty list, so mode 2 must pass nothing at all, not even 0, while
        // mode 3 must pass exactly one 3.
        const std::vector<int> states = c.state ? std::vector<int>{*c.state} : std::vector<int>{};
        EXPECT_EQ(commandStates_, states);
        if (c.focus) {
            EXPECT_EQ(QApplication::focusWidget(), c.focus);
        }
        for (QWidget* w : c.disabled)
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    }
    EXPECT_FALSE(f.FirstStockingDayEdit->isVisible() && f.ManageMode == 2);
}

TEST_F(WarehousingFormModes, WarehousingProposesTheNextFreeNumberToday)
{
    struct Case {
        QString last;
        QString proposed;
    };
    // A000 counts on to A001, which the fixture's row already holds, so A002 is proposed. ABC has
    // no digits to count on from and an empty last number gives no start, so both leave the field
    // empty.
    const Case cases[] = {{u"A000"_s, u"A002"_s}, {u"ABC"_s, QString()}, {QString(), QString()}};
    for (const Case& c : cases) {
        form_->ManageMode = 0;
        Stock.LastGoodsTurn = c.last;
        form_->CallWarehousingManage();
        EXPECT_EQ(form_->GoodsTurnEdit->Text(), c.proposed) << c.last.toStdString();
        EXPECT_EQ(form_->NStockEdit->Text(), u"1"_s);
        EXPECT_EQ(form_->StockNumEdit->Text(), u"1"_s);
        EXPECT_EQ(form_->StockingDayEdit->Text(), u"2024/02/10"_s);
        EXPECT_FALSE(form_->FirstStockingDayEdit->isVisible());
    }
}

TEST_F(WarehousingFormModes, ThePlaceAndSupplierPresetsTakeTheFirstMasterEntry)
{
    // Both options are on while the masters are still empty, which separates "nothing to propose"
    // from "not asked to propose" further down.
    RateInf.ISSTOCKPLACESETTING = true;
    RateInf.ISSUPPLIERMASTERSETTING = true;
    form_->CallWarehousingManage();
    EXPECT_TRUE(form_->StockPlaceEdit->GetText().isEmpty()) << "empty masters leave the presets empty";
    EXPECT_TRUE(form_->SupplierEdit->GetText().isEmpty());

    // Two places, so that taking the first entry can be told from taking the last.
    StockPlaceMaster = {{1, u"倉庫A"_s}, {2, u"倉庫B"_s}};
    SupplierMaster = {{1, u"問屋"_s}};
    form_->ManageMode = 0;
    form_->CallWarehousingManage();
    EXPECT_EQ(form_->StockPlaceEdit->GetText(), u"倉庫A"_s);
    EXPECT_EQ(form_->SupplierEdit->GetText(), u"問屋"_s);

    // The place master stays filled here, so an empty field can only come from the option.
    RateInf.ISSTOCKPLACESETTING = false;
    form_->ManageMode = 0;
    form_->CallWarehousingManage();
    EXPECT_TRUE(form_->StockPlaceEdit->GetText().isEmpty()) << "the option off proposes nothing";
}

TEST_F(WarehousingFormModes, StockAddPresetsTheOrderQuantity)
{
    form_->StockReferenceManagement(u"A001"_s);
    // The button works on the row on show, so the reference has to come first.
    form_->AddStockBtn->click();
    ASSERT_EQ(form_->ManageMode, 4);
    EXPECT_EQ(form_->NStockEdit->Text(), u"2.5"_s);
    // The 10 pieces held and the proposed 2.5 make 12.5, and the count shows 12 without the
    // fraction.
    EXPECT_EQ(form_->StockNumEdit->Text(), u"12"_s);
    EXPECT_EQ(form_->StockingDayEdit->Text(), u"2024/02/10"_s);
}

TEST_F(WarehousingFormModes, AReferenceOnAHiddenFormKeepsItsModeAndContent)
{
    form_->CallWarehousingManage();
    // Hidden while a warehousing input is open, so there is a mode and a proposed number that the
    // reference could overwrite.
    form_->hide();
    form_->StockReferenceManagement(u"A001"_s);
    EXPECT_EQ(form_->ManageMode, 2);
    EXPECT_NE(form_->GoodsTurnEdit->Text(), u"A001"_s);
    // The colour is that of mode 1, although the mode itself is still 2.
    EXPECT_EQ(form_->LPanel->Color(), 0xBBFFD1) << "the colours change all the same";
}

TEST_F(WarehousingFormModes, TheCommandsOfAVanishedRowStop)
{
    form_->StockReferenceManagement(u"A001"_s);
    // Deleted directly in the database after the form has shown it, as another user's deletion
    // would be; the form still holds the number A001.
    Exec(u"DELETE FROM 在庫データ WHERE 品番='A001'"_s);
    // The answer has to be ready before the click, since the message box comes up within it.
    boxes_->Answer(vcl::IDOK);
    form_->ChangeStockBtn->click();
    EXPECT_EQ(boxes_->Last().text,
              u"指定の品番[A001]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。"_s);
    // The row is looked for before the mode changes, so the form stays in reference and does not
    // open a change of nothing.
    EXPECT_EQ(form_->ManageMode, 1);
}

TEST_F(WarehousingFormModes, TheLabelsTakeTheDisplayNamesOfTheColumns)
{
    DSets[dfGoodsTurn].SetDispName(u"商品番号"_s);
    // The labels take a changed display name when the titles are set again, hence the call after
    // the change.
    form_->SetTitlePart();
    EXPECT_EQ(form_->GoodsTurnLbl->Caption(), u"商品番号"_s);
    EXPECT_EQ(form_->StockingDayRefBtn->Caption(), u"仕入日"_s);
}

// The form docked into a window as the main window docks it in its bottom area: a child of a
// panel, not a window of its own. The window's "show the selected row" shows A001 again.
class DockedWarehousingForm : public WarehousingFormModes {
protected:
    void SetUp() override
    {
        WarehousingFormModes::SetUp();
        host_ = std::make_unique<TForm>();
        host_->resize(1000, 480);
        auto* panel = vcl::Place<TPanel>(host_.get(), {0, 40, 1000, 440});
        outside_ = vcl::Place<TEdit>(host_.get(), {0, 0, 200, 21});
        // With the Qt::Widget flag the form becomes a plain child of the panel. Qt hides a widget
        // when its parent changes, so it has to be shown again below.
        form_->setParent(panel, Qt::Widget);
        form_->setGeometry(0, 0, 1000, 440);
        form_->show();
        host_->show();
        QApplication::setActiveWindow(host_.get());
        // Focus and key presses reach the fields dependably only in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get()));
        // Starts from the links in force and replaces one callback, so the others keep working.
        Tavrel::MovementsLinks links = Tavrel::GetMovementsLinks();
        links.DispSelRowStockInf = [this] {
            ++selRowShows_;
            form_->StockReferenceManagement(u"A001"_s);
        };
        links_.emplace(Tavrel::SetMovementsLinks, links);
        form_->StockReferenceManagement(u"A001"_s);
        // Entering reference passed a state of its own; dropping it leaves each test only the
        // states it causes.
        commandStates_.clear();
    }
    void TearDown() override
    {
        // The order matters. The callback uses this fixture and its form, so it is taken out
        // first. The host goes last, because a Qt parent deletes its children and would take the
        // docked form with it before the base has finished with it.
        links_.reset();
        WarehousingFormModes::TearDown();
        host_.reset();
    }

    std::unique_ptr<TForm> host_;
    TEdit* outside_ = nullptr;
    // Optional, so that the replaced links begin in SetUp and end at the start of TearDown, not
    // with the fixture's destruction.
    std::optional<testing_support::ScopedSeam<Tavrel::MovementsLinks>> links_;
};

TEST_F(DockedWarehousingForm, EscapeInAFieldCancelsTheInputWhileTheCancelButtonShows)
{
    TWarehousingForm& f = *form_;
    for (QWidget* field : std::vector<QWidget*>{f.GoodsIDEdit, f.NoteEdit, f.StockingFeeEdit}) {
        SCOPED_TRACE(field->objectName().toStdString());
        // Started anew for every field, since the Escape of the round before has put the form back
        // into reference.
        f.WarehousingManagementBtn->click();
        ASSERT_EQ(f.ManageMode, 2);
        ASSERT_TRUE(f.CancelBtn->isVisible());
        // Reset after the input has begun, so that the counts below come from Escape alone.
        selRowShows_ = 0;
        commandStates_.clear();
        field->setFocus();
        Press(field, Qt::Key_Escape);
        EXPECT_EQ(f.ManageMode, 1) << "the form is back in reference";
        EXPECT_EQ(selRowShows_, 1);
        ASSERT_FALSE(commandStates_.empty());
        // The 0 is the state a reference entry passes; it arrives because the callback calls
        // StockReferenceManagement.
        EXPECT_EQ(commandStates_.front(), 0) << "the window's commands are idle again";
        EXPECT_FALSE(f.CancelBtn->isVisible());
    }
}

TEST_F(DockedWarehousingForm, EscapeDoesNothingWithoutTheCancelButtonOrOutsideTheForm)
{
    TWarehousingForm& f = *form_;
    ASSERT_EQ(f.ManageMode, 1);
    ASSERT_FALSE(f.CancelBtn->isVisible());
    f.GoodsTurnEdit->setFocus();
    Press(f.GoodsTurnEdit, Qt::Key_Escape);
    EXPECT_EQ(selRowShows_, 0);
    EXPECT_TRUE(commandStates_.empty());

    // An input under way is not cancelled by Escape in another part of the window.
    f.WarehousingManagementBtn->click();
    ASSERT_EQ(f.ManageMode, 2);
    // This field lies beside the panel in the same window, so the Cancel button shows and only the
    // place of the focus differs from the test above.
    outside_->setFocus();
    Press(outside_, Qt::Key_Escape);
    EXPECT_EQ(f.ManageMode, 2);
    EXPECT_EQ(selRowShows_, 0);
}

} // namespace
} // namespace warehousing_testing

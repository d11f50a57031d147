// The barcode field: scans typed as a keyboard-wedge reader types them (the code, then
// Enter) into the field or anywhere in the window, run the pressed mode on the scanned row.
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "model/Globals.h"
#include "model/WarehousingHistory.h"
#include "movements/DeliveryFrm.h"
#include "movements/InventoryFrm.h"
#include "movements/ReturnFrm.h"
#include "movements/SelectStockDataFrm.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/TickCount.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"
#include "tests/support/ScopedSeam.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace testing_support {
namespace {

// Adds to the shared fixture a set of rows covering a unique ID, a shared ID and a row outside the
// list. Tests call AddRows before ShowMainWindow, so the window opens on these rows.
class Barcode : public MainFormCommands {
protected:
    // A: goods ID G1; B and C share G2; DB is stored in the trash, so it is in the file but
    // not in the shown list.
    void AddRows()
    {
        // The first pair is spelled out because it gives the braced list its element type; the
        // others are converted to it.
        for (const auto& [goods, id] : {std::pair{u"A"_s, u"G1"_s}, {u"B"_s, u"G2"_s}, {u"C"_s, u"G2"_s}}) {
            AddStockWithCount(goods, 5);
            Exec(u"UPDATE 在庫データ SET 商品ID='%1' WHERE 品番='%2'"_s.arg(id, goods));
        }
        AddStockWithCount(u"DB"_s, 5);
        Exec(u"UPDATE 在庫データ SET 商品ID='G9', フォルダＩＤ=999999 WHERE 品番='DB'"_s);
    }
    static void Press(TSpeedButton* button)
    {
        // A click on a button that is already down raises it again, so it is clicked just when it
        // is up.
        if (!button->Down())
            button->click();
    }
};

// A goods number missing from the list is also looked for in the file, so DB opens its form
// although it is in the trash. A goods ID is looked for in the shown list alone, so G9, which
// belongs to the same row, gives the message. G2 fits both B and C and opens the pick form. O'B
// shows that a quote in the code does not break the lookup.
TEST_F(Barcode, EachModeRunsItsCommandOnTheRowTheKeyFinds)
{
    AddRows();
    ShowMainWindow();
    enum class Key { Turn, ID };
    struct Case {
        // A pointer to member, so that the table names a button and the loop applies it to
        // MainForm.
        TSpeedButton* TMainForm::*mode;
        Key key;
        QString code;
        QString shown;   // the form shown for the row, its goods number after a colon
        QString message; // the box shown instead; empty for none
    } const cases[] = {
        {&TMainForm::BarShipmentBtn, Key::Turn, u"A"_s, u"TDeliveryForm:A"_s, {}},
        {&TMainForm::BarInventoryBtn, Key::ID, u"G1"_s, u"TInventoryForm:A"_s, {}},
        {&TMainForm::BarWareHousingReturnBtn, Key::ID, u"G9"_s, {}, u"商品ID[G9]の在庫情報が見つかりません。"_s},
        {&TMainForm::BarShipmentReturnBtn, Key::Turn, u"DB"_s, u"TReturnForm:DB"_s, {}},
        {&TMainForm::BarShipmentBtn, Key::Turn, u"NOWHERE"_s, {}, u"品番[NOWHERE]の在庫情報が見つかりません。"_s},
        {&TMainForm::BarShipmentBtn, Key::Turn, u"O'B"_s, {}, u"品番[O'B]の在庫情報が見つかりません。"_s},
        {&TMainForm::BarInventoryBtn, Key::ID, u"G2"_s, u"TSelectStockDataForm:棚卸を行う在庫データを選択してください"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.code).toStdString());
        Press(MainForm->*c.mode);
        Press(c.key == Key::Turn ? MainForm->BarGoodsTurnBtn : MainForm->BarGoodsIDBtn);
        // The handlers are set again for each case because they write to this pass's own variable;
        // it stays empty when no form opens.
        QString shown;
        modal_.On<TDeliveryForm>([&](TDeliveryForm& f) { shown = u"TDeliveryForm:"_s + f.GoodsTurn; });
        modal_.On<TInventoryForm>([&](TInventoryForm& f) { shown = u"TInventoryForm:"_s + f.GoodsTurn; });
        modal_.On<TReturnForm>([&](TReturnForm& f) { shown = u"TReturnForm:"_s + f.GoodsTurn; });
        modal_.On<TSelectStockDataForm>(
            [&](TSelectStockDataForm& f) { shown = u"TSelectStockDataForm:"_s + f.TitleLbl->Caption(); });
        // The record of boxes grows over the whole test, so each case compares with the count at
        // its start.
        const std::size_t boxesBefore = boxes_.Shown().size();
        if (!c.message.isEmpty())
            boxes_.Answer(vcl::IDOK);
        Scan(c.code);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(boxes_.Shown().size(), boxesBefore + (c.message.isEmpty() ? 0 : 1));
        if (!c.message.isEmpty()) {
            EXPECT_EQ(boxes_.Last().text, c.message);
        }
    }
    // The row read from the file was appended to the grid.
    EXPECT_GE(RowOf(u"DB"_s), 2);
}

// The store compares goods numbers blind to the case of their letters: a scan names the item
// whatever the case it comes in, an item stored in lower case by an earlier version too, and
// the list goes on holding each item once.
TEST_F(Barcode, AScanFindsTheItemWhateverTheCaseOfItsLetters)
{
    // One number is stored in capitals and one in small letters, and each is scanned in the
    // opposite case.
    AddStockWithCount(u"ABC-1"_s, 5);
    AddStockWithCount(u"abc-2"_s, 5);
    ShowMainWindow();
    Press(MainForm->BarGoodsTurnBtn);
    struct Case {
        TSpeedButton* TMainForm::*mode;
        QString code;
        QString stored;
        QString shown; // the shipment form's goods number; empty for 入庫
    } const cases[] = {
        {&TMainForm::BarShipmentBtn, u"abc-1"_s, u"ABC-1"_s, u"ABC-1"_s},
        {&TMainForm::BarShipmentBtn, u"ABC-2"_s, u"abc-2"_s, u"abc-2"_s},
        {&TMainForm::BarWarehousingBtn, u"abc-1"_s, u"ABC-1"_s, {}},
        {&TMainForm::BarWarehousingBtn, u"ABC-2"_s, u"abc-2"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.code + u" as "_s + c.stored).toStdString());
        Press(MainForm->*c.mode);
        // 入庫 adds one at once, without the docked form's mode.
        const bool warehousing = c.shown.isEmpty();
        // The button toggles, so it is clicked just when its state differs from the one this case
        // needs: down for 入庫, up for the shipments.
        if (warehousing != MainForm->ContinuousCaptureBtn->Down())
            MainForm->ContinuousCaptureBtn->click();
        QString shown;
        modal_.On<TDeliveryForm>([&](TDeliveryForm& f) { shown = f.GoodsTurn; });
        // Read anew for each case, since a 入庫 scan raises the count, for example ABC-1 from 5 to
        // 6.
        const double before = StoredCount(c.stored);
        Scan(c.code);
        EXPECT_EQ(Texts(), QStringList()) << "no box";
        EXPECT_EQ(shown, c.shown);
        // Mode 1 is the docked form showing a row; modes 2 to 4 are its editing states, in which a
        // scan would be refused.
        EXPECT_EQ(WarehousingForm->ManageMode, 1);
        if (warehousing) {
            EXPECT_EQ(StoredCount(c.stored), before + 1);
        }
        EXPECT_EQ(Rows(u"SELECT 品番 FROM 在庫データ ORDER BY 品番"_s),
                  (std::vector<QStringList>{{u"ABC-1"_s}, {u"abc-2"_s}}));
        // The WHERE uses the code as scanned and still matches, as the store ignores case, while
        // the value returned is the spelling in the row. DISTINCT folds the several history rows
        // of one item into one line.
        EXPECT_EQ(Rows(u"SELECT DISTINCT 品番 FROM 入庫履歴 WHERE 品番='%1'"_s.arg(c.code)),
                  (std::vector<QStringList>{{c.stored}}))
            << "the history row is written under the number as stored";
        EXPECT_EQ(Stock.size(), 2u) << "the list holds each item once";
        // Two items below the two rows at the top of the grid.
        EXPECT_EQ(MainForm->StockGrid->RowCount(), 4);
    }
}

// Without 連続取込, a scan in 入庫 mode of a stored item in another case starts its stock add,
// not a new item's warehousing that the store would refuse.
TEST_F(Barcode, AWarehousingScanInLowerCaseAddsToTheStoredItem)
{
    AddStockWithCount(u"ABC-1"_s, 5);
    ShowMainWindow();
    Press(MainForm->BarWarehousingBtn);
    Press(MainForm->BarGoodsTurnBtn);
    Scan(u"abc-1"_s);
    EXPECT_EQ(Texts(), QStringList());
    // Mode 4 is adding to an existing item; a new item's warehousing would be mode 2.
    EXPECT_EQ(WarehousingForm->ManageMode, 4);
    EXPECT_EQ(WarehousingForm->GoodsTurnEdit->Text(), u"ABC-1"_s);
    EXPECT_EQ(Stock.size(), 1u);
}

TEST_F(Barcode, AScanIsRefusedWhileTheDockedFormEditsStock)
{
    AddRows();
    ShowMainWindow();
    struct Case {
        int mode;
        QString message;
    } const cases[] = {{2, u"入庫中です。"_s}, {3, u"在庫変更中です。"_s}, {4, u"在庫追加中です。"_s}};
    // With 出庫 pressed, the scan of A would open the shipment form if the docked form's mode did
    // not stop it.
    Press(MainForm->BarShipmentBtn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Puts the mode in place for this pass and restores the old one at its end, so the form is
        // not left in an editing state it never entered.
        const QScopedValueRollback mode(WarehousingForm->ManageMode, c.mode);
        boxes_.Answer(vcl::IDOK);
        Scan(u"A"_s);
        EXPECT_EQ(boxes_.Last().text, c.message);
        // The refused code stays selected in the field, so the next scan types over it instead of
        // adding to it.
        EXPECT_EQ(MainForm->BarCodeEdit->selectedText(), u"A"_s);
    }
}

TEST_F(Barcode, KeysTypedInTheGridWhileARowIsShownScanUpperCase)
{
    AddRows();
    ShowMainWindow();
    SelectRows(2, 2);
    MainForm->DispSelRowStockInf();
    // The keys are taken as a scan while the docked form shows a row, so this state is required
    // before typing.
    ASSERT_EQ(WarehousingForm->ManageMode, 1);
    Press(MainForm->BarShipmentBtn);
    Press(MainForm->BarGoodsTurnBtn);
    QApplication::setActiveWindow(MainForm);
    MainForm->StockGrid->setFocus();
    boxes_.Answer(vcl::IDOK);
    // No item is called ABC, so the message box reveals the code that was looked up: typed in
    // small letters, searched in capitals once Enter ends it.
    QTest::keyClicks(MainForm->StockGrid, u"abc"_s);
    QTest::keyClick(MainForm->StockGrid, Qt::Key_Return);
    EXPECT_EQ(boxes_.Last().text, u"品番[ABC]の在庫情報が見つかりません。"_s);
}

// The clock stands at 1000 when the text is set. At 3900 just 2900 ms have passed and nothing is
// selected; at 4001 it is 3001 ms, past the three seconds, and the text is selected.
TEST_F(Barcode, AFieldLeftUntouchedForThreeSecondsIsSelectedAgain)
{
    ShowMainWindow();
    struct Case {
        std::uint32_t now;
        bool selected;
    } const cases[] = {{3900, false}, {4001, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        const ScopedSeam<std::optional<std::uint32_t>> at(vcl::SetTickCountForTesting, std::uint32_t{1000});
        MainForm->BarCodeEdit->SetText(u"X1"_s);
        // Any selection is removed first, so one found afterwards must come from the timer.
        MainForm->BarCodeEdit->deselect();
        const ScopedSeam<std::optional<std::uint32_t>> later(vcl::SetTickCountForTesting, c.now);
        // The tick is run directly under the later clock, so the test does not have to wait.
        MainForm->BarEditTimer->OnTimer(MainForm->BarEditTimer);
        EXPECT_EQ(MainForm->BarCodeEdit->selectedText() == u"X1"_s, c.selected);
    }
}

TEST_F(Barcode, LeavingTheFieldEmptiesIt)
{
    AddRows();
    ShowMainWindow();
    QApplication::setActiveWindow(MainForm);
    MainForm->BarCodeEdit->setFocus();
    MainForm->BarCodeEdit->SetText(u"LEFT"_s);
    MainForm->StockGrid->setFocus();
    // Lets events posted by the change of focus run before the field is read.
    QApplication::processEvents();
    EXPECT_EQ(MainForm->BarCodeEdit->Text(), QString());
}

TEST_F(Barcode, AStoredModeOutsideTheFiveAndAllButtonsUpPressNone)
{
    AddRows();
    // Set before the window is shown, because the stored mode decides at showing which button is
    // pressed.
    RateInf.MODE_BARMODE = 7;
    ShowMainWindow();
    TSpeedButton* const modes[] = {MainForm->BarWarehousingBtn, MainForm->BarShipmentBtn,
                                   MainForm->BarShipmentReturnBtn, MainForm->BarInventoryBtn,
                                   MainForm->BarWareHousingReturnBtn};
    for (TSpeedButton* button : modes)
        EXPECT_FALSE(button->Down());
    // With no mode pressed, a scan of an existing item opens no form and shows no box.
    Scan(u"A"_s);
    EXPECT_TRUE(modal_.Shown().empty());
    EXPECT_TRUE(boxes_.Shown().empty());

    MainForm->BarShipmentBtn->click();
    EXPECT_EQ(RateInf.MODE_BARMODE, 3);
    MainForm->BarShipmentBtn->click(); // up again: no mode, not 出庫
    EXPECT_EQ(RateInf.MODE_BARMODE, -1);
    // Hidden and shown again so that the buttons are set from the stored -1, which must press none
    // of them.
    MainForm->hide();
    ShowMainWindow();
    for (TSpeedButton* button : modes)
        EXPECT_FALSE(button->Down());
}

TEST_F(Barcode, ContinuousCaptureAddsStockAtOnce)
{
    AddRows();
    ShowMainWindow();
    Press(MainForm->BarWarehousingBtn);
    Press(MainForm->BarGoodsTurnBtn);
    Press(MainForm->ContinuousCaptureBtn);
    // The item may already have history from its setup, so the test counts the one row added. The
    // stock goes from 5 to 6 without any form being confirmed.
    const int before = CountRows(u"SELECT ID FROM 入庫履歴 WHERE 品番='A'"_s);
    Scan(u"A"_s);
    EXPECT_EQ(CountRows(u"SELECT ID FROM 入庫履歴 WHERE 品番='A'"_s), before + 1);
    EXPECT_EQ(StoredCount(u"A"_s), 6);
}

TEST_F(Barcode, AGoodsNumberFoundNowhereStartsANewWarehousingOfIt)
{
    AddRows();
    ShowMainWindow();
    Press(MainForm->BarWarehousingBtn);
    Press(MainForm->BarGoodsTurnBtn);
    Scan(u"NEW1"_s);
    // Mode 2 is the warehousing of a new item; the scanned code is carried into its goods number
    // field, so it need not be typed again.
    EXPECT_EQ(WarehousingForm->ManageMode, 2);
    EXPECT_EQ(WarehousingForm->GoodsTurnEdit->Text(), u"NEW1"_s);
}

TEST_F(Barcode, TwoScansTypedBackToBackRunOneAfterTheOther)
{
    AddRows();
    ShowMainWindow();
    Press(MainForm->BarShipmentBtn);
    Press(MainForm->BarGoodsTurnBtn);
    QStringList shipped;
    // The handler appends, so the list shows the order of the scans as well. If the first code
    // stayed unselected in the field, the second would be looked up as AB.
    modal_.On<TDeliveryForm>([&](TDeliveryForm& f) { shipped << f.GoodsTurn; });
    Scan(u"A"_s);
    Scan(u"B"_s);
    EXPECT_EQ(shipped, (QStringList{u"A"_s, u"B"_s}));
}

// The number of candidates decides whether the form opens: one is returned at once, two open the
// list even when both are A. With OK pressed and nothing chosen, the first row, B, is returned. DB
// is not in the shown list, so it gives null and no form.
TEST_F(Barcode, ThePickReturnsTheChosenCandidate)
{
    AddRows();
    ShowMainWindow();
    struct Case {
        const char* name;
        std::vector<UnicodeString> goods;
        bool shown;
        bool ok;
        QString picked; // empty: none
        int rows;
    } const cases[] = {
        {"two, OK untouched", {u"B"_s, u"C"_s}, true, true, u"B"_s, 2},
        {"two, cancelled", {u"B"_s, u"C"_s}, true, false, {}, 2},
        {"one", {u"A"_s}, false, true, u"A"_s, 0},
        {"one listed twice", {u"A"_s, u"A"_s}, true, true, u"A"_s, 2},
        {"none in the list", {u"DB"_s}, false, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int rows = 0;
        // A fresh script for each case, so its count of shown forms starts at zero.
        ScriptedModal modal;
        modal.On<TSelectStockDataForm>([&](TSelectStockDataForm& f) {
            rows = f.StockListView->topLevelItemCount();
            (c.ok ? f.OKBtn : f.CancelBtn)->click();
        });
        const ClsStockData* picked = SelectStockDataForm->GetStockDataFromMulti(c.goods);
        EXPECT_EQ(modal.Shown().size(), c.shown ? 1u : 0u);
        EXPECT_EQ(rows, c.rows);
        // Null is turned into an empty text, which lets the cancelled and the missing case share
        // one comparison with the others.
        EXPECT_EQ(picked ? picked->品番 : QString(), c.picked);
    }
}

} // namespace
} // namespace testing_support

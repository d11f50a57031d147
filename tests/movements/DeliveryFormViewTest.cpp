// The shipment window's reference view, its grid and its input mechanics.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "movements/MovementHistoryGrid.h"
#include "platform/vcl/Clock.h"
#include "tests/movements/DeliveryProject.h"
#include "tests/support/ScopedSeam.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

namespace delivery_testing {
namespace {

// Drives the shipment window through real mouse and key events and checks what it displays, what
// it lets the user edit and what it leaves untouched. A test first stores goods, stock movements
// and perhaps a sale, then loads the item, and registers a handler with modal_ before it calls
// ShipmentReference or ShipmentManagement. The handler runs against the open window, so its checks
// come before those written after the call. form_, modal_, boxes_ and the database helpers come
// from the base fixture, while RateInf and the grid's sort state are globals outside it.
class DeliveryFormView : public DeliveryProject {
protected:
    void SetUp() override
    {
        DeliveryProject::SetUp();
        // Set after the base SetUp, so that nothing done there can replace these values. The rate
        // is held as text, its type and accuracy as numbers.
        RateInf.RATE02 = u"10"_qs;
        RateInf.RATETYP02 = 0;
        RateInf.RATEACCURACY02 = 2;
    }

    // Goods "A" (cost 600, planned price 1,000): warehousing 10, then one full shipment of 2.
    void HistoryOfA()
    {
        // The goods must exist before they are warehoused, and the 10 warehoused cover the 2
        // shipped below, leaving 8 in stock.
        AddStock(u"A"_qs, u"商品A"_qs, u"600"_qs, u"1000"_qs);
        Warehouse(u"A"_qs, u"2024/01/01"_qs, 10);
        ClsSalesDataList list;
        ClsSalesData row;
        row.GoodsTurn = u"A"_qs;
        row.SalesDate = u"2024/01/02"_qs;
        row.Time = u"120000"_qs;
        row.ShipmentCount = 2;
        row.SalesPrice = 900;
        row.Fee = 50;
        row.TransferAmount = 1700;
        row.ShipmentExpense = 30;
        // Stored as a plain figure. Tests expect this same 410 back from the window and from the
        // totals row, so it must be changed there too.
        row.GrossProfit = 410;
        row.ShipmentName = u"山田商店"_qs;
        row.ShipmentInfo = u"詳細"_qs;
        row.Remarks = u"備考"_qs;
        row.Kind = 2;
        // The sale has to be stored before Load reads the history. A failing ASSERT leaves only
        // this helper, not the test that called it, so the test would carry on with incomplete
        // data.
        ASSERT_TRUE(list.AddSales(&row, true));
        ASSERT_NE(Load(u"A"_qs), nullptr);
    }
    // Clicks the middle of column 1 in the given grid row. The event goes to the viewport, because
    // that is the widget in a Qt scroll area that receives mouse input over the cells. The row has
    // to be in view for the click to land on it.
    static void ClickRow(TDeliveryForm& f, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        const TRect cell = f.ShipmentGrid->CellRect(1, row);
        QTest::mouseClick(f.ShipmentGrid->viewport(), button, Qt::NoModifier,
                          QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
    }

};

TEST_F(DeliveryFormView, ReferenceWithoutShipmentRowsShowsNothing)
{
    AddStock(u"W"_qs, u"入庫のみ"_qs, u"100"_qs);
    Warehouse(u"W"_qs, u"2024/01/01"_qs, 5);
    AddStock(u"S"_qs, u"出庫あり"_qs, u"100"_qs);
    Warehouse(u"S"_qs, u"2024/01/01"_qs, 5);
    // The only shipment belongs to S, so a reference for W that looked at other goods' rows would
    // wrongly find something to show.
    Ship(u"S"_qs, u"2024/01/02"_qs, 1);
    Load(u"W"_qs);
    Load(u"S"_qs);
    // The result is true although no window opens, so true does not mean that the user saw
    // anything.
    EXPECT_TRUE(form_->ShipmentReference(u"W"_qs));
    EXPECT_TRUE(modal_.Shown().empty());
    EXPECT_EQ(form_->ManageMode, 1);
}

TEST_F(DeliveryFormView, ReferenceShowsEachRowReadOnlyAndResetsWhenClosed)
{
    HistoryOfA();
    // 出庫金額 is never stored: it follows the present cost.
    Exec(u"UPDATE 在庫データ SET 原価=650 WHERE 品番='A'"_qs);
    // The cost was changed directly in the database after HistoryOfA had loaded the item, so it is
    // loaded again before the window opens.
    Load(u"A"_qs);
    modal_.On<TDeliveryForm>([](TDeliveryForm& f) {
        EXPECT_EQ(f.Caption(), u"出庫参照"_qs);
        EXPECT_TRUE(f.SalesNumberEdit->ReadOnly());
        EXPECT_TRUE(f.NoteEdit->ReadOnly());
        EXPECT_TRUE(f.ShipmentNameEdit->isReadOnly());
        EXPECT_FALSE(f.ShipmentManagementBtn->Visible());
        EXPECT_FALSE(f.SalesDayRefBtn->Visible());
        EXPECT_TRUE(f.ShipmentChangeBtn->Visible());

        // Row 0 holds the titles and row 1 the totals, so the history starts at row 2: the
        // warehousing of 2024/01/01 is row 2 and the shipment of 2024/01/02 is row 3.
        ClickRow(f, 3);
        EXPECT_EQ(f.SalesNumberEdit->Text(), u"2"_qs);
        // 2 shipped at the present cost of 650 give 1,300; the cost of 600 at the time of the sale
        // would have given 1,200.
        EXPECT_EQ(f.ShipmentMoneyEdit->Text(), u"1,300"_qs);
        EXPECT_EQ(f.SellingPriceEdit->Text(), u"900"_qs);
        EXPECT_EQ(f.FeeEdit->Text(), u"50"_qs);
        EXPECT_EQ(f.PaymentMoneyEdit->Text(), u"1,700"_qs);
        EXPECT_EQ(f.ProcessCostEdit->Text(), u"30"_qs);
        // Unlike the amount above, the gross profit stays as stored and does not follow the cost
        // from 600 to 650.
        EXPECT_EQ(f.GrossProfitEdit->Text(), u"410"_qs);
        EXPECT_EQ(f.SalesDayEdit->Text(), u"2024/01/02"_qs);
        EXPECT_EQ(f.ShipmentNameEdit->GetText(), u"山田商店"_qs);
        EXPECT_EQ(f.ProductsMemo->Text(), u"詳細"_qs);
        EXPECT_EQ(f.NoteEdit->Text(), u"備考"_qs);
        EXPECT_TRUE(f.ShipmentCancelBtn->Enabled());
        EXPECT_TRUE(f.ShipmentChangeBtn->Enabled());
        EXPECT_FALSE(f.ReturnCancelBtn->Enabled());
        EXPECT_FALSE(f.cancelDivideBtn->Enabled());
        EXPECT_TRUE(f.MakeBillBtn->Enabled());
        EXPECT_FALSE(f.WarehousingReturnBtn->Enabled());
        // Stops the handler here if no sale is selected, since the next line reads through the
        // pointer.
        ASSERT_NE(f.CurrentSales, nullptr);
        EXPECT_EQ(f.CurrentSales->ShipmentName, u"山田商店"_qs);

        // Moving to the warehousing row must clear what the shipment row filled in, drop
        // CurrentSales, and swap which buttons are enabled.
        ClickRow(f, 2);
        EXPECT_TRUE(f.SalesNumberEdit->Text().isEmpty());
        EXPECT_TRUE(f.ShipmentNameEdit->GetText().isEmpty());
        EXPECT_TRUE(f.WarehousingReturnBtn->Enabled());
        EXPECT_FALSE(f.ShipmentCancelBtn->Enabled());
        EXPECT_FALSE(f.MakeBillBtn->Enabled());
        EXPECT_EQ(f.CurrentSales, nullptr);

        // A right click makes the row current and opens no menu.
        ClickRow(f, 3, Qt::RightButton);
        EXPECT_EQ(f.ShipmentGrid->Row(), 3);
        EXPECT_FALSE(f.EditPopupMenu->isVisible());

        // In return input a click on the grid goes back to the reference view.
        f.ManageMode = 4;
        // Mode and caption are both set by hand to imitate return input without going through its
        // steps. The click below has to put both back.
        f.CancelBtn->SetCaption(u"ｷｬﾝｾﾙ"_qs);
        ClickRow(f, 2);
        EXPECT_EQ(f.ManageMode, 1);
        EXPECT_EQ(f.CancelBtn->Caption(), u"閉じる"_qs);
        EXPECT_TRUE(f.isVisible());

        // With the reference view restored, this button closes the window; the grid click before
        // it only changed the mode and left the window open.
        f.CancelBtn->click();
        EXPECT_EQ(f.ModalResult(), mrCancel);
    });
    // True comes back even though the window ended with mrCancel.
    EXPECT_TRUE(form_->ShipmentReference(u"A"_qs));
    EXPECT_EQ(modal_.Shown().size(), 1u);
    // Closing made every input empty and usable again.
    EXPECT_TRUE(form_->SalesNumberEdit->Text().isEmpty());
    // The same form object is used for the next opening, so read-only flags and hidden buttons
    // left over from the reference view would carry into shipment input.
    EXPECT_FALSE(form_->SalesNumberEdit->ReadOnly());
    EXPECT_FALSE(form_->NoteEdit->ReadOnly());
    EXPECT_TRUE(form_->NoteEdit->Text().isEmpty());
    EXPECT_TRUE(form_->ProductsMemo->Text().isEmpty());
    EXPECT_TRUE(form_->ShipmentManagementBtn->Visible());
    EXPECT_TRUE(form_->ShipmentGrid->isHidden());
}

TEST_F(DeliveryFormView, GridClickInShipmentInputChangesNothing)
{
    HistoryOfA();
    modal_.On<TDeliveryForm>([](TDeliveryForm& f) {
        EXPECT_FALSE(f.ShipmentGrid->isHidden());
        ClickRow(f, 3);
        // The clicked row has a quantity of 2 and a customer name. A quantity still at 1 and an
        // empty name show that the click did not load the row over the input.
        EXPECT_EQ(f.SalesNumberEdit->Text(), u"1"_qs);
        EXPECT_TRUE(f.ShipmentNameEdit->GetText().isEmpty());
    });
    EXPECT_FALSE(form_->ShipmentManagement(u"A"_qs, false));
}

TEST_F(DeliveryFormView, HeaderClicksMarkTheSortedColumn)
{
    HistoryOfA();
    modal_.On<TDeliveryForm>([](TDeliveryForm& f) {
        // The column is looked up by field, so the test does not depend on where the shipment
        // count stands in the grid.
        const int column = OSets[ofShipmentCount].GridCol;
        const auto clickHeader = [&] {
            // The cell is measured anew for each click, in case sorting has changed the layout.
            const TRect cell = f.ShipmentGrid->CellRect(column, 0);
            QTest::mouseClick(f.ShipmentGrid->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
        };
        const struct {
            QString title;
            int direction;
        } steps[] = {{u"▽出庫数"_qs, 1}, {u"△出庫数"_qs, -1}, {u"出庫数"_qs, 0}};
        // The steps build on one another: the first click gives direction 1, the second -1, and
        // the third returns to 0 with the bare title.
        for (const auto& step : steps) {
            clickHeader();
            EXPECT_EQ(f.ShipmentGrid->ReadCell(0, column), step.title);
            EXPECT_EQ(GridSortDeliveryShipmentList.Vect, step.direction);
        }
    });
    EXPECT_FALSE(form_->ShipmentManagement(u"A"_qs, false));
}

TEST_F(DeliveryFormView, TotalsRowUnderTheShipmentWindowsGrid)
{
    HistoryOfA();
    modal_.On<TDeliveryForm>([](TDeliveryForm& f) {
        f.ShipmentGrid->grab(); // paints, which computes the totals
        EXPECT_EQ(f.ShipmentGrid->ReadCell(1, OSets[ofShipmentCount].GridCol), u"2"_qs);
        EXPECT_EQ(f.ShipmentGrid->ReadCell(1, OSets[ofWarehousingCount].GridCol), u"10"_qs);
        // 10 warehoused less 2 shipped leaves 8.
        EXPECT_EQ(f.ShipmentGrid->ReadCell(1, OSets[ofStockCount].GridCol), u"8"_qs);
        // A total is computed when its cell is drawn.
        const int profit = OSets[ofGrossProfit].GridCol;
        EXPECT_TRUE(f.ShipmentGrid->ReadCell(1, profit).isEmpty());
        // Scrolling brings the profit column into view, so the next grab draws its totals cell and
        // thereby fills it.
        f.ShipmentGrid->SetLeftCol(profit);
        f.ShipmentGrid->grab();
        EXPECT_EQ(f.ShipmentGrid->ReadCell(1, profit), u"410"_qs);
    });
    EXPECT_FALSE(form_->ShipmentManagement(u"A"_qs, false));
}

TEST_F(DeliveryFormView, MoneyIsWrittenWithTwoDecimalsWhateverTheAccuracy)
{
    HistoryOfA();
    // With an accuracy of 0, decimals would disappear if the money boxes followed this setting;
    // the values below keep theirs.
    RateInf.ACCURACY = 0;
    modal_.On<TDeliveryForm>([](TDeliveryForm& f) {
        f.SellingPriceEdit->SetFocus();
        Erase(f.SellingPriceEdit);
        // The letter and the comma are refused while typing, which leaves 123.4.
        QTest::keyClicks(f.SellingPriceEdit, u"12a,3.4"_qs);
        EXPECT_EQ(f.SellingPriceEdit->Text(), u"123.4"_qs);
        Type(f.SellingPriceEdit, u"1234.567"_qs);
        f.ProcessCostEdit->SetFocus();
        // Moving the focus away formats the text. The third decimal is cut, not rounded: 1234.567
        // becomes 1,234.56 and not 1,234.57.
        EXPECT_EQ(f.SellingPriceEdit->Text(), u"1,234.56"_qs);

        Type(f.SellingPriceEdit, u"1,234.5"_qs);
        f.ProcessCostEdit->SetFocus();
        f.SellingPriceEdit->SetFocus();
        // Entering the box takes the separators out and selects the whole text, so that typing
        // replaces it. Leaving puts them back, and an unused second decimal is not padded with a
        // zero.
        EXPECT_EQ(f.SellingPriceEdit->Text(), u"1234.5"_qs);
        EXPECT_EQ(f.SellingPriceEdit->textCursor().selectedText(), u"1234.5"_qs);
        EXPECT_EQ(f.SellingPriceEdit->Color(), TColor(0x80FFFF));
        f.ProcessCostEdit->SetFocus();
        EXPECT_EQ(f.SellingPriceEdit->Text(), u"1,234.5"_qs);
        EXPECT_EQ(f.SellingPriceEdit->Color(), clWindow);

        // The quantity keeps its text when entered.
        Type(f.SalesNumberEdit, u"1,000"_qs);
        f.ProcessCostEdit->SetFocus();
        f.SalesNumberEdit->SetFocus();
        EXPECT_EQ(f.SalesNumberEdit->Text(), u"1,000"_qs);
        EXPECT_EQ(f.SalesNumberEdit->textCursor().selectedText(), u"1,000"_qs);

        // A date is written in full on leaving; a wrong one is refused and emptied.
        f.SalesDayEdit->SetFocus();
        f.SalesDayEdit->SetText(u"2016/1/5"_qs);
        f.NoteEdit->SetFocus();
        EXPECT_EQ(f.SalesDayEdit->Text(), u"2016/01/05"_qs);
    });
    EXPECT_FALSE(form_->ShipmentManagement(u"A"_qs, false));
}

TEST_F(DeliveryFormView, NoKeyShipsAndF1DoesNothing)
{
    HistoryOfA();
    modal_.On<TDeliveryForm>([](TDeliveryForm& f) {
        f.NoteEdit->SetFocus();
        QTest::keyClick(f.NoteEdit, Qt::Key_F1);
        QTest::keyClick(f.NoteEdit, Qt::Key_Return, Qt::ShiftModifier);
        // Shift+Return moves the focus on and adds no line break to the note, as the empty text
        // below confirms.
        EXPECT_NE(QApplication::focusWidget(), f.NoteEdit);
        EXPECT_TRUE(f.NoteEdit->Text().isEmpty());
        f.AddressEdit->SetFocus();
        QTest::keyClick(f.AddressEdit, Qt::Key_Up);
        EXPECT_NE(QApplication::focusWidget(), f.AddressEdit);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.ModalResult(), mrNone);
    });
    EXPECT_FALSE(form_->ShipmentManagement(u"A"_qs, false));
    // The one sale is the row HistoryOfA stored, so none of the keys pressed above has shipped
    // anything.
    EXPECT_EQ(Rows(u"SELECT ID FROM 販売データ"_qs).size(), 1u);
}

TEST_F(DeliveryFormView, InputTargetToggleTellsOnlyWhileEditingAndTakesEffectAtTheNextOpening)
{
    HistoryOfA();
    // The answer is prepared in advance for the message box that the toggle raises while the
    // window is open.
    boxes_.Answer(vcl::IDOK);
    modal_.On<TDeliveryForm>([](TDeliveryForm& f) {
        // The menu is opened by calling its handler with the control as an argument. The quantity
        // box does not offer the toggle, while the note box does.
        f.EditPopupMenuPopup(f.SalesNumberEdit, QPoint(0, 0));
        EXPECT_FALSE(f.InputTargetMenu->isVisible());
        f.EditPopupMenu->hide();
        f.EditPopupMenuPopup(f.NoteEdit, QPoint(0, 0));
        EXPECT_TRUE(f.InputTargetMenu->isVisible());
        EXPECT_TRUE(f.InputTargetMenu->isChecked());
        f.InputTargetMenu->trigger();
        f.EditPopupMenu->hide();
        EXPECT_FALSE(f.InputTargetMenu->isChecked());
        EXPECT_FALSE(f.NoteEdit->ReadOnly()); // only at the next opening
    });
    EXPECT_FALSE(form_->ShipmentManagement(u"A"_qs, false));
    EXPECT_EQ(boxes_.Last().text, u"入力対象の有無の設定を行いました。\n次回入力時(出庫、出庫変更)に反映されます。"_qs);
    EXPECT_EQ(Rows(u"SELECT INPUT_NG FROM 入力対象 WHERE FORM_NAME='DeliveryForm' AND CTRL_NAME='NoteEdit'"_qs).size(),
              1u);

    // Second opening: the setting saved above now makes the note box read-only and grey. It is
    // kept per control, so the address box stays editable.
    modal_.On<TDeliveryForm>([](TDeliveryForm& f) {
        EXPECT_TRUE(f.NoteEdit->ReadOnly());
        EXPECT_EQ(f.NoteEdit->Color(), TColor(0xD9D9D9));
        EXPECT_FALSE(f.AddressEdit->ReadOnly());
    });
    EXPECT_FALSE(form_->ShipmentManagement(u"A"_qs, false));

    // In the reference view the toggle says nothing.
    modal_.On<TDeliveryForm>([](TDeliveryForm& f) {
        f.EditPopupMenuPopup(f.NoteEdit, QPoint(0, 0));
        f.InputTargetMenu->trigger();
        f.EditPopupMenu->hide();
        // The toggle still works here: it was unchecked in the first window, and triggering it
        // checks it again.
        EXPECT_TRUE(f.InputTargetMenu->isChecked());
    });
    EXPECT_TRUE(form_->ShipmentReference(u"A"_qs));
    // The count is still 1, the box from the first toggle, so the one in the reference view raised
    // none.
    EXPECT_EQ(boxes_.Shown().size(), 1u);
}

} // namespace
} // namespace delivery_testing

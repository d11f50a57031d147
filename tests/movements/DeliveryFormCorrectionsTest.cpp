// Corrections from the shipment window's reference view: a shipment changed in place, shipment
// and return rows cancelled, a division cancelled; each one whole or not at all.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "movements/MovementHistoryGrid.h"
#include "platform/vcl/Clock.h"
#include "tests/movements/DeliveryProject.h"
#include "tests/support/ScopedSeam.h"

namespace delivery_testing {
namespace {

// Drives the shipment window against a test database and compares what the file holds with what
// the program keeps in memory. A test seeds goods through History, queues answers to the message
// boxes in boxes_, registers a script with modal_ and calls ShipmentReference, which opens the
// window the script then works in. Answers and script must therefore be queued before that call.
// The cases of one test share the file and Stock, so they either use goods of their own or call
// Clear first.
class DeliveryCorrections : public DeliveryProject {
protected:
    // Goods with a warehousing of `in` on 2024/01/01 and a row of 販売データ of `out` on
    // 2024/01/02 (grid row 3, under the warehousing row 2).
    void History(const QString& goods, double in, double out, int kind = 2)
    {
        // The price test counts on these two figures: 600 is the unit cost in its profit, 1000 the
        // planned price proposed when the price is cleared.
        AddStock(goods, u"商品"_qs + goods, u"600"_qs, u"1000"_qs);
        Warehouse(goods, u"2024/01/01"_qs, in);
        Ship(goods, u"2024/01/02"_qs, out, kind, 0.0, u"111111"_qs);
        // The rows above were written to the file, and Load brings them into memory. A failing
        // ASSERT_NE returns from this helper alone, which is also why it has to be void.
        ASSERT_NE(Load(goods), nullptr);
    }
    // Empties the stock and its history, in the file and in memory.
    void Clear()
    {
        for (const QString& table : {u"販売データ"_qs, u"入庫履歴"_qs, u"在庫データ"_qs})
            ASSERT_TRUE(DB.ExecuteCount(u"DELETE FROM "_qs + table));
        // Without this the records in memory would outlive their rows, and the next History of the
        // same goods would meet a stale one.
        Stock.clear();
    }
    // Reads the summary row from the file, not the record in Stock, so a test can tell the two
    // apart. The goods must still have their row: the result is indexed without a check.
    double StoredCount(const QString& goods) const
    {
        return Rows(u"SELECT 在庫数 FROM 在庫データ WHERE 品番='%1'"_qs.arg(goods))[0][0].toDouble();
    }
    // Gives six texts in the order of the SELECT, so index 3 is 出庫数 and 5 the 通し番号. No row, or
    // more than one, gives an empty list, so check the size before indexing.
    QStringList SalesRow(const QString& goods) const
    {
        const auto rows = Rows(u"SELECT ID, 時刻, 種別, 出庫数, 販売日, 通し番号 FROM 販売データ WHERE 品番='%1'"_qs.arg(goods));
        return rows.size() == 1 ? rows[0] : QStringList{};
    }
    // Opens the reference view of the goods on its row 3 and enters change input.
    void Change(const QString& goods, std::function<void(TDeliveryForm&)> input)
    {
        // The script holds input by reference, which works because the window opens and closes
        // inside this function, before the parameter goes away.
        modal_.On<TDeliveryForm>([&input](TDeliveryForm& f) {
            ClickRow(f, 3);
            f.ShipmentChangeBtn->click();
            // The first press of 出庫変更 only switches from reference (1) to change input (3).
            // Committing takes a second press, which is left to input.
            ASSERT_EQ(f.ManageMode, 3);
            EXPECT_EQ(f.CancelBtn->Caption(), u"ｷｬﾝｾﾙ"_qs);
            EXPECT_FALSE(f.ShipmentCancelBtn->Enabled());
            EXPECT_FALSE(f.MakeBillBtn->Enabled());
            EXPECT_FALSE(f.SalesNumberEdit->ReadOnly());
            EXPECT_TRUE(f.ShipmentMoneyEdit->ReadOnly());
            input(f);
        });
        EXPECT_TRUE(form_->ShipmentReference(goods));
    }

};

// The new balance decides on the second question: 7 came in, so 8 out leaves 7 − 8 = −1 and asks,
// while 7 out leaves exactly 0 and does not.
TEST_F(DeliveryCorrections, AChangeAsksOnlyWhenTheStockWouldGoBelowZeroAndKeepsTheRowsIdentity)
{
    struct Case {
        const char* name;
        QString goods;
        QString quantity;
        bool asks;
        double stock; // after the change
    } const cases[] = {
        {"5 to 8 with a stock of 2", u"A"_qs, u"8"_qs, true, -1},
        {"5 to 7 with a stock of 2", u"B"_qs, u"7"_qs, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History(c.goods, 7, 5);
        const QStringList before = SalesRow(c.goods);
        // Read before the change because the changed row must take exactly this number and move
        // the counter on by one.
        const int counter = SerialCounter();
        const size_t shown = boxes_.Shown().size();
        // Answers are queued in the order the boxes come: the change itself first, then, for the
        // quantity of 8, the warning about a stock below zero.
        boxes_.Answer(vcl::IDYES);
        if (c.asks)
            boxes_.Answer(vcl::IDYES);
        Change(c.goods, [&c](TDeliveryForm& f) {
            Type(f.SalesNumberEdit, c.quantity);
            f.ShipmentNameEdit->SetText(u"新しい出庫先"_qs);
            f.ShipmentChangeBtn->click();
            EXPECT_EQ(f.ManageMode, 1);
            EXPECT_EQ(f.CancelBtn->Caption(), u"閉じる"_qs);
            EXPECT_TRUE(f.SalesNumberEdit->ReadOnly());
            EXPECT_TRUE(f.ShipmentCancelBtn->Visible());
            EXPECT_TRUE(f.isVisible());
        });
        // The count proves that the quantity of 7 raised no second question; the boxes of the
        // earlier case are still in the list, hence the offset.
        ASSERT_EQ(boxes_.Shown().size(), shown + (c.asks ? 2 : 1));
        EXPECT_EQ(boxes_.Shown()[shown].text, u"出庫情報の変更をしてもよろしいですか"_qs);
        if (c.asks) {
            EXPECT_EQ(boxes_.Last().text, u"出庫数が8の場合、在庫数が0未満になります。処理を続行しますか。"_qs);
        }
        const QStringList after = SalesRow(c.goods);
        ASSERT_EQ(after.size(), 6);
        EXPECT_EQ(after.mid(0, 3), before.mid(0, 3)) << "ID, time and kind kept";
        EXPECT_EQ(after[3].toDouble(), c.quantity.toDouble());
        EXPECT_EQ(after[4], u"2024/01/02"_qs);
        EXPECT_EQ(after[5].toInt(), counter) << "a new running number";
        EXPECT_EQ(SerialCounter(), counter + 1);
        EXPECT_EQ(StoredCount(c.goods), c.stock);
        // The file was checked just above; this is the record in memory, which must have followed
        // the change without another Load.
        EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(c.goods)->在庫数.value, c.stock);
        EXPECT_EQ(Rows(u"SELECT 出庫先 FROM 販売データ WHERE 品番='%1'"_qs.arg(c.goods))[0][0], u"新しい出庫先"_qs);
    }
}

TEST_F(DeliveryCorrections, AChangedQuantityKeepsTheUnitPriceUnlessThePriceWasCleared)
{
    // P costs 600 and plans a price of 1,000; its shipment of 3 went at 1,500 a unit. The fee
    // is 10 % of the unit price, truncated to two decimals, and is charged per unit.
    // Only the quantity changed to 2: the price stays 1,500, the fee 150, the transfer
    // 2 × 1,500 = 3,000 and the profit 3,000 − 2 × 600 − 2 × 150 = 1,500.
    // The price cleared first: the planned 1,000 is proposed, fee 100, transfer 2,000 and
    // profit 2,000 − 1,200 − 200 = 600.
    struct Case {
        const char* name;
        QString goods;
        bool clearPrice;
        QStringList stored; // 出庫数, 販売価格, 手数料, 振込金額, 粗利
    } const cases[] = {
        {"the quantity alone", u"P"_qs, false, {u"2"_qs, u"1500"_qs, u"150"_qs, u"3000"_qs, u"1500"_qs}},
        {"the price cleared", u"Q"_qs, true, {u"2"_qs, u"1000"_qs, u"100"_qs, u"2000"_qs, u"600"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History(c.goods, 7, 3);
        // Gives the shipment of 3 a price other than the planned one, with matching sums: 3 ×
        // 1,500 = 4,500 and 4,500 − 3 × 600 − 3 × 150 = 2,250.
        Exec(u"UPDATE 販売データ SET 販売価格=1500, 手数料=150, 振込金額=4500, 粗利=2250 WHERE 品番='%1'"_qs.arg(c.goods));
        // The UPDATE went straight to the file, so the goods are loaded again for the window to
        // show 1,500.
        ASSERT_NE(Load(c.goods), nullptr);
        boxes_.Answer(vcl::IDYES);
        Change(c.goods, [&c](TDeliveryForm& f) {
            EXPECT_EQ(f.SellingPriceEdit->Text(), u"1,500"_qs);
            // The price has to be cleared before the quantity is typed, as the planned price is
            // proposed only for an empty field.
            if (c.clearPrice)
                Erase(f.SellingPriceEdit);
            Type(f.SalesNumberEdit, u"2"_qs);
            f.ShipmentChangeBtn->click();
            EXPECT_EQ(f.ManageMode, 1);
        });
        const auto rows = Rows(u"SELECT 出庫数, 販売価格, 手数料, 振込金額, 粗利 FROM 販売データ WHERE 品番='%1'"_qs.arg(c.goods));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0], c.stored);
    }
}

// Refusals come from two stages. Empty fields are caught before the confirmation, while a row or
// goods deleted by another copy are noticed only after the user said yes.
TEST_F(DeliveryCorrections, AChangeIsRefusedOrUndoneWithoutWritingAnything)
{
    struct Case {
        const char* name;
        std::function<void(TDeliveryForm&)> input; // before 出庫変更 is pressed again
        bool asks;                                 // the confirmation comes before the refusal
        QString message;
        int mode; // afterwards: still in change input, or back to the reference of a row gone
    };
    // Clear and History run again for each case, so all of them can use goods A, which the
    // deleting statements and one message name literally.
    const Case cases[] = {
        {"an empty sales day", [](TDeliveryForm& f) { f.SalesDayEdit->SetText(u" "_qs); }, false,
         u"販売日が入力されていません"_qs, 3},
        {"an empty quantity", [](TDeliveryForm& f) { Erase(f.SalesNumberEdit); }, false,
         u"出庫数が入力されていません"_qs, 3},
        {"the row deleted by another copy",
         [this](TDeliveryForm&) { OtherCopy(u"DELETE FROM 販売データ WHERE 品番='A'"_qs); }, true,
         u"選択された履歴は他のTavrelによって取り消されました。"_qs, 1},
        {"the goods deleted by another copy",
         [this](TDeliveryForm&) { OtherCopy(u"DELETE FROM 在庫データ WHERE 品番='A'"_qs); }, true,
         u"指定の品番[A]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。"_qs, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        History(u"A"_qs, 7, 5);
        const auto salesBefore = Rows(u"SELECT * FROM 販売データ"_qs);
        const int counter = SerialCounter();
        // The confirmation, where there is one, must be answered before the error box; a stray
        // extra answer would belong to no box of this case.
        if (c.asks)
            boxes_.Answer(vcl::IDYES);
        boxes_.Answer(vcl::IDOK);
        Change(u"A"_qs, [&c](TDeliveryForm& f) {
            // Typed before the case's own input, so that the case with the empty quantity can
            // erase it again. A quantity of 6 leaves 7 − 6 = 1, so no question about a negative
            // stock gets in between.
            Type(f.SalesNumberEdit, u"6"_qs);
            c.input(f);
            f.ShipmentChangeBtn->click();
            EXPECT_EQ(f.ManageMode, c.mode) << "still in change input, unless the row is gone";
            EXPECT_TRUE(f.isVisible());
        });
        EXPECT_EQ(boxes_.Last().text, c.message);
        EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Error);
        // A refused change must not use up a running number, even when the refusal comes after the
        // confirmation.
        EXPECT_EQ(SerialCounter(), counter);
        if (c.asks)
            continue; // what the other copy left is the file's
        EXPECT_EQ(Rows(u"SELECT * FROM 販売データ"_qs), salesBefore);
        EXPECT_EQ(StoredCount(u"A"_qs), 2);
    }
}

// Both kinds of row count as 5 out of 7, so the stock starts at 2 and returns to 7 when the row
// goes. One text serves both buttons.
TEST_F(DeliveryCorrections, ShipmentAndReturnCancelsAskTheSameQuestionAndRecomputeTheStock)
{
    struct Case {
        const char* name;
        QString goods;
        int kind;
        // A pointer to member lets one script press either button on the form, which exists only
        // once the window is opened.
        TButton* TDeliveryForm::*button;
        double stock; // after the cancel
    } const cases[] = {
        {"出庫取消", u"S"_qs, 2, &TDeliveryForm::ShipmentCancelBtn, 7},
        {"返品取消", u"R"_qs, 3, &TDeliveryForm::ReturnCancelBtn, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History(c.goods, 7, 5, c.kind);
        ASSERT_EQ(Stock.GetStockDataFromGoodsTurn(c.goods)->在庫数.value, 2);
        boxes_.Answer(vcl::IDYES);
        modal_.On<TDeliveryForm>([&c](TDeliveryForm& f) {
            ClickRow(f, 3);
            ASSERT_TRUE((f.*c.button)->Enabled());
            (f.*c.button)->click();
            // Only the warehousing row is left in the list: the window stays open and has to
            // refresh itself after the cancel.
            EXPECT_EQ(f.WSHistoryList.size(), 1u);
            EXPECT_TRUE(f.isVisible());
        });
        EXPECT_TRUE(form_->ShipmentReference(c.goods));
        EXPECT_EQ(boxes_.Last().text, u"選択返品情報の削除をしてもよろしいですか"_qs);
        EXPECT_TRUE(Rows(u"SELECT * FROM 販売データ WHERE 品番='%1'"_qs.arg(c.goods)).empty());
        EXPECT_EQ(StoredCount(c.goods), c.stock);
        EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(c.goods)->在庫数.value, c.stock);
    }
}

// Two failures with different outcomes: a refused write must bring the deleted row back, whereas a
// row already gone stays gone and the memory is brought in line with the file.
TEST_F(DeliveryCorrections, AFailedCancelKeepsTheFileAndTheWindowAsTheyWere)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
        QString message;
        size_t salesRows; // left in the file
        double shown;     // the stock count in memory: the balance of what the file holds
    };
    const Case cases[] = {
        {"the summary write refused",
         [this] {
             // The trigger aborts updates of the summary only. Deleting the sales row would still
             // succeed by itself, so finding that row afterwards shows that both steps were undone
             // together.
             ASSERT_TRUE(DB.ExecuteCount(u"CREATE TRIGGER refuse BEFORE UPDATE ON 在庫データ "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs));
         },
         u"品番[A]の履歴の削除に失敗しました。\n削除は行われていません。"_qs, 1, 2},
        {"the row deleted by another copy", [this] { OtherCopy(u"DELETE FROM 販売データ WHERE 品番='A'"_qs); },
         u"選択された履歴は他のTavrelによって取り消されました。"_qs, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        History(u"A"_qs, 7, 5);
        boxes_.Answer(vcl::IDYES).Answer(vcl::IDOK);
        modal_.On<TDeliveryForm>([&c](TDeliveryForm& f) {
            ClickRow(f, 3);
            // Spoiled after the row is selected and before the button is pressed, so the window
            // itself opens on intact data.
            c.spoil();
            f.ShipmentCancelBtn->click();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.WSHistoryList.size(), 1 + c.salesRows) << "the window shows what the file holds";
        });
        EXPECT_TRUE(form_->ShipmentReference(u"A"_qs));
        // The trigger lives in the database and would abort stock updates of the next case. IF
        // EXISTS covers the case that never created it.
        static_cast<void>(DB.ExecuteCount(u"DROP TRIGGER IF EXISTS refuse"_qs));
        EXPECT_EQ(boxes_.Last().text, c.message);
        EXPECT_EQ(Rows(u"SELECT * FROM 販売データ"_qs).size(), c.salesRows);
        // Still 2 in both cases: once because the update was refused, once because the other copy
        // removed only the sales row and left the summary alone.
        EXPECT_EQ(StoredCount(u"A"_qs), 2);
        // Recomputed from the rows left in the file: 7 − 5 = 2 while the shipment is there, 7 − 0
        // = 7 once it is gone.
        EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"A"_qs)->在庫数.value, c.shown);
    }
}

// Another copy cancelled the row after this window showed it, while the question was open: the
// commit reads the row again under the lock, rolls back, and says so once it ended; the stock
// stays as the other copy left it and the grid shows the row no more.
TEST_F(DeliveryCorrections, ARowAnotherCopyCancelledIsToldAndDroppedOnEveryRoad)
{
    struct Case {
        const char* name;
        QString goods;
        int kind;
        TButton* TDeliveryForm::*button;
        bool change;     // 出庫変更: change input entered first, the quantity typed
        bool otherCopy;  // the other copy deletes the row at the question
    } const cases[] = {
        {"出庫取消, this copy alone", u"A"_qs, 2, &TDeliveryForm::ShipmentCancelBtn, false, false},
        {"出庫取消 of a row the other copy cancelled", u"B"_qs, 2, &TDeliveryForm::ShipmentCancelBtn, false, true},
        {"返品取消, this copy alone", u"C"_qs, 3, &TDeliveryForm::ReturnCancelBtn, false, false},
        {"返品取消 of a row the other copy cancelled", u"D"_qs, 3, &TDeliveryForm::ReturnCancelBtn, false, true},
        {"分解取消, this copy alone", u"E"_qs, 6, &TDeliveryForm::cancelDivideBtn, false, false},
        {"分解取消 of a row the other copy cancelled", u"F"_qs, 6, &TDeliveryForm::cancelDivideBtn, false, true},
        {"出庫変更, this copy alone", u"G"_qs, 2, &TDeliveryForm::ShipmentChangeBtn, true, false},
        {"出庫変更 of a row the other copy cancelled", u"H"_qs, 2, &TDeliveryForm::ShipmentChangeBtn, true, true},
    };
    const QString cancelled = u"選択された履歴は他のTavrelによって取り消されました。"_qs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History(c.goods, 7, 5, c.kind);
        // A division can be cancelled only on goods marked as a set, and its members come from
        // 群体マスタ. Both are written directly to the file, so the goods are loaded again.
        if (c.kind == 6) {
            Exec(u"UPDATE 在庫データ SET 群体=1 WHERE 品番='%1'"_qs.arg(c.goods));
            Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('%1', 'X', 1, 1)"_qs.arg(c.goods));
            ASSERT_NE(Load(c.goods), nullptr);
        }
        // Covers the warehousing rows of the earlier cases too, so a cancel that touched other
        // goods would show up as well.
        const auto warehousing = Rows(u"SELECT * FROM 入庫履歴 ORDER BY ID"_qs);
        const size_t shown = boxes_.Shown().size();
        // The other copy leaves 4 where this copy would have written 7 (or 4 for the change).
        if (c.otherCopy) {
            // The deletion runs when the question is up, after the window read the row and before
            // this copy commits. Done any earlier, it would test the opening of the window
            // instead.
            boxes_.AnswerAfter(
                [this, &c] {
                    OtherCopy(u"DELETE FROM 販売データ WHERE 品番='%1'"_qs.arg(c.goods));
                    OtherCopy(u"UPDATE 在庫データ SET 在庫数=4 WHERE 品番='%1'"_qs.arg(c.goods));
                },
                vcl::IDYES);
            boxes_.Answer(vcl::IDOK);
        } else {
            boxes_.Answer(vcl::IDYES);
        }
        // 99 is a count no case expects, so a script that never ran or stopped at an ASSERT cannot
        // pass for an empty grid.
        size_t shipmentRowsShown = 99;
        modal_.On<TDeliveryForm>([&c, &shipmentRowsShown](TDeliveryForm& f) {
            ClickRow(f, 3);
            ASSERT_NE(f.CurrentSales, nullptr);
            ASSERT_TRUE((f.*c.button)->Enabled());
            if (c.change) {
                // This press only opens change input; the press through c.button below is the one
                // that commits. For the cancels that later press is the only one.
                f.ShipmentChangeBtn->click();
                Type(f.SalesNumberEdit, u"3"_qs);
            }
            (f.*c.button)->click();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.ManageMode, 1);
            shipmentRowsShown = 0;
            // The history starts at grid row 2, where the warehousing row stands. A row may have
            // no object behind it, hence the null test before IsShipment.
            for (int row = 2; row < f.ShipmentGrid->RowCount(); ++row) {
                const ClsWSHistory* merged = Tavrel::HistoryRowObject(*f.ShipmentGrid, row);
                shipmentRowsShown += merged && merged->IsShipment ? 1 : 0;
            }
        });
        EXPECT_TRUE(form_->ShipmentReference(c.goods));
        EXPECT_EQ(Rows(u"SELECT * FROM 入庫履歴 ORDER BY ID"_qs), warehousing) << "nothing else written";
        // The control cases show that the same road works undisturbed: a cancel leaves 7 and no
        // row, the change to 3 leaves 7 − 3 = 4 and one row.
        if (!c.otherCopy) {
            EXPECT_EQ(boxes_.Shown().size(), shown + 1);
            EXPECT_EQ(Rows(u"SELECT * FROM 販売データ WHERE 品番='%1'"_qs.arg(c.goods)).size(), c.change ? 1u : 0u);
            EXPECT_EQ(StoredCount(c.goods), c.change ? 4 : 7);
            EXPECT_EQ(shipmentRowsShown, c.change ? 1u : 0u);
            continue;
        }
        ASSERT_EQ(boxes_.Shown().size(), shown + 2);
        EXPECT_EQ(boxes_.Last().text, cancelled);
        EXPECT_TRUE(boxes_.Last().details.isEmpty()) << "no failure of this copy to explain";
        EXPECT_TRUE(Rows(u"SELECT * FROM 販売データ WHERE 品番='%1'"_qs.arg(c.goods)).empty());
        EXPECT_EQ(StoredCount(c.goods), 4) << "as the other copy left it";
        EXPECT_EQ(shipmentRowsShown, 0u) << "the grid shows the row no more";
    }
}

// A shipment may not fall below what was taken back of it. With 1 taken back, a change to 1 just
// passes and 0.5 is refused; with 2 taken back, 3 passes and a cancel, which leaves 0, does not.
TEST_F(DeliveryCorrections, AShipmentKeepsWhatWasTakenBackOfItsShipments)
{
    // X came in 5 and left 2; what was taken back of that shipment is held against it.
    struct Case {
        const char* name;
        QString goods;
        double takenBack;
        QString quantity; // typed for 出庫変更; empty: 出庫取消
        bool refused;
        // Worked out as 5 − shipped + taken back: raising the shipment to 3 with 2 taken back
        // gives 5 − 3 + 2 = 4.
        double stock;      // 在庫数 afterwards
        double shipped;    // 出庫数 stored afterwards; 0: the row is gone
    } const cases[] = {
        {"2 of 2 taken back, cancelled", u"A"_qs, 2, {}, true, 5, 2},
        {"1 of 2 taken back, changed to 1", u"B"_qs, 1, u"1"_qs, false, 5, 1},
        {"1 of 2 taken back, changed to 0.5", u"C"_qs, 1, u"0.5"_qs, true, 4, 2},
        {"nothing taken back, cancelled", u"D"_qs, 0, {}, false, 5, 0},
        {"2 of 2 taken back, raised to 3", u"E"_qs, 2, u"3"_qs, false, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History(c.goods, 5, 2);
        // Written as a warehousing of kind 1 dated after the shipment, so the shipment remains on
        // grid row 3.
        if (c.takenBack > 0)
            Warehouse(c.goods, u"2024/01/03"_qs, c.takenBack, 1);
        ASSERT_EQ(Load(c.goods)->在庫数.value, 3 + c.takenBack);
        const size_t shown = boxes_.Shown().size();
        // The refusal replaces the confirmation, so each case has exactly one box: an error to
        // acknowledge or a question to accept.
        if (c.refused)
            boxes_.Answer(vcl::IDOK);
        else
            boxes_.Answer(vcl::IDYES);
        modal_.On<TDeliveryForm>([&c](TDeliveryForm& f) {
            ClickRow(f, 3);
            ASSERT_NE(f.CurrentSales, nullptr);
            if (c.quantity.isEmpty()) {
                f.ShipmentCancelBtn->click();
                return;
            }
            f.ShipmentChangeBtn->click();
            Type(f.SalesNumberEdit, c.quantity);
            f.ShipmentChangeBtn->click();
            EXPECT_EQ(f.ManageMode, c.refused ? 3 : 1);
        });
        EXPECT_TRUE(form_->ShipmentReference(c.goods));
        ASSERT_EQ(boxes_.Shown().size(), shown + 1);
        if (c.refused) {
            EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Error);
            // The text for a change carries the typed quantity, and 0.5 is written out because
            // only one case has a change refused. Another such case needs its own text here.
            EXPECT_EQ(boxes_.Last().text,
                      c.quantity.isEmpty()
                          ? u"出庫取消を行うと出庫数の合計が取戻された数量を下回ります。\n先に取戻取消を行ってください。"_qs
                          : u"出庫数が0.5の場合、出庫数の合計が取戻された数量を下回ります。\n先に取戻取消を行ってください。"_qs);
        }
        const auto sales = Rows(u"SELECT 出庫数 FROM 販売データ WHERE 品番='%1'"_qs.arg(c.goods));
        if (c.shipped == 0) {
            EXPECT_TRUE(sales.empty());
        } else {
            ASSERT_EQ(sales.size(), 1u);
            EXPECT_EQ(sales[0][0].toDouble(), c.shipped);
        }
        EXPECT_EQ(StoredCount(c.goods), c.stock);
        EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(c.goods)->在庫数.value, c.stock);
    }
}

// The stock of S goes from 5 − 2 = 3 back to 5, while C keeps the 2 it received from the division.
TEST_F(DeliveryCorrections, ADivisionCancelRaisesTheSetAndLeavesItsComponents)
{
    // The set S was divided into two of C: its division row, and C's return to stock.
    History(u"S"_qs, 5, 2, 6);
    Exec(u"UPDATE 在庫データ SET 群体=1 WHERE 品番='S'"_qs);
    AddStock(u"C"_qs, u"部品"_qs, u"100"_qs);
    Warehouse(u"C"_qs, u"2024/01/02"_qs, 2, 8);
    Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'C', 1, 1)"_qs);
    // Loading after the UPDATE and the INSERT makes the set mark and the member known in memory
    // before the window opens.
    ASSERT_EQ(Load(u"S"_qs)->在庫数.value, 3);
    ASSERT_EQ(Load(u"C"_qs)->在庫数.value, 2);
    boxes_.Answer(vcl::IDYES);
    modal_.On<TDeliveryForm>([](TDeliveryForm& f) {
        ClickRow(f, 3);
        ASSERT_TRUE(f.cancelDivideBtn->Enabled());
        f.cancelDivideBtn->click();
    });
    EXPECT_TRUE(form_->ShipmentReference(u"S"_qs));
    // Only the beginning is compared; the message goes on after the line break.
    EXPECT_TRUE(boxes_.Last().text.startsWith(u"選択分解履歴の取消をしてもよろしいですか？\n"_qs));
    EXPECT_EQ(StoredCount(u"S"_qs), 5);
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"S"_qs)->在庫数.value, 5);
    EXPECT_EQ(StoredCount(u"C"_qs), 2);
    // The row of kind 8 by which C came into stock has to survive, and no further row may be added
    // to balance it.
    EXPECT_EQ(Rows(u"SELECT 種別 FROM 入庫履歴 WHERE 品番='C'"_qs), (std::vector<QStringList>{{u"8"_qs}}));
}

// P has a division row and a member but is never marked with 群体=1, so the mark alone decides on
// the refusal.
TEST_F(DeliveryCorrections, ADivisionCancelOnGoodsThatAreNoSetIsRefusedBeforeTheQuestion)
{
    History(u"P"_qs, 5, 2, 6);
    // Inserted after History loaded P, so the member found in memory later can only have been read
    // by the cancel.
    Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('P', 'X', 1, 1)"_qs);
    boxes_.Answer(vcl::IDOK);
    modal_.On<TDeliveryForm>([](TDeliveryForm& f) {
        ClickRow(f, 3);
        f.cancelDivideBtn->click();
        // The members were read before the refusal.
        ASSERT_EQ(Stock.GetStockDataFromGoodsTurn(u"P"_qs)->ColonyCells.size(), 1u);
    });
    EXPECT_TRUE(form_->ShipmentReference(u"P"_qs));
    // One box in all: the error came in place of the question, and the division row is still
    // there.
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Last().text, u"セット商品で無い在庫に対しては分解取消を行う事は出来ません。"_qs);
    EXPECT_EQ(Rows(u"SELECT 種別 FROM 販売データ"_qs), (std::vector<QStringList>{{u"6"_qs}}));
}

} // namespace
} // namespace delivery_testing

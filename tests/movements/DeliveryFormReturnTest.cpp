// Returning warehoused goods from the shipment window's return view.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/TVRegIni.h"
#include "controls/WindowPosLinks.h"
#include "platform/vcl/Clock.h"
#include "tests/movements/DeliveryProject.h"
#include "tests/support/ScopedSeam.h"

namespace delivery_testing {
namespace {

// Takes warehoused goods back to their supplier through the shipment window's return view and
// checks the window, the sales table and the stock figures afterwards. The tests store goods with
// the DeliveryProject helpers, queue the answers in boxes_, and hand modal_ a script that runs
// while WareHousingReturn has the window open, so answers and script must be in place before the
// call. In the script a click on a warehousing row and then on WarehousingReturnBtn leads to
// return input, ManageMode 4; a second click on the button writes the return and leads to the
// reference view, ManageMode 1. A return is a row of kind 3 in 販売データ that lowers the stock but
// adds nothing to the sales sums.
class DeliveryReturn : public DeliveryProject {
protected:
    // Goods W: 12.5 warehoused from 仕入先A at a cost of 600 (grid row 2).
    void WarehousedW()
    {
        // The stock row costs 800 and the warehousing row below 600, so a figure shows which of
        // the two costs it was made from.
        AddStock(u"W"_qs, u"商品W"_qs, u"800"_qs, u"1000"_qs);
        Warehouse(u"W"_qs, u"2024/01/01"_qs, 12.5);
        Exec(u"UPDATE 入庫履歴 SET 入庫先='仕入先A', 原価=600 WHERE 品番='W'"_qs);
        // Loaded last, after the raw UPDATE, so that the stock list is read from the finished
        // rows.
        ASSERT_NE(Load(u"W"_qs), nullptr);
    }
    // Opens the return view of W on its warehousing row and enters return input.
    bool ReturnInput(std::function<void(TDeliveryForm&)> then)
    {
        // The script holds then by reference; that holds because the window is opened and closed
        // inside WareHousingReturn, before this method returns.
        modal_.On<TDeliveryForm>([&then](TDeliveryForm& f) {
            ClickRow(f, 2);
            f.WarehousingReturnBtn->click();
            // A failed ASSERT leaves only the script, so then is skipped and no input goes into a
            // window that is in another mode.
            ASSERT_EQ(f.ManageMode, 4);
            then(f);
        });
        // The result does not tell whether a return was written: it is true as well after a
        // cancelled input and after a refused commit.
        return form_->WareHousingReturn(u"W"_qs);
    }

};

// Of the seven rows only the warehousing of kind 0 may be returned; the other warehousing kinds
// and both kinds of shipment leave the button disabled.
TEST_F(DeliveryReturn, TheReturnViewOffersTheReturnOnlyOnAWarehousingRow)
{
    AddStock(u"K"_qs, u"種別"_qs, u"100"_qs);
    struct Row {
        int kind;
        bool shipment;
        bool returnable;
    } const rows[] = {{0, false, true}, {1, false, false}, {4, false, false}, {5, false, false},
                      {8, false, false}, {2, true, false},  {3, true, false}};
    // A later day for each row keeps the history in the order of the array, which the click loop
    // below relies on.
    int day = 1;
    for (const Row& r : rows) {
        const QString date = u"2024/01/%1"_qs.arg(day++, 2, 10, QChar(u'0'));
        if (r.shipment)
            Ship(u"K"_qs, date, 1, r.kind);
        else
            Warehouse(u"K"_qs, date, 5, r.kind);
    }
    Load(u"K"_qs);
    modal_.On<TDeliveryForm>([&rows](TDeliveryForm& f) {
        EXPECT_EQ(f.Caption(), u"返品処理"_qs);
        EXPECT_FALSE(f.ShipmentChangeBtn->Visible());
        EXPECT_FALSE(f.ShipmentCancelBtn->Visible());
        EXPECT_FALSE(f.MakeBillBtn->Visible());
        EXPECT_TRUE(f.WarehousingReturnBtn->Visible());
        EXPECT_TRUE(f.ReturnCancelBtn->Visible());
        EXPECT_TRUE(f.cancelDivideBtn->Visible());
        EXPECT_TRUE(f.AddressEdit->ReadOnly());
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            SCOPED_TRACE(rows[i].kind);
            // The first history row is grid row 2, so the shipment of kind 2, at index 5, is
            // clicked at grid row 7.
            ClickRow(f, static_cast<int>(i) + 2);
            EXPECT_EQ(f.WarehousingReturnBtn->Enabled(), rows[i].returnable);
        }
    });
    // True although the script only looked at rows and returned nothing.
    EXPECT_TRUE(form_->WareHousingReturn(u"K"_qs));
    EXPECT_EQ(modal_.Shown().size(), 1u);
}

TEST_F(DeliveryReturn, AReturnIsPrefilledFromTheWarehousingRowAndWrittenAsKindThree)
{
    // W's stock row costs 800 and plans a price of 1,000; its warehousing row of 12.5 cost 600.
    // Going back to the supplier is no sale: the planned price is not proposed, no fee is
    // charged, and nothing enters the sales figures (the refund price is the next test's). The
    // stock and its value go down: 12.5 returned leave 0 worth 0; 20 returned leave -7.5 worth
    // -7.5 × 800 = -6,000.
    struct Case {
        const char* name;
        QString quantity; // empty: as prefilled
        bool asks;
        double stock; // after the return
        double value;
    } const cases[] = {
        {"the whole warehousing", {}, false, 0, 0},
        {"more than the stock", u"20"_qs, true, -7.5, -6000},
    };
    WarehousedW();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without its sales rows W is back at 12.5 when it is loaded; otherwise the second case
        // would start from the 0 the first one left.
        ASSERT_TRUE(DB.ExecuteCount(u"DELETE FROM 販売データ"_qs));
        Load(u"W"_qs);
        // Read before the return, because the new row takes the number the counter holds at that
        // moment.
        const int counter = SerialCounter();
        // The boxes add up over the cases, so this count is also the index of the first box of
        // this case.
        const size_t shown = boxes_.Shown().size();
        // The answers are used in order: the first is for the confirmation, the second for the
        // question about a stock below 0.
        boxes_.Answer(vcl::IDYES);
        if (c.asks)
            boxes_.Answer(vcl::IDYES);
        EXPECT_TRUE(ReturnInput([&c](TDeliveryForm& f) {
            EXPECT_EQ(f.CancelBtn->Caption(), u"ｷｬﾝｾﾙ"_qs);
            EXPECT_EQ(f.ShipmentNameEdit->GetText(), u"仕入先A"_qs);
            EXPECT_EQ(f.SalesNumberEdit->Text(), u"12.5"_qs);
            EXPECT_EQ(f.SalesDayEdit->Text(), u"2024/06/01"_qs);
            // 12.5 × 600 = 7,500; at the stock row's cost it would be 10,000.
            EXPECT_EQ(f.ShipmentMoneyEdit->Text(), u"7,500"_qs) << "the quantity at this row's cost";
            EXPECT_TRUE(f.ShipmentMoneyEdit->ReadOnly());
            if (!c.quantity.isEmpty())
                Type(f.SalesNumberEdit, c.quantity);
            // Checked after the quantity was typed, since a change of quantity is what makes a
            // shipment propose its money.
            for (TMemo* money : {f.FeeEdit, f.PaymentMoneyEdit, f.ProcessCostEdit, f.GrossProfitEdit}) {
                SCOPED_TRACE(money->objectName().toStdString());
                EXPECT_EQ(money->Text(), QString());
                EXPECT_TRUE(money->ReadOnly());
            }
            f.WarehousingReturnBtn->click();
            // Unlike a shipment, a return keeps the window open and falls back to the reference
            // view.
            EXPECT_EQ(f.ManageMode, 1);
            EXPECT_EQ(f.CancelBtn->Caption(), u"閉じる"_qs);
            EXPECT_TRUE(f.SalesNumberEdit->ReadOnly());
            // The new row shows as 返品 in the history.
            bool shown = false;
            // The warehousing stands in grid row 2 and the new return below it in row 3; the label
            // is looked for in any column after the first.
            for (int col = 1; col < f.ShipmentGrid->ColCount(); ++col)
                shown = shown || f.ShipmentGrid->GetCells(col, 3) == u"返品"_qs;
            EXPECT_TRUE(shown);
        }));
        // The count also proves that returning 12.5 of 12.5 does not ask the second question: a
        // stock of exactly 0 is not below 0.
        ASSERT_EQ(boxes_.Shown().size(), shown + (c.asks ? 2 : 1));
        EXPECT_EQ(boxes_.Shown()[shown].text, u"品番[W] 商品名[商品W]を返品してもよろしいですか"_qs);
        if (c.asks) {
            EXPECT_EQ(boxes_.Last().text, u"出庫数が20の場合、在庫数が0未満になります。\n処理を続行しますか。"_qs);
        }
        const auto rows = Rows(u"SELECT 種別, 時刻, 出庫先, 出庫数, 販売日, 通し番号 FROM 販売データ"_qs);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].mid(0, 3), (QStringList{u"3"_qs, u"102030"_qs, u"仕入先A"_qs}));
        EXPECT_EQ(rows[0][3].toDouble(), c.quantity.isEmpty() ? 12.5 : c.quantity.toDouble());
        EXPECT_EQ(rows[0][4], u"2024/06/01"_qs);
        EXPECT_EQ(rows[0][5].toInt(), counter);
        // IS NULL is asked of the database because a comparison of QStrings treats a null and an
        // empty string as equal.
        EXPECT_EQ(Rows(u"SELECT COUNT(*) FROM 販売データ WHERE 手数料 IS NULL AND 振込金額 IS NULL"
                       u" AND 出庫経費 IS NULL AND 粗利 IS NULL"_qs)[0][0], u"1"_qs);
        const auto stored = Rows(u"SELECT 在庫数, 在庫金額, 販売価格, 手数料, 振込金額, 粗利 FROM 在庫データ WHERE 品番='W'"_qs)[0];
        EXPECT_EQ(stored[0].toDouble(), c.stock);
        EXPECT_EQ(stored[1].toDouble(), c.value);
        EXPECT_EQ(stored.mid(2), (QStringList{QString(), QString(), QString(), QString()})) << "no sales figure";
        // The list in memory must show the same figures as the file, without a new Load.
        const ClsStockData* listed = Stock.GetStockDataFromGoodsTurn(u"W"_qs);
        EXPECT_EQ(listed->在庫数.value, c.stock);
        EXPECT_EQ(listed->在庫金額.value, c.value);
        EXPECT_TRUE(listed->販売価格.IsNull() && listed->粗利.IsNull() && listed->振込金額.IsNull() && listed->手数料.IsNull());
    }
}

TEST_F(DeliveryReturn, TheRefundPriceStartsAtTheRowsCostIsStoredAndStaysOutOfSales)
{
    // W: 12.5 warehoused at a cost of 600 (the stock row's 原価 800), a 10 % sales fee set. A
    // return's 販売価格 is what the supplier refunds a unit: it starts at the warehousing row's
    // 600 and may be changed; a fee is never charged on it and no transfer or profit comes of
    // it. Returning 5 at an agreed 550 stores 販売価格 550 with 手数料, 振込金額 and 粗利 empty;
    // the stock falls to 12.5 - 5 = 7.5 worth 7.5 × 800 = 6,000, and the item's sales sums
    // (販売価格, 振込金額, 粗利, 手数料) stay empty: no sale was made.
    RateInf.RATE02 = u"10"_qs;
    // With this rate a sale at 550 would propose a fee of 55, so the empty fee below comes from
    // the return and not from a missing rate.
    RateInf.RATETYP02 = 0;
    RateInf.RATEACCURACY02 = 2;
    WarehousedW();
    boxes_.Answer(vcl::IDYES);
    EXPECT_TRUE(ReturnInput([](TDeliveryForm& f) {
        // 600 is the warehousing row's cost; neither the planned price of 1,000 nor the stock
        // row's 800 is offered.
        EXPECT_EQ(f.SellingPriceEdit->Text(), u"600"_qs) << "the row's cost a unit";
        EXPECT_FALSE(f.SellingPriceEdit->ReadOnly());
        Type(f.SalesNumberEdit, u"5"_qs);
        Type(f.SellingPriceEdit, u"550"_qs);
        // The refund of 550 leaves this amount alone: it is the quantity at cost, not at the
        // refund price.
        EXPECT_EQ(f.ShipmentMoneyEdit->Text(), u"3,000"_qs) << "5 at the row's cost of 600";
        for (TMemo* money : {f.FeeEdit, f.PaymentMoneyEdit, f.GrossProfitEdit}) {
            SCOPED_TRACE(money->objectName().toStdString());
            EXPECT_EQ(money->Text(), QString());
            EXPECT_TRUE(money->ReadOnly());
        }
        f.WarehousingReturnBtn->click();
        EXPECT_EQ(f.ManageMode, 1);
    }));
    const auto rows = Rows(u"SELECT 種別, 出庫数, 販売価格, 手数料, 振込金額, 出庫経費, 粗利 FROM 販売データ"_qs);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], u"3"_qs);
    EXPECT_EQ(rows[0][1].toDouble(), 5.0);
    EXPECT_EQ(rows[0][2].toDouble(), 550.0);
    // The four columns after the price: fee, transfer, shipping cost and profit.
    EXPECT_EQ(rows[0].mid(3), (QStringList{QString(), QString(), QString(), QString()}));
    const auto stored = Rows(u"SELECT 在庫数, 在庫金額, 販売価格, 手数料, 振込金額, 粗利 FROM 在庫データ WHERE 品番='W'"_qs)[0];
    EXPECT_EQ(stored[0].toDouble(), 7.5);
    EXPECT_EQ(stored[1].toDouble(), 6000.0);
    EXPECT_EQ(stored.mid(2), (QStringList{QString(), QString(), QString(), QString()})) << "no sales figure";
    const ClsStockData* listed = Stock.GetStockDataFromGoodsTurn(u"W"_qs);
    ASSERT_NE(listed, nullptr);
    EXPECT_TRUE(listed->販売価格.IsNull() && listed->粗利.IsNull() && listed->振込金額.IsNull() && listed->手数料.IsNull());
}

// Cancel in return input ends the input, not the window: it goes to the reference view, where the
// buttons for changing and cancelling a shipment appear. The one sales row at the end is the
// shipment stored beforehand.
TEST_F(DeliveryReturn, CancelInReturnInputLeadsToTheShipmentReference)
{
    WarehousedW();
    Ship(u"W"_qs, u"2024/02/01"_qs, 1);
    Load(u"W"_qs);
    EXPECT_TRUE(ReturnInput([](TDeliveryForm& f) {
        f.CancelBtn->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.ManageMode, 1);
        EXPECT_EQ(f.CancelBtn->Caption(), u"閉じる"_qs);
        EXPECT_TRUE(f.ShipmentChangeBtn->Visible());
        EXPECT_TRUE(f.ShipmentCancelBtn->Visible());
        EXPECT_TRUE(f.SalesNumberEdit->ReadOnly());
    }));
    EXPECT_EQ(Rows(u"SELECT * FROM 販売データ"_qs).size(), 1u);
}

TEST_F(DeliveryReturn, TheReturnViewOpensCentredOverTheMainWindowAndTheWindowKeepsThatPlacing)
{
    WarehousedW();
    Ship(u"W"_qs, u"2024/02/01"_qs, 1);
    Load(u"W"_qs);
    QWidget main;
    main.setGeometry(40, 60, 700, 560);
    Tavrel::WindowPosLinks withMain;
    withMain.MainForm = &main;
    // Declared after main, so it is destroyed before the widget that its links point to.
    const testing_support::ScopedSeam links(Tavrel::SetWindowPosLinks, withMain);
    struct Opening {
        const char* name;
        std::function<bool()> open;
        // Whether the window is expected over the main window. The order of the openings matters:
        // the first shows that the saved place counts until a return view was opened, the last
        // that the centred place then stays for the reference too.
        bool overMain;
    } const openings[] = {
        {"the shipment reference before", [&] { return form_->ShipmentReference(u"W"_qs); }, false},
        {"the return view", [&] { return form_->WareHousingReturn(u"W"_qs); }, true},
        {"the shipment reference after it", [&] { return form_->ShipmentReference(u"W"_qs); }, true},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.name);
        // Where the shipment window was left.
        TVRegItems().WriteInteger(SelectAnken->symbol, u"DELIVERYFORMWINLEFT", 5);
        // Written again before each opening, so a place saved by the opening before cannot decide
        // the result.
        TVRegItems().WriteInteger(SelectAnken->symbol, u"DELIVERYFORMWINTOP", 70);
        QRect shown;
        modal_.On<TDeliveryForm>([&shown](TDeliveryForm& f) {
            // Taken while the window is shown, before the click that closes it.
            shown = f.geometry();
            f.CancelBtn->click();
        });
        ASSERT_TRUE(o.open());
        if (o.overMain)
            EXPECT_EQ(shown.center(), main.geometry().center());
        else
            EXPECT_EQ(shown.topLeft(), QPoint(5, 70));
    }
}

TEST_F(DeliveryReturn, GoodsDeletedByAnotherCopyGetNoReturnRow)
{
    WarehousedW();
    const int counter = SerialCounter();
    // Yes to the confirmation, then OK to the message that the goods are gone.
    boxes_.Answer(vcl::IDYES).Answer(vcl::IDOK);
    EXPECT_TRUE(ReturnInput([this](TDeliveryForm& f) {
        // Deleted only after return input was entered, so the window opened on a valid row and the
        // commit itself has to notice the loss.
        OtherCopy(u"DELETE FROM 在庫データ WHERE 品番='W'"_qs);
        f.WarehousingReturnBtn->click();
        // Still in return input: the refusal does not fall back to the reference view as a written
        // return does.
        EXPECT_EQ(f.ManageMode, 4);
        EXPECT_TRUE(f.isVisible());
    }));
    EXPECT_EQ(boxes_.Last().text,
              u"指定の品番[W]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。"_qs);
    EXPECT_TRUE(Rows(u"SELECT * FROM 販売データ"_qs).empty());
    // A refused return uses up no serial number.
    EXPECT_EQ(SerialCounter(), counter);
}

} // namespace
} // namespace delivery_testing

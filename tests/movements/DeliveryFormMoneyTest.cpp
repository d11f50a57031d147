// The shipment window's money through its real fields: a stored sale keeps the fee, transfer
// and profit it was stored with until the person changes what they are made of, and figures
// typed into a new shipment stay while the fields are entered and left.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "platform/vcl/Clock.h"
#include "tests/movements/DeliveryProject.h"
#include "tests/support/KeyWalk.h"
#include "tests/support/ScopedSeam.h"

#include <QApplication>
#include <QClipboard>
#include <QScopedValueRollback>
#include <QTest>

namespace delivery_testing {
namespace {

class DeliveryMoney : public DeliveryProject {
protected:
    void SetUp() override
    {
        DeliveryProject::SetUp();
        // Whole yen, a fee of 10 % cut, the transfer without the fee, a profit only with a transfer.
        RateInf.RATE02 = u"10"_qs;
        RateInf.RATETYP02 = 0;
        RateInf.RATEACCURACY02 = 0;
        RateInf.ISPAYMENTMONEYCALC = RateInf.PAYMENTMONEY = false;
        // The goods cost 700 today and are planned at 1,000.
        AddStock(u"A"_qs, u"商品A"_qs, u"700"_qs, u"1000"_qs);
        Warehouse(u"A"_qs, u"2024/01/01"_qs, 10);
    }

    // A sale of 3 at 1,500 stored with the fee the market charged, 120, the transfer received,
    // 4,380, a shipping cost of 500 and the profit at that day's cost of 600, 1,720
    // (4,380 − 3 × 600 − 500 − 3 × 120); grid row 3.
    void StoredSale()
    {
        Ship(u"A"_qs, u"2024/01/02"_qs, 3, 2, 1720, u"111111"_qs);
        Exec(u"UPDATE 販売データ SET 販売価格=1500, 手数料=120, 振込金額=4380, 出庫経費=500 WHERE 品番='A'"_qs);
        ASSERT_NE(Load(u"A"_qs), nullptr);
    }
    // 出庫数, 販売価格, 手数料, 振込金額, 粗利 as stored.
    QStringList Stored() const
    {
        const auto rows = Rows(u"SELECT 出庫数, 販売価格, 手数料, 振込金額, 粗利 FROM 販売データ WHERE 品番='A'"_qs);
        return rows.size() == 1 ? rows[0] : QStringList{};
    }
    // Leaves the money for the note, where the person types a word.
    static void TypeANote(TDeliveryForm& f)
    {
        Type(f.NoteEdit, u"note"_qs);
    }

};

TEST_F(DeliveryMoney, AStoredSaleKeepsItsMoneyUntilThePersonChangesWhatItIsMadeOf)
{
    struct Case {
        const char* name;
        std::function<void(TDeliveryForm&)> road; // in change input, before a note is typed
        QStringList stored;                       // 出庫数, 販売価格, 手数料, 振込金額, 粗利
    };
    const QStringList asStored{u"3"_qs, u"1500"_qs, u"120"_qs, u"4380"_qs, u"1720"_qs};
    const Case cases[] = {
        {"a click into 販売価格 and out", [](TDeliveryForm& f) { f.SellingPriceEdit->SetFocus(); }, asStored},
        {"販売価格 retyped as it stands", [](TDeliveryForm& f) { Type(f.SellingPriceEdit, u"1500"_qs); }, asStored},
        {"a click into 振込金額 and out", [](TDeliveryForm& f) { f.PaymentMoneyEdit->SetFocus(); }, asStored},
        {"the Enter walk from 出庫先 to 販売日",
         [](TDeliveryForm& f) {
             QApplication::setActiveWindow(&f);
             f.ShipmentNameEdit->SetFocus();
             for (int step = 0; step < 20 && f.focusWidget() != f.SalesDayEdit; ++step)
                 testing_support::PressInTurn(f, {testing_support::kEnterKey});
             EXPECT_EQ(f.focusWidget(), f.SalesDayEdit);
         },
         asStored},
        // Controls: a figure the others are made of really changes. The pieces stay at the
        // sale's own cost of 600, never today's 700.
        {"販売価格 1,500 → 1,600", [](TDeliveryForm& f) { Type(f.SellingPriceEdit, u"1600"_qs); },
         {u"3"_qs, u"1600"_qs, u"160"_qs, u"4800"_qs, u"2020"_qs}},
        {"出庫数 3 → 2", [](TDeliveryForm& f) { Type(f.SalesNumberEdit, u"2"_qs); },
         {u"2"_qs, u"1500"_qs, u"120"_qs, u"3000"_qs, u"1060"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(DB.ExecuteCount(u"DELETE FROM 販売データ"_qs));
        StoredSale();
        ASSERT_EQ(Stored(), asStored);
        boxes_.Answer(vcl::IDYES);
        modal_.On<TDeliveryForm>([&c](TDeliveryForm& f) {
            ClickRow(f, 3);
            EXPECT_EQ(f.ShipmentMoneyEdit->Text(), u"2,100"_qs) << "3 at today's cost";
            f.ShipmentChangeBtn->click();
            ASSERT_EQ(f.ManageMode, 3);
            c.road(f);
            TypeANote(f);
            f.ShipmentChangeBtn->click();
            EXPECT_EQ(f.ManageMode, 1);
        });
        EXPECT_TRUE(form_->ShipmentReference(u"A"_qs));
        EXPECT_EQ(boxes_.Last().text, u"出庫情報の変更をしてもよろしいですか"_qs);
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(Rows(u"SELECT 備考 FROM 販売データ"_qs)[0][0], u"note"_qs);
    }
}

TEST_F(DeliveryMoney, AFeeAndTransferTypedIntoANewShipmentStayWhenThePriceIsEnteredAgain)
{
    struct Case {
        const char* name;
        std::function<void(TDeliveryForm&)> road; // after 3 at 1,500 with a fee of 120 and 4,380
        QStringList stored;
    } const cases[] = {
        // 4,380 − 3 × 700 − 3 × 120 at today's cost.
        {"a click back into 販売価格", [](TDeliveryForm& f) { f.SellingPriceEdit->SetFocus(); },
         {u"3"_qs, u"1500"_qs, u"120"_qs, u"4380"_qs, u"1920"_qs}},
        {"販売価格 1,500 → 1,600", [](TDeliveryForm& f) { Type(f.SellingPriceEdit, u"1600"_qs); },
         {u"3"_qs, u"1600"_qs, u"160"_qs, u"4800"_qs, u"2220"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(DB.ExecuteCount(u"DELETE FROM 販売データ"_qs));
        ASSERT_NE(Load(u"A"_qs), nullptr);
        boxes_.Answer(vcl::IDYES);
        modal_.On<TDeliveryForm>([&c](TDeliveryForm& f) {
            Type(f.SalesNumberEdit, u"3"_qs);
            Type(f.SellingPriceEdit, u"1500"_qs);
            EXPECT_EQ(f.FeeEdit->Text(), u"150"_qs) << "proposed";
            Type(f.FeeEdit, u"120"_qs);
            Type(f.PaymentMoneyEdit, u"4380"_qs);
            c.road(f);
            TypeANote(f);
            f.ShipmentManagementBtn->click();
        });
        EXPECT_TRUE(form_->ShipmentManagement(u"A"_qs, false));
        EXPECT_EQ(Stored(), c.stored);
    }
}

// A sale of 10 stored with a transfer of 9,000 and a profit of 2,000 but no price and no fee
// (imported, or entered before the goods had a planned price): the quantity typed again, or
// emptied and typed, or a digit of it taken back, leaves the sale without a price; a new
// quantity proposes the planned 1,000 (fee 100, transfer 5,000, the five pieces at the sale's
// own 700: profit 5,000 − 3,500 − 500).
TEST_F(DeliveryMoney, AStoredSaleWithoutAPriceIsWithoutOneAgainWhenItsQuantityIs)
{
    struct Case {
        const char* name;
        std::function<void(TDeliveryForm&)> road;
        QStringList stored; // 出庫数, 販売価格, 手数料, 振込金額, 粗利
    };
    const QStringList asStored{u"10"_qs, u""_qs, u""_qs, u"9000"_qs, u"2000"_qs};
    const Case cases[] = {
        {"出庫数 typed again", [](TDeliveryForm& f) { Type(f.SalesNumberEdit, u"10"_qs); }, asStored},
        {"出庫数 emptied and typed",
         [](TDeliveryForm& f) {
             Erase(f.SalesNumberEdit);
             QTest::keyClicks(f.SalesNumberEdit, u"10"_qs);
         },
         asStored},
        {"a digit of 出庫数 taken back",
         [](TDeliveryForm& f) {
             f.SalesNumberEdit->SetFocus();
             QTest::keyClick(f.SalesNumberEdit, Qt::Key_End);
             QTest::keyClicks(f.SalesNumberEdit, u"5"_qs);
             QTest::keyClick(f.SalesNumberEdit, Qt::Key_Backspace);
         },
         asStored},
        {"出庫数 10 → 5", [](TDeliveryForm& f) { Type(f.SalesNumberEdit, u"5"_qs); },
         {u"5"_qs, u"1000"_qs, u"100"_qs, u"5000"_qs, u"1000"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(DB.ExecuteCount(u"DELETE FROM 販売データ"_qs));
        Ship(u"A"_qs, u"2024/01/02"_qs, 10, 2, 2000, u"111111"_qs);
        Exec(u"UPDATE 販売データ SET 販売価格=NULL, 手数料=NULL, 振込金額=9000, 出庫経費=NULL WHERE 品番='A'"_qs);
        ASSERT_NE(Load(u"A"_qs), nullptr);
        ASSERT_EQ(Stored(), asStored);
        boxes_.Answer(vcl::IDYES);
        modal_.On<TDeliveryForm>([&c](TDeliveryForm& f) {
            ClickRow(f, 3);
            f.ShipmentChangeBtn->click();
            ASSERT_EQ(f.ManageMode, 3);
            ASSERT_TRUE(f.SellingPriceEdit->Text().isEmpty());
            c.road(f);
            TypeANote(f);
            f.ShipmentChangeBtn->click();
            EXPECT_EQ(f.ManageMode, 1);
        });
        EXPECT_TRUE(form_->ShipmentReference(u"A"_qs));
        EXPECT_EQ(Stored(), c.stored);
    }
}

// With the fee at three decimals, 3 at 123.45 proposes a fee of 12.345: a click into the fee
// and out, or the Enter walk through it, shows the fee the row stores.
TEST_F(DeliveryMoney, AFeeWalkedThroughIsShownAsTheRowStoresIt)
{
    const QScopedValueRollback decimals(RateInf.RATEACCURACY02, 3);
    struct Case {
        const char* name;
        std::function<void(TDeliveryForm&)> walk;
    };
    const Case cases[] = {
        {"a click into 手数料 and out", [](TDeliveryForm& f) { f.FeeEdit->SetFocus(); }},
        {"the Enter walk from 出庫先 to 販売日",
         [](TDeliveryForm& f) {
             f.ShipmentNameEdit->SetFocus();
             for (int step = 0; step < 20 && f.focusWidget() != f.SalesDayEdit; ++step)
                 testing_support::PressInTurn(f, {testing_support::kEnterKey});
             EXPECT_EQ(f.focusWidget(), f.SalesDayEdit);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(DB.ExecuteCount(u"DELETE FROM 販売データ"_qs));
        ASSERT_NE(Load(u"A"_qs), nullptr);
        boxes_.Answer(vcl::IDYES);
        QString fee;
        modal_.On<TDeliveryForm>([&](TDeliveryForm& f) {
            QApplication::setActiveWindow(&f);
            Type(f.SalesNumberEdit, u"3"_qs);
            Type(f.SellingPriceEdit, u"123.45"_qs);
            ASSERT_EQ(f.FeeEdit->Text(), u"12.345"_qs) << "proposed";
            c.walk(f);
            TypeANote(f);
            fee = f.FeeEdit->Text();
            EXPECT_EQ(f.PaymentMoneyEdit->Text(), u"370.35"_qs);
            f.ShipmentManagementBtn->click();
        });
        EXPECT_TRUE(form_->ShipmentManagement(u"A"_qs, false));
        EXPECT_EQ(fee, u"12.345"_qs);
        EXPECT_EQ(Stored(), (QStringList{u"3"_qs, u"123.45"_qs, u"12.345"_qs, u"370.35"_qs, u"-1766.68"_qs}));
    }
}

// 「１５００」 or 「１，５００」 pasted into 販売価格 of a new shipment of 3 is 1,500: its fee, transfer
// and profit follow and are stored; the half-width paste is the control.
TEST_F(DeliveryMoney, APricePastedInFullWidthDigitsIsTheNumberItShows)
{
    const struct {
        const char* name;
        QString pasted;
    } cases[] = {
        {"full-width", u"１５００"_qs},
        {"full-width with a full-width separator", u"１，５００"_qs},
        {"half-width", u"1,500"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(DB.ExecuteCount(u"DELETE FROM 販売データ"_qs));
        ASSERT_NE(Load(u"A"_qs), nullptr);
        boxes_.Answer(vcl::IDYES);
        modal_.On<TDeliveryForm>([&c](TDeliveryForm& f) {
            QApplication::setActiveWindow(&f);
            Type(f.SalesNumberEdit, u"3"_qs);
            f.SellingPriceEdit->SetFocus();
            QApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(f.SellingPriceEdit, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(f.FeeEdit->Text(), u"150"_qs);
            TypeANote(f);
            EXPECT_EQ(f.SellingPriceEdit->Text(), u"1,500"_qs);
            f.ShipmentManagementBtn->click();
        });
        EXPECT_TRUE(form_->ShipmentManagement(u"A"_qs, false));
        // 4,500 − 3 × 700 − 3 × 150 at today's cost.
        EXPECT_EQ(Stored(), (QStringList{u"3"_qs, u"1500"_qs, u"150"_qs, u"4500"_qs, u"1950"_qs}));
    }
    QApplication::clipboard()->clear();
}

} // namespace
} // namespace delivery_testing

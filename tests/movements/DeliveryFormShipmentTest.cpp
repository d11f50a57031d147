// The shipment window opened for a shipment: its opening, the commit's checks and writes.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/MainListLinks.h"
#include "model/MovementCommit.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Exception.h"
#include "tests/movements/DeliveryProject.h"
#include "tests/support/AnotherCopy.h"
#include "tests/support/KeyWalk.h"
#include "tests/support/ScopedSeam.h"

#include <QApplication>
#include <QTest>

namespace delivery_testing {
namespace {

using testing_support::ScriptedBoxes;

// Ships goods through the shipment window opened for a new shipment, and compares what the window
// shows, what the file stores and what the lists in memory hold. A test stores its goods, queues
// the answers in boxes_, then opens the window with a script that types the input and presses
// ShipmentManagementBtn; answers must be queued before the press, as the boxes appear during it.
// The press runs the input checks, the confirmation, the question about a negative stock where it
// applies, and then the writes. A finished shipment closes the window, while a refusal or failure
// keeps it open with its input, and Sales, AllSSList and Stock must then still agree with the
// file.
class DeliveryForm : public DeliveryProject {
protected:
    // Goods "A", cost 600, planned price 1,000, with a warehousing of count.
    void StockA(double count = 10)
    {
        // The tests' figures rest on these two amounts: goods cost 600 a unit in the shipment
        // amount and the profit, and 1,000 is the price proposed.
        AddStock(u"A"_qs, u"商品A"_qs, u"600"_qs, u"1000"_qs);
        Warehouse(u"A"_qs, u"2024/01/01"_qs, count);
        ASSERT_NE(Load(u"A"_qs), nullptr);
    }
    // Gives the script to modal_ before the window opens, since ShipmentManagement returns only
    // once the window is closed. The result is true when a shipment was written and false when the
    // window was left without one. The false passed on asks for a normal shipment, not a
    // continuous one.
    bool Open(const QString& goodsTurn, std::function<void(TDeliveryForm&)> script)
    {
        modal_.On<TDeliveryForm>(std::move(script));
        return form_->ShipmentManagement(goodsTurn, false);
    }
    // Counts the rows in the file; the list in memory, Sales, is checked separately where it
    // matters.
    int SalesRows() { return static_cast<int>(Rows(u"SELECT ID FROM 販売データ"_qs).size()); }

};

// Three openings: a stock of 0 asks first, a stock of -1 opens without a question, and unknown
// goods get an error and no window.
TEST_F(DeliveryForm, OpeningAsksOnlyForAStockOfExactlyZero)
{
    AddStock(u"Z"_qs, u"ゼロ"_qs, u"100"_qs);
    Warehouse(u"Z"_qs, u"2024/01/01"_qs, 2);
    // 2 in and 2 out leave exactly 0; for N below, 1 in and 2 out leave -1.
    Ship(u"Z"_qs, u"2024/01/02"_qs, 2);
    ASSERT_EQ(Load(u"Z"_qs)->在庫数.value, 0.0);
    AddStock(u"N"_qs, u"マイナス"_qs, u"100"_qs);
    Warehouse(u"N"_qs, u"2024/01/01"_qs, 1);
    Ship(u"N"_qs, u"2024/01/02"_qs, 2);
    ASSERT_EQ(Load(u"N"_qs)->在庫数.value, -1.0);

    // No to the question means that the window is never shown.
    boxes_.Answer(vcl::IDNO);
    EXPECT_FALSE(form_->ShipmentManagement(u"Z"_qs, false));
    EXPECT_EQ(boxes_.Last().text, u"指定された品番[Z]の在庫はありません。\n出庫処理を続行しますか。"_qs);
    EXPECT_TRUE(modal_.Shown().empty());

    // The window is shown and cancelled; the box count below stays at 1, so a negative stock
    // brought no question.
    modal_.Cancels<TDeliveryForm>();
    EXPECT_FALSE(form_->ShipmentManagement(u"N"_qs, false));
    EXPECT_EQ(modal_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown().size(), 1u);

    boxes_.Answer(vcl::IDOK);
    EXPECT_FALSE(form_->ShipmentManagement(u"X"_qs, false));
    EXPECT_EQ(boxes_.Last().text, u"出庫処理に伴う品番[X]の在庫情報の取得に失敗しました。"_qs);
    // Still the one window from N: X never got one.
    EXPECT_EQ(modal_.Shown().size(), 1u);
}

// The window opens on the count the file holds now, not on the one the list read before
// another copy shipped the rest: its question is asked from that count.
TEST_F(DeliveryForm, OpeningAsksFromTheCountTheFileHoldsNow)
{
    StockA(2);
    // The list is read before the other copy's shipment, so its 2 is out of date when the window
    // is opened.
    ASSERT_EQ(Load(u"A"_qs)->在庫数.value, 2.0);
    testing_support::InAnotherCopy(
        u"INSERT INTO 販売データ (品番, ID, 出庫数, 販売日, 時刻, 種別) VALUES ('A', '{OTHER}', 2, '2024/01/02', '090000', 2)"_qs);

    boxes_.Answer(vcl::IDNO);
    EXPECT_FALSE(form_->ShipmentManagement(u"A"_qs, false));
    EXPECT_EQ(boxes_.Last().text, u"指定された品番[A]の在庫はありません。\n出庫処理を続行しますか。"_qs);
    EXPECT_TRUE(modal_.Shown().empty());
    // Opening also brought the list up to date: it holds 0 although the test did not load it
    // again.
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"A"_qs)->在庫数.value, 0.0);
}

// The amounts belonging to a shipment are recalculated while the person types. The fee is counted
// a unit, while the transfer, the shipment amount and the profit are for the whole quantity.
// Nothing is committed here.
TEST_F(DeliveryForm, PresetsAndMoneyFollowTheInputs)
{
    StockA();
    struct Case {
        const char* name;
        std::function<void(RateStru&)> options;
        std::function<void(TDeliveryForm&)> input;
        // The figures expected after the input; {} is an empty field. For 3 at 1,000 the goods
        // cost 3 × 600 = 1,800, the fee is 10 % of 1,000 = 100, the transfer 3,000 and the profit
        // 3,000 - 1,800 - 3 × 100 = 900. With the fee included the transfer is 3 × 1,100 = 3,300
        // and the profit 1,200. For a price of 999 the fee is 99.9, which becomes 100 when rounded
        // up or half up and 99 when truncated.
        QString quantity, shipmentMoney, price, fee, payment, profit;
    } const cases[] = {
        {"defaults", [](RateStru&) {}, [](TDeliveryForm& f) { Type(f.SalesNumberEdit, u"3"_qs); },
         u"3"_qs, u"1,800"_qs, u"1,000"_qs, u"100"_qs, u"3,000"_qs, u"900"_qs},
        {"fee included", [](RateStru& r) { r.ISPAYMENTMONEYCALC = true; },
         [](TDeliveryForm& f) { Type(f.SalesNumberEdit, u"3"_qs); },
         u"3"_qs, u"1,800"_qs, u"1,000"_qs, u"100"_qs, u"3,300"_qs, u"1,200"_qs},
        {"no transfer amount, no profit", [](RateStru&) {},
         [](TDeliveryForm& f) {
             // The transfer is erased after the quantity is typed, because a new quantity would
             // propose it again. Without a transfer there is no profit either.
             Type(f.SalesNumberEdit, u"3"_qs);
             Erase(f.PaymentMoneyEdit);
         },
         u"3"_qs, u"1,800"_qs, u"1,000"_qs, u"100"_qs, {}, {}},
        {"profit without transfer amount", [](RateStru& r) { r.PAYMENTMONEY = true; },
         [](TDeliveryForm& f) {
             // With PAYMENTMONEY set, an empty transfer counts as 0 in the profit: 0 - 1,800 - 300
             // = -2,100.
             Type(f.SalesNumberEdit, u"3"_qs);
             Erase(f.PaymentMoneyEdit);
         },
         u"3"_qs, u"1,800"_qs, u"1,000"_qs, u"100"_qs, {}, u"-2,100"_qs},
        {"999 round up", [](RateStru& r) { r.RATEACCURACY02 = 0, r.RATETYP02 = 1; },
         [](TDeliveryForm& f) { Type(f.SellingPriceEdit, u"999"_qs); },
         u"1"_qs, u"600"_qs, u"999"_qs, u"100"_qs, u"999"_qs, u"299"_qs},
        {"999 half up", [](RateStru& r) { r.RATEACCURACY02 = 0, r.RATETYP02 = 2; },
         [](TDeliveryForm& f) { Type(f.SellingPriceEdit, u"999"_qs); },
         u"1"_qs, u"600"_qs, u"999"_qs, u"100"_qs, u"999"_qs, u"299"_qs},
        {"999 truncated", [](RateStru& r) { r.RATEACCURACY02 = 0, r.RATETYP02 = 0; },
         [](TDeliveryForm& f) { Type(f.SellingPriceEdit, u"999"_qs); },
         u"1"_qs, u"600"_qs, u"999"_qs, u"99"_qs, u"999"_qs, u"300"_qs},
        {"quantity emptied", [](RateStru&) {}, [](TDeliveryForm& f) { Erase(f.SalesNumberEdit); },
         {}, {}, {}, u"100"_qs, {}, {}},
        {"price emptied keeps the fee", [](RateStru&) {}, [](TDeliveryForm& f) { Erase(f.SellingPriceEdit); },
         u"1"_qs, u"600"_qs, {}, u"100"_qs, {}, {}},
        {"rate not a number keeps the fee", [](RateStru& r) { r.RATE02 = u"abc"_qs; },
         [](TDeliveryForm& f) {
             // A rate that is no number cannot propose a fee, so the 70 typed here outlives the
             // new quantity: 2,000 - 1,200 - 2 × 70 = 660. With an empty rate there is no fee at
             // all and the profit is 800.
             Type(f.FeeEdit, u"70"_qs);
             Type(f.SalesNumberEdit, u"2"_qs);
         },
         u"2"_qs, u"1,200"_qs, u"1,000"_qs, u"70"_qs, u"2,000"_qs, u"660"_qs},
        {"empty rate keeps the fee", [](RateStru& r) { r.RATE02.clear(); },
         [](TDeliveryForm& f) { Type(f.SalesNumberEdit, u"2"_qs); },
         u"2"_qs, u"1,200"_qs, u"1,000"_qs, {}, u"2,000"_qs, u"800"_qs},
    };
    const RateStru defaults = RateInf;
    for (const Case& c : cases) {
        // RateInf is shared by the whole program, so it is set back before each case; otherwise an
        // option such as ISPAYMENTMONEYCALC would carry over into the next one.
        RateInf = defaults;
        RateInf.RATE02 = u"10"_qs;
        RateInf.RATETYP02 = 0;
        RateInf.RATEACCURACY02 = 2;
        RateInf.ISPAYMENTMONEYCALC = RateInf.PAYMENTMONEY = false;
        // Applied after the common settings, so that a case can override any of them.
        c.options(RateInf);
        // The script never commits, so Open is false and the same stock of A serves all the cases.
        // A case that types no quantity works with the preset 1.
        EXPECT_FALSE(Open(u"A"_qs, [&c](TDeliveryForm& f) {
            EXPECT_EQ(f.SalesDayEdit->Text(), u"2024/06/01"_qs);
            c.input(f);
            EXPECT_EQ(f.SalesNumberEdit->Text(), c.quantity) << c.name;
            EXPECT_EQ(f.ShipmentMoneyEdit->Text(), c.shipmentMoney) << c.name;
            EXPECT_EQ(f.SellingPriceEdit->Text(), c.price) << c.name;
            EXPECT_EQ(f.FeeEdit->Text(), c.fee) << c.name;
            EXPECT_EQ(f.PaymentMoneyEdit->Text(), c.payment) << c.name;
            EXPECT_EQ(f.GrossProfitEdit->Text(), c.profit) << c.name;
        }));
    }
}

// The colour follows the text of the field, here set directly without any calculation. Only a
// figure below 0 is red: 0 turns it black again.
TEST_F(DeliveryForm, GrossProfitIsRedWhileNegative)
{
    StockA();
    EXPECT_FALSE(Open(u"A"_qs, [](TDeliveryForm& f) {
        f.GrossProfitEdit->SetText(u"-5"_qs);
        EXPECT_EQ(f.GrossProfitEdit->Font().Color, clRed);
        f.GrossProfitEdit->SetText(u"0"_qs);
        EXPECT_EQ(f.GrossProfitEdit->Font().Color, clBlack);
    }));
}

// The quantity is checked before the sales day, and a day of spaces counts as empty. The first
// check that fails shows its message and ends the commit before the confirmation.
TEST_F(DeliveryForm, CommitChecksInOrderKeepTheWindowOpen)
{
    StockA();
    struct Case {
        const char* name;
        std::function<void(TDeliveryForm&)> input;
        QString message; // empty: the checks pass and the confirmation is asked
        // A plain function pointer, which a lambda without captures converts to; cases that leave
        // it out get nullptr and skip the focus check.
        QWidget* (*focus)(TDeliveryForm&) = nullptr; // the input focused with the message, where checked
    } const cases[] = {
        {"no quantity", [](TDeliveryForm& f) { Erase(f.SalesNumberEdit); }, u"出庫数が入力されていません"_qs},
        {"blank sales day", [](TDeliveryForm& f) { f.SalesDayEdit->SetText(u"  "_qs); },
         u"販売日が入力されていません"_qs},
        {"both", [](TDeliveryForm& f) {
             // Both fields are empty, yet only the message for the quantity is expected, which
             // proves the order of the checks.
             Erase(f.SalesNumberEdit);
             f.SalesDayEdit->SetText({});
         },
         u"出庫数が入力されていません"_qs},
        {"detail too long", [](TDeliveryForm& f) { f.ProductsMemo->SetText(QString(4097, u'x')); },
         u"出庫先詳細の文字列が長すぎます。(全角2047文字以内)"_qs},
        {"note too long", [](TDeliveryForm& f) { f.NoteEdit->SetText(QString(256, u'x')); },
         u"備考の文字列が長すぎます。(全角127文字以内)"_qs},
        // The store keeps CP932: the destination would be stored with "?" in its place.
        {"a destination the store cannot hold", [](TDeliveryForm& f) { f.ShipmentNameEdit->SetText(u"山田商店😀"_qs); },
         u"[出庫先]の「😀」は保存できない文字です。\n別の文字に置き換えてください。"_qs,
         [](TDeliveryForm& f) -> QWidget* { return f.ShipmentNameEdit; }},
        {"longest detail and note", [](TDeliveryForm& f) {
             // Exactly one character shorter than the texts refused above, 4,097 and 256, so the
             // two limits are tested from both sides.
             f.ProductsMemo->SetText(QString(4096, u'x'));
             f.NoteEdit->SetText(QString(255, u'x'));
         },
         {}},
    };
    for (const Case& c : cases) {
        const size_t shown = boxes_.Shown().size();
        // The passing case answers No to the confirmation, so no case writes a row and the final
        // count can be 0.
        boxes_.Answer(c.message.isEmpty() ? vcl::IDNO : vcl::IDOK);
        EXPECT_FALSE(Open(u"A"_qs, [&c](TDeliveryForm& f) {
            c.input(f);
            // Read after the case's input and before the press, as some cases erase the quantity
            // and the press must leave it as it was.
            const QString quantity = f.SalesNumberEdit->Text();
            f.ShipmentManagementBtn->click();
            EXPECT_TRUE(f.isVisible()) << c.name;
            EXPECT_EQ(f.ModalResult(), mrNone) << c.name;
            EXPECT_EQ(f.SalesNumberEdit->Text(), quantity) << c.name;
            if (c.focus) {
                EXPECT_EQ(QApplication::focusWidget(), c.focus(f)) << c.name;
            }
        }));
        // One box in each case: a refusal is not followed by the confirmation, nor by a second
        // refusal.
        EXPECT_EQ(boxes_.Shown().size(), shown + 1) << c.name << ": a refusal, or the question alone";
        if (c.message.isEmpty())
            EXPECT_EQ(boxes_.Last().text, u"品番[A] 商品名[商品A]を出庫してもよろしいですか"_qs);
        else
            EXPECT_EQ(boxes_.Last().text, c.message) << c.name;
    }
    EXPECT_EQ(SalesRows(), 0);
}

TEST_F(DeliveryForm, ShippingMoreThanTheStockAsksAndLeavesANegativeStock)
{
    // 3 shipped from 2 leave -1. The first answer is for the confirmation, the second for the
    // question about the negative stock.
    StockA(2);
    boxes_.Answer(vcl::IDYES).Answer(vcl::IDYES);
    EXPECT_TRUE(Open(u"A"_qs, [](TDeliveryForm& f) {
        Type(f.SalesNumberEdit, u"3"_qs);
        f.ShipmentManagementBtn->click();
    }));
    EXPECT_EQ(boxes_.Last().text, u"出庫数が3の場合、在庫数が0未満になります。\n処理を続行しますか。"_qs);
    // The list and, below, the file must both hold the negative count.
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"A"_qs)->在庫数.value, -1.0);
    EXPECT_EQ(Rows(u"SELECT 在庫数 FROM 在庫データ WHERE 品番='A'"_qs)[0][0].toDouble(), -1.0);
}

TEST_F(DeliveryForm, NoToTheNegativeStockQuestionWritesNothing)
{
    StockA(2);
    boxes_.Answer(vcl::IDYES).Answer(vcl::IDNO);
    EXPECT_FALSE(Open(u"A"_qs, [](TDeliveryForm& f) {
        // 2 - 2.5 = -0.5 is already below 0; the question quotes the quantity with its decimals.
        Type(f.SalesNumberEdit, u"2.5"_qs);
        f.ShipmentManagementBtn->click();
        // No to the second question goes back to the input instead of closing the window.
        EXPECT_TRUE(f.isVisible());
    }));
    EXPECT_EQ(boxes_.Last().text, u"出庫数が2.5の場合、在庫数が0未満になります。\n処理を続行しますか。"_qs);
    EXPECT_EQ(SalesRows(), 0);
}

// What an input method types for 〜, − or — CP932 holds as a look-alike (～, －, ―): the
// shipment stores each as that look-alike, without a refusal, and the sales list holds it too.
TEST_F(DeliveryForm, LookAlikesAreShippedAsTheStoreGivesThemBack)
{
    // Unlike the emoji refused in the checks above, these characters have a near equivalent in the
    // store's encoding, so they are converted and not refused.
    StockA();
    boxes_.Answer(vcl::IDYES);
    EXPECT_TRUE(Open(u"A"_qs, [](TDeliveryForm& f) {
        f.ShipmentNameEdit->SetText(u"山田〜商店"_qs);
        Type(f.SalesNumberEdit, u"1"_qs);
        f.NoteEdit->SetText(u"温度−5度"_qs);
        f.ProductsMemo->SetText(u"A—B型 ‖ ¢£¬"_qs);
        f.ShipmentManagementBtn->click();
    }));
    ASSERT_EQ(boxes_.Shown().size(), 1u) << "only the question";
    EXPECT_EQ(Rows(u"SELECT 出庫先, 備考, 出庫情報 FROM 販売データ"_qs),
              (std::vector<QStringList>{{u"山田～商店"_qs, u"温度－5度"_qs, u"A―B型 ∥ ￠￡￢"_qs}}));
    // The list must hold the converted text right after the commit, without being loaded again;
    // with the typed form it would differ from its own row.
    ASSERT_EQ(Sales.size(), 1u);
    EXPECT_EQ(Sales.front().ShipmentName, u"山田～商店"_qs);
    EXPECT_EQ(Sales.front().Remarks, u"温度－5度"_qs);
    // The destination remembered for later input is converted in the same way.
    EXPECT_EQ(Rows(u"SELECT VALUE FROM データ入力 WHERE KEY='ShipmentNameEdit'"_qs),
              (std::vector<QStringList>{{u"山田～商店"_qs}}));
}

TEST_F(DeliveryForm, RowDeletedByAnotherCopyIsNotShipped)
{
    StockA();
    const int counter = SerialCounter();
    boxes_.Answer(vcl::IDYES).Answer(vcl::IDOK);
    EXPECT_FALSE(Open(u"A"_qs, [this](TDeliveryForm& f) {
        // A second connection to the same file, used while the window is already open, so the row
        // was there at the opening and is gone at the commit.
        nsDAODataBase other;
        ASSERT_TRUE(other.Init());
        ASSERT_TRUE(other.GetDataBaseFromPath(DB.GetDataBase()->Path(), false, false, Tavrel::GetProjectDBPassword()));
        ASSERT_TRUE(other.Execute(u"DELETE FROM 在庫データ WHERE 品番='A'"_qs));
        // Closed before the press, so that the refusal comes from the missing row and not from a
        // connection still open on the file.
        other.Close();
        f.ShipmentManagementBtn->click();
        EXPECT_TRUE(f.isVisible());
    }));
    EXPECT_EQ(boxes_.Last().text,
              u"指定の品番[A]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。"_qs);
    EXPECT_EQ(SalesRows(), 0);
    // The refused shipment takes no serial number, so the next one will not leave a gap.
    EXPECT_EQ(SerialCounter(), counter);
}

TEST_F(DeliveryForm, ShipmentWritesOneRowWithItsSumsAndCloses)
{
    StockA();
    int refreshes = 0;
    Tavrel::MainListLinks links;
    // The main list is asked to refresh once after the shipment, with both flags false.
    links.DispLatestInfo = [&refreshes](bool reloadSums, bool quickSearch) {
        EXPECT_FALSE(reloadSums || quickSearch);
        ++refreshes;
    };
    Tavrel::SetMainListLinks(links);
    // The number the new row will carry; the counter moves on by one only after it was used.
    const int counter = SerialCounter();
    boxes_.Answer(vcl::IDYES);
    EXPECT_TRUE(Open(u"A"_qs, [](TDeliveryForm& f) {
        f.ShipmentNameEdit->SetText(u"山田商店"_qs);
        f.ChargePersonEdit->SetText(u"佐藤"_qs);
        Type(f.SalesNumberEdit, u"3"_qs);
        // The shipping cost is taken off once, not for each unit: 3,000 - 3 × 600 - 3 × 100 - 50 =
        // 850.
        Type(f.ProcessCostEdit, u"50"_qs);
        // The store keeps a line break as the four characters \r\n written out, which is why the
        // expected text below has doubled backslashes.
        f.ProductsMemo->SetText(u"一行目\r\n二行目"_qs);
        f.ZipNumberEdit->SetText(u"100-0001"_qs);
        f.AddressEdit->SetText(u"東京都"_qs);
        f.Address2Edit->SetText(u"千代田"_qs);
        f.TELEdit->SetText(u"03"_qs);
        f.FAXEdit->SetText(u"04"_qs);
        f.MailEdit->SetText(u"a@b.c"_qs);
        f.NoteEdit->SetText(u"備考"_qs);
        f.ExStr1Edit->SetText(u"追1"_qs);
        f.ExStr2Edit->SetText(u"追2"_qs);
        f.ShipmentManagementBtn->click();
    }));
    EXPECT_EQ(boxes_.Last().text, u"品番[A] 商品名[商品A]を出庫してもよろしいですか"_qs);
    const auto rows = Rows(
        u"SELECT 品番, 出庫数, 販売価格, 手数料, 振込金額, 出庫経費, 粗利, 販売日, 時刻, 出庫先, 担当者, 出庫情報, "
        "郵便番号, 住所, 住所２, 電話番号, FAX番号, メール, 備考, 追加１, 追加２, 種別, 通し番号 FROM 販売データ"_qs);
    ASSERT_EQ(rows.size(), 1u);
    // In the order of the SELECT above; the loop compares by position, so a column added there
    // needs its value here.
    const QStringList expected{u"A"_qs,      u"3"_qs,        u"1000"_qs,        u"100"_qs,  u"3000"_qs, u"50"_qs,
                               u"850"_qs,    u"2024/06/01"_qs, u"102030"_qs,    u"山田商店"_qs, u"佐藤"_qs,
                               u"一行目\\r\\n二行目"_qs,       u"100-0001"_qs,    u"東京都"_qs, u"千代田"_qs,
                               u"03"_qs,     u"04"_qs,       u"a@b.c"_qs,       u"備考"_qs, u"追1"_qs,  u"追2"_qs,
                               u"2"_qs,      QString::number(counter)};
    // Where both sides are numbers they are compared as numbers, so that the way the database
    // writes one does not matter. Values that start with 0 are compared as text: as numbers, a
    // telephone number 03 would also match a stored 3.
    for (int i = 0; i < expected.size(); ++i) {
        bool stored = false;
        bool wanted = false;
        const double a = rows[0][i].toDouble(&stored);
        const double b = expected[i].toDouble(&wanted);
        if (stored && wanted && !expected[i].startsWith(u'0'))
            EXPECT_EQ(a, b) << i;
        else
            EXPECT_EQ(rows[0][i], expected[i]) << i;
    }
    EXPECT_EQ(SerialCounter(), counter + 1);
    EXPECT_EQ(Rows(u"SELECT VALUE FROM データ入力 WHERE KEY='ShipmentNameEdit'"_qs),
              (std::vector<QStringList>{{u"山田商店"_qs}}));
    // 10 - 3 = 7 left and 3 shipped, written to the stock row together with the sale.
    EXPECT_EQ(Rows(u"SELECT 在庫数, 出庫数 FROM 在庫データ WHERE 品番='A'"_qs)[0], (QStringList{u"7"_qs, u"3"_qs}));
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"A"_qs)->在庫数.value, 7.0);
    EXPECT_EQ(Sales.size(), 1u);
    // Exactly one refresh, although several tables were written.
    EXPECT_EQ(refreshes, 1);
    // Closing reset the window.
    EXPECT_TRUE(form_->SalesNumberEdit->Text().isEmpty());
    EXPECT_TRUE(form_->ShipmentNameEdit->GetText().isEmpty());
}

// Enter in 出庫先詳細 moves on to the next field at the very start of the text or on an empty
// last line, as in the other fields, and adds no line break there; elsewhere it breaks the line.
// What the shipment stores is the memo as left.
TEST_F(DeliveryForm, EnterInTheDetailsMovesOnAtTheStartOrOnAnEmptyLastLine)
{
    using testing_support::kEnterKey;
    StockA();
    // Shift+Enter is the way to get a line break where plain Enter would move on to the next
    // field.
    const testing_support::WalkKey shiftEnter{Qt::Key_Return, Qt::ShiftModifier};
    const struct {
        const char* name;
        QString text;
        // A line break counts as one place, so 4 in the text with the empty middle line is the
        // start of that empty line: three characters and one break come before it.
        int caret; // the caret's place before the keys; -1: the end
        std::vector<testing_support::WalkKey> keys;
        // The object name of the field that has the focus after the last key.
        const char* focus;
        QString textAfter;
        QString stored; // 出庫情報, its line breaks written as the store writes them
    } cases[] = {
        {"Enter at the very start moves on", u"一行目"_qs, 0, {kEnterKey}, "ZipNumberEdit", u"一行目"_qs, u"一行目"_qs},
        {"Enter in an empty memo moves on", {}, 0, {kEnterKey}, "ZipNumberEdit", {}, {}},
        {"Enter on an empty last line moves on", u"一行目\r\n"_qs, -1, {kEnterKey}, "ZipNumberEdit", u"一行目\r\n"_qs,
         u"一行目\\r\\n"_qs},
        {"Enter after a line breaks it, the next one moves on", u"一行目"_qs, -1, {kEnterKey, kEnterKey},
         "ZipNumberEdit", u"一行目\r\n"_qs, u"一行目\\r\\n"_qs},
        {"Enter in the middle breaks the line", u"一行目二行目"_qs, 3, {kEnterKey}, "ProductsMemo",
         u"一行目\r\n二行目"_qs, u"一行目\\r\\n二行目"_qs},
        {"Enter on an empty line above the last breaks it", u"一行目\r\n\r\n三行目"_qs, 4, {kEnterKey}, "ProductsMemo",
         u"一行目\r\n\r\n\r\n三行目"_qs, u"一行目\\r\\n\\r\\n\\r\\n三行目"_qs},
        {"Shift+Enter at the very start breaks the line", u"二行目"_qs, 0, {shiftEnter}, "ProductsMemo",
         u"\r\n二行目"_qs, u"\\r\\n二行目"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of earlier cases stay in the table, so the new one is found by the serial number it
        // is about to get. The seven cases ship 1 each from a stock of 10, so the question about a
        // negative stock never comes and one answer a case is enough.
        const int serial = SerialCounter();
        boxes_.Answer(vcl::IDYES);
        EXPECT_TRUE(Open(u"A"_qs, [&c](TDeliveryForm& f) {
            f.ProductsMemo->SetText(c.text);
            // Placed after SetText, so that the caret is set in the text the case is about.
            testing_support::FocusMemoAt(*f.ProductsMemo, c.caret);
            QWidget* const focused = testing_support::PressInTurn(f, c.keys);
            // Stops here if no field has the focus, since the next line reads its name.
            ASSERT_NE(focused, nullptr);
            EXPECT_EQ(focused->objectName(), QString::fromLatin1(c.focus));
            EXPECT_EQ(f.ProductsMemo->Text(), c.textAfter);
            f.ShipmentManagementBtn->click();
        }));
        EXPECT_EQ(Rows(u"SELECT 出庫情報 FROM 販売データ WHERE 通し番号=%1"_qs.arg(serial)),
                  (std::vector<QStringList>{{c.stored}}));
    }
}

TEST_F(DeliveryForm, AContinuousShipmentCommitsByItselfWithoutConfirmation)
{
    StockA();
    // The script presses nothing: the timer that is already running when the window appears makes
    // the commit.
    modal_.On<TDeliveryForm>([](TDeliveryForm& f) {
        EXPECT_TRUE(f.DeliveryTimer->Enabled());
        // Waits in steps of 50 ms for at most 2 seconds. qWait keeps the events running, without
        // which the timer could not fire, and the loop ends as soon as the window has its result.
        for (int waited = 0; waited < 2000 && f.ModalResult() != mrOk; waited += 50)
            QTest::qWait(50);
        // The commit also takes back the continuous mode, so that it does not stay on in the form,
        // which is used again.
        EXPECT_FALSE(f.ContinuousShip);
    });
    EXPECT_TRUE(form_->ShipmentManagement(u"A"_qs, true));
    EXPECT_TRUE(boxes_.Shown().empty());
    // The preset quantity of 1, stored as an ordinary shipment of kind 2.
    EXPECT_EQ(Rows(u"SELECT 出庫数, 種別 FROM 販売データ"_qs), (std::vector<QStringList>{{u"1"_qs, u"2"_qs}}));
}

TEST_F(DeliveryForm, AnEmptyDestinationIsNotRemembered)
{
    StockA();
    boxes_.Answer(vcl::IDYES);
    // The shipment itself goes through without a destination; only the entry for later input is
    // left out.
    EXPECT_TRUE(Open(u"A"_qs, [](TDeliveryForm& f) { f.ShipmentManagementBtn->click(); }));
    EXPECT_TRUE(Rows(u"SELECT VALUE FROM データ入力 WHERE KEY='ShipmentNameEdit'"_qs).empty());
}

TEST_F(DeliveryForm, AFailedInsertStoresNothingAndKeepsTheWindowOpen)
{
    StockA();
    // The trigger makes the database refuse the insert, so the commit fails after the checks and
    // the confirmation were passed.
    ASSERT_TRUE(DB.ExecuteCount(u"CREATE TRIGGER refuse_sales BEFORE INSERT ON 販売データ "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs));
    const int counter = SerialCounter();
    int refreshes = 0;
    Tavrel::MainListLinks links;
    links.DispLatestInfo = [&refreshes](bool, bool) { ++refreshes; };
    Tavrel::SetMainListLinks(links);
    // Yes to the confirmation, then OK to the error box.
    boxes_.Answer(vcl::IDYES).Answer(vcl::IDOK);
    EXPECT_FALSE(Open(u"A"_qs, [this, counter](TDeliveryForm& f) {
        f.ShipmentNameEdit->SetText(u"山田商店"_qs);
        Type(f.SalesNumberEdit, u"4"_qs);
        f.ShipmentManagementBtn->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(f.SalesNumberEdit->Text(), u"4"_qs);
        EXPECT_EQ(f.ShipmentNameEdit->GetText(), u"山田商店"_qs);
        // These are checked inside the script, while the window is still open, because leaving it
        // resets the form.
        EXPECT_EQ(SerialCounter(), counter);
        EXPECT_TRUE(Sales.empty());
        // A has no earlier shipment, so there must be no sums for it at all, not sums of 0.
        EXPECT_EQ(AllSSList.GetShipSummary(u"A"_qs), nullptr);
        EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"A"_qs)->在庫数.value, 10.0);
        // Only the warehousing; the failed shipment has not been added to the window's history.
        EXPECT_EQ(f.WSHistoryList.size(), 1u);
    }));
    EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Error);
    EXPECT_EQ(boxes_.Last().text, u"品番[A]の出庫の登録に失敗しました。\n出庫は行われていません。"_qs);
    // The message tells the person what happened, and the database's own reason goes into the
    // details of the box.
    EXPECT_TRUE(boxes_.Last().details.contains(u"refused"_qs)) << "the engine's reason: " << boxes_.Last().details.toStdString();
    EXPECT_EQ(SalesRows(), 0);
    EXPECT_EQ(SerialCounter(), counter);
    EXPECT_EQ(Rows(u"SELECT 在庫数 FROM 在庫データ WHERE 品番='A'"_qs)[0][0].toDouble(), 10.0);
    // The destination is not remembered either when its shipment was not stored.
    EXPECT_TRUE(Rows(u"SELECT VALUE FROM データ入力 WHERE KEY='ShipmentNameEdit'"_qs).empty());
    EXPECT_EQ(refreshes, 0);
}

// Each way the shipment commit can fail, at its own moment: the shipment list, the sums, the
// stock row and the window's history hold afterwards what the file holds, and the window
// stays open with its inputs and shows its failure (an exception: the exception box).
TEST_F(DeliveryForm, EveryFailedCommitLeavesTheListsAsTheFileHoldsThem)
{
    StockA();
    Ship(u"A"_qs, u"2024/05/01"_qs, 2);
    // 10 warehoused less the 2 shipped; after each failure the stock must be back at this 8.
    ASSERT_EQ(Load(u"A"_qs)->在庫数.value, 8.0);
    // The shipment list and the sums hold A's earlier shipment, as after a row click.
    ASSERT_TRUE(Sales.SalesLoadFromGoodsTurn(u"A"_qs, false));
    ASSERT_EQ(Sales.size(), 1u);
    ASSERT_TRUE(AllSSList.SSLoad(u"A"_qs));
    int refreshes = 0;
    Tavrel::MainListLinks links;
    links.DispLatestInfo = [&refreshes](bool, bool) { ++refreshes; };
    Tavrel::SetMainListLinks(links);

    nsDAODataBase other; // another copy of the program on the same file
    ASSERT_TRUE(other.Init());
    // Opened for reading: its transaction holds a read lock only, which a commit waits for.
    ASSERT_TRUE(other.GetDataBaseFromPath(DB.GetDataBase()->Path(), false, true, Tavrel::GetProjectDBPassword()));
    other.GetDataBase()->SetBusyTimeout(0);
    // With no waiting time on either connection, a lock held by the other one fails at once
    // instead of holding up the test.
    DB.GetDataBase()->SetBusyTimeout(0);
    const QString notStored = u"品番[A]の出庫の登録に失敗しました。\n出庫は行われていません。"_qs;
    struct Case {
        const char* name;
        // A trigger refuses at the statement it is tied to: the one on 販売データ before anything is
        // listed, the one on 在庫データ later, when the new row has to be taken out of the list again.
        QString trigger;                 // a refusal of the engine, dropped after the case
        std::function<void()> atCommit; // what happens between the writes and the commit
        QString message;                 // the box after the question
    };
    const Case cases[] = {
        {"the engine refuses the shipment row",
         u"CREATE TRIGGER refuse BEFORE INSERT ON 販売データ BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs, {}, notStored},
        {"the engine refuses the sums after the row is listed",
         u"CREATE TRIGGER refuse BEFORE UPDATE ON 在庫データ BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs, {}, notStored},
        {"another copy reads the file at the commit", {},
         [&] {
             // The read inside an open transaction keeps its lock after the statement, so this
             // program can make its writes but not finish the commit.
             other.GetDataBase()->BeginTrans();
             static_cast<void>(other.GetDataBase()->OpenRecordset(u"SELECT * FROM 通し番号テーブル"_qs));
         },
         QString::fromUtf16(nsLib::kOtherCopyWritingMsg)},
        {"an exception before the commit reaches the exception box", {}, [] { throw Exception(u"壊れた"_qs); },
         u"壊れた"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int counter = SerialCounter();
        if (!c.trigger.isEmpty()) {
            ASSERT_TRUE(DB.ExecuteCount(c.trigger));
        }
        // Set for this case only and empty for the trigger cases, which fail before the commit is
        // reached.
        const testing_support::ScopedSeam atCommit(Tavrel::SetBeforeMovementCommit, c.atCommit);
        const size_t shown = boxes_.Shown().size();
        // Yes to the confirmation, then OK to the failure box. 4 of 8 leave 4, so no question
        // about the stock comes between them.
        boxes_.Answer(vcl::IDYES).Answer(vcl::IDOK);
        EXPECT_FALSE(Open(u"A"_qs, [&](TDeliveryForm& f) {
            f.ShipmentNameEdit->SetText(u"山田商店"_qs);
            Type(f.SalesNumberEdit, u"4"_qs);
            // Pressed as a person does, so that an exception takes the road of every event.
            QTest::mouseClick(f.ShipmentManagementBtn, Qt::LeftButton);
            // Only the case with the reading copy has a transaction open here. It is ended so that
            // its lock does not block the statements that follow or the next case.
            if (other.GetDataBase()->TransactionDepth() > 0)
                other.GetDataBase()->Rollback();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.ModalResult(), mrNone);
            EXPECT_EQ(f.SalesNumberEdit->Text(), u"4"_qs);
            EXPECT_EQ(f.ShipmentNameEdit->GetText(), u"山田商店"_qs);

            // The lists against a fresh load, while the window is still open.
            ClsSalesDataList sales;
            // The comparison uses new local lists read from the file, so a row wrongly kept in the
            // shared lists shows up as a difference.
            ASSERT_TRUE(sales.LoadOfGoodsTurns({u"A"_qs}));
            ASSERT_EQ(Sales.size(), sales.size());
            EXPECT_EQ(Sales.front().ID, sales.front().ID);
            ClsShipSummaryList sums;
            ASSERT_TRUE(sums.SSLoad(u"A"_qs));
            ASSERT_NE(AllSSList.GetShipSummary(u"A"_qs), nullptr);
            // Had the failed shipment stayed in the sums, this would be 6 instead of 2.
            EXPECT_EQ(AllSSList.GetShipSummary(u"A"_qs)->出庫数.value, sums.GetShipSummary(u"A"_qs)->出庫数.value);
            EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"A"_qs)->在庫数.value, 8.0);
            EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"A"_qs)->出庫数.value, 2);
            // The warehousing and the earlier shipment, without the failed one.
            EXPECT_EQ(f.WSHistoryList.size(), 2u);
        }));
        // Dropped before the next case, which would otherwise fail for this reason instead of its
        // own.
        if (!c.trigger.isEmpty()) {
            ASSERT_TRUE(DB.ExecuteCount(u"DROP TRIGGER refuse"_qs));
        }
        ASSERT_EQ(boxes_.Shown().size(), shown + 2) << "the question, then the failure";
        EXPECT_EQ(boxes_.Last().text, c.message);
        EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Error);
        // The earlier shipment alone; the checks from here on read the file after the window was
        // left.
        EXPECT_EQ(SalesRows(), 1);
        EXPECT_EQ(SerialCounter(), counter);
        EXPECT_EQ(Rows(u"SELECT 在庫数, 出庫数 FROM 在庫データ WHERE 品番='A'"_qs)[0], (QStringList{u"8"_qs, u"2"_qs}));
        // The main list is not refreshed for a failed shipment; the count runs over all the cases
        // and must still be 0.
        EXPECT_EQ(refreshes, 0);
    }
}

} // namespace
} // namespace delivery_testing

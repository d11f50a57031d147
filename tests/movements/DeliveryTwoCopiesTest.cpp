// The shipment window beside another copy of the program on the same project: the question of
// a stock going below zero is asked from the count read just before it, and a commit that finds
// the count moved under the person's answer is rolled back and asks again.
#include "controls/XnsSrchItemEdit.h"
#include "model/Globals.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/MessageBox.h"
#include "tests/movements/DeliveryProject.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScopedSeam.h"

namespace delivery_testing {
namespace {

// Plays the other copy and reads back what both copies left in the file. Rows of the other copy
// carry an ID beginning with {OTHER-, which is how OwnRows tells them from the rows this copy
// wrote.
class DeliveryTwoCopies : public DeliveryProject {
protected:
    // The other copy ships one piece of the goods, its row and its stock count together.
    void OtherCopyShipsOne(const QString& goods) const
    {
        OtherCopy(u"INSERT INTO 販売データ (品番, ID, 出庫数, 販売日, 時刻, 種別) "
                  "VALUES ('%1', '{OTHER-%2}', 1, '2024/05/31', '120000', 2)"_qs.arg(goods).arg(++otherRows_));
        // Lowers the count as it is stored at that moment, so the same helper serves whatever
        // count a case starts from.
        OtherCopy(u"UPDATE 在庫データ SET 在庫数 = 在庫数 - 1 WHERE 品番 = '%1'"_qs.arg(goods));
    }
    double StoredCount(const QString& goods) const
    {
        // Reads the file rather than Stock, and needs the goods to have a stock row, since the
        // first row is taken unchecked.
        return Rows(u"SELECT 在庫数 FROM 在庫データ WHERE 品番='%1'"_qs.arg(goods))[0][0].toDouble();
    }
    int BelowZeroQuestions(size_t from) const
    {
        // The list of shown boxes grows through all cases of a test, so the count starts at the
        // index the caller noted before its own case.
        int asked = 0;
        for (size_t i = from; i < boxes_.Shown().size(); ++i)
            asked += boxes_.Shown()[i].text.contains(u"0未満になります"_qs) ? 1 : 0;
        return asked;
    }
    // This copy's own rows of the goods.
    std::vector<QStringList> OwnRows(const QString& goods, const QString& column = u"出庫数"_qs) const
    {
        // The wildcard in this database's LIKE is *, not %.
        return Rows(u"SELECT %2 FROM 販売データ WHERE 品番='%1' AND ID NOT LIKE '{OTHER-*'"_qs.arg(goods, column));
    }

    // Runs on through the cases of a test so that the IDs stay distinct; mutable because the
    // helper that raises it is const.
    mutable int otherRows_ = 0;
};

// In case A the press already finds 0 in stock, so shipping 1 asks about -1 and the No stores
// nothing. In case B the first question stands on 1 - 2 = -1; the other copy then takes the last
// piece, the commit finds 0 instead of 1, and the second question leads to 0 - 2 = -2. In case C,
// 1 - 1 = 0 is not below zero and nothing is asked.
TEST_F(DeliveryTwoCopies, TheBelowZeroQuestionStandsOnTheCountTheCommitFinds)
{
    enum class Other { Never, BeforeThePress, UnderTheQuestion };
    struct Case {
        const char* name;
        QString goods;
        QString quantity; // typed; one piece is in stock when the window opens
        Other other;
        // The length of this list is also the number of below-zero questions the case expects.
        std::vector<int> belowZeroAnswers;
        bool stored;
        double stock; // 在庫数 afterwards
    } const cases[] = {
        {"the other copy shipped the last piece first", u"A"_qs, u"1"_qs, Other::BeforeThePress, {vcl::IDNO}, false, 0},
        {"the other copy ships while the question is up", u"B"_qs, u"2"_qs, Other::UnderTheQuestion,
         {vcl::IDYES, vcl::IDYES}, true, -2},
        {"this copy alone ships the last piece", u"C"_qs, u"1"_qs, Other::Never, {}, true, 0},
        {"this copy alone ships into minus", u"D"_qs, u"2"_qs, Other::Never, {vcl::IDYES}, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddStock(c.goods, u"商品"_qs + c.goods, u"600"_qs, u"1000"_qs);
        Warehouse(c.goods, u"2024/01/01"_qs, 1);
        ASSERT_NE(Load(c.goods), nullptr);
        const size_t shown = boxes_.Shown().size();
        boxes_.Answer(vcl::IDYES); // 出庫してもよろしいですか
        for (size_t i = 0; i < c.belowZeroAnswers.size(); ++i) {
            // The other copy ships under the first question only. Shipping again under the second
            // would move the count once more and call for a third.
            if (i == 0 && c.other == Other::UnderTheQuestion)
                boxes_.AnswerAfter([this, &c] { OtherCopyShipsOne(c.goods); }, c.belowZeroAnswers[i]);
            else
                boxes_.Answer(c.belowZeroAnswers[i]);
        }
        // The script runs while ShipmentManagement below has the window open, so both it and the
        // answers must be in place before that call.
        modal_.On<TDeliveryForm>([this, &c](TDeliveryForm& f) {
            Type(f.SalesNumberEdit, c.quantity);
            // Comes after the window has read its stock and before the press, so the window opened
            // on 1 piece while the file now holds 0.
            if (c.other == Other::BeforeThePress)
                OtherCopyShipsOne(c.goods);
            f.ShipmentManagementBtn->click();
        });
        EXPECT_EQ(form_->ShipmentManagement(c.goods, false), c.stored);
        EXPECT_EQ(BelowZeroQuestions(shown), static_cast<int>(c.belowZeroAnswers.size()));
        // An answer left over means a question was not asked, and it would otherwise be taken by
        // the next case's first box.
        EXPECT_EQ(boxes_.Pending(), 0u);
        EXPECT_EQ(OwnRows(c.goods).size(), c.stored ? 1u : 0u);
        EXPECT_EQ(StoredCount(c.goods), c.stock);
    }
}

// Raising the shipment from 3 to 6 takes 3 more pieces: 2 - 3 = -1. When the other copy ships one
// under the question, the commit finds 1 instead of 2, and the second question leads to 1 - 3 =
// -2.
TEST_F(DeliveryTwoCopies, AChangeAsksAgainWhenTheCountMovedUnderItsQuestion)
{
    // 5 came in, 3 left: 2 in stock; the shipment becomes 6, one piece below zero.
    struct Case {
        const char* name;
        QString goods;
        bool otherCopyShips;
        int questions;
        double stock;
    } const cases[] = {
        {"the other copy ships while the question is up", u"A"_qs, true, 2, -2},
        {"this copy alone", u"B"_qs, false, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddStock(c.goods, u"商品"_qs + c.goods, u"600"_qs, u"1000"_qs);
        Warehouse(c.goods, u"2024/01/01"_qs, 5);
        Ship(c.goods, u"2024/01/02"_qs, 3, 2, 0.0, u"111111"_qs);
        ASSERT_NE(Load(c.goods), nullptr);
        const size_t shown = boxes_.Shown().size();
        boxes_.Answer(vcl::IDYES); // 出庫情報の変更をしてもよろしいですか
        if (c.otherCopyShips)
            boxes_.AnswerAfter([this, &c] { OtherCopyShipsOne(c.goods); }, vcl::IDYES).Answer(vcl::IDYES);
        else
            boxes_.Answer(vcl::IDYES);
        modal_.On<TDeliveryForm>([](TDeliveryForm& f) {
            // Row 3 is where the shipment stands with just these two movements; a set-up with more
            // history may move it.
            ClickRow(f, 3);
            // The same button serves twice: the first click opens the input (mode 3), the second
            // commits it and returns to the reference view (mode 1).
            f.ShipmentChangeBtn->click();
            ASSERT_EQ(f.ManageMode, 3);
            Type(f.SalesNumberEdit, u"6"_qs);
            f.ShipmentChangeBtn->click();
            EXPECT_EQ(f.ManageMode, 1);
        });
        EXPECT_TRUE(form_->ShipmentReference(c.goods));
        EXPECT_EQ(BelowZeroQuestions(shown), c.questions);
        EXPECT_EQ(boxes_.Pending(), 0u);
        const auto own = OwnRows(c.goods);
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(own[0][0].toDouble(), 6.0);
        EXPECT_EQ(StoredCount(c.goods), c.stock);
    }
}

// A field this copy left alone keeps the other copy's value, and a changed quantity is reckoned
// from the stored row, not from the one the window read. In case C the stored 1 becomes 6, which
// takes 5 more from the 4 in stock: -1. In case H the first question stands on 2 - 3 = -1 and the
// second on 4 - 5 = -1: the outcome is the same, but the row under it has changed.
TEST_F(DeliveryTwoCopies, AChangeWritesOnlyWhatThisCopyChangedOntoTheRowAsStored)
{
    // 5 came in and 3 went to 甲: 2 in stock. While the change input is open, or while its
    // below-zero question is up, the other copy corrects the shipment to 1 to 乙 (4 in stock),
    // or deletes it.
    enum class Other { Never, Corrects, Deletes, CorrectsUnderTheQuestion, DeletesUnderTheQuestion };
    const auto typeSix = [](TDeliveryForm& f) { Type(f.SalesNumberEdit, u"6"_qs); };
    const auto typeNote = [](TDeliveryForm& f) { Type(f.NoteEdit, u"note"_qs); };
    const QString gone = u"選択された履歴は他のTavrelによって取り消されました。"_qs;
    struct Case {
        const char* name;
        QString goods;
        Other other;
        std::function<void(TDeliveryForm&)> input;
        int belowZeroQuestions; // each answered yes
        // 出庫数, 出庫先, 備考, 販売価格 (a changed quantity proposes the planned price for the
        // empty one); empty: no row
        QStringList stored;
        double stock;
        bool gone; // told with the re-read message
    };
    const Case cases[] = {
        {"only the note changed", u"A"_qs, Other::Corrects, typeNote, 0, {u"1"_qs, u"乙"_qs, u"note"_qs, {}}, 4, false},
        {"only the price changed", u"B"_qs, Other::Corrects,
         [](TDeliveryForm& f) { Type(f.SellingPriceEdit, u"700"_qs); }, 0, {u"1"_qs, u"乙"_qs, {}, u"700"_qs}, 4, false},
        {"the quantity changed to 6: asked from the stored 1", u"C"_qs, Other::Corrects, typeSix, 1,
         {u"6"_qs, u"乙"_qs, {}, u"1000"_qs}, -1, false},
        {"the shipment corrected under the question: asked again from the stored 1", u"H"_qs,
         Other::CorrectsUnderTheQuestion, typeSix, 2, {u"6"_qs, u"乙"_qs, {}, u"1000"_qs}, -1, false},
        {"both changed the destination: the last commit wins", u"D"_qs, Other::Corrects,
         [](TDeliveryForm& f) { f.ShipmentNameEdit->SetText(u"丙"_qs); }, 0, {u"1"_qs, u"丙"_qs, {}, {}}, 4, false},
        {"this copy alone changes the note", u"E"_qs, Other::Never, typeNote, 0, {u"3"_qs, u"甲"_qs, u"note"_qs, {}}, 2,
         false},
        {"this copy alone changes the quantity to 6", u"F"_qs, Other::Never, typeSix, 1,
         {u"6"_qs, u"甲"_qs, {}, u"1000"_qs}, -1, false},
        {"the row deleted meanwhile", u"G"_qs, Other::Deletes, typeNote, 0, {}, 5, true},
        {"the row replaced under the question", u"I"_qs, Other::DeletesUnderTheQuestion, typeSix, 1, {}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddStock(c.goods, u"商品"_qs + c.goods, u"600"_qs, u"1000"_qs);
        Warehouse(c.goods, u"2024/01/01"_qs, 5);
        Ship(c.goods, u"2024/01/02"_qs, 3, 2, 0.0, u"111111"_qs);
        // Ship takes no destination, so 甲 is written here, before Load and before the window reads
        // the row.
        Exec(u"UPDATE 販売データ SET 出庫先='甲' WHERE 品番='%1'"_qs.arg(c.goods));
        ASSERT_NE(Load(c.goods), nullptr);
        // Keeps row and count in step as a real correction would: 5 came in and 1 left, so 4
        // remain. Deleting the shipment below likewise gives back all 5.
        const auto corrects = [this, &c] {
            OtherCopy(u"UPDATE 販売データ SET 出庫数=1, 出庫先='乙' WHERE 品番='%1'"_qs.arg(c.goods));
            OtherCopy(u"UPDATE 在庫データ SET 在庫数=4 WHERE 品番='%1'"_qs.arg(c.goods));
        };
        const auto deletes = [this, &c] {
            OtherCopy(u"DELETE FROM 販売データ WHERE 品番='%1'"_qs.arg(c.goods));
            OtherCopy(u"UPDATE 在庫データ SET 在庫数=5 WHERE 品番='%1'"_qs.arg(c.goods));
        };
        // Under the question the other copy's shipment of 3 in its place keeps the count the
        // answer stood on: only the row read under the lock tells that it is gone.
        const auto replaces = [this, &c] {
            OtherCopy(u"DELETE FROM 販売データ WHERE 品番='%1'"_qs.arg(c.goods));
            OtherCopy(u"INSERT INTO 販売データ (品番, ID, 出庫数, 販売日, 時刻, 種別) "
                      "VALUES ('%1', '{OTHER-1}', 3, '2024/01/02', '130000', 2)"_qs.arg(c.goods));
        };
        const size_t shown = boxes_.Shown().size();
        boxes_.Answer(vcl::IDYES); // 出庫情報の変更をしてもよろしいですか
        for (int i = 0; i < c.belowZeroQuestions; ++i) {
            if (i == 0 && c.other == Other::CorrectsUnderTheQuestion)
                boxes_.AnswerAfter(corrects, vcl::IDYES);
            else if (i == 0 && c.other == Other::DeletesUnderTheQuestion)
                boxes_.AnswerAfter(replaces, vcl::IDYES);
            else
                boxes_.Answer(vcl::IDYES);
        }
        // Queued last, because the message comes only once the commit has found the row gone,
        // after the confirmation and any below-zero question.
        if (c.gone)
            boxes_.Answer(vcl::IDOK);
        modal_.On<TDeliveryForm>([&](TDeliveryForm& f) {
            ClickRow(f, 3);
            f.ShipmentChangeBtn->click();
            ASSERT_EQ(f.ManageMode, 3);
            c.input(f);
            // Written after the input is open and filled, so the window still holds 3 to 甲 when
            // its button is pressed.
            if (c.other == Other::Corrects)
                corrects();
            else if (c.other == Other::Deletes)
                deletes();
            f.ShipmentChangeBtn->click();
            EXPECT_EQ(f.ManageMode, 1) << "back to the reference view";
            // Both deleting cases store no row of this copy, but the replacement leaves the other
            // copy's shipment in the list, so only the plain deletion shows 0.
            EXPECT_EQ(f.SalesList.size(), c.stored.isEmpty() && c.other != Other::DeletesUnderTheQuestion ? 0u : 1u)
                << "the window shows what the file holds";
        });
        EXPECT_TRUE(form_->ShipmentReference(c.goods));
        EXPECT_EQ(BelowZeroQuestions(shown), c.belowZeroQuestions);
        for (int i = 0; i < c.belowZeroQuestions; ++i) {
            // The 1 skips the confirmation, which is the first box of the case.
            EXPECT_EQ(boxes_.Shown()[shown + 1 + i].text, u"出庫数が6の場合、在庫数が0未満になります。処理を続行しますか。"_qs);
        }
        if (c.gone) {
            EXPECT_EQ(boxes_.Last().text, gone);
        }
        EXPECT_EQ(boxes_.Pending(), 0u);
        const auto rows = Rows(
            u"SELECT 出庫数, 出庫先, 備考, 販売価格 FROM 販売データ WHERE 品番='%1' AND ID NOT LIKE '{OTHER-*'"_qs.arg(c.goods));
        if (c.stored.isEmpty()) {
            EXPECT_TRUE(rows.empty());
        } else {
            ASSERT_EQ(rows.size(), 1u);
            // An empty expected field also matches a null one, since Qt compares null and empty
            // strings as equal.
            EXPECT_EQ(rows[0], c.stored);
        }
        EXPECT_EQ(StoredCount(c.goods), c.stock);
    }
}

// The untouched proposal is worked out again from the cost in the file: with 800 stored it becomes
// 1,000 - 800 - 100 = 100, though the window showed 200. A typed profit is kept as it is, whatever
// the cost has become.
TEST_F(DeliveryTwoCopies, ANewShipmentsProfitCountsTheCostStoredWhenItIsWritten)
{
    // A fee of 10 % cut, the transfer without the fee; the goods cost 700 when the window opens
    // and are planned at 1,000: one piece proposes 1,000 − 700 − 100 = 200.
    const testing_support::ScopedGlobal<RateStru> rate(RateInf);
    // The rate settings are global; the scoped copy taken above puts them back when the test ends.
    RateInf.RATE02 = u"10"_qs;
    RateInf.RATETYP02 = 0;
    RateInf.RATEACCURACY02 = 0;
    RateInf.ISPAYMENTMONEYCALC = RateInf.PAYMENTMONEY = false;
    struct Case {
        const char* name;
        QString goods;
        bool otherCopyChangesCost; // to 800 while the window is open
        QString typedProfit;       // empty: the proposal
        QString stored;            // 粗利
    } const cases[] = {
        {"another copy changed 原価", u"A"_qs, true, {}, u"100"_qs},
        {"this copy alone", u"B"_qs, false, {}, u"200"_qs},
        {"a profit the person typed", u"C"_qs, true, u"555"_qs, u"555"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddStock(c.goods, u"商品"_qs + c.goods, u"700"_qs, u"1000"_qs);
        Warehouse(c.goods, u"2024/01/01"_qs, 5);
        ASSERT_NE(Load(c.goods), nullptr);
        boxes_.Answer(vcl::IDYES); // 出庫してもよろしいですか
        modal_.On<TDeliveryForm>([this, &c](TDeliveryForm& f) {
            // Checked before the other copy writes, so the 200 is known to come from the cost of
            // 700.
            EXPECT_EQ(f.GrossProfitEdit->Text(), u"200"_qs);
            if (!c.typedProfit.isEmpty())
                Type(f.GrossProfitEdit, c.typedProfit);
            Type(f.NoteEdit, u"note"_qs);
            // Only the file changes here; the window goes on showing the profit it proposed at
            // opening, which is what makes the stored 100 telling.
            if (c.otherCopyChangesCost)
                OtherCopy(u"UPDATE 在庫データ SET 原価=800 WHERE 品番='%1'"_qs.arg(c.goods));
            f.ShipmentManagementBtn->click();
        });
        EXPECT_TRUE(form_->ShipmentManagement(c.goods, false));
        const auto rows = OwnRows(c.goods, u"粗利"_qs);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0], c.stored);
    }
}

} // namespace
} // namespace delivery_testing

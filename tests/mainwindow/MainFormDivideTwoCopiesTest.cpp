// 分解 from the main window beside another copy of the program on the same project: the count
// is held against 在庫数 as the commit finds it, not as it stood before the questions.
#include "tests/mainwindow/MainFormCommandsFixture.h"

#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "mainwindow/MainFrm.h"
#include "movements/DivideNumFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/AnotherCopy.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {
namespace {

class MainFormDivideTwoCopies : public MainFormCommands {
protected:
    // Set S of A (count 1) and B (count 3): S with a stock of 5, A and B with 10 each.
    void AddSet()
    {
        AddStockWithCount(u"A"_s, 10);
        AddStockWithCount(u"B"_s, 10);
        AddStockWithCount(u"S"_s, 5, true);
        Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'A', 1, 0)"_s);
        Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'B', 3, 1)"_s);
    }
    // The main window shown, S selected, and the count its division dialog will take.
    void ShowAndDivideS(const QString& count)
    {
        ShowMainWindow();
        SelectRows(RowOf(u"S"_s), RowOf(u"S"_s));
        modal_.On<TDivideNumForm>([count](TDivideNumForm& f) {
            f.CellNumEdit->SetText(count);
            f.DivideBtn->click();
        });
    }
    // The other copy ships pieces of S, its row and its stock count together.
    void OtherCopyShips(double pieces) const
    {
        nsDAODataBase other;
        ASSERT_TRUE(other.Init());
        ASSERT_TRUE(other.GetDataBaseFromPath(DB.GetDataBase()->Path(), false, false, Tavrel::GetProjectDBPassword()));
        ASSERT_TRUE(other.Execute(u"INSERT INTO 販売データ (品番, ID, 出庫数, 販売日, 時刻, 種別) "
                                  "VALUES ('S', 'OTHER', %1, '2026/01/02', '090000', 2)"_s.arg(pieces)));
        ASSERT_TRUE(other.Execute(u"UPDATE 在庫データ SET 在庫数 = 在庫数 - %1 WHERE 品番 = 'S'"_s.arg(pieces)));
        other.Close();
    }
};

TEST_F(MainFormDivideTwoCopies, TheCountIsHeldAgainstTheStockTheCommitFinds)
{
    const QString question = u"品番[S] 商品名[Sの名]を分解してもよろしいですか"_s;
    struct Case {
        const char* name;
        double otherShips; // while the question is up
        int questions;
        QString refusal; // empty: divided
        double setStock;
        double componentStock; // A's
    } const cases[] = {
        {"the other copy leaves fewer than the count", 4, 1,
         u"品番[S]の在庫数[1]より分解数が大きいです。\n分解数は在庫数以下に設定してください。"_s, 1, 10},
        {"the other copy leaves enough", 1, 2, {}, 2, 12},
        {"this copy alone", 0, 1, {}, 3, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& table : {u"群体マスタ"_s, u"入庫履歴"_s, u"販売データ"_s, u"在庫データ"_s})
            Exec(u"DELETE FROM "_s + table);
        AddSet();
        ShowAndDivideS(u"2"_s);
        const size_t shown = boxes_.Shown().size();
        boxes_.Answer(vcl::IDYES); // the warning
        if (c.otherShips > 0)
            boxes_.AnswerAfter([this, &c] { OtherCopyShips(c.otherShips); }, vcl::IDYES);
        else
            boxes_.Answer(vcl::IDYES);
        if (c.questions > 1)
            boxes_.Answer(vcl::IDYES);
        if (!c.refusal.isEmpty())
            boxes_.Answer(vcl::IDOK);
        MainForm->DivideBtn->setEnabled(true);
        MainForm->DivideBtn->click();
        int questions = 0;
        for (size_t i = shown; i < boxes_.Shown().size(); ++i)
            questions += boxes_.Shown()[i].text == question ? 1 : 0;
        EXPECT_EQ(questions, c.questions);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(boxes_.Last().text, c.refusal);
        }
        EXPECT_EQ(boxes_.Pending(), 0u);
        EXPECT_EQ(CountRows(u"SELECT ID FROM 入庫履歴 WHERE 種別=8"_s), c.refusal.isEmpty() ? 2 : 0);
        EXPECT_EQ(StoredCount(u"S"_s), c.setStock);
        EXPECT_EQ(StoredCount(u"A"_s), c.componentStock);
    }
}

// Set S of A (count 1) and B (count 3), 2 pieces divided: another copy changes the set's
// composition while the question is up. The commit divides by the components it finds, and
// never by others than the person was asked on: it rolls back, says so and asks again.
TEST_F(MainFormDivideTwoCopies, TheSetIsDividedByTheComponentsTheCommitFinds)
{
    const QString question = u"品番[S] 商品名[Sの名]を分解してもよろしいですか"_s;
    const QString changed = u"品番[S]のセット商品構成は他のTavrelによって変更されました。\n変更後の構成で分解をやり直します。"_s;
    struct Case {
        const char* name;
        QString otherChanges; // while the question is up; empty: nothing
        int questions;
        QString refusal; // the last box when nothing is divided; empty: divided
        double stockA;
        double stockB;
        double stockC;
    } const cases[] = {
        {"B's count changed", u"UPDATE 群体マスタ SET 個数=2 WHERE 親品番='S' AND 子品番='B'"_s, 2, {}, 12, 14, 10},
        {"B replaced by C", u"UPDATE 群体マスタ SET 子品番='C' WHERE 親品番='S' AND 子品番='B'"_s, 2, {}, 12, 10, 16},
        {"B taken out, no set any more", u"DELETE FROM 群体マスタ WHERE 親品番='S' AND 子品番='B'"_s, 1,
         u"分解はセット商品以外行う事は出来ません。"_s, 10, 10, 10},
        {"this copy alone", {}, 1, {}, 12, 16, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& table : {u"群体マスタ"_s, u"入庫履歴"_s, u"販売データ"_s, u"在庫データ"_s})
            Exec(u"DELETE FROM "_s + table);
        AddSet();
        AddStockWithCount(u"C"_s, 10);
        ShowAndDivideS(u"2"_s);
        const size_t shown = boxes_.Shown().size();
        boxes_.Answer(vcl::IDYES); // the warning
        if (c.otherChanges.isEmpty())
            boxes_.Answer(vcl::IDYES);
        else
            boxes_.AnswerAfter([&c] { InAnotherCopy(c.otherChanges); }, vcl::IDYES).Answer(vcl::IDOK);
        if (c.questions > 1)
            boxes_.Answer(vcl::IDYES);
        if (!c.refusal.isEmpty())
            boxes_.Answer(vcl::IDOK);
        MainForm->DivideBtn->setEnabled(true);
        MainForm->DivideBtn->click();
        int questions = 0;
        int told = 0;
        for (size_t i = shown; i < boxes_.Shown().size(); ++i) {
            questions += boxes_.Shown()[i].text == question ? 1 : 0;
            told += boxes_.Shown()[i].text == changed ? 1 : 0;
        }
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(told, c.otherChanges.isEmpty() ? 0 : 1);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(boxes_.Last().text, c.refusal);
        }
        EXPECT_EQ(boxes_.Pending(), 0u);
        EXPECT_EQ(StoredCount(u"S"_s), c.refusal.isEmpty() ? 3 : 5);
        EXPECT_EQ(StoredCount(u"A"_s), c.stockA);
        EXPECT_EQ(StoredCount(u"B"_s), c.stockB);
        EXPECT_EQ(StoredCount(u"C"_s), c.stockC);
    }
}

// With the goods master kept from the warehousing form, a component back in stock brings its
// goods ID a master row when it has none; a row it has keeps what is stored, another copy's
// edit included: the division changed nothing of the component's values.
TEST_F(MainFormDivideTwoCopies, AComponentBackInStockLeavesItsGoodsMasterAsStored)
{
    ASSERT_TRUE(RateInf.ISUPDATEGOODSMASTER);
    struct Case {
        const char* name;
        QString otherStores; // A's master row, stored by another copy before the division
        QStringList master;  // A's master row after it: 商品名, 仕入
    } const cases[] = {
        {"another copy's master row", u"INSERT INTO 商品マスタ (商品ID, 商品名, 仕入) VALUES ('GA', '別の名', 70)"_s,
         {u"別の名"_s, u"70"_s}},
        {"no master row", {}, {u"Aの名"_s, u"80"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& table : {u"群体マスタ"_s, u"入庫履歴"_s, u"販売データ"_s, u"在庫データ"_s, u"商品マスタ"_s})
            Exec(u"DELETE FROM "_s + table);
        AddSet();
        Exec(u"UPDATE 在庫データ SET 商品ID='GA', 商品名='Aの名', 仕入=80 WHERE 品番='A'"_s);
        if (!c.otherStores.isEmpty())
            InAnotherCopy(c.otherStores);
        ShowAndDivideS(u"1"_s);
        boxes_.Answer(vcl::IDYES).Answer(vcl::IDYES); // the warning, the question
        MainForm->DivideBtn->setEnabled(true);
        MainForm->DivideBtn->click();
        EXPECT_EQ(boxes_.Pending(), 0u);
        ASSERT_EQ(StoredCount(u"A"_s), 11) << "divided";
        EXPECT_EQ(Rows(u"SELECT 商品名, 仕入 FROM 商品マスタ WHERE 商品ID='GA'"_s), (std::vector<QStringList>{c.master}));
    }
}

} // namespace
} // namespace testing_support

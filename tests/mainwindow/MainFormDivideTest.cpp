// Division of a set goods from the main window's 分解: the count asked, the rows written,
// and what is refused with nothing written.
#include "tests/mainwindow/MainFormCommandsFixture.h"

#include "mainwindow/MainFrm.h"
#include "movements/DivideNumFrm.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {
namespace {

// Drives the main window's 分解 against a real project database and checks both what the boxes say
// and which rows are stored. AddSet writes the set, its components and their composition; a test
// then scripts the answers and the count dialog, presses the button and reads the tables back. The
// scripted answers are used up in the order they were queued, so they must match the order in
// which the boxes appear.
class MainFormDivide : public MainFormCommands {
protected:
    // Set S (stock setStock) of A (count 1) and B (count 3), both with a stock of 10.
    void AddSet(double setStock)
    {
        AddStockWithCount(u"A"_s, 10);
        AddStockWithCount(u"B"_s, 10);
        AddStockWithCount(u"S"_s, setStock, true);
        Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'A', 1, 0)"_s);
        Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'B', 3, 1)"_s);
    }
    // Presses 分解 on S, answers the warning and the question with Yes and the count dialog
    // with the count; a failure box is answered when one is expected.
    void Divide(const QString& count, bool failureBox = false)
    {
        ShowMainWindow();
        SelectRows(RowOf(u"S"_s), RowOf(u"S"_s));
        // Registered before the click because the dialog opens and closes within it; the count is
        // captured by value.
        modal_.On<TDivideNumForm>([count](TDivideNumForm& f) {
            f.CellNumEdit->SetText(count);
            f.DivideBtn->click();
        });
        boxes_.Answer(vcl::IDYES).Answer(vcl::IDYES);
        if (failureBox)
            boxes_.Answer(vcl::IDOK);
        // A disabled Qt button ignores click(), so the button is enabled first.
        MainForm->DivideBtn->setEnabled(true);
        MainForm->DivideBtn->click();
    }
    QString Cells(const QString& sql) const
    {
        QStringList out;
        // Cells are joined by a bar and rows by a space, so two rows read as "A|2|8 B|6|8".
        for (const QStringList& row : Rows(sql))
            out << row.join(u'|');
        return out.join(u' ');
    }
};

TEST_F(MainFormDivide, TheSetGoesOutAndItsComponentsComeBackTimesTheCount)
{
    struct Case {
        const char* count;
        QString reductions;
        QString division;
    };
    // Each component returns its 個数 times the count: for 1.5, A gets 1 × 1.5 = 1.5 and B 3 × 1.5 =
    // 4.5, so fractions are kept.
    for (const Case& c : {Case{"2", u"A|2|8 B|6|8"_s, u"S|2|6"_s}, Case{"1.5", u"A|1.5|8 B|4.5|8"_s, u"S|1.5|6"_s}}) {
        SCOPED_TRACE(c.count);
        // The second count must start again from a stock of 5, and the 販売データ query below has no
        // filter, so a row left by the first would show up in it.
        Exec(u"DELETE FROM 群体マスタ"_s);
        Exec(u"DELETE FROM 入庫履歴"_s);
        Exec(u"DELETE FROM 販売データ"_s);
        Exec(u"DELETE FROM 在庫データ"_s);
        AddSet(5);
        Divide(QString::fromLatin1(c.count));
        EXPECT_EQ(boxes_.Last().text, u"品番[S] 商品名[Sの名]を分解してもよろしいですか"_s);
        EXPECT_EQ(Cells(u"SELECT 品番, 入庫数, 種別 FROM 入庫履歴 WHERE 種別=8 ORDER BY 品番"_s), c.reductions);
        EXPECT_EQ(Cells(u"SELECT 品番, 出庫数, 種別 FROM 販売データ"_s), c.division);
        const QString today = Tavrel::MovementDateText(vcl::Date());
        // Both components take today as their 仕入日, so the row order doesn't matter here.
        EXPECT_EQ(Cells(u"SELECT 仕入日 FROM 在庫データ WHERE 品番 IN ('A', 'B')"_s), today + u' ' + today);
        EXPECT_EQ(StoredCount(u"S"_s), 5 - QString::fromLatin1(c.count).toDouble());
        EXPECT_EQ(modal_.Shown().back(), u"TDivideNumForm"_s);
    }
}

TEST_F(MainFormDivide, ASetWithoutStockRefusesEveryCount)
{
    for (const bool counted : {false, true}) {
        SCOPED_TRACE(counted ? "counted 0" : "unset");
        Exec(u"DELETE FROM 群体マスタ"_s);
        Exec(u"DELETE FROM 入庫履歴"_s);
        Exec(u"DELETE FROM 在庫データ"_s);
        AddSet(0); // no history: the stock is unset
        if (counted) {
            // A history row of quantity 0 makes the stock a counted 0 instead of an unset one; the
            // dialog must show [0] for both.
            Exec(u"INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 日付, 時刻, 種別) VALUES ('Z', 'S', 0, '2026/01/01', '090000', 0)"_s);
            Exec(u"UPDATE 在庫データ SET 在庫数=0 WHERE 品番='S'"_s);
        }
        ShowMainWindow();
        SelectRows(RowOf(u"S"_s), RowOf(u"S"_s));
        QString refusal;
        modal_.On<TDivideNumForm>([&refusal, this](TDivideNumForm& f) {
            EXPECT_EQ(f.MesLabel->Caption(), u"現在の在庫数は[0]です。"_s);
            f.CellNumEdit->SetText(u"1"_s);
            // Queued only once the dialog is up, behind the Yes that the warning has already used.
            boxes_.Answer(vcl::IDOK);
            f.DivideBtn->click();
            refusal = boxes_.Last().text;
            f.CancelBtn->click();
        });
        // One Yes only, for the warning: a refused count never reaches the question.
        boxes_.Answer(vcl::IDYES);
        MainForm->DivideBtn->setEnabled(true);
        MainForm->DivideBtn->click();
        EXPECT_EQ(refusal, u"分解数は在庫数以下で入力してください。"_s);
        EXPECT_EQ(CountRows(u"SELECT ID FROM 販売データ"_s), 0);
    }
}

TEST_F(MainFormDivide, ADeletedComponentLeavesNothingWritten)
{
    AddSet(5);
    // B stays in 群体マスタ, so S still counts as a set and the division fails only when it is written.
    Exec(u"DELETE FROM 在庫データ WHERE 品番='B'"_s);
    Divide(u"1"_s, true);
    EXPECT_EQ(boxes_.Last().text, u"分解に関するデータベース操作に失敗しました。\n処理を中止します。"_s);
    // A still exists, so a row for it alone would reveal a half-written division.
    EXPECT_EQ(CountRows(u"SELECT ID FROM 入庫履歴 WHERE 種別=8"_s), 0);
    EXPECT_EQ(CountRows(u"SELECT ID FROM 販売データ"_s), 0);
    EXPECT_EQ(StoredCount(u"S"_s), 5);
}

} // namespace
} // namespace testing_support

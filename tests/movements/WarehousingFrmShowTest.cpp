// Showing a stock row, the goods-ID look-up and copy, stepping the goods number and the
// cancel button of the warehousing form.
#include "tests/movements/WarehousingProject.h"

#include "controls/XnsSrchItemEdit.h"
#include "model/Globals.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace warehousing_testing {
namespace {

// Each test begins with the form already called up for warehousing and adds its own goods master
// or stock rows. Look-up tests go through Candidates, which types into the goods ID, lets BarTimer
// run out and hands back the list's lines. The stock tests work on the rows held in Stock, so they
// call ReloadStock after writing to the tables and before showing a row.
class WarehousingFormShow : public WarehousingProject {
protected:
    void SetUp() override
    {
        WarehousingProject::SetUp();
        form_->CallWarehousingManage();
    }
    // Types into the goods ID and waits until the look-up has run.
    QStringList Candidates(const QString& typed)
    {
        form_->GoodsIDEdit->clear();
        // No earlier candidates open the list while typing: showing it early would give the
        // offscreen platform the chance to take the activation before the look-up.
        form_->GoodsIDEdit->Items().Clear();
        // Empty text types nothing, so the result is then empty because the list was emptied
        // above.
        Type(form_->GoodsIDEdit, typed);
        // Waits for the timer alone: the offscreen platform would let the candidate window take
        // the activation in later events, which a desktop does not.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !form_->BarTimer.isActive(); }, 2000));
        QStringList lines;
        for (int i = 0; i < form_->GoodsIDEdit->Items().Count(); ++i)
            lines << form_->GoodsIDEdit->Items().Strings(i);
        return lines;
    }
};

TEST_F(WarehousingFormShow, TheGoodsIdLooksUpIdsAndNamesBeginningWithTheText)
{
    AddGoodsMaster(u"AB-1"_s, u"x"_s);
    AddGoodsMaster(u"ABC"_s, u"y"_s);
    AddGoodsMaster(u"O'NEIL"_s, u"oneil"_s);
    AddGoodsMaster(u"A#1"_s, u"hash"_s);
    // A21 is here for the A#1 look-up below: were # a wildcard for one digit, A#1 would match A21
    // as well and two lines would come back.
    AddGoodsMaster(u"A21"_s, u"digit"_s);
    // Lower-case ab finds the upper-case IDs. ABC gets one blank to reach the four characters of
    // AB-1, so the bars line up.
    EXPECT_EQ(Candidates(u"ab"_s), (QStringList{u"AB-1｜x"_s, u"ABC ｜y"_s})) << "the shorter ID padded";
    EXPECT_TRUE(form_->GoodsIDEdit->GetListShowing());
    EXPECT_EQ(Candidates(u"O'N"_s), QStringList{u"O'NEIL｜oneil"_s}) << "an apostrophe is text";
    EXPECT_EQ(Candidates(u"A#1"_s), QStringList{u"A#1｜hash"_s}) << "# is no wildcard of the person's";
    EXPECT_EQ(Candidates(u"DIG"_s), QStringList{u"A21｜digit"_s}) << "names match too";
    // Candidates is not used here because it empties the list first, and the point is that A21
    // from the look-up before survives a search without a hit.
    form_->GoodsIDEdit->clear();
    Type(form_->GoodsIDEdit, u"ZZZ"_s);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form_->BarTimer.isActive(); }, 2000));
    ASSERT_EQ(form_->GoodsIDEdit->Items().Count(), 1) << "nothing found keeps the candidates";
    EXPECT_EQ(form_->GoodsIDEdit->Items().Strings(0), u"A21｜digit"_s);
    EXPECT_TRUE(Candidates(QString()).isEmpty());
}

TEST_F(WarehousingFormShow, EnterCopiesTheGoodsMasterRowOfAnExactSingleMatch)
{
    AddGoodsMaster(u"ABC"_s, u"y"_s);
    EXPECT_EQ(Candidates(u"ABC"_s), QStringList{u"ABC｜y"_s});
    ASSERT_TRUE(form_->GoodsIDEdit->GetListShowing());
    EXPECT_EQ(XnsSrchItemEdit::GetRefList()->currentRow(), 0) << "the only exact match is chosen";
    Press(form_->GoodsIDEdit, Qt::Key_Return);
    EXPECT_FALSE(form_->GoodsIDEdit->GetListShowing());
    EXPECT_EQ(form_->TradeNameEdit->GetText(), u"y"_s);
    EXPECT_EQ(form_->NoteEdit->Text(), u"yの備考"_s);
}

TEST_F(WarehousingFormShow, EnterWithTwoCandidatesCopiesNothingButChoosingOneDoes)
{
    AddGoodsMaster(u"ABC"_s, u"y"_s);
    // ABCD also begins with ABC, so the typed text equals one ID exactly and still has two
    // candidates.
    AddGoodsMaster(u"ABCD"_s, u"z"_s);
    // A marker: if Return copied either row, the name would become y or z.
    form_->TradeNameEdit->SetText(u"typed"_s);
    ASSERT_EQ(Candidates(u"ABC"_s).size(), 2);
    form_->GoodsIDEdit->SetFocus();
    Press(form_->GoodsIDEdit, Qt::Key_Return);
    EXPECT_EQ(form_->TradeNameEdit->GetText(), u"typed"_s);

    // Choosing the first candidate.
    ASSERT_EQ(form_->GoodsIDEdit->Items().Count(), 2);
    // Setting the index is enough to choose: it fills in the ID and copies the name without a key
    // press.
    form_->GoodsIDEdit->SetItemIndex(0);
    EXPECT_EQ(form_->GoodsIDEdit->GetText(), u"ABC"_s);
    EXPECT_EQ(form_->TradeNameEdit->GetText(), u"y"_s);
}

TEST_F(WarehousingFormShow, TheGoodsNumberButtonsStepItsNumericTail)
{
    struct Case {
        QString shown;
        QWidget* button;
        QString after;
    };
    // The tail keeps its width: 009 steps to 010 and back to 009 with its zeros. Text without
    // digits, and empty text, stay as they are.
    const Case cases[] = {
        {u"A009"_s, form_->NextGoodsTurnBtn, u"A010"_s},
        {u"A010"_s, form_->PrevGoodsTurnBtn, u"A009"_s},
        {u"ABC"_s, form_->NextGoodsTurnBtn, u"ABC"_s},
        {QString(), form_->NextGoodsTurnBtn, QString()},
    };
    for (const Case& c : cases) {
        form_->GoodsTurnEdit->SetText(c.shown);
        // QWidget has no click(). The cast is unchecked, so a row of the table may name only a
        // TButton.
        static_cast<TButton*>(c.button)->click();
        EXPECT_EQ(form_->GoodsTurnEdit->Text(), c.after) << c.shown.toStdString();
    }
}

TEST_F(WarehousingFormShow, CancelClosesAnOpenCandidateListOnly)
{
    AddGoodsMaster(u"AB-1"_s, u"x"_s);
    ASSERT_EQ(Candidates(u"AB"_s).size(), 1);
    ASSERT_TRUE(form_->GoodsIDEdit->GetListShowing());
    // The first press is used up by the open list: the form stays in mode 2 and the main window is
    // not asked to show its row. Only the second press, with the list closed, does that.
    form_->CancelBtn->click();
    EXPECT_FALSE(form_->GoodsIDEdit->GetListShowing());
    EXPECT_EQ(selRowShows_, 0);
    EXPECT_EQ(form_->ManageMode, 2);

    form_->CancelBtn->click();
    EXPECT_EQ(selRowShows_, 1) << "the main window shows its selected row again";
    EXPECT_EQ(commandStates_.back(), 0);
}

TEST_F(WarehousingFormShow, ARowIsShownWithItsStoredFigures)
{
    AddStock(u"A001"_s, u"一"_s, u"2"_s);
    AddStock(u"A002"_s, u"二"_s, u"1"_s);
    Exec(u"UPDATE 在庫データ SET 仕入=100, 仕入税=10, 原価=110 WHERE 品番='A001'"_s);
    Exec(u"UPDATE 在庫データ SET 原価=500 WHERE 品番='A002'"_s);
    // The updates above reach only the table; the rows in Stock carry the new figures after this
    // reload.
    ReloadStock();
    form_->StockReferenceManagement(u"A001"_s);
    EXPECT_EQ(form_->CostEdit->Text(), u"110"_s);
    // Cost times count: 110 x 2 = 220. A002 has a count of 1, so its 500 stays 500.
    EXPECT_EQ(form_->StockMoneyEdit->Text(), u"220"_s);
    form_->StockReferenceManagement(u"A002"_s);
    EXPECT_EQ(form_->GoodsTurnEdit->Text(), u"A002"_s);
    EXPECT_EQ(form_->TradeNameEdit->GetText(), u"二"_s);
    EXPECT_EQ(form_->CostEdit->Text(), u"500"_s) << "a cost without a price is shown as stored";
    EXPECT_EQ(form_->StockMoneyEdit->Text(), u"500"_s);
    // The same pointer, not an equal copy: the form refers to the list's own row, which is why it
    // must let go when that row disappears.
    EXPECT_EQ(form_->CurrentStock, Stock.GetStockDataFromGoodsTurn(u"A002"_s));
    EXPECT_FALSE(form_->SetControlDataFromDesignatedGoodsTurn(u"NONE"_s));
    EXPECT_EQ(form_->GoodsTurnEdit->Text(), u"A002"_s) << "an unknown number changes nothing";

    form_->UndispStockInf();
    EXPECT_EQ(form_->ManageMode, 0);
    EXPECT_EQ(form_->CurrentStock, nullptr);
    EXPECT_FALSE(form_->LPanel->isVisible());
    EXPECT_FALSE(form_->ChangeStockBtn->isEnabled());
}

TEST_F(WarehousingFormShow, TheShownRowIsLetGoOfWhenTheListLetsItGo)
{
    AddStock(u"A001"_s, u"一"_s);
    AddStock(u"A002"_s, u"二"_s);
    const struct {
        const char* what;
        std::function<void()> work;
        bool kept;
    } cases[] = {
        {"the list read again", [] { ReloadStock(); }, false},
        {"the list cleared", [] { Stock.clear(); }, false},
        {"the shown row erased", [] { static_cast<void>(Stock.EraseGoodsTurn(u"A001"_s)); }, false},
        {"another row erased", [] { static_cast<void>(Stock.EraseGoodsTurn(u"A002"_s)); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have emptied the list or erased a row, so each one starts from a
        // freshly read list with A001 shown.
        ReloadStock();
        form_->StockReferenceManagement(u"A001"_s);
        // Taken before the work runs, since afterwards the list may no longer have the row. It is
        // only compared, never read through.
        ClsStockData* const shown = Stock.GetStockDataFromGoodsTurn(u"A001"_s);
        ASSERT_EQ(form_->CurrentStock, shown);
        c.work();
        EXPECT_EQ(form_->CurrentStock, c.kept ? shown : nullptr);
    }
}

} // namespace
} // namespace warehousing_testing

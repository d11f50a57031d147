// The docked form's 在庫変更 and 在庫追加 on a row another copy of the program deleted, or moved
// into the trash, while the form showed it: after the message the list no longer shows the
// row, its totals no longer count it, and the form shows the row the list then selects.
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "model/Globals.h"
#include "model/StockFolderList.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"
#include "tests/support/AnotherCopy.h"
#include "tests/support/ScriptedBoxes.h"

#include <QApplication>
#include <QTest>

#include <array>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using testing_support::InAnotherCopy;

class MainFormDockedGoneRow : public testing_support::MainFormCommands {
protected:
    enum class Commit { Change, Add };
    struct Case {
        std::string name;
        Commit commit;
        int folder; // the list shown: 0 the root, 999999 the trash
        QString other; // what another copy writes while the form shows B; empty: this copy alone
    };
    static QString DeleteB() { return u"DELETE FROM 在庫データ WHERE 品番='B'"_s; }
    static QString TrashB() { return u"UPDATE 在庫データ SET フォルダＩＤ=999999 WHERE 品番='B'"_s; }
    // For 在庫変更 and then 在庫追加: this copy alone, another copy writing each of `others` in
    // that order, and the trash's own list.
    static std::vector<Case> Cases(const std::array<QString, 2>& others)
    {
        std::vector<Case> cases;
        for (const Commit commit : {Commit::Change, Commit::Add}) {
            const std::string what = commit == Commit::Change ? "在庫変更" : "在庫追加";
            cases.push_back({what + ", this copy alone", commit, 0, {}});
            for (const QString& other : others)
                cases.push_back({what + (other == DeleteB() ? ", another copy deleted B" : ", another copy moved B into the trash"),
                                 commit, 0, other});
            cases.push_back({what + " in the trash's own list", commit, 999999, {}});
        }
        return cases;
    }
    // What the store and the list hold after the case's commit: alone, this copy's change or
    // addition written and the row still listed with its totals; after another copy's write,
    // nothing written: the row as the other copy left it, and no warehousing row.
    void ExpectStoredAfter(const Case& c) const
    {
        const auto storedB = Rows(u"SELECT 商品名, 在庫数, フォルダＩＤ FROM 在庫データ WHERE 品番='B'"_s);
        const size_t addedRows = Rows(u"SELECT 品番 FROM 入庫履歴 WHERE 品番='B' AND 入庫数=2"_s).size();
        if (c.other.isEmpty()) {
            ASSERT_EQ(storedB.size(), 1u);
            EXPECT_EQ(storedB[0].join(u'|'), c.commit == Commit::Change
                                                 ? u"新しい名|3|%1"_s.arg(c.folder)
                                                 : u"品|5|%1"_s.arg(c.folder));
            EXPECT_EQ(addedRows, c.commit == Commit::Add ? 1u : 0u);
            EXPECT_GE(RowOf(u"B"_s), 0) << "the row stays";
            EXPECT_EQ(Total(dfStockCount), c.commit == Commit::Add ? u"10"_s : u"8"_s);
            return;
        }
        EXPECT_EQ(storedB.empty() ? u"gone"_s : storedB[0].join(u'|'),
                  c.other == DeleteB() ? u"gone"_s : u"品|3|999999"_s);
        EXPECT_EQ(addedRows, 0u);
    }
    // A (a stock of 5) and B (a stock of 3) in `folder`, listed with their stock count and
    // value, the docked form shown.
    void ShowTwoRows(int folder)
    {
        Exec(u"DELETE FROM 在庫データ"_s);
        Exec(u"DELETE FROM 入庫履歴"_s);
        AddStockWithCount(u"A"_s, 5);
        AddStockWithCount(u"B"_s, 3);
        Exec(u"UPDATE 在庫データ SET 商品名='品', 在庫金額=在庫数*原価, フォルダＩＤ=%1"_s.arg(folder));
        ShowColumns({dfGoodsTurn, dfTradeName, dfStockCount, dfStockAmount});
        SelectStockFolder.Set(Tavrel::GetStockFolderDataFromID(folder));
        ShowMainWindow();
        ASSERT_GE(RowOf(u"A"_s), 0);
        ASSERT_GE(RowOf(u"B"_s), 0);
        if (!MainForm->StockRefBtn->Down())
            MainForm->StockRefBtn->click();
    }
    // The totals row's cell of the column.
    static QString Total(int id)
    {
        MainForm->StockGrid->Repaint();
        return MainForm->StockGrid->GetCells(ColOf(id), 1);
    }
    static void Type(QWidget* control, const QString& text)
    {
        QApplication::setActiveWindow(control->window());
        control->setFocus();
        QTest::keyClicks(control, text);
    }
};

TEST_F(MainFormDockedGoneRow, TheListDropsARowAnotherCopyDeletedOrTrashedAndItsTotalsFollow)
{
    const std::vector<Case> cases = Cases({DeleteB(), TrashB()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowTwoRows(c.folder);
        ASSERT_EQ(Total(dfStockCount), u"8"_s);
        ASSERT_EQ(Total(dfStockAmount), u"800"_s);

        SelectRows(RowOf(u"B"_s), RowOf(u"B"_s));
        (c.commit == Commit::Change ? MainForm->StockChangeBtn : MainForm->AddStockBtn)->click();
        TWarehousingForm& form = *WarehousingForm;
        ASSERT_EQ(form.ManageMode, c.commit == Commit::Change ? 3 : 4);
        if (c.commit == Commit::Change) {
            form.TradeNameEdit->SetText(u"新しい名"_s);
        } else {
            form.NStockEdit->Clear();
            Type(form.NStockEdit, u"2"_s);
        }
        if (!c.other.isEmpty())
            InAnotherCopy(c.other);
        const bool gone = !c.other.isEmpty();
        const size_t shown = boxes_.Shown().size();
        boxes_.Answer(vcl::IDYES);
        if (gone)
            boxes_.Answer(vcl::IDOK);
        (c.commit == Commit::Change ? form.ChangeStockBtn : form.AddStockBtn)->click();
        if (boxes_.Shown().size() != shown + (gone ? 2 : 1)) {
            ADD_FAILURE() << Texts().mid(static_cast<qsizetype>(shown)).join(u" / "_s).toStdString();
            continue;
        }

        ASSERT_NO_FATAL_FAILURE(ExpectStoredAfter(c));
        if (!gone)
            continue;
        EXPECT_TRUE(boxes_.Last().text.startsWith(
            u"指定の品番[B]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。"_s))
            << boxes_.Last().text.toStdString();
        // The list drops the row at once, and its totals follow.
        EXPECT_EQ(RowOf(u"B"_s), -1) << "the list no longer shows B";
        EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"B"_s), nullptr);
        EXPECT_EQ(Total(dfStockCount), u"5"_s) << "A's alone";
        EXPECT_EQ(Total(dfStockAmount), u"500"_s);
        // The form shows the row the list now selects, and the main window's commands are back.
        EXPECT_EQ(form.ManageMode, 1);
        ASSERT_NE(MainForm->GetSelStockInfo(), nullptr);
        EXPECT_EQ(form.CurrentStock, MainForm->GetSelStockInfo());
        EXPECT_EQ(form.GoodsTurnEdit->Text(), u"A"_s);
        EXPECT_TRUE(MainForm->WarehousingBtn->isEnabled());
    }
}

// The docked form's own 在庫変更 and 在庫追加 in reference mode read the row again before the
// mode: a row another copy moved into the trash is, for a live list, a row deleted, whatever
// the reread wrote into its record. In the trash's own list the row is still there.
TEST_F(MainFormDockedGoneRow, TheFormsOwnButtonsJudgeTheTrashByTheListTheRowIsShownIn)
{
    const std::vector<Case> cases = Cases({TrashB(), DeleteB()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowTwoRows(c.folder);
        SelectRows(RowOf(u"B"_s), RowOf(u"B"_s));
        TWarehousingForm& form = *WarehousingForm;
        ASSERT_TRUE(QTest::qWaitFor([&form] { return form.GoodsTurnEdit->Text() == u"B"_s; }, 3000));
        ASSERT_EQ(form.ManageMode, 1);
        if (!c.other.isEmpty())
            InAnotherCopy(c.other);
        const bool gone = !c.other.isEmpty();
        testing_support::ScriptedBoxes boxes; // this row's boxes
        if (gone)
            boxes.Answer(vcl::IDOK);
        TButton* const button = c.commit == Commit::Change ? form.ChangeStockBtn : form.AddStockBtn;
        button->click();
        if (form.ManageMode != 1) {
            // In the mode: the commit as the person makes it.
            EXPECT_FALSE(gone) << "the mode was entered for a row gone from this list";
            if (c.commit == Commit::Change) {
                form.TradeNameEdit->SetText(u"新しい名"_s);
            } else {
                form.NStockEdit->Clear();
                Type(form.NStockEdit, u"2"_s);
            }
            if (gone)
                button->click(); // the answer meant for the words declines the question
            boxes.Answer(vcl::IDYES);
            button->click();
        }
        EXPECT_EQ(boxes.Pending(), 0u);

        ASSERT_NO_FATAL_FAILURE(ExpectStoredAfter(c));
        if (!gone)
            continue;
        EXPECT_EQ(boxes.Shown().size(), 1u) << "the words alone";
        EXPECT_EQ(boxes.Last().text,
                  u"指定の品番[B]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。"_s);
        // The list drops the row at once, and its totals follow; the form shows the row the
        // list then selects.
        EXPECT_EQ(RowOf(u"B"_s), -1) << "the list no longer shows B";
        EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"B"_s), nullptr);
        EXPECT_EQ(Total(dfStockCount), u"5"_s) << "A's alone";
        EXPECT_EQ(Total(dfStockAmount), u"500"_s);
        EXPECT_EQ(form.ManageMode, 1);
        EXPECT_EQ(form.CurrentStock, MainForm->GetSelStockInfo());
        EXPECT_EQ(form.GoodsTurnEdit->Text(), u"A"_s);
        EXPECT_TRUE(MainForm->WarehousingBtn->isEnabled());
    }
}

// A stock add whose first commit could not begin (another copy held the file) read the row
// again, which wrote the stored folder into the record: a row another copy moved into the
// trash meanwhile is still, for the live list, a row deleted at the next commit.
TEST_F(MainFormDockedGoneRow, AnAddAgainAfterAFailedCommitJudgesTheTrashByTheList)
{
    struct Case {
        const char* name;
        int folder; // the list shown: 0 the root, 999999 the trash
        bool trashed; // another copy moves B into the trash before the first commit
    } const cases[] = {
        {"another copy moved B into the trash", 0, true},
        {"this copy alone", 0, false},
        {"in the trash's own list", 999999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedBoxes boxes; // this row's boxes
        ShowTwoRows(c.folder);
        SelectRows(RowOf(u"B"_s), RowOf(u"B"_s));
        TWarehousingForm& form = *WarehousingForm;
        ASSERT_TRUE(QTest::qWaitFor([&form] { return form.GoodsTurnEdit->Text() == u"B"_s; }, 3000));
        form.AddStockBtn->click();
        ASSERT_EQ(form.ManageMode, 4);
        form.NStockEdit->Clear();
        Type(form.NStockEdit, u"2"_s);
        if (c.trashed)
            InAnotherCopy(TrashB());
        {
            const testing_support::AnotherCopyWriting other;
            boxes.Answer(vcl::IDYES).Answer(vcl::IDOK);
            form.AddStockBtn->click();
        }
        ASSERT_EQ(boxes.Pending(), 0u);
        ASSERT_EQ(boxes.Last().icon, vcl::MsgIcon::Error) << boxes.Last().text.toStdString();
        ASSERT_EQ(form.ManageMode, 4) << "the form keeps its mode and inputs";
        ASSERT_EQ(Rows(u"SELECT 品番 FROM 入庫履歴 WHERE 品番='B' AND 入庫数=2"_s).size(), 0u);
        const size_t shown = boxes.Shown().size();
        boxes.Answer(vcl::IDYES);
        if (c.trashed)
            boxes.Answer(vcl::IDOK);
        form.AddStockBtn->click();
        EXPECT_EQ(boxes.Pending(), 0u);

        const auto storedB = Rows(u"SELECT 在庫数, フォルダＩＤ FROM 在庫データ WHERE 品番='B'"_s);
        const size_t addedRows = Rows(u"SELECT 品番 FROM 入庫履歴 WHERE 品番='B' AND 入庫数=2"_s).size();
        ASSERT_EQ(storedB.size(), 1u);
        if (!c.trashed) {
            EXPECT_EQ(storedB[0].join(u'|'), u"5|%1"_s.arg(c.folder));
            EXPECT_EQ(addedRows, 1u);
            EXPECT_GE(RowOf(u"B"_s), 0);
            EXPECT_EQ(Total(dfStockCount), u"10"_s);
            continue;
        }
        EXPECT_EQ(boxes.Shown().size(), shown + 2) << "the question and the words";
        EXPECT_TRUE(boxes.Last().text.startsWith(
            u"指定の品番[B]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。"_s))
            << boxes.Last().text.toStdString();
        EXPECT_EQ(storedB[0].join(u'|'), u"3|999999"_s) << "nothing written onto the trashed row";
        EXPECT_EQ(addedRows, 0u);
        EXPECT_EQ(RowOf(u"B"_s), -1);
        EXPECT_EQ(Total(dfStockCount), u"5"_s);
        EXPECT_EQ(form.GoodsTurnEdit->Text(), u"A"_s);
    }
}

// The only row of the list gone: the list shows nothing, and neither does the form.
TEST_F(MainFormDockedGoneRow, TheLastRowGoneLeavesTheListAndTheFormEmpty)
{
    for (const bool add : {false, true}) {
        SCOPED_TRACE(add ? "在庫追加" : "在庫変更");
        ShowTwoRows(0);
        Exec(u"DELETE FROM 在庫データ WHERE 品番='A'"_s);
        MainForm->DispLatestInfo(false, false);
        ASSERT_EQ(RowOf(u"A"_s), -1);
        SelectRows(RowOf(u"B"_s), RowOf(u"B"_s));
        (add ? MainForm->AddStockBtn : MainForm->StockChangeBtn)->click();
        TWarehousingForm& form = *WarehousingForm;
        ASSERT_EQ(form.ManageMode, add ? 4 : 3);
        if (add) {
            form.NStockEdit->Clear();
            Type(form.NStockEdit, u"2"_s);
        } else {
            form.TradeNameEdit->SetText(u"新しい名"_s);
        }
        InAnotherCopy(u"DELETE FROM 在庫データ WHERE 品番='B'"_s);
        boxes_.Answer(vcl::IDYES).Answer(vcl::IDOK);
        (add ? form.AddStockBtn : form.ChangeStockBtn)->click();
        EXPECT_TRUE(boxes_.Last().text.startsWith(u"指定の品番[B]"_s)) << boxes_.Last().text.toStdString();
        EXPECT_TRUE(MainForm->StockGrid->isHidden()) << "nothing listed";
        EXPECT_TRUE(Stock.empty());
        EXPECT_EQ(form.ManageMode, 0);
        EXPECT_EQ(form.CurrentStock, nullptr);
        EXPECT_TRUE(MainForm->WarehousingBtn->isEnabled());
    }
}

} // namespace

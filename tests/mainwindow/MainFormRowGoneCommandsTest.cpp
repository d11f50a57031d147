// The list's 在庫を移動 and 「棚卸」チェック on rows another copy of the program moved into the
// trash or deleted, and into a folder another copy deleted, since the list showed them: nothing
// is written onto such a row, the words say why, and the list drops the row with its totals.
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "model/FolderSetData.h"
#include "model/Globals.h"
#include "model/StockFolderList.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"
#include "tests/support/AnotherCopy.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

using testing_support::InAnotherCopy;

class MainFormRowGoneCommands : public testing_support::MainFormCommands {
protected:
    // A, B and C with a stock of 5, 3 and 2, and the real folder 棚 (ID 5), all listed in
    // `folder` with their stock count and stocktaking flag, the docked form shown.
    void ShowThreeRowsIn(int folder)
    {
        for (const QString& table : {u"入庫履歴"_s, u"販売データ"_s, u"在庫データ"_s, u"在庫フォルダ"_s})
            Exec(u"DELETE FROM "_s + table);
        Exec(u"INSERT INTO 在庫フォルダ (フォルダＩＤ, 名称, PARENT, RANK, OPEN, FSID) VALUES (5, '棚', 0, 1, 0, '%1')"_s.arg(
            QString::fromUtf16(Tavrel::kStandardFolderSet)));
        ASSERT_TRUE(Tavrel::GetStockFolderList(QString::fromUtf16(Tavrel::kStandardFolderSet)));
        AddStockWithCount(u"A"_s, 5);
        AddStockWithCount(u"B"_s, 3);
        AddStockWithCount(u"C"_s, 2);
        Exec(u"UPDATE 在庫データ SET フォルダＩＤ=%1"_s.arg(folder));
        ShowColumns({dfGoodsTurn, dfTradeName, dfStockCount, dfInventory});
        SelectStockFolder.Set(Tavrel::GetStockFolderDataFromID(folder));
        ShowMainWindow();
        if (!MainForm->StockRefBtn->Down())
            MainForm->StockRefBtn->click();
        ASSERT_EQ(Total(dfStockCount), u"10"_s);
    }
    static QString Total(int id)
    {
        MainForm->StockGrid->Repaint();
        return MainForm->StockGrid->GetCells(ColOf(id), 1);
    }
    // Each row as stored: "A:folder:flag".
    QString Stored() const
    {
        QStringList out;
        for (const QStringList& row : Rows(u"SELECT 品番, フォルダＩＤ, 棚卸 FROM 在庫データ ORDER BY 品番"_s))
            out << row.join(u':');
        return out.join(u' ');
    }
    // The goods numbers the list shows, in order.
    static QString Listed()
    {
        QStringList out;
        for (int row = 2; row < MainForm->StockGrid->RowCount(); ++row)
            out << MainForm->StockGrid->GetDispCellStr(row, ColOf(dfGoodsTurn));
        return out.join(u' ');
    }
    // The docked form shows the row the list selects.
    static void ExpectDockedOnSelection()
    {
        const ClsStockData* selected = MainForm->GetSelStockInfo();
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(WarehousingForm->CurrentStock, selected);
        EXPECT_EQ(WarehousingForm->GoodsTurnEdit->Text(), selected->品番);
    }
    // Triggers the 在庫を移動 item of that caption on the selected rows.
    static void MoveTo(const QString& caption)
    {
        MainForm->PopupMenuPopup();
        for (QAction* item : MainForm->MoveStockMenu->actions())
            if (item->text() == caption) {
                item->trigger();
                return;
            }
        ADD_FAILURE() << "no item " << caption.toStdString();
    }
};

TEST_F(MainFormRowGoneCommands, MovingARowTrashedOrIntoAFolderDeletedMeanwhileWritesNothing)
{
    struct Case {
        const char* name;
        int folder;     // the list: 0 the root, 999999 the trash
        QString other;  // what another copy writes while the list shows the rows
        QString into;   // the menu item
        QString stored; // afterwards
        QString listed;
        QString total;
        QString box; // the last box; empty: none
        QString reason;  // why the move as a whole was refused; empty: it was not
        QString details; // the box's details
    };
    const QString gone = u"指定の品番[B]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。"_s;
    const Case cases[] = {
        {"alone", 0, {}, u"棚"_s, u"A:0: B:5: C:5:"_s, u"A"_s, u"5"_s, {}, {}, {}},
        {"another copy moved B into the trash", 0, u"UPDATE 在庫データ SET フォルダＩＤ=999999 WHERE 品番='B'"_s, u"棚"_s,
         u"A:0: B:999999: C:5:"_s, u"A"_s, u"5"_s, gone, {}, {}},
        {"another copy deleted B", 0, u"DELETE FROM 在庫データ WHERE 品番='B'"_s, u"棚"_s, u"A:0: C:5:"_s, u"A"_s,
         u"5"_s, gone, {}, {}},
        {"another copy deleted the folder", 0, u"DELETE FROM 在庫フォルダ WHERE フォルダＩＤ=5"_s, u"棚"_s,
         u"A:0: B:0: C:0:"_s, u"A B C"_s, u"10"_s, u"移動先のフォルダ[棚]は他のTavrelによって削除されました。"_s,
         u"移動先のフォルダ[棚]は他のTavrelによって削除されました。"_s, {}},
        {"out of the trash's own list", 999999, {}, u"棚"_s, u"A:999999: B:5: C:5:"_s, u"A"_s, u"5"_s, {}, {}, {}},
        {"out of the trash's own list into the project", 999999, {}, u"主画面試験"_s, u"A:999999: B:0: C:0:"_s, u"A"_s,
         u"5"_s, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowThreeRowsIn(c.folder);
        SelectRows(RowOf(u"B"_s), RowOf(u"C"_s));
        if (!c.other.isEmpty())
            InAnotherCopy(c.other);
        testing_support::ScriptedBoxes boxes; // this case's own: an answer left over stays with it
        if (!c.box.isEmpty())
            boxes.Answer(vcl::IDOK);
        MoveTo(c.into);
        EXPECT_EQ(boxes.Shown().size(), c.box.isEmpty() ? 0u : 1u);
        if (!c.box.isEmpty() && !boxes.Shown().empty()) {
            EXPECT_EQ(boxes.Last().text, c.box);
            EXPECT_EQ(boxes.Last().details, c.details);
        }
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(Listed(), c.listed);
        EXPECT_EQ(Total(dfStockCount), c.total);
        if (c.reason.isEmpty())
            ExpectDockedOnSelection(); // the list was shown again
    }
}

TEST_F(MainFormRowGoneCommands, TheStocktakingFlagOnARowGoneDropsItFromTheList)
{
    struct Case {
        const char* name;
        int folder;
        QString other;
        QString stored;
        QString listed;
        QString total;
    };
    const Case cases[] = {
        {"alone", 0, {}, u"A:0:1 B:0:1 C:0:1"_s, u"A B C"_s, u"10"_s},
        {"another copy moved B into the trash", 0, u"UPDATE 在庫データ SET フォルダＩＤ=999999 WHERE 品番='B'"_s,
         u"A:0:1 B:999999: C:0:"_s, u"A C"_s, u"7"_s},
        {"another copy deleted B", 0, u"DELETE FROM 在庫データ WHERE 品番='B'"_s, u"A:0:1 C:0:"_s, u"A C"_s, u"7"_s},
        {"in the trash's own list", 999999, {}, u"A:999999:1 B:999999:1 C:999999:1"_s, u"A B C"_s, u"10"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowThreeRowsIn(c.folder);
        SelectRows(RowOf(u"A"_s), RowOf(u"C"_s));
        if (!c.other.isEmpty())
            InAnotherCopy(c.other);
        const bool gone = !c.other.isEmpty();
        testing_support::ScriptedBoxes boxes; // this case's own: an answer left over stays with it
        if (gone)
            boxes.Answer(vcl::IDOK);
        MainForm->CheckOnMenu->trigger();
        EXPECT_EQ(boxes.Shown().size(), gone ? 1u : 0u);
        if (gone && !boxes.Shown().empty()) {
            EXPECT_EQ(boxes.Last().text, u"指定の品番[B]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。\n"
                                          u"「棚卸」チェックを中止します。"_s);
            EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"B"_s), nullptr);
        }
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(Listed(), c.listed);
        EXPECT_EQ(Total(dfStockCount), c.total);
        EXPECT_EQ(MainForm->StockGrid->GetDispCellStr(RowOf(u"A"_s), ColOf(dfInventory)), u"1"_s);
        ExpectDockedOnSelection();
    }
}

} // namespace

// The list's commands on rows another copy of the program changed or deleted after this copy
// read the list: the stocktaking flag writes the flag alone onto the row as stored, and a move
// to a folder names a row that is gone and moves the others.
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "model/Globals.h"
#include "platform/vcl/MessageBox.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"
#include "tests/support/AnotherCopy.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

using testing_support::InAnotherCopy;

class MainFormAnotherCopy : public testing_support::MainFormCommands {
protected:
    // A (原価 100, a stock of 5, 商品名 品, 仕入日 2026/01/01) and B in the root folder, the list
    // shown with the stocktaking column.
    void ShowTwoRows()
    {
        Exec(u"DELETE FROM 在庫データ"_s);
        Exec(u"DELETE FROM 入庫履歴"_s);
        AddStockWithCount(u"A"_s, 5);
        AddStockWithCount(u"B"_s, 5);
        Exec(u"UPDATE 在庫データ SET 商品名='品', 仕入日='2026/01/01' WHERE 品番='A'"_s);
        ShowColumns({dfGoodsTurn, dfTradeName, dfInventory});
        ShowMainWindow();
        ASSERT_GE(RowOf(u"A"_s), 0);
    }
    // 棚卸|原価|在庫金額|商品名|仕入日|写真１|フォルダＩＤ of A as stored; "gone" without its row.
    QString StoredA() const
    {
        const auto rows = Rows(u"SELECT 棚卸, 原価, 在庫金額, 商品名, 仕入日, 写真１, フォルダＩＤ FROM 在庫データ WHERE 品番='A'"_s);
        return rows.empty() ? u"gone"_s : rows[0].join(u'|');
    }
};

TEST_F(MainFormAnotherCopy, TheStocktakingFlagWritesTheFlagAloneOntoTheRowAsStored)
{
    enum class Road { Click, MenuOn, MenuOff };
    struct Case {
        const char* name;
        QString other; // what another copy writes after this copy read the list
        Road road;
        QString stored; // A afterwards
        bool refused = false; // told the row is gone, though it is stored (in the trash)
    };
    const QString gone = u"指定の品番[A]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。\n"
                         u"「棚卸」チェックを中止します。"_s;
    const Case cases[] = {
        {"this copy alone, a click", {}, Road::Click, u"1|100|500|品|2026/01/01||0"_s},
        {"this copy alone, the menu", {}, Road::MenuOn, u"1|100|500|品|2026/01/01||0"_s},
        {"another copy's 原価", u"UPDATE 在庫データ SET 原価=250 WHERE 品番='A'"_s, Road::Click,
         u"1|250|1250|品|2026/01/01||0"_s},
        {"another copy's 商品名", u"UPDATE 在庫データ SET 商品名='新しい名' WHERE 品番='A'"_s, Road::MenuOn,
         u"1|100|500|新しい名|2026/01/01||0"_s},
        {"another copy's 仕入日", u"UPDATE 在庫データ SET 仕入日='2026/03/03' WHERE 品番='A'"_s, Road::Click,
         u"1|100|500|品|2026/03/03||0"_s},
        {"another copy's photo", u"UPDATE 在庫データ SET 写真１='001\\p.jpg' WHERE 品番='A'"_s, Road::MenuOn,
         u"1|100|500|品|2026/01/01|001\\p.jpg|0"_s},
        // For a command of a live list, a row moved into the trash is a row deleted.
        {"another copy's move to the trash", u"UPDATE 在庫データ SET フォルダＩＤ=999999 WHERE 品番='A'"_s, Road::Click,
         u"|100||品|2026/01/01||999999"_s, true}, // nothing written: no sums either
        {"both set the flag, the last wins", u"UPDATE 在庫データ SET 棚卸=1 WHERE 品番='A'"_s, Road::MenuOff,
         u"|100|500|品|2026/01/01||0"_s},
        {"another copy deleted the row, a click", u"DELETE FROM 在庫データ WHERE 品番='A'"_s, Road::Click, u"gone"_s},
        {"another copy deleted the row, the menu", u"DELETE FROM 在庫データ WHERE 品番='A'"_s, Road::MenuOn, u"gone"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowTwoRows();
        if (!c.other.isEmpty())
            InAnotherCopy(c.other);
        const bool deleted = c.stored == u"gone"_s;
        const bool told = deleted || c.refused;
        const size_t shown = boxes_.Shown().size();
        if (told)
            boxes_.Answer(vcl::IDOK);
        if (c.road == Road::Click) {
            ClickCell(ColOf(dfInventory), RowOf(u"A"_s));
        } else {
            SelectRows(RowOf(u"A"_s), RowOf(u"A"_s));
            (c.road == Road::MenuOn ? MainForm->CheckOnMenu : MainForm->CheckOffMenu)->trigger();
        }
        EXPECT_EQ(StoredA(), c.stored);
        EXPECT_EQ(CountRows(u"SELECT * FROM 在庫データ"_s), deleted ? 1 : 2) << "no row made again";
        ASSERT_EQ(boxes_.Shown().size(), shown + (told ? 1 : 0));
        if (told) {
            EXPECT_EQ(boxes_.Last().text, gone);
            EXPECT_TRUE(MainForm->StockGrid->GetCells(ColOf(dfInventory), RowOf(u"A"_s)).isEmpty())
                << "a flag not stored is not shown";
            continue;
        }
        const ClsStockData* a = Stock.GetStockDataFromGoodsTurn(u"A"_s);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->棚卸.IsNull(), c.road == Road::MenuOff);
        EXPECT_EQ(a->原価.value, Rows(u"SELECT 原価 FROM 在庫データ WHERE 品番='A'"_s)[0][0].toDouble())
            << "the list holds the row as written";
    }
}

// A selection holding a row another copy deleted, or moved into the trash, since this copy
// listed it: 在庫削除 moves the rest and names the gone row; 在庫変更 names a row gone or
// trashed and opens nothing. After the message the list no longer shows the row.
TEST_F(MainFormAnotherCopy, ACommandOnARowAnotherCopyDeletedOrTrashedNamesItAndTheListDropsIt)
{
    enum class Command { Delete, Change };
    struct Case {
        const char* name;
        QString other;
        Command command;
        QString folders; // A|B afterwards
        bool told;
    };
    const Case cases[] = {
        {"在庫削除, this copy alone", {}, Command::Delete, u"999999|999999"_s, false},
        {"在庫削除, another copy deleted B", u"DELETE FROM 在庫データ WHERE 品番='B'"_s, Command::Delete, u"999999|gone"_s, true},
        {"在庫変更, another copy deleted B", u"DELETE FROM 在庫データ WHERE 品番='B'"_s, Command::Change, u"0|gone"_s, true},
        {"在庫変更, another copy moved B into the trash", u"UPDATE 在庫データ SET フォルダＩＤ=999999 WHERE 品番='B'"_s,
         Command::Change, u"0|999999"_s, true},
    };
    const QString goneText = u"指定の品番[B]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。"_s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowTwoRows();
        if (!c.other.isEmpty())
            InAnotherCopy(c.other);
        const size_t shown = boxes_.Shown().size();
        if (c.command == Command::Delete) {
            SelectRows(RowOf(u"A"_s), RowOf(u"B"_s));
            boxes_.Answer(vcl::IDYES);
            if (c.told)
                boxes_.Answer(vcl::IDOK);
            MainForm->DeleteStockBtn->click();
        } else {
            SelectRows(RowOf(u"B"_s), RowOf(u"B"_s));
            boxes_.Answer(vcl::IDOK);
            MainForm->StockChangeBtn->click();
        }
        QStringList folders;
        for (const QString& goods : {u"A"_s, u"B"_s}) {
            const auto rows = Rows(u"SELECT フォルダＩＤ FROM 在庫データ WHERE 品番='%1'"_s.arg(goods));
            folders << (rows.empty() ? u"gone"_s : rows[0][0]);
        }
        EXPECT_EQ(folders.join(u'|'), c.folders);
        ASSERT_EQ(boxes_.Shown().size(), shown + (c.command == Command::Delete ? 1 : 0) + (c.told ? 1 : 0));
        if (c.told) {
            EXPECT_TRUE(boxes_.Last().text.startsWith(goneText)) << boxes_.Last().text.toStdString();
            EXPECT_EQ(RowOf(u"B"_s), -1) << "the list no longer shows B";
            EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"B"_s), nullptr);
        }
        if (c.command == Command::Delete) {
            EXPECT_EQ(RowOf(u"A"_s), -1);
        }
    }
}

TEST_F(MainFormAnotherCopy, AMoveNamesARowAnotherCopyDeletedAndMovesTheOthers)
{
    struct Case {
        const char* name;
        QString other;
        QString folders; // A|B afterwards
        QStringList boxes;
    };
    const Case cases[] = {
        {"this copy alone", {}, u"999999|999999"_s, {}},
        {"another copy moved B elsewhere: the last wins", u"UPDATE 在庫データ SET フォルダＩＤ=20 WHERE 品番='B'"_s,
         u"999999|999999"_s, {}},
        {"another copy deleted B", u"DELETE FROM 在庫データ WHERE 品番='B'"_s, u"999999|gone"_s,
         {u"指定の品番[B]の在庫情報は他のTavrelによって削除されたか、品番が変更されました。"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowTwoRows();
        if (!c.other.isEmpty())
            InAnotherCopy(c.other);
        SelectRows(RowOf(u"A"_s), RowOf(u"B"_s));
        MainForm->PopupMenuPopup();
        const size_t shown = boxes_.Shown().size();
        for (qsizetype i = 0; i < c.boxes.size(); ++i)
            boxes_.Answer(vcl::IDOK);
        MainForm->MoveStockMenu->actions().back()->trigger(); // the trash
        QStringList folders;
        for (const QString& goods : {u"A"_s, u"B"_s}) {
            const auto rows = Rows(u"SELECT フォルダＩＤ FROM 在庫データ WHERE 品番='%1'"_s.arg(goods));
            folders << (rows.empty() ? u"gone"_s : rows[0][0]);
        }
        EXPECT_EQ(folders.join(u'|'), c.folders);
        QStringList texts;
        for (size_t i = shown; i < boxes_.Shown().size(); ++i)
            texts << boxes_.Shown()[i].text;
        EXPECT_EQ(texts, c.boxes);
    }
}

} // namespace

// What a delete and the stocktaking flag leave of what other rows still name: a photo file
// shared with the goods master or another item, a set's components, an item a set names, and
// a live item listed in the trash's list.
#include "controls/XnsGrid.h"
#include "imaging/ClickImage.h"
#include "imaging/PhotoSlots.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/StockFolderFrm.h"
#include "masters/GoodsMasterEditFrm.h"
#include "masters/GoodsMasterFrm.h"
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "movements/DeliveryFrm.h"
#include "movements/DivideNumFrm.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/MessageBox.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"
#include "tests/support/media/SampleMedia.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>

using namespace Qt::StringLiterals;

namespace testing_support {
namespace {

class MainFormDeletes : public MainFormCommands {
protected:
    void EmptyTables() const
    {
        for (const char16_t* table : {u"在庫データ", u"入庫履歴", u"販売データ", u"群体マスタ", u"商品マスタ"})
            Exec(u"DELETE FROM "_s + QString::fromUtf16(table));
    }
    QString FolderOf(const QString& goods) const
    {
        const auto rows = Rows(u"SELECT フォルダＩＤ FROM 在庫データ WHERE 品番='%1'"_s.arg(goods));
        return rows.empty() ? u"gone"_s : rows[0][0];
    }
    QString Components() const
    {
        QStringList out;
        for (const QStringList& row : Rows(u"SELECT 親品番, 子品番, 個数 FROM 群体マスタ ORDER BY 親品番, 順位"_s))
            out << row.join(u'|');
        return out.join(u' ');
    }
    // Set S (stock 5) of A (1 a set) and B (3 a set), both with a stock of 10.
    void AddSet() const
    {
        AddStockWithCount(u"A"_s, 10);
        AddStockWithCount(u"B"_s, 10);
        AddStockWithCount(u"S"_s, 5, true);
        Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'A', 1, 0)"_s);
        Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'B', 3, 1)"_s);
    }
    // Selects the folder's node in the folder panel, as a click does; the list follows.
    static void SelectNode(int folderID)
    {
        TStockTreeView* const tree = StockFolderForm->StockTreeView;
        for (QTreeWidgetItem* node : tree->AllNodes())
            if (TStockTreeView::FolderID(node) == folderID)
                tree->SetSelected(node);
        Settle();
        ASSERT_NE(SelectStockFolder.Get(), nullptr);
        ASSERT_EQ(SelectStockFolder.Get()->ID.value, folderID);
    }
    // 在庫削除 on the rows first..last, answered はい; a box after it answered OK when one is
    // expected.
    void DeleteRows(int first, int last, bool boxAfter = false)
    {
        SelectRows(first, last);
        boxes_.Answer(vcl::IDYES);
        if (boxAfter)
            boxes_.Answer(vcl::IDOK);
        MainForm->DeleteStockBtn->click();
    }
    // ごみ箱を空にする from the settings menu with the trash's node selected, answered はい.
    void EmptyTrash(bool boxAfter = false)
    {
        SelectNode(kTrashFolderID);
        boxes_.Answer(vcl::IDYES);
        if (boxAfter)
            boxes_.Answer(vcl::IDOK);
        MainForm->SettingMenu->aboutToShow();
        ASSERT_TRUE(MainForm->VoidTrushBoxMenu->isEnabled());
        MainForm->VoidTrushBoxMenu->trigger();
    }
};

TEST_F(MainFormDeletes, APhotoFileStaysWhileAnotherRowNamesIt)
{
    enum class Sharer { GoodsMaster, StockRow, Nobody };
    struct Case {
        const char* name;
        Sharer sharer;
        bool emptyTheTrash; // else 在庫削除 in the trash
    } const cases[] = {
        {"goods master, deleted in the trash", Sharer::GoodsMaster, false},
        {"goods master, trash emptied", Sharer::GoodsMaster, true},
        {"another stock row, deleted in the trash", Sharer::StockRow, false},
        {"nobody else, deleted in the trash", Sharer::Nobody, false},
        {"nobody else, trash emptied", Sharer::Nobody, true},
    };
    const QString ref = u"000\\p.jpg"_s;
    const QString file = Tavrel::GetImageFullPath(ref);
    const QString thumbnail = Tavrel::GetSmallImageFullPath(file);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyTables();
        WriteSamplePicture(file, 120, 80);
        WriteSamplePicture(thumbnail, 60, 40);
        // M was taken in from the goods master G-1, or K shares its photo.
        AddStockWithCount(u"M"_s, 1);
        Exec(u"UPDATE 在庫データ SET 写真１='%1', 商品ID='G-1', フォルダＩＤ=999999 WHERE 品番='M'"_s.arg(ref));
        if (c.sharer == Sharer::GoodsMaster) {
            Exec(u"INSERT INTO 商品マスタ (商品ID, 商品名, 写真１) VALUES ('G-1', 'ペン', '%1')"_s.arg(ref));
            AddStock(u"R"_s); // shown, so that the goods master's commands are open
        }
        if (c.sharer == Sharer::StockRow)
            AddStock(u"K"_s, u"写真１"_s, u"'%1'"_s.arg(ref));
        ShowMainWindow();
        if (c.emptyTheTrash) {
            EmptyTrash();
        } else {
            SelectNode(kTrashFolderID);
            DeleteRows(RowOf(u"M"_s), RowOf(u"M"_s));
        }
        EXPECT_EQ(FolderOf(u"M"_s), u"gone"_s);
        const bool kept = c.sharer != Sharer::Nobody;
        EXPECT_EQ(QFile::exists(file), kept);
        EXPECT_EQ(QFile::exists(thumbnail), kept);

        SelectNode(0);
        if (c.sharer == Sharer::GoodsMaster) {
            ClickCell(1, RowOf(u"R"_s));
            bool shown = false;
            modal_.On<TGoodsMasterEditForm>([&](TGoodsMasterEditForm& edit) {
                shown = edit.PhotoSlots->Images[0]->Picture().HasGraphic();
                edit.CancelBtn->click();
            });
            modal_.On<TGoodsMasterForm>([&](TGoodsMasterForm& form) {
                form.StockGrid->SetSelection({0, 1, form.StockGrid->ColCount() - 1, 1});
                form.StockGrid->SetRow(1);
                form.EditBtn->click();
                form.CancelBtn->click();
            });
            MainForm->SettingMenu->aboutToShow();
            MainForm->GoodsMasterMenu->trigger();
            EXPECT_TRUE(shown) << "the goods master's edit form shows the picture";
        }
        if (c.sharer == Sharer::StockRow) {
            ClickCell(1, RowOf(u"K"_s));
            EXPECT_TRUE(QTest::qWaitFor([] { return WarehousingForm->PhotoSlots->Images[0]->Picture().HasGraphic(); }, 5000))
                << "K's slot shows the picture";
        }
    }
}

TEST_F(MainFormDeletes, TheStocktakingFlagLeavesASetsComponentsAsStored)
{
    struct Case {
        const char* name;
        bool on;
        bool withPlainItem;
    } const cases[] = {
        {"on, the set alone", true, false},
        {"off, the set alone", false, false},
        {"on, the set and a plain item", true, true},
        {"off, the set and a plain item", false, true},
    };
    ShowColumns({dfGoodsTurn, dfTradeName, dfInventory});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyTables();
        AddSet();
        AddStockWithCount(u"X"_s, 5);
        ShowMainWindow();
        ASSERT_EQ(RowOf(u"X"_s), RowOf(u"S"_s) + 1);
        SelectRows(RowOf(u"S"_s), c.withPlainItem ? RowOf(u"X"_s) : RowOf(u"S"_s));
        (c.on ? MainForm->CheckOnMenu : MainForm->CheckOffMenu)->trigger();
        const QString flag = c.on ? u"1"_s : QString();
        EXPECT_EQ(Rows(u"SELECT 棚卸 FROM 在庫データ WHERE 品番='S'"_s)[0][0], flag);
        EXPECT_EQ(Rows(u"SELECT 棚卸 FROM 在庫データ WHERE 品番='X'"_s)[0][0], c.withPlainItem ? flag : QString());
        EXPECT_EQ(Components(), u"S|A|1 S|B|3"_s);

        // 分解 still takes S for a set and asks for the count.
        SelectRows(RowOf(u"S"_s), RowOf(u"S"_s));
        boxes_.Answer(vcl::IDYES);
        modal_.Cancels<TDivideNumForm>();
        MainForm->DivideBtn->setEnabled(true);
        MainForm->DivideBtn->click();
        ASSERT_FALSE(modal_.Shown().empty());
        EXPECT_EQ(modal_.Shown().back(), u"TDivideNumForm"_s);
        EXPECT_EQ(boxes_.Last().text, u"分解を行うと元に戻す事(分解取消)が出来ない可能性があります。\n処理を続行しますか？"_s)
            << "the warning, and no refusal after it";
    }
}

TEST_F(MainFormDeletes, ALiveItemInTheTrashsListGoesToTheTrashNotForGood)
{
    struct Case {
        const char* name;
        bool readInA;   // A's goods number typed in the grid and Enter, in the trash's list
        bool selectAll; // else the last row alone
        QString folderOfA;
        QString folderOfT;
    } const cases[] = {
        {"A read in and deleted", true, false, u"999999"_s, u"999999"_s},
        {"A read in, all rows deleted", true, true, u"999999"_s, u"gone"_s},
        {"T alone", false, false, u"0"_s, u"gone"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyTables();
        AddStockWithCount(u"A"_s, 5);
        AddStockWithCount(u"T"_s, 5);
        Exec(u"UPDATE 在庫データ SET フォルダＩＤ=999999 WHERE 品番='T'"_s);
        ShowMainWindow();
        SelectNode(kTrashFolderID);
        ASSERT_EQ(RowOf(u"A"_s), -1);
        if (c.readInA) {
            SelectRows(RowOf(u"T"_s), RowOf(u"T"_s));
            MainForm->DispSelRowStockInf();
            if (!MainForm->BarShipmentBtn->Down())
                MainForm->BarShipmentBtn->click();
            if (!MainForm->BarGoodsTurnBtn->Down())
                MainForm->BarGoodsTurnBtn->click();
            modal_.Cancels<TDeliveryForm>();
            QApplication::setActiveWindow(MainForm);
            MainForm->StockGrid->setFocus();
            QTest::keyClicks(MainForm->StockGrid, u"a"_s);
            QTest::keyClick(MainForm->StockGrid, Qt::Key_Return);
            ASSERT_NE(RowOf(u"A"_s), -1) << "A is read in and listed";
        }
        const int last = MainForm->StockGrid->RowCount() - 1;
        DeleteRows(c.selectAll ? 2 : last, last);
        EXPECT_EQ(FolderOf(u"A"_s), c.folderOfA);
        EXPECT_EQ(FolderOf(u"T"_s), c.folderOfT);
        EXPECT_EQ(CountRows(u"SELECT * FROM 入庫履歴 WHERE 品番='A'"_s), 1) << "A keeps its history";
    }
}

TEST_F(MainFormDeletes, AnItemASetNamesIsNotDeletedForGoodUnlessTheSetGoesWithIt)
{
    const QString refused = u"品番[A]はセット商品[S]を構成しているため削除できません。"_s;
    AddSet();
    ShowMainWindow();
    DeleteRows(RowOf(u"A"_s), RowOf(u"A"_s));
    ASSERT_EQ(FolderOf(u"A"_s), u"999999"_s) << "into the trash as before";

    SelectNode(kTrashFolderID);
    DeleteRows(RowOf(u"A"_s), RowOf(u"A"_s), true);
    EXPECT_EQ(boxes_.Last().text, refused);
    EXPECT_EQ(FolderOf(u"A"_s), u"999999"_s);

    EmptyTrash(true);
    EXPECT_EQ(boxes_.Last().text, refused);
    EXPECT_EQ(FolderOf(u"A"_s), u"999999"_s);
    EXPECT_EQ(Components(), u"S|A|1 S|B|3"_s);

    // With the set in the trash too, both go and no component row names either.
    Exec(u"UPDATE 在庫データ SET フォルダＩＤ=999999 WHERE 品番='S'"_s);
    EmptyTrash();
    EXPECT_EQ(FolderOf(u"A"_s), u"gone"_s);
    EXPECT_EQ(FolderOf(u"S"_s), u"gone"_s);
    EXPECT_EQ(FolderOf(u"B"_s), u"0"_s);
    EXPECT_EQ(Components(), QString());
}

} // namespace
} // namespace testing_support

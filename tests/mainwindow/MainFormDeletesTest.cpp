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

// Runs deletes, trash emptying and the stocktaking flag through the main window and then reads the
// database, the photo files and the grid to see what is left. Each test stores its own goods,
// opens the window, selects a folder node and rows, and triggers the command. Answers to message
// boxes and handlers for modal forms are queued beforehand, because the click that opens them does
// not return until they are closed. A stock row ends in one of three states that the tests tell
// apart by its folder: live (0), in the trash (999999) or no longer stored.
class MainFormDeletes : public MainFormCommands {
protected:
    void EmptyTables() const
    {
        // Clears rows only. Photo files on disk outlive a case, so the tests that need one write
        // it again in each round.
        for (const char16_t* table : {u"在庫データ", u"入庫履歴", u"販売データ", u"群体マスタ", u"商品マスタ"})
            Exec(u"DELETE FROM "_s + QString::fromUtf16(table));
    }
    QString FolderOf(const QString& goods) const
    {
        // "gone" stands for no stored row, which keeps a final delete apart from a move to folder
        // 999999.
        const auto rows = Rows(u"SELECT フォルダＩＤ FROM 在庫データ WHERE 品番='%1'"_s.arg(goods));
        return rows.empty() ? u"gone"_s : rows[0][0];
    }
    QString Components() const
    {
        QStringList out;
        // The order by parent and position makes the result one fixed string: the set of AddSet()
        // reads "S|A|1 S|B|3", and no component rows at all give an empty string.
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
    // 在庫削除 on the rows first..last, answered はい; a box after it answered OK when one is
    // expected.
    void DeleteRows(int first, int last, bool boxAfter = false)
    {
        SelectRows(first, last);
        boxes_.Answer(vcl::IDYES);
        // The answers are used in the order they are queued, so はい for the question has to come
        // before OK for the refusal that follows it.
        if (boxAfter)
            boxes_.Answer(vcl::IDOK);
        MainForm->DeleteStockBtn->click();
    }
    // Reads the goods number into the list shown as the barcode field does with 品番 and 出庫
    // (no folder condition), the shipment window closed unused; the list's first row selected.
    void ReadInByBarcode(const QString& goods)
    {
        // Row 2 is the first goods row; the two rows above it hold no goods. The list shown must
        // therefore have at least one row before this is called.
        SelectRows(2, 2);
        MainForm->DispSelRowStockInf();
        // The button is clicked only while it is up, so that a state left by an earlier case is
        // not switched off again.
        if (!MainForm->BarShipmentBtn->Down())
            MainForm->BarShipmentBtn->click();
        if (!MainForm->BarGoodsTurnBtn->Down())
            MainForm->BarGoodsTurnBtn->click();
        // Queued before the keys are sent, since Enter opens the shipment window and would wait in
        // it.
        modal_.Cancels<TDeliveryForm>();
        QApplication::setActiveWindow(MainForm);
        MainForm->StockGrid->setFocus();
        // The number is typed in lower case although it is stored in upper case, so the callers'
        // check that the row is listed also covers a match across case.
        QTest::keyClicks(MainForm->StockGrid, goods.toLower());
        QTest::keyClick(MainForm->StockGrid, Qt::Key_Return);
    }
    // The goods numbers that no longer exist nor are named by a component row.
    bool NamedByComponents(const QStringList& goods) const
    {
        // A single component row with one of the goods as parent or child is enough for true.
        // Stock rows are not looked at, so the callers check those through FolderOf().
        for (const QString& g : goods)
            if (CountRows(u"SELECT 親品番 FROM 群体マスタ WHERE 親品番='%1' OR 子品番='%1'"_s.arg(g)) > 0)
                return true;
        return false;
    }
    // ごみ箱を空にする from the settings menu with the trash's node selected, answered はい.
    void EmptyTrash(bool boxAfter = false)
    {
        // Same order as in DeleteRows(): the question first, then the refusal if one is expected.
        boxes_.Answer(vcl::IDYES);
        if (boxAfter)
            boxes_.Answer(vcl::IDOK);
        EmptyTrashFromTheMenu();
    }
};

TEST_F(MainFormDeletes, APhotoFileStaysWhileAnotherRowNamesIt)
{
    // Who else names the photo file when M is deleted. With Nobody the file and its thumbnail must
    // go; with the other two both must stay.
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
    // The thumbnail is a file of its own, derived from the picture's path. Both are checked, as
    // deleting one does not remove the other.
    const QString thumbnail = Tavrel::GetSmallImageFullPath(file);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyTables();
        // Written again in each round, because a case with Nobody as the sharer ends with both
        // files deleted.
        WriteSamplePicture(file, 120, 80);
        WriteSamplePicture(thumbnail, 60, 40);
        // M was taken in from the goods master G-1, or K shares its photo.
        AddStockWithCount(u"M"_s, 1);
        // M starts in the trash, so the delete below is final and does not merely move the row.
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
        // The expectation depends on the sharer alone; deleting in the trash and emptying it must
        // have the same effect on the files.
        const bool kept = c.sharer != Sharer::Nobody;
        EXPECT_EQ(QFile::exists(file), kept);
        EXPECT_EQ(QFile::exists(thumbnail), kept);

        SelectNode(0);
        if (c.sharer == Sharer::GoodsMaster) {
            ClickCell(1, RowOf(u"R"_s));
            bool shown = false;
            // Both handlers are registered before the menu is triggered. The master form's handler
            // clicks EditBtn, which opens the edit form inside it, so the inner handler has to be
            // waiting by then.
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
            // trigger() does not open the menu, so the signal is emitted by hand to run whatever
            // is connected to the menu's opening.
            MainForm->SettingMenu->aboutToShow();
            MainForm->GoodsMasterMenu->trigger();
            EXPECT_TRUE(shown) << "the goods master's edit form shows the picture";
        }
        if (c.sharer == Sharer::StockRow) {
            ClickCell(1, RowOf(u"K"_s));
            // The picture may reach the slot some time after the click, so the check polls for up
            // to five seconds.
            EXPECT_TRUE(QTest::qWaitFor([] { return WarehousingForm->PhotoSlots->Images[0]->Picture().HasGraphic(); }, 5000))
                << "K's slot shows the picture";
        }
    }
}

TEST_F(MainFormDeletes, TheStocktakingFlagLeavesASetsComponentsAsStored)
{
    // Each flag direction is run on the set alone and on a range with a plain item, so that a set
    // handled singly and one handled among others are both covered.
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
        // The selection below is a range of rows. X directly after S guarantees that the range
        // holds these two and no component row.
        ASSERT_EQ(RowOf(u"X"_s), RowOf(u"S"_s) + 1);
        SelectRows(RowOf(u"S"_s), c.withPlainItem ? RowOf(u"X"_s) : RowOf(u"S"_s));
        (c.on ? MainForm->CheckOnMenu : MainForm->CheckOffMenu)->trigger();
        // A flag that is off reads back as an empty string, not as 0.
        const QString flag = c.on ? u"1"_s : QString();
        EXPECT_EQ(Rows(u"SELECT 棚卸 FROM 在庫データ WHERE 品番='S'"_s)[0][0], flag);
        // When only the set was selected, X must still be without the flag, whichever way the
        // command went.
        EXPECT_EQ(Rows(u"SELECT 棚卸 FROM 在庫データ WHERE 品番='X'"_s)[0][0], c.withPlainItem ? flag : QString());
        EXPECT_EQ(Components(), u"S|A|1 S|B|3"_s);

        // 分解 still takes S for a set and asks for the count.
        SelectRows(RowOf(u"S"_s), RowOf(u"S"_s));
        boxes_.Answer(vcl::IDYES);
        modal_.Cancels<TDivideNumForm>();
        // Enabled by hand, because click() does nothing on a disabled button and the test is about
        // what the command does once it runs.
        MainForm->DivideBtn->setEnabled(true);
        MainForm->DivideBtn->click();
        ASSERT_FALSE(modal_.Shown().empty());
        EXPECT_EQ(modal_.Shown().back(), u"TDivideNumForm"_s);
        // A refusal would have been a later box and so the last one. The warning being last,
        // together with the count form shown above, proves that S still passed as a set.
        EXPECT_EQ(boxes_.Last().text, u"分解を行うと元に戻す事(分解取消)が出来ない可能性があります。\n処理を続行しますか？"_s)
            << "the warning, and no refusal after it";
    }
}

TEST_F(MainFormDeletes, ALiveItemInTheTrashsListGoesToTheTrashNotForGood)
{
    // A is live and T is in the trash. The same delete in the trash's list must send A to folder
    // 999999 and remove T for good, even when one selection holds both.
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
        // A must not be listed yet, or the barcode entry below would prove nothing.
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
        // A row read in lands below those already listed. With T in row 2 and A in row 3,
        // RowCount() is 4 and last is 3, so the delete takes A alone, or rows 2 to 3 when all are
        // selected. Without A the last row is T.
        const int last = MainForm->StockGrid->RowCount() - 1;
        DeleteRows(c.selectAll ? 2 : last, last);
        EXPECT_EQ(FolderOf(u"A"_s), c.folderOfA);
        EXPECT_EQ(FolderOf(u"T"_s), c.folderOfT);
        // This holds in every case, as A is at most moved to the trash and its warehousing row
        // must survive that.
        EXPECT_EQ(CountRows(u"SELECT * FROM 入庫履歴 WHERE 品番='A'"_s), 1) << "A keeps its history";
    }
}

TEST_F(MainFormDeletes, AnItemASetNamesIsNotDeletedForGoodUnlessTheSetGoesWithIt)
{
    const QString refused = u"品番[A]はセット商品[S]を構成しているため削除できません。"_s;
    // The one set of rows is carried through the whole test: A goes to the trash, is refused twice
    // there, and leaves only once S has joined it.
    AddSet();
    ShowMainWindow();
    DeleteRows(RowOf(u"A"_s), RowOf(u"A"_s));
    ASSERT_EQ(FolderOf(u"A"_s), u"999999"_s) << "into the trash as before";

    SelectNode(kTrashFolderID);
    // The third argument queues an OK for the refusal box, which comes after the question has been
    // answered.
    DeleteRows(RowOf(u"A"_s), RowOf(u"A"_s), true);
    EXPECT_EQ(boxes_.Last().text, refused);
    EXPECT_EQ(FolderOf(u"A"_s), u"999999"_s);

    // Emptying the trash is a second way to a final delete and has to refuse for the same reason,
    // leaving A and both component rows in place.
    EmptyTrash(true);
    EXPECT_EQ(boxes_.Last().text, refused);
    EXPECT_EQ(FolderOf(u"A"_s), u"999999"_s);
    EXPECT_EQ(Components(), u"S|A|1 S|B|3"_s);

    // With the set in the trash too, both go and no component row names either.
    Exec(u"UPDATE 在庫データ SET フォルダＩＤ=999999 WHERE 品番='S'"_s);
    EmptyTrash();
    EXPECT_EQ(FolderOf(u"A"_s), u"gone"_s);
    EXPECT_EQ(FolderOf(u"S"_s), u"gone"_s);
    // B was never in the trash and stays live, although the row that tied it to S has gone
    // together with the set.
    EXPECT_EQ(FolderOf(u"B"_s), u"0"_s);
    EXPECT_EQ(Components(), QString());
}

TEST_F(MainFormDeletes, OnlyARowStoredInTheTrashAndDeletedInTheTrashsListGoesForGood)
{
    enum class Road { AsListed, MovedByAnotherCopy, ReadInByGoodsNumber };
    // Two things vary: the list in which the delete is given and the folder stored at that moment.
    // Only when both are the trash may X go for good; each other combination must end in folder
    // 999999.
    struct Case {
        const char* name;
        int list;        // the folder whose list is shown
        int storedFirst; // X's folder when the window opens
        Road road;
        QString after;   // X's folder afterwards, "gone" when deleted for good
        bool listedAfter;
    } const cases[] = {
        {"root's list, stored in the root", 0, 0, Road::AsListed, u"999999"_s, false},
        {"root's list, moved to the trash by another copy", 0, 0, Road::MovedByAnotherCopy, u"999999"_s, false},
        {"root's list, a trashed item read in by its goods number", 0, kTrashFolderID, Road::ReadInByGoodsNumber,
         u"999999"_s, false},
        {"trash's list, moved out by another copy", kTrashFolderID, kTrashFolderID, Road::MovedByAnotherCopy,
         u"999999"_s, true},
        {"trash's list, a live item read in by its goods number", kTrashFolderID, 0, Road::ReadInByGoodsNumber,
         u"999999"_s, true},
        {"trash's list, stored in the trash", kTrashFolderID, kTrashFolderID, Road::AsListed, u"gone"_s, false},
    };
    const QString ref = u"000\\x.jpg"_s;
    const QString file = Tavrel::GetImageFullPath(ref);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyTables();
        WriteSamplePicture(file, 120, 80);
        // K lies in the root and T in the trash, so that either list has a row besides X.
        AddStockWithCount(u"K"_s, 1);
        AddStockWithCount(u"T"_s, 1);
        AddStockWithCount(u"X"_s, 5);
        // Gives X a shipment row besides its warehousing row, so that the checks below can see
        // both histories kept or removed.
        AddShipment(u"X"_s, 2);
        Exec(u"UPDATE 在庫データ SET フォルダＩＤ=999999 WHERE 品番='T'"_s);
        Exec(u"UPDATE 在庫データ SET 写真１='%1', フォルダＩＤ=%2 WHERE 品番='X'"_s.arg(ref).arg(c.storedFirst));
        ShowMainWindow();
        SelectNode(c.list);
        if (c.road == Road::ReadInByGoodsNumber) {
            // X has to be absent from the folder's own list, so that its later presence comes from
            // the barcode entry.
            ASSERT_EQ(RowOf(u"X"_s), -1);
            ReadInByBarcode(u"X"_s);
        }
        ASSERT_NE(RowOf(u"X"_s), -1) << "X is listed";
        // Changes the stored folder behind the open window: a row from the root goes to the trash
        // and one from the trash to the root. The grid still shows the old list, so the command
        // has to go by the database.
        if (c.road == Road::MovedByAnotherCopy)
            Exec(u"UPDATE 在庫データ SET フォルダＩＤ=%1 WHERE 品番='X'"_s.arg(c.storedFirst == 0 ? kTrashFolderID : 0));
        const std::size_t boxesBefore = boxes_.Shown().size();
        DeleteRows(RowOf(u"X"_s), RowOf(u"X"_s));
        // Exactly one more box means that the delete was neither refused nor followed by a second
        // message.
        EXPECT_EQ(boxes_.Shown().size(), boxesBefore + 1) << "the question alone";
        EXPECT_EQ(FolderOf(u"X"_s), c.after);
        // The histories and the photo share the fate of the stock row: all stay when it is only
        // moved, and all go when it is deleted for good.
        const bool kept = c.after != u"gone"_s;
        EXPECT_EQ(CountRows(u"SELECT * FROM 入庫履歴 WHERE 品番='X'"_s), kept ? 1 : 0);
        EXPECT_EQ(CountRows(u"SELECT * FROM 販売データ WHERE 品番='X'"_s), kept ? 1 : 0);
        EXPECT_EQ(QFile::exists(file), kept);
        // A row that ends in the trash leaves the root's list but stays in the trash's list, so
        // the same stored folder gives different results here.
        EXPECT_EQ(RowOf(u"X"_s) != -1, c.listedAfter) << "the list shows what is stored";
        EXPECT_EQ(FolderOf(u"K"_s), u"0"_s);
        EXPECT_EQ(FolderOf(u"T"_s), u"999999"_s);
    }
}

TEST_F(MainFormDeletes, ASetAndItsComponentsSelectedInTheTrashGoTogether)
{
    const QString refused = u"品番[A]はセット商品[S]を構成しているため削除できません。"_s;
    // Both storing orders are tried, since a check made row by row could meet A while S is still
    // stored in one order and after S has gone in the other. The third case leaves S live, so the
    // refusal must remain.
    struct Case {
        const char* name;
        QStringList storedOrder;
        QStringList inTrash;
        bool refused;
    } const cases[] = {
        {"components stored first", {u"A"_s, u"B"_s, u"S"_s}, {u"A"_s, u"B"_s, u"S"_s}, false},
        {"set stored first", {u"S"_s, u"A"_s, u"B"_s}, {u"A"_s, u"B"_s, u"S"_s}, false},
        {"a component alone in the trash, the set live", {u"A"_s, u"B"_s, u"S"_s}, {u"A"_s}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyTables();
        // The insertion order is what the first two cases differ in. S gets a stock of 5 and is
        // added as a set; its components get 10 each.
        for (const QString& g : c.storedOrder)
            AddStockWithCount(g, g == u"S"_s ? 5 : 10, g == u"S"_s);
        Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'A', 1, 0)"_s);
        Exec(u"INSERT INTO 群体マスタ (親品番, 子品番, 個数, 順位) VALUES ('S', 'B', 3, 1)"_s);
        for (const QString& g : c.inTrash)
            Exec(u"UPDATE 在庫データ SET フォルダＩＤ=999999 WHERE 品番='%1'"_s.arg(g));
        ShowMainWindow();
        SelectNode(kTrashFolderID);
        // Two of the grid's rows hold no goods, so three goods in the trash make a RowCount() of
        // 5. This makes sure that Ctrl+A selects exactly the goods of the case.
        ASSERT_EQ(MainForm->StockGrid->RowCount() - 2, c.inTrash.size());
        // Ctrl+A in the list, then 在庫削除.
        QApplication::setActiveWindow(MainForm);
        MainForm->StockGrid->setFocus();
        QTest::keyClick(MainForm->StockGrid, Qt::Key_A, Qt::ControlModifier);
        boxes_.Answer(vcl::IDYES);
        // An OK is queued only where a refusal is due; otherwise the question stays the last box,
        // which the check on the last text relies on.
        if (c.refused)
            boxes_.Answer(vcl::IDOK);
        MainForm->DeleteStockBtn->click();
        EXPECT_EQ(boxes_.Last().text, c.refused ? refused : u"選択されている在庫を削除してもよろしいですか"_s);
        for (const QString& g : c.inTrash)
            EXPECT_EQ(FolderOf(g), c.refused ? u"999999"_s : u"gone"_s) << g.toStdString();
        if (c.refused) {
            EXPECT_EQ(Components(), u"S|A|1 S|B|3"_s);
            EXPECT_NE(RowOf(u"A"_s), -1) << "still listed in the trash";
        } else {
            EXPECT_FALSE(NamedByComponents(c.inTrash));
            // With nothing left to list the grid is hidden, so its visibility is checked here and
            // not its rows.
            EXPECT_FALSE(MainForm->StockGrid->isVisible()) << "the trash's list is empty";
        }
    }
}

} // namespace
} // namespace testing_support

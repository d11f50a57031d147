// The stock list on a real project: loading queries and single goods numbers, inserting
// and updating rows with their components, refused writes, moving to the trash box and
// deleting for good with photos, and the stability of row addresses.
#include "tests/model/StockProject.h"

#include "foundation/dao/nsDAO.h"
#include "foundation/dao/nsDAOTransaction.h"
#include "model/Globals.h"
#include "model/StockData.h"
#include "tests/support/TransactionKey.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using stock_testing::StockProject;

namespace {

// Fills a component row in the column order of 群体マスタ: set, child, count, rank. The set's own goods
// number is repeated in the cell, so callers pass the number of the record that will hold it.
typCell Component(const QString& set, const QString& child, double count, int rank)
{
    typCell cell;
    cell.親品番 = set;
    cell.子品番 = child;
    cell.個数 = count;
    cell.順位 = rank;
    return cell;
}

// Adds photo files and one fully linked item to the project fixture. The deletion tests share that
// item, so a change to it shifts the counts they expect.
class StockDataList : public StockProject {
protected:
    // A photo file with its thumbnail under IMAGE/000; returns the stored reference.
    QString AddPhoto(const QString& name) const
    {
        // Opening a file for writing does not create missing folders, so the folder has to be
        // there first. A second call finds it present, which mkpath accepts.
        QDir().mkpath(ImageFolder() + u"/000"_qs);
        // Two files are made per photo: p1.jpg also gets SIp1.jpg, and the deletion tests look for
        // both.
        for (const QString& file : {name, u"SI"_qs + name}) {
            QFile f(ImageFolder() + u"/000/"_qs + file);
            // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in
            // a function that returns a QString. The files stay empty, as the tests ask only
            // whether they exist.
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // The stored reference separates folder and name with a backslash, as in 000\p1.jpg, while
        // the path on disk is built with a slash.
        return u"000\\"_qs + name;
    }
    // Takes the bare file name, not the reference that AddPhoto returns; a thumbnail is asked for
    // with its SI prefix.
    bool PhotoExists(const QString& name) const { return QFile::exists(ImageFolder() + u"/000/"_qs + name); }

    // A set item P in the trash box with photos, shipment, history and components.
    void AddTrashedItemWithEverything()
    {
        ClsStockData item(u"P"_qs);
        item.写真１ = AddPhoto(u"p1.jpg"_qs);
        item.写真３ = AddPhoto(u"p3.jpg"_qs);
        item.フォルダＩＤ = kTrashFolderID;
        item.ColonyCells = {Component(u"P"_qs, u"C"_qs, 1, 1)};
        // Puts P into the table and into Stock, while C and OTHER below are written to the table
        // only. That is why Stock is expected to hold exactly one row after a refused deletion.
        ASSERT_TRUE(Stock.AddStockDataList(&item, false, true, false));
        AddStock(u"C"_qs);
        AddStock(u"OTHER"_qs);
        // P is now a set with component C and at the same time a component of OTHER, so a deletion
        // has to tell the two roles of its goods number apart.
        Exec(u"INSERT INTO 群体マスタ VALUES ('OTHER', 'P', 1, 1)"_qs);
        AddShipment(u"P"_qs, u"2024/01/01"_qs, 1);
        AddWarehousing(u"P"_qs, u"2024/01/01"_qs, 2);
        // The in-memory list gets its own row for P beside the stored shipment, which lets the
        // tests check the list and the table separately.
        ClsSalesData sale;
        sale.GoodsTurn = u"P"_qs;
        Sales.push_back(sale);
    }
};

TEST_F(StockDataList, LoadStockListReplacesTheRowsAndFailsEmpty)
{
    AddStock(u"A"_qs);
    AddStock(u"B"_qs);
    ClsStockDataList list;
    ASSERT_TRUE(list.LoadStockList(u"SELECT * FROM 在庫データ ORDER BY 品番"_qs, true));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].品番, u"B"_qs);
    // A query that finds nothing is a success with an empty list; only a query that cannot run, as
    // below, returns false.
    EXPECT_TRUE(list.LoadStockList(u"SELECT * FROM 在庫データ WHERE 品番='Z'"_qs, false));
    EXPECT_TRUE(list.empty());
    // Fills the list again, so that the failing query has rows to clear and the last check is not
    // met by a list that was empty anyway.
    ASSERT_TRUE(list.LoadStockList(u"SELECT * FROM 在庫データ"_qs, false));
    EXPECT_FALSE(list.LoadStockList(u"SELECT * FROM 無い表"_qs, false));
    EXPECT_TRUE(list.empty());
}

TEST_F(StockDataList, AListReadsEachRowAsAlonePassingRepeatedTextsAsOneCopy)
{
    for (const QString& goods : {u"A"_qs, u"B"_qs, u"C"_qs})
        AddStock(goods);
    // Repeated texts, one with a line break, one with a character outside the code page.
    Exec(u"UPDATE 在庫データ SET 単位 = '個', 保管場所 = '棚🍣', 商品説明 = '一行目\\r\\n二行目'"_qs);
    // B differs from its neighbours, so A and C have to share 単位 across a row with another text,
    // and B must not pick up the shared one.
    Exec(u"UPDATE 在庫データ SET 単位 = '箱' WHERE 品番 = 'B'"_qs);
    ClsStockDataList list;
    ASSERT_TRUE(list.LoadStockList(u"SELECT * FROM 在庫データ ORDER BY 品番"_qs, false));
    ASSERT_EQ(list.size(), 3u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i].品番.toStdString());
        // A fresh list for each row, so a lone load cannot draw on texts read by an earlier one.
        ClsStockDataList alone;
        ASSERT_TRUE(alone.LoadFromGoodTurn(list[i].品番, false));
        for (const DFldDef id : {dfGoodsTurn, dfUnit, dfStockPlace, dfExplanation, dfTradeName, dfPurchaseDate})
            EXPECT_EQ(list[i].GetItemDataFromID(id), alone[0].GetItemDataFromID(id)) << id;
    }
    // The character outside the code page comes back as a single question mark, although it takes
    // two UTF-16 units in a QString.
    EXPECT_EQ(list[0].保管場所, u"棚?"_qs);
    // The statement above stored backslash, r, backslash, n as plain characters; loading turns
    // them into a real line break.
    EXPECT_EQ(list[0].商品説明, u"一行目\r\n二行目"_qs);
    // isSharedWith asks whether two strings use the same data block. Equal texts held in separate
    // copies would pass EXPECT_EQ but fail here.
    EXPECT_TRUE(list[0].保管場所.isSharedWith(list[2].保管場所));
    EXPECT_TRUE(list[0].商品説明.isSharedWith(list[1].商品説明));
    EXPECT_TRUE(list[0].単位.isSharedWith(list[2].単位));
    EXPECT_EQ(list[1].単位, u"箱"_qs);
}

TEST_F(StockDataList, LoadFromGoodTurnAppendsRefreshesAndReportsMissingRows)
{
    AddStock(u"A"_qs, u"10"_qs);
    AddStock(u"B"_qs);
    ClsStockDataList list;
    EXPECT_FALSE(list.LoadFromGoodTurn(u"Z"_qs, false));
    ASSERT_TRUE(list.LoadFromGoodTurn(u"A"_qs, false));
    // With true the found row joins those already held, so A stays and B follows it; with false
    // the list starts over.
    ASSERT_TRUE(list.LoadFromGoodTurn(u"B"_qs, true));
    ASSERT_EQ(list.size(), 2u);
    // The address is kept across the next load to show that a row already listed is refreshed in
    // place: the count stays 2 and this pointer sees 原価 go from 10 to 20.
    ClsStockData* a = &list[0];
    Exec(u"UPDATE 在庫データ SET 原価 = 20 WHERE 品番 = 'A'"_qs);
    ASSERT_TRUE(list.LoadFromGoodTurn(u"A"_qs, true));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(a->原価.value, 20);
    // A miss with false still clears the list, so after a failed load the earlier rows are gone.
    EXPECT_FALSE(list.LoadFromGoodTurn(u"Z"_qs, false));
    EXPECT_TRUE(list.empty());
}

TEST_F(StockDataList, QuotesInGoodsNumbersAreStoredAndFound)
{
    // A single quote ends an SQL text literal, so both goods numbers would break any statement
    // that pasted them in unescaped. The set and the child each carry one, covering the write and
    // the two lookups.
    ClsStockData item(u"O'Neil"_qs);
    item.ColonyCells = {Component(u"O'Neil"_qs, u"it's"_qs, 1.5, 1)};
    ASSERT_TRUE(Stock.AddStockDataList(&item, false, true, false));
    ClsStockDataList list;
    ASSERT_TRUE(list.LoadFromGoodTurn(u"O'Neil"_qs, false));
    ASSERT_TRUE(list[0].LoadColony());
    ASSERT_EQ(list[0].ColonyCells.size(), 1u);
    EXPECT_EQ(list[0].ColonyCells[0].子品番, u"it's"_qs);
    EXPECT_EQ(list[0].ColonyCells[0].個数.value, 1.5);
}

TEST_F(StockDataList, AddStoresComponentsInOrderAndReloadsTheRecord)
{
    // The receipt of 3 is on file before the set itself, so the add has something to sum. With
    // nothing shipped the stock is 3, and at a cost of 10 the stock amount is 3 x 10 = 30.
    AddWarehousing(u"SET"_qs, u"2024/01/01"_qs, 3);
    ClsStockData set(u"SET"_qs);
    set.原価 = 10;
    set.群体 = true;
    set.ColonyCells = {Component(u"SET"_qs, u"X"_qs, 1, 1), Component(u"SET"_qs, u"Y"_qs, 2, 2),
                       Component(u"SET"_qs, u"Z"_qs, 3, 3)};
    ClsStockDataList list;
    ASSERT_TRUE(list.AddStockDataList(&set, true, true, true));
    EXPECT_EQ(Rows(u"SELECT 子品番, 個数, 順位 FROM 群体マスタ WHERE 親品番 = 'SET' ORDER BY 順位"_qs),
              (std::vector<QStringList>{{u"X"_qs, u"1"_qs, u"1"_qs}, {u"Y"_qs, u"2"_qs, u"2"_qs}, {u"Z"_qs, u"3"_qs, u"3"_qs}}));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].在庫数.value, 3);
    EXPECT_EQ(set.在庫数.value, 3); // copied back after the reload
    EXPECT_EQ(Rows(u"SELECT 在庫数, 在庫金額 FROM 在庫データ"_qs), (std::vector<QStringList>{{u"3"_qs, u"30"_qs}}));
}

TEST_F(StockDataList, ARefusedInsertIsNotAddedToTheList)
{
    // The unique index is what makes the engine refuse a second row with the same goods number.
    Exec(u"CREATE UNIQUE INDEX 品番一意 ON 在庫データ (品番)"_qs);
    AddStock(u"A"_qs);
    ClsStockData again(u"A"_qs);
    again.ColonyCells = {Component(u"A"_qs, u"X"_qs, 1, 1)};
    ClsStockDataList list;
    EXPECT_FALSE(list.AddStockDataList(&again, false, true, false));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(Rows(u"SELECT * FROM 群体マスタ"_qs).empty()); // the components went back with the row

    ReopenReadOnly();
    // B is not yet stored, so the index has no objection and the refusal comes from the read-only
    // file.
    ClsStockData fresh(u"B"_qs);
    EXPECT_FALSE(list.AddStockDataList(&fresh, false, true, false));
    EXPECT_TRUE(list.empty());
}

TEST_F(StockDataList, UpdateRewritesEntryColumnsAndComponentsButNotTheSums)
{
    ClsStockData item(u"A"_qs);
    item.ColonyCells = {Component(u"A"_qs, u"X"_qs, 1, 1)};
    ASSERT_TRUE(Stock.AddStockDataList(&item, false, true, false));
    // Changes the stored stock behind the record's back. The record was never given a 在庫数, so an
    // update that also wrote this column would lose the 9.
    Exec(u"UPDATE 在庫データ SET 在庫数 = 9"_qs);
    item.商品名 = u"新しい名"_qs;
    // Y takes over the rank of X. The stored components are replaced as a whole and not added to,
    // so X has to be gone afterwards.
    item.ColonyCells = {Component(u"A"_qs, u"Y"_qs, 2, 1)};
    ASSERT_TRUE(Stock.UpdateStockDataList(item, false, false, true));
    EXPECT_EQ(Rows(u"SELECT 商品名, 在庫数 FROM 在庫データ"_qs), (std::vector<QStringList>{{u"新しい名"_qs, u"9"_qs}}));
    EXPECT_EQ(Rows(u"SELECT 子品番 FROM 群体マスタ"_qs), (std::vector<QStringList>{{u"Y"_qs}}));
}

TEST_F(StockDataList, UpdateOfAVanishedRowFailsAndKeepsItsComponents)
{
    // A component row without a stock row for its set, as if the item had been deleted since the
    // record was read.
    Exec(u"INSERT INTO 群体マスタ VALUES ('GONE', 'X', 1, 1)"_qs);
    ClsStockData gone(u"GONE"_qs);
    gone.ColonyCells = {Component(u"GONE"_qs, u"Y"_qs, 1, 1)};
    // An update that matches no stock row counts as a failure, and the component Y must not
    // replace the stored X.
    EXPECT_FALSE(Stock.UpdateStockDataList(gone, false, false, true));
    EXPECT_EQ(Rows(u"SELECT 子品番 FROM 群体マスタ"_qs), (std::vector<QStringList>{{u"X"_qs}}));
}

TEST_F(StockDataList, AFailedComponentLoadNeverWipesTheStoredComponents)
{
    AddStock(u"SET"_qs);
    Exec(u"INSERT INTO 群体マスタ VALUES ('SET', 'X', 1, 1)"_qs);
    // Renaming the table makes the component query fail while its rows survive for the later
    // checks.
    Exec(u"ALTER TABLE 群体マスタ RENAME TO 群体退避"_qs);
    ClsStockData set(u"SET"_qs);
    EXPECT_FALSE(set.LoadColony());
    EXPECT_TRUE(set.ColonyCells.empty());
    // An empty ColonyCells can mean no components or a load that failed; ColonyKnown tells the two
    // apart, and the update relies on it before it replaces stored rows.
    EXPECT_FALSE(set.ColonyKnown());
    Exec(u"ALTER TABLE 群体退避 RENAME TO 群体マスタ"_qs);

    set.商品名 = u"changed"_qs;
    // The table is back, so writing the empty list would now succeed and delete X. The update has
    // to store the name and leave the components alone.
    ASSERT_TRUE(Stock.UpdateStockDataList(set, false, false, true));
    EXPECT_EQ(Rows(u"SELECT 商品名 FROM 在庫データ"_qs), (std::vector<QStringList>{{u"changed"_qs}}));
    EXPECT_EQ(Rows(u"SELECT 子品番 FROM 群体マスタ"_qs), (std::vector<QStringList>{{u"X"_qs}}));

    ASSERT_TRUE(set.LoadColony()); // known again: now an update writes them
    // The same empty list, but this time after a good load: it now means that the set has no
    // components, and the update deletes X.
    set.ColonyCells.clear();
    ASSERT_TRUE(Stock.UpdateStockDataList(set, false, false, true));
    EXPECT_TRUE(Rows(u"SELECT 子品番 FROM 群体マスタ"_qs).empty());
}

TEST_F(StockDataList, DeleteOutsideTheTrashMovesTheItemThere)
{
    AddTrashedItemWithEverything();
    // Takes P out of the trash in the table, then the load below replaces the contents of Stock so
    // that row 0 is P in folder 3.
    Exec(u"UPDATE 在庫データ SET フォルダＩＤ = 3 WHERE 品番 = 'P'"_qs);
    ASSERT_TRUE(Stock.LoadFromGoodTurn(u"P"_qs, false));
    // The pointer leads into Stock itself and the call takes that row out of the list, so it must
    // not be used afterwards.
    ASSERT_TRUE(Tavrel::DeleteStockData(&Stock[0], 3));
    EXPECT_EQ(Rows(u"SELECT フォルダＩＤ FROM 在庫データ WHERE 品番 = 'P'"_qs), (std::vector<QStringList>{{u"999999"_qs}}));
    // The row leaves the list but stays in the table under the trash folder; shipment, photos and
    // the sales list are untouched, so the item can still be brought back whole.
    EXPECT_TRUE(Stock.empty());
    EXPECT_EQ(Rows(u"SELECT COUNT(*) FROM 販売データ"_qs)[0][0], u"1"_qs);
    EXPECT_TRUE(PhotoExists(u"p1.jpg"_qs));
    EXPECT_EQ(Sales.size(), 1u);
}

TEST_F(StockDataList, DeleteInTheTrashRemovesRowsHistoryComponentsAndPhotos)
{
    AddTrashedItemWithEverything();
    // A set whose own stock row is gone holds none of its components back.
    Exec(u"DELETE FROM 在庫データ WHERE 品番 = 'OTHER'"_qs);
    ASSERT_TRUE(Tavrel::DeleteStockData(u"P"_qs, kTrashFolderID));
    EXPECT_TRUE(Rows(u"SELECT * FROM 在庫データ WHERE 品番 = 'P'"_qs).empty());
    EXPECT_TRUE(Rows(u"SELECT * FROM 販売データ"_qs).empty());
    EXPECT_TRUE(Rows(u"SELECT * FROM 入庫履歴"_qs).empty());
    // Its own components go; another set naming it as a component keeps that row.
    EXPECT_EQ(Rows(u"SELECT 親品番, 子品番 FROM 群体マスタ"_qs), (std::vector<QStringList>{{u"OTHER"_qs, u"P"_qs}}));
    for (const QString& file : {u"p1.jpg"_qs, u"SIp1.jpg"_qs, u"p3.jpg"_qs, u"SIp3.jpg"_qs})
        EXPECT_FALSE(PhotoExists(file)) << file.toStdString();
    EXPECT_TRUE(Stock.empty());
    EXPECT_TRUE(Sales.empty());
}

TEST_F(StockDataList, AFailedDeleteKeepsRowsAndPhotos)
{
    AddTrashedItemWithEverything();
    // With the history table gone its deletion cannot run, and the stock and shipment rows have to
    // survive together.
    Exec(u"DROP TABLE 入庫履歴"_qs); // the deletion of the history is refused
    EXPECT_FALSE(Tavrel::DeleteStockData(u"P"_qs, kTrashFolderID));
    EXPECT_EQ(Rows(u"SELECT COUNT(*) FROM 在庫データ WHERE 品番 = 'P'"_qs)[0][0], u"1"_qs);
    EXPECT_EQ(Rows(u"SELECT COUNT(*) FROM 販売データ"_qs)[0][0], u"1"_qs);
    // A removed file does not come back with a rollback, so the photos must outlast a deletion
    // that the database refused.
    for (const QString& file : {u"p1.jpg"_qs, u"SIp1.jpg"_qs, u"p3.jpg"_qs, u"SIp3.jpg"_qs})
        EXPECT_TRUE(PhotoExists(file)) << file.toStdString();
    EXPECT_EQ(Stock.size(), 1u);
}

TEST_F(StockDataList, RowAddressesStayValidWhileOtherRowsComeAndGo)
{
    AddStock(u"KEEP"_qs);
    AddStock(u"DROP"_qs);
    // Descending order puts KEEP at row 0 and DROP after it, so the later deletion does not shift
    // the position of KEEP.
    ASSERT_TRUE(Stock.LoadStockList(u"SELECT * FROM 在庫データ ORDER BY 品番 DESC"_qs, true));
    ClsStockData* keep = Stock.GetStockDataFromGoodsTurn(u"KEEP"_qs);
    ASSERT_NE(keep, nullptr);
    // A hundred additions would make a plain vector of records move its elements several times,
    // leaving the kept pointer dangling.
    for (int i = 0; i < 100; ++i) {
        ClsStockData item(QStringLiteral("N%1").arg(i));
        ASSERT_TRUE(Stock.AddStockDataList(&item, false, true, false));
    }
    ASSERT_TRUE(Tavrel::DeleteStockData(u"DROP"_qs, 0));
    EXPECT_EQ(Stock.GetStockDataFromGoodsTurn(u"KEEP"_qs), keep);
    EXPECT_EQ(keep->品番, u"KEEP"_qs);
    EXPECT_EQ(&Stock[0], keep);
    // Two loaded rows plus 100 added ones, less DROP, gives 101.
    EXPECT_EQ(Stock.size(), 101u);
}

TEST_F(StockDataList, GoodsNumbersOfAGoodsID)
{
    Exec(u"INSERT INTO 在庫データ (品番, 商品ID) VALUES ('A', 'G1')"_qs);
    Exec(u"INSERT INTO 在庫データ (品番, 商品ID) VALUES ('B', 'G2')"_qs);
    Exec(u"INSERT INTO 在庫データ (品番, 商品ID) VALUES ('C', 'G1')"_qs);
    ClsStockDataList list;
    ASSERT_TRUE(list.LoadAllGoodTurn());
    // The leftover entry shows that the result replaces what the vector held before.
    std::vector<UnicodeString> goods{u"old"_qs};
    EXPECT_TRUE(list.getGoodTurnsFromGoodsID(u"G1"_qs, goods));
    EXPECT_EQ(goods, (std::vector<UnicodeString>{u"A"_qs, u"C"_qs}));
    // An unknown goods ID is no failure: the call returns true and empties the vector.
    EXPECT_TRUE(list.getGoodTurnsFromGoodsID(u"G9"_qs, goods));
    EXPECT_TRUE(goods.empty());
}

} // namespace

namespace {

// The stored sums of 在庫データ cannot be written: the engine refuses their UPDATE.
constexpr auto kRefuseSums = u"CREATE TRIGGER refuse_sums BEFORE UPDATE OF 在庫数 ON 在庫データ "
                             u"BEGIN SELECT RAISE(ABORT, 'sums refused'); END";

} // namespace

TEST_F(StockDataList, AnAddWhoseSumsCannotBeStoredStoresNothing)
{
    // The trigger fires only for an UPDATE that names 在庫数, so the inserts of the row and its
    // components pass and the refusal comes once the sums are stored.
    Exec(QString::fromUtf16(kRefuseSums));
    ClsStockData item(u"A"_qs);
    item.ColonyCells = {Component(u"A"_qs, u"X"_qs, 1, 1)};
    // The row and component X are already written when the sums are refused, so both have to be
    // taken back, and the list must not gain a row that the file lacks.
    EXPECT_FALSE(Stock.AddStockDataList(&item, true, true, true));
    EXPECT_TRUE(Stock.empty());
    EXPECT_TRUE(Rows(u"SELECT 品番 FROM 在庫データ"_qs).empty());
    EXPECT_TRUE(Rows(u"SELECT 子品番 FROM 群体マスタ"_qs).empty());
}

TEST_F(StockDataList, AnAddInTheCallersTransactionLeavesTheRollbackToTheCaller)
{
    Exec(QString::fromUtf16(kRefuseSums));
    ClsStockData item(u"A"_qs);
    {
        // The add below runs inside this transaction. It reports the failure but must not end a
        // transaction it did not start.
        nsDAOTransaction outer(DB, nsDAOTransactionTesting::Key());
        ASSERT_TRUE(outer.Started());
        EXPECT_FALSE(Stock.AddStockDataList(&item, false, false, true));
        EXPECT_TRUE(Stock.empty());
    }
    // The block ended without a commit, so the caller's transaction has taken the inserted row
    // back.
    EXPECT_TRUE(Rows(u"SELECT 品番 FROM 在庫データ"_qs).empty());
}

TEST_F(StockDataList, AnUpdateWhoseSumsCannotBeStoredChangesNothing)
{
    ClsStockData item(u"A"_qs);
    item.商品名 = u"元の名"_qs;
    item.ColonyCells = {Component(u"A"_qs, u"X"_qs, 1, 1)};
    ASSERT_TRUE(Stock.AddStockDataList(&item, false, true, true));
    // The receipt follows the add, so the stored sum is out of date and a recalculation has a real
    // change to write. The trigger comes later still, or it would refuse the sums of the add
    // itself.
    AddWarehousing(u"A"_qs, u"2024/01/01"_qs, 5);
    Exec(QString::fromUtf16(kRefuseSums));
    const auto stored = [this] { return Rows(u"SELECT 商品名, 在庫数 FROM 在庫データ"_qs); };
    const auto before = stored();

    const struct {
        const char* what;
        bool summaryOnly;
    } cases[] = {{"entry columns and sums", false}, {"sums only", true}};
    for (const auto& c : cases) {
        // Fetched anew in each pass, as the refused write puts the old values back into the list
        // and the second case has to start from a changed row again.
        ClsStockData& held = Stock[0];
        held.商品名 = u"新しい名"_qs; // the list's own row, changed before the write as the grid does
        held.ColonyCells = {Component(u"A"_qs, u"Y"_qs, 2, 1)};
        EXPECT_FALSE(Stock.UpdateStockDataList(held, c.summaryOnly, true, true)) << c.what;
        EXPECT_EQ(stored(), before) << c.what;
        EXPECT_EQ(Rows(u"SELECT 子品番 FROM 群体マスタ"_qs), (std::vector<QStringList>{{u"X"_qs}})) << c.what;
        EXPECT_EQ(Stock[0].商品名, u"元の名"_qs) << c.what << ": the list holds what the file holds";
    }

    Exec(u"DROP TRIGGER refuse_sums"_qs);
    // The same list row is accepted once the trigger is gone, which ties the refusals to the
    // trigger. Only the sums are written: 在庫数 becomes the 5 received and the name stays.
    ASSERT_TRUE(Stock.UpdateStockDataList(Stock[0], true, true, true));
    EXPECT_EQ(stored(), (std::vector<QStringList>{{u"元の名"_qs, u"5"_qs}}));
    EXPECT_EQ(Stock[0].在庫数.value, 5);
}

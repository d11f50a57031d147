// Shipment rows on real project files: add, load, change and delete, the stored forms of
// kinds, running numbers and multi-line texts, and the filters of the load.
#include "MovementProject.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/nsDAO.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "model/SalesData.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using movement_testing::MovementProject;

namespace {

// Fills only what the tests need; ID, running number and the other columns stay unset, and
// AddSales supplies the ID.
ClsSalesData Shipment(const QString& goods, const QString& date, double count)
{
    ClsSalesData row;
    row.GoodsTurn = goods;
    row.SalesDate = date;
    row.ShipmentCount = count;
    row.Kind = skShipment;
    return row;
}

class SalesData : public MovementProject {
protected:
    // A stock row "A" with two shipments, of 1 and of 2, added to list_.
    void AddTwoShipments()
    {
        AddStock(u"A"_qs, u"a"_qs);
        first_ = Shipment(u"A"_qs, u"2024/01/01"_qs, 1);
        second_ = Shipment(u"A"_qs, u"2024/01/02"_qs, 2);
        // AddSales writes the new ID into the row it is given, so first_ and second_ can later be
        // used to find their rows. The ASSERT leaves only this helper, not the test that called
        // it.
        ASSERT_TRUE(list_.AddSales(&first_, true));
        ASSERT_TRUE(list_.AddSales(&second_, true));
    }

    ClsSalesDataList list_;
    ClsSalesData first_;
    ClsSalesData second_;
};

// The goods numbers in list order, so that one comparison checks both which rows were loaded and
// their order.
std::vector<QString> GoodsOf(const ClsSalesDataList& list)
{
    std::vector<QString> goods;
    for (const ClsSalesData& row : list)
        goods.push_back(row.GoodsTurn);
    return goods;
}

TEST_F(SalesData, AddedRowIsStoredAndLoadsBackWithItsStockColumns)
{
    // Cost 120.5, goods ID G1 and place 棚1 are set on the stock row only; the shipment row never
    // gets them.
    AddStock(u"A-1"_qs, u"りんご"_qs, u"120.5"_qs, 0, u"G1"_qs, u"棚1"_qs);
    ClsSalesData row = Shipment(u"A-1"_qs, u"2024/01/10"_qs, 2.5);
    row.Time = u"093000"_qs;
    row.ShipmentExpense = 10;
    row.SalesPrice = 1500;
    // The amounts are exact binary fractions, so they can be compared with == after the round
    // trip: 1500 - 30.25 = 1469.75.
    row.Fee = 30.25;
    row.TransferAmount = 1469.75;
    row.GrossProfit = 1198.75;
    row.ShipmentName = u"山田商店"_qs;
    row.ShipmentInfo = u"一行目\r\n二行目"_qs;
    row.ZipCode = u"100-0001"_qs;
    row.Address = u"東京都"_qs;
    row.Address2 = u"千代田区"_qs;
    row.Phone = u"03-0000-0000"_qs;
    row.Fax = u"03-0000-0001"_qs;
    row.Mail = u"a@example.jp"_qs;
    row.Remarks = u"備考"_qs;
    row.ChargePerson = u"佐藤"_qs;
    // Replaces the kind set by Shipment(); the stored cell below shows it as 3.
    row.Kind = skReturn;
    row.Addition1 = u"x"_qs;
    row.Addition2 = u"y"_qs;

    ClsSalesDataList list;
    ASSERT_TRUE(list.AddSales(&row, true));
    EXPECT_TRUE(QRegularExpression(u"^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"_qs)
                    .match(row.ID)
                    .hasMatch())
        << row.ID.toStdString();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].ID, row.ID);

    // The two lines are stored as one, with the four characters \r\n between them; an
    // unset running number as 0.
    const auto stored = Rows(u"SELECT 出庫情報, 通し番号, 種別 FROM 販売データ"_qs);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], (QStringList{u"一行目\\r\\n二行目"_qs, u"0"_qs, u"3"_qs}));

    // A second list, so that the values come from the table and not from the row just added.
    ClsSalesDataList loaded;
    ASSERT_TRUE(loaded.SalesLoadFromGoodsTurn(u"A-1"_qs, false));
    ASSERT_EQ(loaded.size(), 1u);
    const ClsSalesData& back = loaded[0];
    EXPECT_EQ(back.ID, row.ID);
    EXPECT_EQ(back.ShipmentInfo, row.ShipmentInfo);
    EXPECT_EQ(back.ShipmentCount.value, 2.5);
    EXPECT_EQ(back.Fee.value, 30.25);
    EXPECT_EQ(back.TransferAmount.value, 1469.75);
    // The running number was never set, but it was stored as 0 and so comes back as 0, not as
    // null.
    EXPECT_EQ(back.SerialNumber.value, 0);
    EXPECT_EQ(back.Kind, skReturn);
    EXPECT_EQ(back.Time, row.Time);
    EXPECT_EQ(back.Address2, row.Address2);
    EXPECT_EQ(back.ChargePerson, row.ChargePerson);
    EXPECT_EQ(back.Addition2, row.Addition2);
    // From here on the values come from the stock row with the same goods number, joined in by the
    // load.
    EXPECT_EQ(back.TradeName, u"りんご"_qs);
    EXPECT_EQ(back.Cost.value, 120.5);
    EXPECT_EQ(back.GoodsID, u"G1"_qs);
    EXPECT_EQ(back.StockPlace, u"棚1"_qs);
}

TEST(SalesDataCells, AreReadByTheirRules)
{
    struct Case {
        const char* kind;
        const char* serial;
        const char* count;
        int wantKind;
        int wantSerial; // nsLong::NullValue for unset
    };
    // An empty kind falls back to skShipment. In a running number the thousands comma is dropped,
    // so 1,234 reads as 1234, and a leading minus is kept. A trailing minus, a letter, too many
    // digits or an empty cell make the whole number null rather than a part of it.
    const Case cases[] = {
        {"", "1,234", "1,500", skShipment, 1234},
        {"5", "-5", "3", 5, -5},
        {"7", "5-", "", skComponent, nsLong::NullValue},
        {"3", "12a", "", skReturn, nsLong::NullValue},
        {"6", "123456789012345678901234567890123", "", skDivision, nsLong::NullValue},
        {"2", "", "", skShipment, nsLong::NullValue},
    };
    TSLtabCL table;
    table.SetTitle(1, u"種別"_qs);
    table.SetTitle(2, u"通し番号"_qs);
    table.SetTitle(3, u"出庫数"_qs);
    table.SetTitle(4, u"出庫情報"_qs);
    // Table rows count from 1, while the list made from them counts from 0.
    uint32_t r = 1;
    for (const Case& c : cases) {
        table.SetCell(r, 1u, c.kind);
        table.SetCell(r, 2u, c.serial);
        table.SetCell(r, 3u, c.count);
        // The cell holds the literal characters backslash, r, backslash, n; the list must hold
        // real line ends, including the one at the end.
        table.SetCell(r, 4u, "a\\r\\nb\\r\\n");
        ++r;
    }
    ClsSalesDataList list;
    list.resize(9); // replaced, not added to
    ASSERT_TRUE(list.MakeListFromLtab(table));
    ASSERT_EQ(list.size(), std::size(cases));
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(cases[i].serial);
        EXPECT_EQ(list[i].Kind, cases[i].wantKind);
        EXPECT_EQ(list[i].SerialNumber.value, cases[i].wantSerial);
        EXPECT_EQ(list[i].ShipmentInfo, u"a\r\nb\r\n"_qs);
    }
    EXPECT_EQ(list[0].ShipmentCount.value, 1500);
    // An empty count stays null and does not become 0.
    EXPECT_TRUE(list[2].ShipmentCount.IsNull());
}

TEST_F(SalesData, WholeProjectOptionLoadsEveryRowElseTheGoodsNumberOrTheSelectedFolder)
{
    // The fourth argument is the stock folder: A lies in the root folder 0, B and C in folder 5.
    // NOSTOCK below gets a shipment but no stock row.
    AddStock(u"A"_qs, u"a"_qs, {}, 0);
    AddStock(u"B"_qs, u"b"_qs, {}, 5);
    AddStock(u"C"_qs, u"c"_qs, {}, 5);
    ClsSalesDataList list;
    for (const char* goods : {"A", "B", "C", "NOSTOCK"}) {
        ClsSalesData row = Shipment(QString::fromLatin1(goods), u"2024/01/01"_qs, 1);
        ASSERT_TRUE(list.AddSales(&row, true));
    }

    SummaryOption.IsWSHWhole = true;
    ClsSalesDataList loaded;
    // With the option on, the goods number passed in does not narrow the load.
    ASSERT_TRUE(loaded.SalesLoadFromGoodsTurn(u"A"_qs, false));
    // A row whose goods number has no stock row is not loaded.
    EXPECT_EQ(GoodsOf(loaded), (std::vector<QString>{u"A"_qs, u"B"_qs, u"C"_qs}));

    SummaryOption.IsWSHWhole = false;
    // The same list is loaded again and again; each load replaces its rows, so nothing of the
    // three before may remain.
    ASSERT_TRUE(loaded.SalesLoadFromGoodsTurn(u"B"_qs, true));
    EXPECT_EQ(GoodsOf(loaded), (std::vector<QString>{u"B"_qs}));

    ClsStockFolderData folder5;
    folder5.ID = 5;
    SelectStockFolder.Set(&folder5);
    // An empty goods number makes the selected folder decide: folder 5 holds B and C.
    ASSERT_TRUE(loaded.SalesLoadFromGoodsTurn(u""_qs, false));
    EXPECT_EQ(GoodsOf(loaded), (std::vector<QString>{u"B"_qs, u"C"_qs}));

    SelectStockFolder.Clear(); // none: the root folder 0
    ASSERT_TRUE(loaded.SalesLoadFromGoodsTurn(u""_qs, false));
    EXPECT_EQ(GoodsOf(loaded), (std::vector<QString>{u"A"_qs}));
}

TEST_F(SalesData, RowsComeBySalesDate)
{
    AddStock(u"A"_qs, u"a"_qs, {}, 0);
    ClsSalesDataList list;
    // Added out of order, so neither the order of adding nor its reverse would pass. With the
    // first and the last of three rows right, the middle one must be right too.
    for (const char* date : {"2024/03/01", "2023/12/31", "2024/01/15"}) {
        ClsSalesData row = Shipment(u"A"_qs, QString::fromLatin1(date), 1);
        ASSERT_TRUE(list.AddSales(&row, true));
    }
    ClsSalesDataList loaded;
    ASSERT_TRUE(loaded.SalesLoadFromGoodsTurn(u"A"_qs, false));
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0].SalesDate, u"2023/12/31"_qs);
    EXPECT_EQ(loaded[2].SalesDate, u"2024/03/01"_qs);
}

TEST_F(SalesData, GoodsNumbersWithQuotesAreQuotedSafely)
{
    // Unquoted, this goods number would widen every condition it stands in to every row.
    const QString odd = u"X' OR '1'='1' OR '"_qs;
    AddStock(u"A"_qs, u"a"_qs, {}, 0);
    // AddStock is given the quotes already doubled. The stock row then carries the same number as
    // odd, which the load needs, since a shipment without a stock row is not loaded.
    AddStock(u"X'' OR ''1''=''1'' OR ''"_qs, u"odd"_qs, {}, 0);
    ClsSalesDataList list;
    ClsSalesData plain = Shipment(u"A"_qs, u"2024/01/01"_qs, 1);
    ClsSalesData quoted = Shipment(odd, u"2024/01/02"_qs, 1);
    ASSERT_TRUE(list.AddSales(&plain, true));
    ASSERT_TRUE(list.AddSales(&quoted, true));

    // With the whole-project option on, the goods number would not be used as a condition and the
    // load would show nothing about its quoting.
    SummaryOption.IsWSHWhole = false;
    ClsSalesDataList loaded;
    ASSERT_TRUE(loaded.SalesLoadFromGoodsTurn(odd, false));
    EXPECT_EQ(GoodsOf(loaded), (std::vector<QString>{odd}));

    // Deleting the odd row leaves the other one.
    ASSERT_EQ(list.Delete(&list[1]), Tavrel::RowDeletion::Deleted);
    // A condition widened by the quotes would have deleted the row of A as well.
    EXPECT_EQ(Rows(u"SELECT 品番 FROM 販売データ"_qs), (std::vector<QStringList>{{u"A"_qs}}));
}

TEST_F(SalesData, UpdateChangedRewritesTheChangedColumnsOfTheRowFoundByGoodsNumberAndID)
{
    AddTwoShipments();
    // The row as it was read. UpdateChanged compares it with the changed one to decide which
    // columns to write, so it must be copied before the edits.
    const ClsSalesData stored = second_;
    second_.ShipmentCount = 7;
    second_.ShipmentInfo = u"上\r\n下"_qs;
    second_.SerialNumber = 42;
    // Another copy's note, in a column this change leaves as it was, stays.
    Exec(u"UPDATE 販売データ SET 備考='他' WHERE ID='%1'"_qs.arg(second_.ID));
    ASSERT_TRUE(ClsSalesDataList::UpdateChanged(stored, second_));
    // The first row is untouched. The second has the three new values, with the line end stored as
    // the four characters, and keeps the note 他, because the note is the same in both copies
    // passed in.
    EXPECT_EQ(Rows(u"SELECT 出庫数, 出庫情報, 通し番号, 備考 FROM 販売データ ORDER BY 販売日"_qs),
              (std::vector<QStringList>{{u"1"_qs, {}, u"0"_qs, {}}, {u"7"_qs, u"上\\r\\n下"_qs, u"42"_qs, u"他"_qs}}));
    EXPECT_EQ(list_[1].ShipmentCount.value, 2); // the list itself is not changed

    // A row that is not in the table is reported, not taken as rewritten.
    ClsSalesData stranger = stored;
    stranger.ID = u"{00000000-0000-0000-0000-000000000000}"_qs;
    ClsSalesData changedStranger = stranger;
    // The counts must differ, so that there is a column to write and the answer turns on the
    // missing row.
    changedStranger.ShipmentCount = 8;
    EXPECT_FALSE(ClsSalesDataList::UpdateChanged(stranger, changedStranger));
}

TEST_F(SalesData, DeleteOfTheSecondOfTwoRowsKeepsTheFirst)
{
    AddTwoShipments();
    // second_ is the test's own copy, not an element of the list; the list's row is found by what
    // it holds, not by its address.
    ASSERT_EQ(list_.Delete(&second_), Tavrel::RowDeletion::Deleted);
    ASSERT_EQ(list_.size(), 1u);
    EXPECT_EQ(list_[0].ID, first_.ID);
    EXPECT_EQ(Rows(u"SELECT ID FROM 販売データ"_qs), (std::vector<QStringList>{{first_.ID}}));

    // Deleting it again finds no row: told as gone, not as a failure, and the list keeps its row.
    EXPECT_EQ(list_.Delete(&second_), Tavrel::RowDeletion::Gone);
    EXPECT_EQ(list_.size(), 1u);
}

TEST_F(SalesData, DeleteSalesDataWorksOnTheSharedList)
{
    AddStock(u"A"_qs, u"a"_qs, {}, 0);
    // Sales is shared by the whole program, so rows left by another test are removed before the
    // list is checked for being empty.
    Sales.clear();
    ClsSalesData row = Shipment(u"A"_qs, u"2024/01/01"_qs, 1);
    ASSERT_TRUE(Sales.AddSales(&row, true));
    ASSERT_EQ(Tavrel::DeleteSalesData(&row), Tavrel::RowDeletion::Deleted);
    EXPECT_TRUE(Sales.empty());
    EXPECT_TRUE(Rows(u"SELECT ID FROM 販売データ"_qs).empty());
}

TEST_F(SalesData, GetSalesDataFromGoodsTurnCopiesTheRowsOfOneGoodsNumber)
{
    AddStock(u"A"_qs, u"a"_qs, {}, 0);
    AddStock(u"B"_qs, u"b"_qs, {}, 0);
    ClsSalesDataList list;
    ClsSalesData row = Shipment(u"A"_qs, u"2024/01/01"_qs, 1);
    ASSERT_TRUE(list.AddSales(&row, true));

    // Starts with three blank rows to show that the result replaces what the vector held. For B,
    // which has no shipments, the answer is false and the vector is emptied.
    std::vector<ClsSalesData> out(3);
    EXPECT_TRUE(list.GetSalesDataFromGoodsTurn(u"A"_qs, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].ID, row.ID);
    EXPECT_FALSE(list.GetSalesDataFromGoodsTurn(u"B"_qs, out));
    EXPECT_TRUE(out.empty());
}

// With the whole-project option on, the list still reads only the goods number asked for.
TEST_F(SalesData, GetSalesDataFromGoodsTurnReadsOneGoodsNumberUnderTheWholeProjectOption)
{
    // A precondition: if the fixture left the option off, this test would not cover the case it is
    // for.
    ASSERT_TRUE(SummaryOption.IsWSHWhole);
    AddStock(u"A"_qs, u"a"_qs, {}, 0);
    AddStock(u"B"_qs, u"b"_qs, {}, 0);
    ClsSalesDataList list;
    ClsSalesData a = Shipment(u"A"_qs, u"2024/01/01"_qs, 1);
    ClsSalesData b = Shipment(u"B"_qs, u"2024/01/02"_qs, 1);
    ASSERT_TRUE(list.AddSales(&a, true));
    ASSERT_TRUE(list.AddSales(&b, true));

    std::vector<ClsSalesData> out;
    EXPECT_TRUE(list.GetSalesDataFromGoodsTurn(u"A"_qs, out));
    // The call reloads the list itself: it held A and B and now holds A alone. A caller must not
    // count on the earlier rows still being there.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].GoodsTurn, u"A"_qs);
}

TEST_F(SalesData, WritesThatTheDatabaseRefusesAreReportedAndRolledBack)
{
    AddStock(u"A"_qs, u"a"_qs, {}, 0);
    ClsSalesDataList list;
    ClsSalesData kept = Shipment(u"A"_qs, u"2024/01/01"_qs, 1);
    ASSERT_TRUE(list.AddSales(&kept, true));
    ReopenReadOnly();

    // Both ways of adding must report the refusal: with a transaction of its own, and without one.
    for (const bool own : {true, false}) {
        ClsSalesData row = Shipment(u"A"_qs, u"2024/01/02"_qs, 1);
        EXPECT_FALSE(list.AddSales(&row, own));
        // 36 characters of the GUID and its two braces. The ID is set before the write is tried,
        // so it remains after a failure.
        EXPECT_EQ(row.ID.size(), 38); // the caller's row keeps its new ID
    }
    // The list must not run ahead of the table: a refused insert adds no row, and a refused delete
    // below removes none.
    EXPECT_EQ(list.size(), 1u);
    ClsSalesData changed = kept;
    changed.ShipmentCount = 2;
    EXPECT_FALSE(ClsSalesDataList::UpdateChanged(kept, changed));
    EXPECT_EQ(list.Delete(&kept), Tavrel::RowDeletion::Failed);
    EXPECT_EQ(list.size(), 1u);
    // None of the failed writes may leave its transaction open.
    EXPECT_EQ(DB.GetDataBase()->TransactionDepth(), 0);
    EXPECT_EQ(Rows(u"SELECT ID FROM 販売データ"_qs), (std::vector<QStringList>{{kept.ID}}));
}

TEST_F(SalesData, InsertInTheCallersTransactionGoesWithIt)
{
    AddStock(u"A"_qs, u"a"_qs, {}, 0);
    ClsSalesDataList list;
    ASSERT_TRUE(DB.BeginTrans());
    ClsSalesData row = Shipment(u"A"_qs, u"2024/01/01"_qs, 1);
    // With false, AddSales joins the transaction already open: the depth stays 1, and the caller's
    // rollback takes the row away. A commit of its own here would have left the row in the table.
    ASSERT_TRUE(list.AddSales(&row, false));
    EXPECT_EQ(DB.GetDataBase()->TransactionDepth(), 1);
    ASSERT_TRUE(DB.RollBack());
    EXPECT_TRUE(Rows(u"SELECT ID FROM 販売データ"_qs).empty());
}

TEST(SalesDataText, ColumnTextsForExport)
{
    ClsSalesData row;
    row.SerialNumber = 12345;
    // Shown with two decimals, cut and not rounded: 1234.567 gives 1234.56, where rounding would
    // give 1234.57.
    row.ShipmentCount = 1234.567;
    row.SalesPrice = -2.5;
    row.ShipmentInfo = u"a\r\nb"_qs;
    row.ZipCode = u"100-0001"_qs;
    row.SalesDate = u"2024/02/29"_qs;
    // The last three give empty texts: the fee was never set, the kind has no text here, and the
    // warehousing count is no value of a shipment row.
    const std::pair<int, QString> cases[] = {
        {ofSerialNumber, u"12345"_qs},   {ofShipmentCount, u"1234.56"_qs}, {ofSalesPrice, u"-2.5"_qs},
        {ofShipmentDetail, u"a\r\nb"_qs}, {ofZipCode, u"100-0001"_qs},      {ofSalesDate, u"2024/02/29"_qs},
        {ofFee, u""_qs},                 {ofKind, u""_qs},                 {ofWarehousingCount, u""_qs},
    };
    for (const auto& [id, text] : cases)
        EXPECT_EQ(row.GetItemDataFromID(id), text) << id;
    // An unset running number is shown as an empty text, although the table stores it as 0.
    EXPECT_EQ(ClsSalesData().GetItemDataFromID(ofSerialNumber), u""_qs);

    int y = 0, m = 0, d = 0;
    EXPECT_TRUE(row.GetSalesDay(&y, &m, &d));
    // Packs the three parts into one number for a single comparison: 2024 * 10000 + 2 * 100 + 29 =
    // 20240229, a leap day.
    EXPECT_EQ(y * 10000 + m * 100 + d, 20240229);
}

} // namespace

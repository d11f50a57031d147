// The stocktaking, take-back and warehousing-history dialogs, opened from the main window's
// commands on a real project, pressed through their buttons with boxes answered by script.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "mainwindow/MainFrm.h"
#include "model/Globals.h"
#include "model/SalesData.h"
#include "model/StockSummary.h"
#include "model/WarehousingHistory.h"
#include "movements/CalendarFrm.h"
#include "movements/DeliveryFrm.h"
#include "movements/InventoryFrm.h"
#include "movements/MovementTexts.h"
#include "movements/ReturnFrm.h"
#include "movements/WarehousingRefFrm.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/MessageBox.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"
#include "tests/support/KeyWalk.h"
#include "tests/support/ScopedSeam.h"

#include <QScopedValueRollback>
#include <QTest>

using namespace Qt::StringLiterals;

namespace testing_support {
namespace {

// Seeds a project with goods and history rows, opens the stocktaking, take-back and
// warehousing-history dialogs by clicking the main window's buttons, and compares what they show
// and store with figures worked out by hand. A test adds goods, then history, then has the stock
// row recomputed, shows the main window and selects the item, in that order, because each step
// reads what the one before it stored. The dialogs are modal: the script for a dialog is
// registered before the click that opens it, and the answers to message boxes are queued before
// the press that raises them. ManageMode tells where a dialog stands: 1 while browsing, 2 for a
// new entry, 3 for changing a row. Results are read back from the tables as well as from the
// dialogs, so a correct display cannot hide a wrong write.
class HistoryDialogs : public MainFormCommands {
protected:
    // Puts the clock and the list sorting into a known state on top of the base fixture's setup,
    // so that a test does not depend on the day it runs or on the test before it.
    void SetUp() override
    {
        MainFormCommands::SetUp();
        // The date inputs propose today, and the tests compare them with 2026/03/01. The history
        // dates used here lie on or before that day.
        now_.emplace(vcl::SetNowForTesting, QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30)));
        // A sort order kept from an earlier test could change which row comes first, and RowOfKind
        // takes the first match.
        GridSortDeliveryShipmentList = {};
    }

    // Adds an item with a 原価 of 100, the figure that later shows up as the cost of a take-back and
    // in the amount totals. The extra columns and values are pasted into the lists as they stand,
    // so both strings must name the same number of entries, separated by commas. No stock count is
    // given; Summarise works it out from the history.
    void Goods(const QString& goods, const QString& extraColumns = {}, const QString& extraValues = {}) const
    {
        AddStock(goods, u"原価"_s + (extraColumns.isEmpty() ? QString() : u", "_s + extraColumns),
                 u"100"_s + (extraValues.isEmpty() ? QString() : u", "_s + extraValues));
    }
    // Stores one row on the warehousing side, by default an ordinary warehousing. Its time is
    // fixed at 09:00, before the 12:00 of Ship, so on the same date the goods come in before they
    // go out. The ASSERT leaves this helper only; the calling test runs on after a failure.
    static void Warehouse(const QString& goods, const QString& date, double count, int kind = whWarehousing)
    {
        ClsWarehousingHistoryList list;
        ClsWarehousingHistory row;
        row.GoodsTurn = goods;
        row.Date = date;
        row.Time = u"090000"_s;
        row.WarehousingCount = count;
        row.Purchase = 500;
        row.Cost = 100;
        row.Kind = kind;
        ASSERT_TRUE(list.Add(&row, true));
    }
    // Stores one row on the shipment side, also used for returns, divisions and components through
    // the kind. The transfer amount matters to take-backs, whose profit is a share of it. The
    // customer and the person in charge are fixed, and the take-back test expects to find just
    // these two proposed in the inputs.
    static void Ship(const QString& goods, const QString& date, double count, double transfer = 0,
                     int kind = skShipment, double grossProfit = 0)
    {
        ClsSalesDataList list;
        ClsSalesData row;
        row.GoodsTurn = goods;
        row.SalesDate = date;
        row.Time = u"120000"_s;
        row.ShipmentCount = count;
        row.TransferAmount = transfer;
        row.GrossProfit = grossProfit;
        row.ShipmentName = u"客先A"_s;
        row.ChargePerson = u"担当B"_s;
        row.Kind = kind;
        ASSERT_TRUE(list.AddSales(&row, true));
    }
    // Recomputes the item's stock row from its history, so it has to come after the last
    // Warehouse, Ship or direct UPDATE of the history. With 10 warehoused and 2 shipped, 在庫数
    // becomes 8.
    static void Summarise(const QString& goods)
    {
        const ClsStockData key(goods);
        ASSERT_TRUE(Tavrel::UpdateOneStockSummaryField(&key, true));
    }
    QString Stored(const QString& goods, const QString& column) const
    {
        const auto rows = Rows(u"SELECT %1 FROM 在庫データ WHERE 品番='%2'"_s.arg(column, goods));
        return rows.empty() ? u"<none>"_s : rows[0][0];
    }
    // Counts the item's rows on the warehousing side, whatever their kind. Stocktakings and
    // take-backs are stored there too and raise the count; shipments live in 販売データ and do not.
    int HistoryCount(const QString& goods) const
    {
        return CountRows(u"SELECT ID FROM 入庫履歴 WHERE 品番='%1'"_s.arg(goods));
    }
    // Makes the item the current one in the main window, which is what the dialogs open on. Data
    // rows start at 2, below the title and the totals, so a smaller number means the item is not
    // in the list. The buttons are then brought into line with the new selection, since the tests
    // go on to click them.
    void Select(const QString& goods) const
    {
        const int row = RowOf(goods);
        ASSERT_GE(row, 2);
        SelectRows(row, row);
        MainForm->SetButtonAndMenuEnabled(0);
    }
    // Selects a history row the way a person does, with a mouse press in the middle of its first
    // data column, so that the dialog's own reaction to a selection runs and its buttons follow.
    // The row is expected to come from RowOfKind and to exist.
    static void ClickHistoryRow(THistoryDlgForm& form, int row)
    {
        const TRect cell = form.ShipmentGrid->CellRect(1, row);
        QTest::mouseClick(form.ShipmentGrid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
    }
    // The data row of the merged row with that kind and side.
    static int RowOfKind(THistoryDlgForm& form, int kind, bool shipment)
    {
        // Row 0 holds the titles and row 1 the totals, so the search starts at 2. The first match
        // wins: with two shipments in the grid it is the upper one.
        for (int row = 2; row < form.ShipmentGrid->RowCount(); ++row) {
            // Kind and side are compared together, because the warehousing kinds and the shipment
            // kinds are separate sets of constants and the grid merges both sides. A row without
            // an object behind it is passed over.
            const ClsWSHistory* merged = Tavrel::HistoryRowObject(*form.ShipmentGrid, row);
            if (merged && merged->Kind == kind && merged->IsShipment == shipment)
                return row;
        }
        // No such row. The cancel tests rely on this value to show that a row has left the grid.
        return -1;
    }
    // Reads a cell by its field, not by a fixed column number, since the dialog's column table
    // decides where a field stands. A GridCol of 0 or less means the field is not in the grid, and
    // "<hidden>" then makes the failure message say so.
    static QString Cell(THistoryDlgForm& form, int row, OFldDef id)
    {
        for (const DFldStru& column : form.HistoryColumns)
            if (column.FieldID == id && column.GridCol > 0)
                return form.ShipmentGrid->ReadCell(row, column.GridCol);
        return u"<hidden>"_s;
    }

    // Runs statements through a second connection, as another copy of the program would.
    static void OtherCopy(std::initializer_list<QString> statements)
    {
        nsDAODataBase other;
        ASSERT_TRUE(other.Init());
        // Opens the same project file as the program under test, with the project's password, but
        // through a separate database object, so the open dialog learns nothing of the change
        // until it reads the file again.
        ASSERT_TRUE(other.GetDataBaseFromPath(DB.GetDataBase()->Path(), false, false, Tavrel::GetProjectDBPassword()));
        for (const QString& sql : statements)
            ASSERT_TRUE(other.Execute(sql)) << sql.toStdString();
        // Closed before the helper returns, so the second connection is gone by the time the
        // dialog goes on to its own commit.
        other.Close();
    }

    // Holds the replaced clock for the length of a test. Being an optional, it can be filled in
    // SetUp and filled again by a test that needs a later hour; emplace destroys the earlier seam
    // before it sets the new one.
    std::optional<ScopedSeam<std::optional<QDateTime>>> now_;
};

// ---- stocktaking

TEST_F(HistoryDialogs, StocktakingFromTheMainWindowWritesTheTypedCount)
{
    // Three counts for items that hold 5. "1,234" shows that the thousands separator is accepted
    // and stored as 1234. An empty count is refused and the 5 stays. A count equal to the balance
    // is still a stocktaking and gets its own history row.
    struct Case {
        const char* goods;
        QString typed;
        QString message; // empty: written
        QString stored;
    } const cases[] = {
        {"C1", u"1,234"_s, {}, u"1234"_s},
        {"C2", u""_s, u"在庫数が入力されてません。"_s, u"5"_s},
        {"C3", u"5"_s, {}, u"5"_s},
    };
    // The goods are stored before the main window is shown, so they are in its list when Select
    // looks for them.
    for (const Case& c : cases) {
        Goods(QString::fromLatin1(c.goods));
        Warehouse(QString::fromLatin1(c.goods), u"2026/01/01"_s, 5);
        Summarise(QString::fromLatin1(c.goods));
    }
    ShowMainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods);
        const QString goods = QString::fromLatin1(c.goods);
        Select(goods);
        // The warehousing row is already there, so the comparison at the end is against this
        // number and not against zero.
        const int before = HistoryCount(goods);
        // Registered ahead of the button press below, because that press returns only once the
        // dialog has closed. The captured references stay valid for the same reason.
        modal_.On<TInventoryForm>([&](TInventoryForm& f) {
            EXPECT_EQ(f.Caption(), u"棚卸処理"_s);
            // The same button serves twice: the first press opens the input and proposes the
            // present balance and today's date, the second one commits what was typed.
            f.InventoryBtn->click();
            ASSERT_EQ(f.ManageMode, 2);
            EXPECT_EQ(f.NumberRemainEdit->Text(), u"5"_s);
            EXPECT_EQ(f.StockingDayEdit->Text(), u"2026/03/01"_s);
            Type(f.NumberRemainEdit, c.typed);
            // The commit raises one box in either case. A valid count is met by the question,
            // which needs a Yes; a missing count is met by a message that has only to be
            // acknowledged.
            boxes_.Answer(c.message.isEmpty() ? vcl::IDYES : vcl::IDOK);
            f.InventoryBtn->click();
            // After a write the dialog is back to browsing. After a refusal it stays in the input,
            // so the person can correct the value.
            EXPECT_EQ(f.ManageMode, c.message.isEmpty() ? 1 : 2);
        });
        MainForm->InventoryBtn->click();
        EXPECT_EQ(boxes_.Last().text, c.message.isEmpty() ? u"棚卸処理を実行してもよろしいですか"_s : c.message);
        // A stocktaking adds one row to the history, and a refused one adds none.
        EXPECT_EQ(HistoryCount(goods), before + (c.message.isEmpty() ? 1 : 0));
        // Compared as numbers, so the way the database turns the count into text does not matter.
        EXPECT_EQ(Stored(goods, u"在庫数"_s).toDouble(), c.stored.toDouble());
    }
}

// The main list's totals are read while the dialog is still open. Two items hold 5 and 3, in total
// 8. Counting the first as 9 makes 9 + 3 = 12, and cancelling that count brings back 5 + 3 = 8.
TEST_F(HistoryDialogs, TheListsTotalsFollowAStocktakingWhileItsWindowIsOpen)
{
    ShowColumns({dfGoodsTurn, dfStockCount, dfStockAmount});
    for (const auto& [goods, count] : {std::pair{u"C1"_s, 5.0}, std::pair{u"C2"_s, 3.0}}) {
        Goods(goods);
        Warehouse(goods, u"2026/01/01"_s, count);
        Summarise(goods);
    }
    ShowMainWindow();
    Select(u"C1"_s);
    // Repaints the grid before reading it, so the text is that of the present data. GetCells takes
    // the column first and then the row, the other way round from ReadCell; row 1 is the totals
    // row.
    const auto total = [](int id) {
        MainForm->StockGrid->Repaint();
        return MainForm->StockGrid->GetCells(ColOf(id), 1);
    };
    // Adds up the stored 在庫金額 of the items as the expected amount, so the test checks that the
    // list agrees with the file without fixing how the value of an item is worked out.
    const auto storedValue = [this] {
        double sum = 0;
        for (const QStringList& row : Rows(u"SELECT 在庫金額 FROM 在庫データ"_s))
            sum += row[0].toDouble();
        return sum;
    };
    ASSERT_EQ(total(dfStockCount), u"8"_s);
    modal_.On<TInventoryForm>([&](TInventoryForm& f) {
        f.InventoryBtn->click();
        Type(f.NumberRemainEdit, u"9"_s);
        boxes_.Answer(vcl::IDYES);
        f.InventoryBtn->click();
        ASSERT_EQ(f.ManageMode, 1);
        EXPECT_EQ(total(dfStockCount), u"12"_s) << "the committed count";
        EXPECT_EQ(total(dfStockAmount).remove(u',').toDouble(), storedValue());

        // The cancel acts on the selected row. The stocktaking row did not exist when the dialog
        // opened, so it is looked up only now, after the commit.
        ClickHistoryRow(f, RowOfKind(f, whStocktaking, false));
        boxes_.Answer(vcl::IDYES);
        f.InventoryCancelBtn->click();
        EXPECT_EQ(total(dfStockCount), u"8"_s) << "the cancelled count";
        EXPECT_EQ(total(dfStockAmount).remove(u',').toDouble(), storedValue());
    });
    MainForm->InventoryBtn->click();
}

// A count dated between two movements. 4 came in on 1 January and 3 went out on 15 February; a
// count of 10 on 1 February sets the balance there, and the later shipment takes it to 10 - 3 = 7.
// Once the count is cancelled, the balance comes from the remaining rows again: 4 - 3 = 1.
TEST_F(HistoryDialogs, AStocktakingSetsTheBalanceAndItsCancelGoesBackToTheBalanceOfAllRows)
{
    Goods(u"S"_s);
    Warehouse(u"S"_s, u"2026/01/01"_s, 4);
    Ship(u"S"_s, u"2026/02/15"_s, 3);
    Summarise(u"S"_s);
    ShowMainWindow();
    Select(u"S"_s);
    modal_.On<TInventoryForm>([&](TInventoryForm& f) {
        f.InventoryBtn->click();
        Type(f.NumberRemainEdit, u"10"_s);
        // The date decides where the count takes effect. Left at the proposed 2026/03/01 it would
        // follow the shipment, and the final balance would be 10 instead of 7.
        Type(f.StockingDayEdit, u"2026/02/01"_s);
        boxes_.Answer(vcl::IDYES);
        f.InventoryBtn->click();
        ASSERT_EQ(f.ManageMode, 1);
        // Both rows are looked up after the commit, since the new row lies between them and moves
        // the shipment down.
        const int counted = RowOfKind(f, whStocktaking, false);
        const int shipped = RowOfKind(f, skShipment, true);
        EXPECT_EQ(Cell(f, counted, ofStockCount), u"10"_s);
        EXPECT_EQ(Cell(f, shipped, ofStockCount), u"7"_s);
        EXPECT_EQ(Stored(u"S"_s, u"在庫数"_s).toDouble(), 7.0);

        ClickHistoryRow(f, counted);
        ASSERT_TRUE(f.InventoryCancelBtn->Enabled());
        boxes_.Answer(vcl::IDYES);
        f.InventoryCancelBtn->click();
        EXPECT_EQ(boxes_.Last().text, u"選択されている棚卸履歴を削除してもよろしいですか"_s);
    });
    MainForm->InventoryBtn->click();
    // Checked after the dialog has closed, in the stock row itself: the cancel has to recompute
    // the balance and not just delete the history row.
    EXPECT_EQ(Stored(u"S"_s, u"在庫数"_s).toDouble(), 1.0);
    // Kind 4 is the stocktaking. The query covers all goods, so no count may be left behind under
    // another item either.
    EXPECT_EQ(CountRows(u"SELECT ID FROM 入庫履歴 WHERE 種別=4"_s), 0);
}

// 仕入日 is a figure of the whole history, not of the rows on show. With a range from 2026/02/01 the
// dialog loads only the count of 10 February. After its cancel the loaded list is empty, yet the
// stored day has to become that of the warehousing on 10 January.
TEST_F(HistoryDialogs, AStocktakingCancelUnderADateRangeTakesThePurchaseDayFromEveryRowLeft)
{
    Goods(u"D"_s);
    Warehouse(u"D"_s, u"2026/01/10"_s, 2);
    Warehouse(u"D"_s, u"2026/02/10"_s, 3, whStocktaking);
    Summarise(u"D"_s);
    ShowMainWindow();
    Select(u"D"_s);
    // The range loads the stocktaking row only; the warehousing day lies outside it.
    const QScopedValueRollback from(Srchs.PurchaseDateMin, u"2026/02/01"_s);
    modal_.On<TInventoryForm>([&](TInventoryForm& f) {
        ClickHistoryRow(f, RowOfKind(f, whStocktaking, false));
        boxes_.Answer(vcl::IDYES);
        f.InventoryCancelBtn->click();
    });
    MainForm->InventoryBtn->click();
    EXPECT_EQ(Stored(u"D"_s, u"仕入日"_s), u"2026/01/10"_s);
}

// A stocktaking writes a history row and the stock row, and both must stand or fall together. When
// the second write is refused, the history is left with the one warehousing row it had, and the
// dialog keeps the typed count for another try.
TEST_F(HistoryDialogs, AStocktakingWhoseStockWriteFailsLeavesNoRowAndKeepsTheInput)
{
    Goods(u"F"_s);
    Warehouse(u"F"_s, u"2026/01/01"_s, 5);
    Summarise(u"F"_s);
    ShowMainWindow();
    Select(u"F"_s);
    // Makes the database refuse any update of a stock row. It comes after Summarise, which updates
    // that table itself, and it leaves inserts into the history alone, so the failure falls on the
    // stock write.
    Exec(u"CREATE TRIGGER refuse BEFORE UPDATE ON 在庫データ BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    modal_.On<TInventoryForm>([&](TInventoryForm& f) {
        f.InventoryBtn->click();
        Type(f.NumberRemainEdit, u"9"_s);
        // Two boxes follow one press: the question, answered Yes, and then the report of the
        // failure.
        boxes_.Answer(vcl::IDYES).Answer(vcl::IDOK);
        f.InventoryBtn->click();
        EXPECT_EQ(boxes_.Last().text, u"棚卸処理に伴う在庫情報の更新に失敗しました。"_s);
        EXPECT_TRUE(boxes_.Last().details.contains(u"refused"_s)) << "the engine's reason: " << boxes_.Last().details.toStdString();
        EXPECT_EQ(f.ManageMode, 2);
        EXPECT_EQ(f.NumberRemainEdit->Text(), u"9"_s);
    });
    MainForm->InventoryBtn->click();
    // Only the warehousing row is left; a second one would mean that the history row outlived the
    // failed stock write.
    EXPECT_EQ(HistoryCount(u"F"_s), 1);
    Exec(u"DROP TRIGGER refuse"_s);
}

// ---- take-back

TEST_F(HistoryDialogs, TheTakeBackStartsOnlyOnAShipmentAndTakesItsFigures)
{
    Goods(u"K"_s);
    Warehouse(u"K"_s, u"2026/01/01"_s, 20);
    // One row of each kind the grid can hold here, with the answer whether a take-back may start
    // on it. Only a plain shipment qualifies: returns, divisions and components also lower the
    // stock but are not sales to take back, and a warehousing is on the other side.
    struct Row {
        int kind;
        bool shipment;
        bool startable;
    } const rows[] = {{skShipment, true, true}, {skReturn, true, false},     {skDivision, true, false},
                      {skComponent, true, false}, {whWarehousing, false, false}};
    // The warehousing has 1 January, so the shipment rows take 2 to 5 January, padded to two
    // digits as the date format demands. Different dates keep the order of the rows fixed.
    int day = 2;
    for (const Row& r : rows) {
        if (r.shipment)
            Ship(u"K"_s, u"2026/01/%1"_s.arg(day++, 2, 10, QChar(u'0')), 2, 1000, r.kind);
    }
    Summarise(u"K"_s);
    ShowMainWindow();
    Select(u"K"_s);
    MainForm->SetButtonAndMenuEnabled(0);
    ASSERT_TRUE(MainForm->ShipmentReturnBtn->isEnabled());
    modal_.On<TReturnForm>([&](TReturnForm& f) {
        EXPECT_EQ(f.Caption(), u"取戻処理"_s);
        for (const Row& r : rows) {
            SCOPED_TRACE(r.kind);
            ClickHistoryRow(f, RowOfKind(f, r.kind, r.shipment));
            EXPECT_EQ(f.ReturnBtn->Enabled(), r.startable);
        }
        // The loop ended on the warehousing row, where the button is disabled, so the shipment has
        // to be selected again before the press.
        ClickHistoryRow(f, RowOfKind(f, skShipment, true));
        f.ReturnBtn->click();
        ASSERT_EQ(f.ManageMode, 2);
        // The names and the quantity are taken over from the shipment, but the date is today's and
        // not the shipment's, since the goods come back now.
        EXPECT_EQ(f.ShipmentNameEdit->GetText(), u"客先A"_s);
        EXPECT_EQ(f.ChargePersonEdit->GetText(), u"担当B"_s);
        EXPECT_EQ(f.SalesNumberEdit->Text(), u"2"_s);
        EXPECT_EQ(f.SalesDayEdit->Text(), u"2026/03/01"_s);
        // While an entry is open, the cancel of a stored take-back is out of reach, so the two
        // cannot overlap.
        EXPECT_FALSE(f.ReturnCancelBtn->Enabled());
    });
    MainForm->ShipmentReturnBtn->click();
}

// A take-back gives up its share of the shipment's transfer amount, stored as a negative 粗利: the
// transfer times the quantity taken back, divided by the quantity shipped. For 3 out of 4 shipped
// for 2,000 that is 2000 × 3 / 4 = 1500, so -1500. The same quantity is added to 仕入個数.
TEST_F(HistoryDialogs, ATakeBackCountsItsShareOfTheShipmentsTotalAndRaisesThePurchaseCount)
{
    // T1 and T2 take back of a shipment of 2 for 1,000, T3 of one of 4 for 2,000.
    struct Case {
        const char* goods;
        double shipped;
        double transfer;
        QString quantity;
        QString grossProfit;
        QString purchaseCount;
    } const cases[] = {{"T2", 2, 1000, u"2"_s, u"-1000"_s, u"2"_s},
                       {"T1", 2, 1000, u"1"_s, u"-500"_s, u"1"_s},
                       {"T3", 4, 2000, u"3"_s, u"-1500"_s, u"3"_s}};
    for (const Case& c : cases) {
        Goods(QString::fromLatin1(c.goods));
        Ship(QString::fromLatin1(c.goods), u"2026/01/05"_s, c.shipped, c.transfer);
        Summarise(QString::fromLatin1(c.goods));
    }
    ShowMainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods);
        const QString goods = QString::fromLatin1(c.goods);
        // The item starts with no 仕入個数 at all. The first take-back must treat that null as 0, or
        // the sum would stay null.
        ASSERT_EQ(Stored(goods, u"仕入個数"_s), QString());
        Select(goods);
        modal_.On<TReturnForm>([&](TReturnForm& f) {
            ClickHistoryRow(f, RowOfKind(f, skShipment, true));
            f.ReturnBtn->click();
            // Replaces the proposed quantity, which is the whole shipment. T2 keeps all of it; T1
            // and T3 bring back a part.
            Type(f.SalesNumberEdit, c.quantity);
            boxes_.Answer(vcl::IDYES);
            f.ReturnBtn->click();
            EXPECT_EQ(f.ManageMode, 1);
        });
        MainForm->ShipmentReturnBtn->click();
        // Kind 1 in 入庫履歴 is the take-back. Exactly one row is expected for each item, so a double
        // write would show here.
        const auto rows = Rows(u"SELECT 粗利, 入庫数, 原価 FROM 入庫履歴 WHERE 品番='%1' AND 種別=1"_s.arg(goods));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0].toDouble(), c.grossProfit.toDouble());
        EXPECT_EQ(Stored(goods, u"仕入個数"_s).toDouble(), c.purchaseCount.toDouble());
    }
    // Taking back the last three lowers 仕入個数 again when the take-back is cancelled.
    Select(u"T3"_s);
    modal_.On<TReturnForm>([&](TReturnForm& f) {
        // The take-back now stands in the history as a row of the warehousing side, which is why
        // it is looked up there and not among the shipments.
        ClickHistoryRow(f, RowOfKind(f, whTakeBack, false));
        ASSERT_TRUE(f.ReturnCancelBtn->Enabled());
        boxes_.Answer(vcl::IDYES);
        f.ReturnCancelBtn->click();
    });
    MainForm->ShipmentReturnBtn->click();
    // The cancel takes off what the take-back had added: 3 - 3 = 0.
    EXPECT_EQ(Stored(u"T3"_s, u"仕入個数"_s).toDouble(), 0.0);
    EXPECT_EQ(CountRows(u"SELECT ID FROM 入庫履歴 WHERE 品番='T3'"_s), 0);
}

// The checks before a take-back is written. An empty quantity and a lone minus both count as
// missing, since neither is a number; 0 and -2 are numbers but bring nothing back. The last case
// has a valid quantity, so only the empty date is left to complain about.
TEST_F(HistoryDialogs, ATakeBackRefusesAMissingOrNonPositiveQuantityAndAnEmptyDate)
{
    Goods(u"R"_s);
    Ship(u"R"_s, u"2026/01/05"_s, 2, 1000);
    Summarise(u"R"_s);
    ShowMainWindow();
    Select(u"R"_s);
    struct Case {
        QString quantity;
        QString date;
        QString message;
    } const cases[] = {
        {u""_s, u"2026/03/01"_s, u"入庫数が入力されてません。"_s},
        {u"-"_s, u"2026/03/01"_s, u"入庫数が入力されてません。"_s},
        {u"0"_s, u"2026/03/01"_s, u"入庫数には0より大きい値を入力してください。"_s},
        {u"-2"_s, u"2026/03/01"_s, u"入庫数には0より大きい値を入力してください。"_s},
        {u"1"_s, u""_s, u"仕入日が入力されてません。"_s},
    };
    // The five refusals run in one opening of the dialog. That works because a refused commit
    // leaves the input open, which the check of the mode confirms before the next case fills the
    // inputs again.
    modal_.On<TReturnForm>([&](TReturnForm& f) {
        ClickHistoryRow(f, RowOfKind(f, skShipment, true));
        f.ReturnBtn->click();
        for (const Case& c : cases) {
            SCOPED_TRACE((c.quantity + u" / "_s + c.date).toStdString());
            // Set directly and not typed, so that an empty text replaces the proposal and the
            // character filter has no say in what reaches the check.
            f.SalesNumberEdit->SetText(c.quantity);
            f.SalesDayEdit->SetText(c.date);
            boxes_.Answer(vcl::IDOK);
            f.ReturnBtn->click();
            EXPECT_EQ(boxes_.Last().text, c.message);
            EXPECT_EQ(f.ManageMode, 2);
        }
    });
    MainForm->ShipmentReturnBtn->click();
    EXPECT_EQ(HistoryCount(u"R"_s), 0);
}

TEST_F(HistoryDialogs, ATakeBackBringsBackNoMoreThanTheShipmentStillHoldsOut)
{
    // Goods T: 25 warehoused, one shipment of 2: stock 23, and at most 25 can ever be in stock.
    // A take-back of 1, keyed as a person keys it (Enter from the last input to 取戻実行 and
    // Enter again), leaves 24. The focus then leaves 取戻実行: the next Enter starts nothing.
    // The next take-back proposes what the shipment still holds out, 2 - 1 = 1; 2 is refused
    // (it would make 24 + 2 = 26); 1 is written: 25. Nothing is left to take back after that.
    Goods(u"T"_s);
    Warehouse(u"T"_s, u"2026/01/01"_s, 25);
    Ship(u"T"_s, u"2026/01/05"_s, 2, 1000);
    Summarise(u"T"_s);
    ShowMainWindow();
    Select(u"T"_s);
    modal_.On<TReturnForm>([&](TReturnForm& f) {
        ClickHistoryRow(f, RowOfKind(f, skShipment, true));
        f.ReturnBtn->click();
        ASSERT_EQ(f.ManageMode, 2);
        EXPECT_EQ(f.SalesNumberEdit->Text(), u"2"_s) << "nothing taken back yet";
        Type(f.SalesNumberEdit, u"1"_s);
        // The person in charge is the last input of the header. From there the first Enter moves
        // to the commit button and the second one presses it.
        f.ChargePersonEdit->setFocus();
        boxes_.Answer(vcl::IDYES);
        PressInTurn(f, {kEnterKey, kEnterKey});
        ASSERT_EQ(f.ManageMode, 1);
        EXPECT_EQ(Stored(u"T"_s, u"在庫数"_s).toDouble(), 24.0);
        // If the focus stayed on the button, one more Enter would press it again and open a new
        // take-back on the row.
        EXPECT_NE(f.focusWidget(), f.ReturnBtn);
        // The number of boxes so far. Comparing it after the extra Enter shows that no question
        // and no message came up.
        const std::size_t shown = boxes_.Shown().size();
        PressInTurn(f, {kEnterKey});
        EXPECT_EQ(f.ManageMode, 1) << "Enter starts no take-back unasked";
        EXPECT_EQ(boxes_.Shown().size(), shown);

        ClickHistoryRow(f, RowOfKind(f, skShipment, true));
        f.ReturnBtn->click();
        ASSERT_EQ(f.ManageMode, 2);
        EXPECT_EQ(f.SalesNumberEdit->Text(), u"1"_s) << "2 shipped less 1 taken back";
        Type(f.SalesNumberEdit, u"2"_s);
        boxes_.Answer(vcl::IDOK);
        // This press is answered by the refusal alone. The limit is checked before the question,
        // so there is no Yes to queue.
        f.ReturnBtn->click();
        EXPECT_EQ(boxes_.Last().text, u"入庫数[2]が取戻せる数量を超えています。\n出庫数2のうち、まだ取り戻されていないのは1です。"_s);
        EXPECT_EQ(f.ManageMode, 2);
        // The refused entry has changed nothing: the stock is still 23 + 1 = 24.
        EXPECT_EQ(Stored(u"T"_s, u"在庫数"_s).toDouble(), 24.0);

        Type(f.SalesNumberEdit, u"1"_s);
        boxes_.Answer(vcl::IDYES);
        f.ReturnBtn->click();
        ASSERT_EQ(f.ManageMode, 1);

        ClickHistoryRow(f, RowOfKind(f, skShipment, true));
        // With nothing left to take back, the first press already ends in a message, and the
        // dialog stays in browsing mode without opening the input.
        boxes_.Answer(vcl::IDOK);
        f.ReturnBtn->click();
        EXPECT_EQ(boxes_.Last().text, u"取戻せる数量がありません。\n出庫数2のうち、まだ取り戻されていないのは0です。"_s);
        EXPECT_EQ(f.ManageMode, 1);
    });
    MainForm->ShipmentReturnBtn->click();
    // 25 warehoused, 2 shipped and 1 + 1 taken back give 25 again, and the rows of the two
    // take-backs add up to the shipped 2.
    EXPECT_EQ(Stored(u"T"_s, u"在庫数"_s).toDouble(), 25.0);
    EXPECT_EQ(Rows(u"SELECT SUM(入庫数) FROM 入庫履歴 WHERE 品番='T' AND 種別=1"_s)[0][0].toDouble(), 2.0);
}

TEST_F(HistoryDialogs, ATakeBackFromAShipmentWrittenWithoutItsKindBringsItBack)
{
    // A shipment row written before the kind column was filled has an empty 種別: a null, or an
    // empty text. It reads as a shipment everywhere, so 取戻実行 is offered on it, and the take-back
    // counts it among the shipments it may bring back: 10 warehoused, 2 shipped, 2 taken back
    // leave 10 in stock.
    const struct {
        const char* what;
        QString goods;
        QString kind;
    } cases[] = {{"null", u"E1"_s, u"NULL"_s}, {"empty text", u"E2"_s, u"''"_s}};
    for (const auto& c : cases) {
        Goods(c.goods);
        Warehouse(c.goods, u"2026/01/01"_s, 10);
        Ship(c.goods, u"2026/01/05"_s, 2, 1000);
        // Ship stores a kind, so it is emptied afterwards by a direct update. This has to happen
        // before Summarise, so that the balance of 10 - 2 = 8 is worked out from the row in its
        // old form. The kind text goes into the statement as SQL, hence the quotes inside the
        // second one.
        Exec(u"UPDATE 販売データ SET 種別=%1 WHERE 品番='%2'"_s.arg(c.kind, c.goods));
        Summarise(c.goods);
    }
    ShowMainWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Stored(c.goods, u"在庫数"_s).toDouble(), 8.0);
        Select(c.goods);
        modal_.On<TReturnForm>([&](TReturnForm& f) {
            const int row = RowOfKind(f, skShipment, true);
            ASSERT_GE(row, 2) << "the row reads as a shipment";
            ClickHistoryRow(f, row);
            ASSERT_TRUE(f.ReturnBtn->Enabled());
            f.ReturnBtn->click();
            // If the input does not open, the failure shows the text of the last box, which gives
            // the dialog's reason. With no box shown there is nothing to quote, so an empty string
            // stands in.
            ASSERT_EQ(f.ManageMode, 2) << (boxes_.Shown().empty() ? std::string() : boxes_.Last().text.toStdString());
            EXPECT_EQ(f.SalesNumberEdit->Text(), u"2"_s) << "the whole shipment is still out";
            boxes_.Answer(vcl::IDYES);
            // The proposed 2 is committed as it is. The stock then goes from 8 to 10 and the
            // take-back rows add up to 2.
            f.ReturnBtn->click();
            EXPECT_EQ(f.ManageMode, 1);
        });
        MainForm->ShipmentReturnBtn->click();
        EXPECT_EQ(Stored(c.goods, u"在庫数"_s).toDouble(), 10.0);
        EXPECT_EQ(Rows(u"SELECT SUM(入庫数) FROM 入庫履歴 WHERE 品番='%1' AND 種別=1"_s.arg(c.goods)),
                  (std::vector<QStringList>{{u"2"_s}}));
    }
}

TEST_F(HistoryDialogs, AfterAStocktakingEnterDoesNotStartAnother)
{
    // Goods S: 5 warehoused. A count of 4 keyed with Enter to 棚卸 and Enter again is written;
    // the focus then goes to 閉じる, as at the opening, so the next Enter starts no new count.
    Goods(u"S"_s);
    Warehouse(u"S"_s, u"2026/01/01"_s, 5);
    Summarise(u"S"_s);
    ShowMainWindow();
    Select(u"S"_s);
    modal_.On<TInventoryForm>([&](TInventoryForm& f) {
        f.InventoryBtn->click();
        ASSERT_EQ(f.ManageMode, 2);
        Type(f.NumberRemainEdit, u"4"_s);
        f.ChargePersonEdit->setFocus();
        boxes_.Answer(vcl::IDYES);
        // The first Enter goes from the person in charge to 棚卸, the second presses it; the Yes for
        // its question is already queued.
        PressInTurn(f, {kEnterKey, kEnterKey});
        ASSERT_EQ(f.ManageMode, 1);
        EXPECT_EQ(f.focusWidget(), f.CancelBtn);
        const std::size_t shown = boxes_.Shown().size();
        PressInTurn(f, {kEnterKey});
        // Starting a count would show as mode 2. The check is for "not 2" because Enter on the
        // close button may do its own work there.
        EXPECT_NE(f.ManageMode, 2) << "Enter starts no count unasked";
        EXPECT_EQ(boxes_.Shown().size(), shown);
    });
    MainForm->InventoryBtn->click();
    // The warehousing and the one count. A third row would mean that the extra Enter had stored
    // another.
    EXPECT_EQ(HistoryCount(u"S"_s), 2);
    EXPECT_EQ(Stored(u"S"_s, u"在庫数"_s).toDouble(), 4.0);
}

// ---- warehousing-history reference

TEST_F(HistoryDialogs, TheReferenceOffersEachCommandOnItsKindOnly)
{
    Goods(u"K"_s);
    // One row for each kind, with the four commands that may be enabled on it. Change and delete
    // belong to a plain warehousing, the other two each to one kind, and take-backs, stocktakings
    // and shipments offer none of them here.
    struct Row {
        int kind;
        bool shipment;
        bool change, remove, reduction, synthesis;
    } const rows[] = {
        {whWarehousing, false, true, true, false, false}, {whReturnToStock, false, false, false, true, false},
        {whComposition, false, false, false, false, true}, {whTakeBack, false, false, false, false, false},
        {whStocktaking, false, false, false, false, false}, {skShipment, true, false, false, false, false},
    };
    // Each row gets its own day from 1 January on, so the rows stand in the order of the table
    // whichever side they are on.
    int day = 1;
    for (const Row& r : rows) {
        const QString date = u"2026/01/%1"_s.arg(day++, 2, 10, QChar(u'0'));
        if (r.shipment)
            Ship(u"K"_s, date, 1);
        else
            Warehouse(u"K"_s, date, 5, r.kind);
    }
    Summarise(u"K"_s);
    ShowMainWindow();
    Select(u"K"_s);
    modal_.On<TWarehousingRefForm>([&](TWarehousingRefForm& f) {
        EXPECT_EQ(f.Caption(), u"入庫参照"_s);
        for (const Row& r : rows) {
            SCOPED_TRACE(r.kind);
            ClickHistoryRow(f, RowOfKind(f, r.kind, r.shipment));
            EXPECT_EQ(f.ShipmentChangeBtn->Enabled(), r.change);
            EXPECT_EQ(f.ShipmentCancelBtn->Enabled(), r.remove);
            EXPECT_EQ(f.cancelReductionBtn->Enabled(), r.reduction);
            EXPECT_EQ(f.cancelSynthesisBtn->Enabled(), r.synthesis);
        }
    });
    MainForm->WarehousingRefBtn->click();
    // Going through the rows must not open another dialog; only the reference itself was shown.
    EXPECT_EQ(modal_.Shown().size(), 1u);
}

// A change moves 仕入個数 by the difference of the row, not to a value remembered from the opening.
// The row goes from 5 to 8, which is +3. Meanwhile the other copy has set the item's count to 6,
// so the result is 6 + 3 = 9, where a remembered 5 would have given 8.
TEST_F(HistoryDialogs, AChangeFromFiveToEightRaisesThePurchaseCountByThreeAndKeepsTheMoney)
{
    Goods(u"W"_s, u"仕入個数"_s, u"5"_s);
    Warehouse(u"W"_s, u"2026/01/01"_s, 5);
    Summarise(u"W"_s);
    ShowMainWindow();
    Select(u"W"_s);
    modal_.On<TWarehousingRefForm>([&](TWarehousingRefForm& f) {
        ClickHistoryRow(f, RowOfKind(f, whWarehousing, false));
        f.ShipmentChangeBtn->click();
        ASSERT_EQ(f.ManageMode, 3);
        // The label is visible only while a row is being changed, and it is gone again after the
        // commit.
        EXPECT_TRUE(f.MesLabel->isVisible());
        // Another copy changes the item meanwhile; its change survives.
        Exec(u"UPDATE 在庫データ SET 商品名='他で変更', 仕入個数=6 WHERE 品番='W'"_s);
        Type(f.SalesNumberEdit, u"8"_s);
        boxes_.Answer(vcl::IDYES);
        f.ShipmentChangeBtn->click();
        EXPECT_EQ(f.ManageMode, 1);
        EXPECT_FALSE(f.MesLabel->isVisible());
    });
    MainForm->WarehousingRefBtn->click();
    EXPECT_EQ(Stored(u"W"_s, u"仕入個数"_s).toDouble(), 9.0);
    EXPECT_EQ(Stored(u"W"_s, u"商品名"_s), u"他で変更"_s);
    // The balance follows the history, which holds a single row of 8. It does not follow 仕入個数,
    // which the other copy moved separately.
    EXPECT_EQ(Stored(u"W"_s, u"在庫数"_s).toDouble(), 8.0);
    // Still one row: the change rewrites the row and does not add a second. Its purchase price of
    // 500 and cost of 100 are the ones Warehouse stored, since only the quantity was edited.
    const auto rows = Rows(u"SELECT 入庫数, 仕入, 原価 FROM 入庫履歴 WHERE 品番='W'"_s);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toDouble(), 8.0);
    EXPECT_EQ(rows[0][1].toDouble(), 500.0);
    EXPECT_EQ(rows[0][2].toDouble(), 100.0);
}

TEST_F(HistoryDialogs, AChangedWarehousingRowKeepsItsPlaceInTheHistory)
{
    // 10 came in at 09:00 and 2 went out at 12:00; at 15:00 the 10 are corrected to 9. The
    // corrected row stays where its date and time put it: 9, then 9 - 2 = 7. Stamped with the
    // time of the correction it would follow the shipment: -2, then 7.
    Goods(u"W"_s, u"仕入個数"_s, u"10"_s);
    Warehouse(u"W"_s, u"2026/03/01"_s, 10);
    Ship(u"W"_s, u"2026/03/01"_s, 2);
    Summarise(u"W"_s);
    // Moves the clock to the hour of the correction, after the history has been stored. If the
    // commit stamped the row with the current time, the time of 15:00 would put it behind the
    // 12:00 shipment.
    now_.emplace(vcl::SetNowForTesting, QDateTime(QDate(2026, 3, 1), QTime(15, 0, 0)));
    ShowMainWindow();
    Select(u"W"_s);
    QStringList balances;
    modal_.On<TWarehousingRefForm>([&](TWarehousingRefForm& f) {
        ClickHistoryRow(f, RowOfKind(f, whWarehousing, false));
        f.ShipmentChangeBtn->click();
        ASSERT_EQ(f.ManageMode, 3);
        Type(f.SalesNumberEdit, u"9"_s);
        boxes_.Answer(vcl::IDYES);
        f.ShipmentChangeBtn->click();
        ASSERT_EQ(f.ManageMode, 1);
        // Collects kind and running balance from the top of the grid to the bottom, so one
        // comparison covers both the order of the rows and the figures.
        for (int row = 2; row < f.ShipmentGrid->RowCount(); ++row)
            balances << Cell(f, row, ofKind) + u' ' + Cell(f, row, ofStockCount);
    });
    MainForm->WarehousingRefBtn->click();
    EXPECT_EQ(balances, (QStringList{u"入庫 9"_s, u"出庫 7"_s}));
    EXPECT_EQ(Rows(u"SELECT 入庫数, 時刻 FROM 入庫履歴 WHERE 品番='W'"_s), (std::vector<QStringList>{{u"9"_s, u"090000"_s}}));
    EXPECT_EQ(Stored(u"W"_s, u"在庫数"_s).toDouble(), 7.0);
}

// Both kinds of row count towards 仕入個数: 12 is 5 warehoused and 7 returned to stock. Deleting the
// first leaves 12 - 5 = 7, deleting the second 7 - 7 = 0.
TEST_F(HistoryDialogs, DeletingAWarehousingOrReductionRowLowersThePurchaseCountByItsQuantity)
{
    Goods(u"W"_s, u"仕入個数"_s, u"12"_s);
    Warehouse(u"W"_s, u"2026/01/01"_s, 5);
    Warehouse(u"W"_s, u"2026/01/02"_s, 7, whReturnToStock);
    Summarise(u"W"_s);
    ShowMainWindow();
    // The button is held as a pointer to member, because the dialog it belongs to exists only
    // later, inside the script. The expected remainders build on each other, so the order of the
    // two cases matters.
    struct Case {
        int kind;
        TButton* TWarehousingRefForm::*button;
        QString question;
        double left;
    } const cases[] = {
        {whWarehousing, &TWarehousingRefForm::ShipmentCancelBtn, u"選択されている入庫履歴を削除してもよろしいですか"_s, 7},
        {whReturnToStock, &TWarehousingRefForm::cancelReductionBtn, u"選択されている還元履歴を削除してもよろしいですか"_s, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The item is selected anew for each turn, since the deletion before it has changed the
        // item and its history.
        Select(u"W"_s);
        modal_.On<TWarehousingRefForm>([&](TWarehousingRefForm& f) {
            ClickHistoryRow(f, RowOfKind(f, c.kind, false));
            boxes_.Answer(vcl::IDYES);
            (f.*c.button)->click();
            EXPECT_EQ(boxes_.Last().text, c.question);
        });
        MainForm->WarehousingRefBtn->click();
        EXPECT_EQ(Stored(u"W"_s, u"仕入個数"_s).toDouble(), c.left);
    }
    EXPECT_EQ(HistoryCount(u"W"_s), 0);
}

// Deleting a composition takes the set back from 2 to 0 but leaves its component alone: P had 10,
// gave up 2 to the set, and stays at 8. The main window has to show the set's new count without
// being asked to reload.
TEST_F(HistoryDialogs, ASynthesisDeletionLowersTheSetAloneAndReloadsTheList)
{
    Goods(u"SET"_s, u"群体"_s, u"1"_s);
    Goods(u"P"_s);
    Warehouse(u"P"_s, u"2026/01/01"_s, 10);
    Warehouse(u"SET"_s, u"2026/01/02"_s, 2, whComposition);
    Ship(u"P"_s, u"2026/01/02"_s, 2, 0, skComponent);
    Summarise(u"SET"_s);
    Summarise(u"P"_s);
    ShowMainWindow();
    Select(u"SET"_s);
    modal_.On<TWarehousingRefForm>([&](TWarehousingRefForm& f) {
        ClickHistoryRow(f, RowOfKind(f, whComposition, false));
        boxes_.Answer(vcl::IDYES);
        f.cancelSynthesisBtn->click();
        // The composition was the set's only history row, so after the deletion the dialog shows
        // its empty state.
        EXPECT_TRUE(f.ShipmentGrid->isHidden());
    });
    MainForm->WarehousingRefBtn->click();
    EXPECT_EQ(Stored(u"SET"_s, u"在庫数"_s).toDouble(), 0.0);
    EXPECT_EQ(Stored(u"P"_s, u"在庫数"_s).toDouble(), 8.0);
    const ClsStockData* shown = MainForm->GetSelStockInfo();
    ASSERT_NE(shown, nullptr);
    // Looks at the object behind the selected line, not at the file, which is what proves the
    // reload. An empty count is accepted as 0, since the item has no history left.
    EXPECT_EQ(shown->在庫数.IsNull() ? 0.0 : shown->在庫数.value, 0.0);
}

// ---- the frame

TEST_F(HistoryDialogs, NoHistoryHidesTheGridAndDisablesTheCommands)
{
    // No Warehouse, Ship or Summarise follows, so the item has neither history rows nor a
    // recomputed count.
    Goods(u"N"_s);
    ShowMainWindow();
    Select(u"N"_s);
    modal_.On<TInventoryForm>([&](TInventoryForm& f) {
        EXPECT_TRUE(f.ShipmentGrid->isHidden());
        EXPECT_TRUE(f.NoShipmentLabel->isVisible());
        EXPECT_FALSE(f.InventoryBtn->Enabled());
        EXPECT_FALSE(f.InventoryCancelBtn->Enabled());
        // The count the list shows for it.
        EXPECT_EQ(f.NumberRemainEdit->Text(), Tavrel::QuantityText(Stock.GetStockDataFromGoodsTurn(u"N"_s)->在庫数));
        // F2 with no row leads nowhere.
        QTest::keyClick(&f, Qt::Key_F2);
        // F2 stands for the commit button, and that button is disabled here, so the dialog stays
        // in browsing mode.
        EXPECT_EQ(f.ManageMode, 1);
    });
    MainForm->InventoryBtn->click();
}

TEST_F(HistoryDialogs, F2PressesTheCommitOnlyWhereItsButtonIsEnabled)
{
    Goods(u"K"_s);
    Warehouse(u"K"_s, u"2026/01/01"_s, 5);
    Warehouse(u"K"_s, u"2026/01/02"_s, 1, whTakeBack);
    Warehouse(u"K"_s, u"2026/01/03"_s, 5, whStocktaking);
    // Two shipped, so that the shipment still holds one out beside the take-back of one.
    Ship(u"K"_s, u"2026/01/04"_s, 2);
    Ship(u"K"_s, u"2026/01/05"_s, 1, 0, skReturn);
    Summarise(u"K"_s);
    ShowMainWindow();
    // For each row, whether F2 opens the input in each of the three dialogs. Stocktaking does not
    // depend on the row, a take-back needs a shipment, and a change in the reference dialog needs
    // a plain warehousing.
    struct Row {
        int kind;
        bool shipment;
        bool inventory, takeBack, reference; // whether F2 starts the input there
    } const rows[] = {
        {whWarehousing, false, true, false, true}, {whTakeBack, false, true, false, false},
        {whStocktaking, false, true, false, false}, {skShipment, true, true, true, false},
        {skReturn, true, true, false, false},
    };
    // Runs one dialog over the rows. The column of the table to compare with comes in as a pointer
    // to member, and the mode that an opened input has is passed along, since it is 2 for the
    // entry dialogs and 3 for the reference.
    const auto check = [&](THistoryDlgForm& f, bool Row::*expected, int inputMode) {
        for (const Row& r : rows) {
            SCOPED_TRACE(r.kind);
            ClickHistoryRow(f, RowOfKind(f, r.kind, r.shipment));
            // The key has to arrive while the grid has the focus, because F2 means something else
            // in the date input.
            f.ShipmentGrid->setFocus();
            QTest::keyClick(f.ShipmentGrid, Qt::Key_F2);
            EXPECT_EQ(f.ManageMode, r.*expected ? inputMode : 1);
            // Pressed only when F2 has opened an input, which it then leaves. In browsing mode the
            // same button closes the dialog, and the remaining rows could not be checked.
            if (f.ManageMode != 1)
                f.CancelBtn->click();
        }
    };
    Select(u"K"_s);
    modal_.On<TInventoryForm>([&](TInventoryForm& f) { check(f, &Row::inventory, 2); });
    MainForm->InventoryBtn->click();
    modal_.On<TReturnForm>([&](TReturnForm& f) { check(f, &Row::takeBack, 2); });
    MainForm->ShipmentReturnBtn->click();
    modal_.On<TWarehousingRefForm>([&](TWarehousingRefForm& f) {
        check(f, &Row::reference, 3);
        // In the date input F2 opens the calendar and commits nothing.
        ClickHistoryRow(f, RowOfKind(f, whWarehousing, false));
        f.ShipmentChangeBtn->click();
        f.SalesDayEdit->setFocus();
        // The calendar is modal as well, so its answer is set up before the key that opens it.
        modal_.Cancels<TCalendarForm>();
        QTest::keyClick(f.SalesDayEdit, Qt::Key_F2);
        EXPECT_EQ(modal_.Shown().back(), u"TCalendarForm"_s);
        // Still changing the row: F2 was taken by the date input and did not reach the commit
        // button.
        EXPECT_EQ(f.ManageMode, 3);
        f.CancelBtn->click();
    });
    MainForm->WarehousingRefBtn->click();
}

// Clicks on a column title go from no mark to ▽, to △ and back to none. The mark is shared with
// the shipment window, whose titles have to carry the same one after they are rebuilt.
TEST_F(HistoryDialogs, ThreeHeaderClicksCycleTheMarkAndTheShipmentWindowFollows)
{
    Goods(u"H"_s);
    Warehouse(u"H"_s, u"2026/01/01"_s, 5);
    Summarise(u"H"_s);
    ShowMainWindow();
    Select(u"H"_s);
    modal_.On<TInventoryForm>([&](TInventoryForm& f) {
        // Finds where the warehousing count stands in this dialog's grid. A result that is not
        // above 0 means the column is hidden, and there would be no title to click.
        int column = -1;
        for (const DFldStru& def : f.HistoryColumns)
            if (def.FieldID == ofWarehousingCount)
                column = def.GridCol;
        ASSERT_GT(column, 0);
        // Read before the first click, while there is no mark, so it can serve as the plain title
        // in the comparisons.
        const QString title = f.ShipmentGrid->ReadCell(0, column);
        for (const QString& mark : {u"▽"_s, u"△"_s, QString()}) {
            SCOPED_TRACE((mark).toStdString());
            // CellRect takes the column first and the row second, and row 0 is the title. The
            // rectangle is fetched anew for each click, as the mark may change the layout.
            const TRect cell = f.ShipmentGrid->CellRect(column, 0);
            QTest::mouseClick(f.ShipmentGrid->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
            EXPECT_EQ(f.ShipmentGrid->ReadCell(0, column), mark + title);
            // After the third click there is no mark left to look for in the other window.
            if (!mark.isEmpty()) {
                DeliveryForm->SetTitlePart();
                // The two grids need not have the same column order, so the marked title is
                // searched across the columns and not read from a fixed one.
                bool marked = false;
                for (int c = 1; c < DeliveryForm->ShipmentGrid->ColCount(); ++c)
                    marked = marked || DeliveryForm->ShipmentGrid->ReadCell(0, c) == mark + title;
                EXPECT_TRUE(marked);
            }
        }
    });
    MainForm->InventoryBtn->click();
}

// The marking depends on the value. A loss of 1,200 gets font 3 in the stocktaking dialog and font
// 2 in the take-back, while a loss of 12.5, which is not a whole number, stays at font 0 in both.
TEST_F(HistoryDialogs, OnlyANegativeWholeGrossProfitIsMarkedAndInTheTakeBackInBlack)
{
    Goods(u"G"_s);
    Ship(u"G"_s, u"2026/01/01"_s, 1, 0, skShipment, -12.5);
    Ship(u"G"_s, u"2026/01/02"_s, 1, 0, skShipment, -1200);
    Summarise(u"G"_s);
    ShowMainWindow();
    Select(u"G"_s);
    // Asks the dialog for the font of the gross profit cell with this text. The cell is found by
    // what it shows, so the order of the rows does not matter, and -1 for "not found" cannot be
    // mistaken for the unmarked font 0.
    const auto fontOf = [](THistoryDlgForm& f, const QString& text) {
        for (const DFldStru& def : f.HistoryColumns) {
            if (def.FieldID != ofGrossProfit || def.GridCol <= 0)
                continue;
            for (int row = 2; row < f.ShipmentGrid->RowCount(); ++row) {
                if (f.ShipmentGrid->ReadCell(row, def.GridCol) != text)
                    continue;
                f.ShipmentGrid->SetRow(row == 2 ? 3 : 2); // not the current row's own font
                // These are filled in by the call. The font starts at 0, so a cell the dialog does
                // not mark comes back as 0.
                TColor back = clWhite;
                int font = 0;
                StrPosX x = spLeft;
                StrPosY y = spTop;
                f.ShipmentGridCellAttr(f.ShipmentGrid, row, def.GridCol, back, font, x, y);
                return font;
            }
        }
        return -1;
    };
    struct Case {
        QString text;
        int inventory, takeBack;
    } const cases[] = {{u"-12.5"_s, 0, 0}, {u"-1,200"_s, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.text).toStdString());
        modal_.On<TInventoryForm>([&](TInventoryForm& f) { EXPECT_EQ(fontOf(f, c.text), c.inventory); });
        MainForm->InventoryBtn->click();
        modal_.On<TReturnForm>([&](TReturnForm& f) { EXPECT_EQ(fontOf(f, c.text), c.takeBack); });
        MainForm->ShipmentReturnBtn->click();
    }
}

// The same keys are typed into each dialog, and what is left shows its filter. From "1,2.-a" the
// stocktaking keeps comma and point, the take-back comma and minus, and the reference only the
// point, giving "12.". The letter is dropped by all three, and the dates keep digits and slashes.
TEST_F(HistoryDialogs, EachInputTakesTheCharactersOfItsDialog)
{
    Goods(u"K"_s);
    Ship(u"K"_s, u"2026/01/01"_s, 4);
    Warehouse(u"K"_s, u"2026/01/02"_s, 4);
    Summarise(u"K"_s);
    ShowMainWindow();
    Select(u"K"_s);
    struct Case {
        const char* input;
        QString typed;
        QString inventory, takeBack, reference;
    } const cases[] = {
        {"quantity", u"1,2.-a"_s, u"1,2."_s, u"1,2-"_s, u"12."_s},
        {"date", u"2026/1.x"_s, u"2026/1"_s, u"2026/1"_s, u"2026/1"_s},
    };
    // Types into the quantity or the date input, which the three dialogs share through their base
    // class, and returns what was accepted. The input may be a single-line or a plain-text widget,
    // so both ways of reading it are covered.
    const auto typeInto = [&](THistoryDlgForm& f, const Case& c) {
        QWidget* input = QString::fromLatin1(c.input) == u"quantity"_s ? static_cast<QWidget*>(f.QuantityEdit)
                                                                        : static_cast<QWidget*>(f.DateEdit);
        Type(input, c.typed);
        QString kept;
        // Read, then emptied: a half date must not meet the date check on leaving.
        if (auto* edit = qobject_cast<QLineEdit*>(input)) {
            // The text is taken before the clear, which would otherwise wipe out the very result
            // the test is after.
            kept = edit->text();
            edit->clear();
        } else {
            kept = qobject_cast<QPlainTextEdit*>(input)->toPlainText();
            qobject_cast<QPlainTextEdit*>(input)->clear();
        }
        return kept;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        modal_.On<TInventoryForm>([&](TInventoryForm& f) {
            // A count belongs to the item and needs no row, so this dialog goes straight to its
            // input; the other two first select a row their button accepts.
            f.InventoryBtn->click();
            EXPECT_EQ(typeInto(f, c), c.inventory);
            // Leaves the input without storing, so the next dialog and the next case find the item
            // unchanged.
            f.CancelBtn->click();
        });
        MainForm->InventoryBtn->click();
        modal_.On<TReturnForm>([&](TReturnForm& f) {
            ClickHistoryRow(f, RowOfKind(f, skShipment, true));
            f.ReturnBtn->click();
            EXPECT_EQ(typeInto(f, c), c.takeBack);
            f.CancelBtn->click();
        });
        MainForm->ShipmentReturnBtn->click();
        modal_.On<TWarehousingRefForm>([&](TWarehousingRefForm& f) {
            ClickHistoryRow(f, RowOfKind(f, whWarehousing, false));
            f.ShipmentChangeBtn->click();
            EXPECT_EQ(typeInto(f, c), c.reference);
            f.CancelBtn->click();
        });
        MainForm->WarehousingRefBtn->click();
    }
}

// ---- totals

TEST_F(HistoryDialogs, TheTotalsAddUpToTheBalanceWithAReturnAmongTheShipments)
{
    // Goods H (原価 100): 10 warehoused at a cost of 100, 3 shipped for a transfer of 900, then
    // 2 returned to the supplier (an older return row that still carries a transfer of 300).
    // The balance is 10 - 3 - 2 = 5, and the totals add up to it: 入庫数 10 less 出庫数 3 + 2 = 5.
    // 出庫金額 is the value that left the stock, (3 + 2) × 100 = 500, beside 入庫金額
    // 10 × 100 = 1,000. The return is no sale: 振込金額 stays the shipment's 900. The
    // stocktaking dialog leaves 入庫金額 empty; the other two total it.
    Goods(u"H"_s);
    Warehouse(u"H"_s, u"2026/01/01"_s, 10);
    Ship(u"H"_s, u"2026/01/02"_s, 3, 900);
    Ship(u"H"_s, u"2026/01/03"_s, 2, 300, skReturn);
    Summarise(u"H"_s);
    ShowMainWindow();
    Select(u"H"_s);
    // The same totals are expected in the three dialogs apart from the warehousing amount, which
    // is passed in. The balance is also the difference of the two counts, 10 - 5 = 5, so a return
    // missing from the shipped count would show at once.
    const auto check = [](THistoryDlgForm& f, const QString& warehousingAmount) {
        EXPECT_EQ(HistoryTotal(f, ofWarehousingCount), u"10"_s);
        EXPECT_EQ(HistoryTotal(f, ofShipmentCount), u"5"_s);
        EXPECT_EQ(HistoryTotal(f, ofStockCount), u"5"_s);
        EXPECT_EQ(HistoryTotal(f, ofShipmentAmount), u"500"_s);
        EXPECT_EQ(HistoryTotal(f, ofTransferAmount), u"900"_s);
        EXPECT_EQ(HistoryTotal(f, ofWarehousingAmount), warehousingAmount);
    };
    {
        // The trace lasts as long as the block, so a failure names the one dialog it came from.
        SCOPED_TRACE("stocktaking");
        modal_.On<TInventoryForm>([&](TInventoryForm& f) { check(f, QString()); });
        MainForm->InventoryBtn->click();
    }
    {
        SCOPED_TRACE("take-back");
        modal_.On<TReturnForm>([&](TReturnForm& f) { check(f, u"1,000"_s); });
        MainForm->ShipmentReturnBtn->click();
    }
    {
        SCOPED_TRACE("reference");
        modal_.On<TWarehousingRefForm>([&](TWarehousingRefForm& f) { check(f, u"1,000"_s); });
        MainForm->WarehousingRefBtn->click();
    }
}

// ---- keys

TEST_F(HistoryDialogs, EnterTabAndUpWalkTheHeaderInItsOrderAndKeepTheInput)
{
    Goods(u"W"_s);
    Warehouse(u"W"_s, u"2026/01/01"_s, 5);
    Ship(u"W"_s, u"2026/01/02"_s, 1);
    Summarise(u"W"_s);
    ShowMainWindow();
    Select(u"W"_s);
    enum Place { Supplier, Quantity, Date, Person, Grid, Commit, Close };
    const WalkKey enter = kEnterKey, tab = kTabKey, backTab = kBackTabKey, up = kUpKey;
    // Where the focus starts, the keys pressed, and where it has to end. Enter and Tab go from the
    // supplier through quantity and date to the person in charge; one more Enter reaches the
    // commit button. Up goes back one input, except in the supplier and the person in charge,
    // where it stays.
    struct Case {
        const char* name;
        Place from;
        std::vector<WalkKey> keys;
        Place to;
    } const cases[] = {
        {"enter from the supplier", Supplier, {enter}, Quantity},
        {"enter from the quantity", Quantity, {enter}, Date},
        {"enter from the date", Date, {enter}, Person},
        {"enter from the person in charge", Person, {enter}, Commit},
        {"tab along the header", Supplier, {tab, tab, tab}, Person},
        {"shift+tab back along the header", Person, {backTab, backTab, backTab}, Supplier},
        {"up from the quantity", Quantity, {up}, Supplier},
        {"up from the date", Date, {up}, Quantity},
        {"up in the first field stays", Supplier, {up}, Supplier},
        {"up from the person stays above the date", Person, {up}, Person},
    };
    // Expects a dialog whose input is already open and takes it through the table. The commit
    // button, the input mode and the question differ between the dialogs, so they are passed in;
    // the header inputs are common to the three.
    const auto walk = [&](THistoryDlgForm& f, TButton* commit, int inputMode, const QString& question) {
        // Turns a place of the table into the widget of the dialog at hand, so one table serves
        // the three.
        const auto at = [&](Place place) -> QWidget* {
            switch (place) {
            case Supplier: return f.ShipmentNameEdit;
            case Quantity: return f.QuantityEdit;
            case Date: return f.DateEdit;
            case Person: return f.ChargePersonEdit;
            case Grid: return f.ShipmentGrid;
            case Commit: return commit;
            case Close: return f.CancelBtn;
            }
            return nullptr;
        };
        ASSERT_EQ(f.ManageMode, inputMode);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Each case sets its own starting point and does not rely on where the last one ended.
            at(c.from)->setFocus();
            QWidget* const focused = PressInTurn(f, c.keys);
            ASSERT_NE(focused, nullptr);
            // Compares names and not pointers, so that a failure tells which input had the focus.
            EXPECT_EQ(focused->objectName(), at(c.to)->objectName());
            // Walking through the header must neither store nor drop the entry.
            EXPECT_EQ(f.ManageMode, inputMode);
        }
        // A second Enter past the header presses the commit, which asks before it stores.
        f.ChargePersonEdit->setFocus();
        // Answered No, so nothing is written and the dialogs that follow work on the same history.
        // The input stays open after a No, and the cancel button is needed to leave it.
        boxes_.Answer(vcl::IDNO);
        PressInTurn(f, {enter, enter});
        EXPECT_EQ(boxes_.Last().text, question);
        EXPECT_EQ(f.ManageMode, inputMode);
        f.CancelBtn->click();
    };
    modal_.On<TInventoryForm>([&](TInventoryForm& f) {
        f.InventoryBtn->click();
        walk(f, f.InventoryBtn, 2, u"棚卸処理を実行してもよろしいですか"_s);
    });
    MainForm->InventoryBtn->click();
    modal_.On<TReturnForm>([&](TReturnForm& f) {
        ClickHistoryRow(f, RowOfKind(f, skShipment, true));
        f.ReturnBtn->click();
        walk(f, f.ReturnBtn, 2, u"取戻処理を実行してもよろしいですか"_s);
    });
    MainForm->ShipmentReturnBtn->click();
    modal_.On<TWarehousingRefForm>([&](TWarehousingRefForm& f) {
        ClickHistoryRow(f, RowOfKind(f, whWarehousing, false));
        f.ShipmentChangeBtn->click();
        // In the reference dialog the input is a change of a stored row, so the mode is 3 and the
        // question speaks of changing.
        walk(f, f.ShipmentChangeBtn, 3, u"選択されている入庫履歴を変更してもよろしいですか"_s);
    });
    MainForm->WarehousingRefBtn->click();
}

// ---- two copies on one project

// A correction of a warehousing-side row moves 仕入個数 by the count the file holds when the
// commit has it, not by the count its window read: the other copy changed the row meanwhile.
TEST_F(HistoryDialogs, AHistoryCorrectionMovesThePurchasedCountByTheRowAsStored)
{
    enum class Road { Change, Delete, TakeBackCancel };
    // The expected counts, worked out on the stored row. Change: the other copy leaves 3 in both
    // places, and 3 + (4 - 3) = 4, where the 5 this window had read would give 3 + (4 - 5) = 2.
    // Delete: 3 - 3 = 0, and not 3 - 5 = -2. Take-back cancel: 6 - 1 = 5, and not 6 - 2 = 4.
    // Alone, the same rule gives 5 - 1 = 4, 5 - 5 = 0 and 7 - 2 = 5.
    struct Case {
        const char* name;
        QString goods;
        Road road;
        bool otherCopy; // changes the row's count to 3 (the take-back's to 1) meanwhile
        double purchased; // 仕入個数 afterwards
    } const cases[] = {
        {"入庫変更 to 4 of a row the other copy made 3", u"C1"_s, Road::Change, true, 4},
        {"入庫変更 to 4, this copy alone", u"C2"_s, Road::Change, false, 4},
        {"入庫履歴削除 of a row the other copy made 3", u"D1"_s, Road::Delete, true, 0},
        {"入庫履歴削除, this copy alone", u"D2"_s, Road::Delete, false, 0},
        {"取戻取消 of a take-back the other copy made 1", u"T1"_s, Road::TakeBackCancel, true, 5},
        {"取戻取消, this copy alone", u"T2"_s, Road::TakeBackCancel, false, 5},
    };
    for (const Case& c : cases) {
        const bool takeBack = c.road == Road::TakeBackCancel;
        // The starting count matches the rows added below: 5 warehoused, and 2 more where a
        // take-back exists.
        Goods(c.goods, u"仕入個数"_s, takeBack ? u"7"_s : u"5"_s);
        Warehouse(c.goods, u"2026/01/01"_s, 5);
        if (takeBack) {
            Ship(c.goods, u"2026/01/05"_s, 2, 1000);
            Warehouse(c.goods, u"2026/01/06"_s, 2, whTakeBack);
        }
        Summarise(c.goods);
    }
    ShowMainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.goods);
        // Changes the row and the item together, as a correction in another copy would, so the two
        // agree when this copy commits. The scripts call it after the row was selected and before
        // the commit, which is the gap the test is about.
        const auto other = [&c] {
            if (!c.otherCopy)
                return;
            if (c.road == Road::TakeBackCancel)
                OtherCopy({u"UPDATE 入庫履歴 SET 入庫数=1 WHERE 品番='%1' AND 種別=1"_s.arg(c.goods),
                           u"UPDATE 在庫データ SET 仕入個数=6 WHERE 品番='%1'"_s.arg(c.goods)});
            else
                OtherCopy({u"UPDATE 入庫履歴 SET 入庫数=3 WHERE 品番='%1'"_s.arg(c.goods),
                           u"UPDATE 在庫データ SET 仕入個数=3 WHERE 品番='%1'"_s.arg(c.goods)});
        };
        if (c.road == Road::TakeBackCancel) {
            modal_.On<TReturnForm>([&](TReturnForm& f) {
                ClickHistoryRow(f, RowOfKind(f, whTakeBack, false));
                ASSERT_TRUE(f.ReturnCancelBtn->Enabled());
                other();
                boxes_.Answer(vcl::IDYES);
                f.ReturnCancelBtn->click();
            });
            MainForm->ShipmentReturnBtn->click();
        } else {
            modal_.On<TWarehousingRefForm>([&](TWarehousingRefForm& f) {
                ClickHistoryRow(f, RowOfKind(f, whWarehousing, false));
                if (c.road == Road::Change) {
                    f.ShipmentChangeBtn->click();
                    ASSERT_EQ(f.ManageMode, 3);
                    Type(f.SalesNumberEdit, u"4"_s);
                    // By now this window has read the row and holds the typed 4. Only the commit
                    // is still to come, and it has to look at the file again.
                    other();
                    boxes_.Answer(vcl::IDYES);
                    f.ShipmentChangeBtn->click();
                } else {
                    other();
                    boxes_.Answer(vcl::IDYES);
                    f.ShipmentCancelBtn->click();
                }
                EXPECT_EQ(f.ManageMode, 1);
            });
            MainForm->WarehousingRefBtn->click();
        }
        // An answer left over would mean that an expected question was not asked.
        EXPECT_EQ(boxes_.Pending(), 0u);
        EXPECT_EQ(Stored(c.goods, u"仕入個数"_s).toDouble(), c.purchased);
    }
}

// Another copy cancelled the row after this dialog showed it: the cancel (or the change) reads
// it again under the lock, says so after the rollback, writes nothing, and the grid drops it.
TEST_F(HistoryDialogs, ARowAnotherCopyCancelledIsToldAndDroppedOnEveryRoad)
{
    enum class Dialog { Reference, Stocktaking, TakeBack };
    // One case for each way of cancelling or changing a row, with and without the other copy. The
    // pointer to the button is used by the reference dialog alone; the stocktaking and take-back
    // dialogs have one cancel button each, which the switch below names.
    struct Case {
        const char* name;
        QString goods;
        Dialog dialog;
        int kind;
        TButton* THistoryDlgForm::*button; // none: the reference dialog's change
        bool otherCopy;                    // the other copy deletes the row meanwhile
    };
    // Brings a button of the reference dialog to the base class's pointer type, so that it fits
    // the table. Such a pointer may only be applied to a TWarehousingRefForm, which is what the
    // reference branch below does.
    const auto reference = [](TButton* TWarehousingRefForm::*b) { return static_cast<TButton* THistoryDlgForm::*>(b); };
    const Case cases[] = {
        {"入庫取消, this copy alone", u"W1"_s, Dialog::Reference, whWarehousing, reference(&TWarehousingRefForm::ShipmentCancelBtn), false},
        {"入庫取消 of a row the other copy cancelled", u"W2"_s, Dialog::Reference, whWarehousing, reference(&TWarehousingRefForm::ShipmentCancelBtn), true},
        {"還元取消 of a row the other copy cancelled", u"R2"_s, Dialog::Reference, whReturnToStock, reference(&TWarehousingRefForm::cancelReductionBtn), true},
        {"合成取消 of a row the other copy cancelled", u"S2"_s, Dialog::Reference, whComposition, reference(&TWarehousingRefForm::cancelSynthesisBtn), true},
        {"入庫変更, this copy alone", u"C1"_s, Dialog::Reference, whWarehousing, nullptr, false},
        {"入庫変更 of a row the other copy cancelled", u"C2"_s, Dialog::Reference, whWarehousing, nullptr, true},
        {"棚卸取消, this copy alone", u"I1"_s, Dialog::Stocktaking, whStocktaking, nullptr, false},
        {"棚卸取消 of a row the other copy cancelled", u"I2"_s, Dialog::Stocktaking, whStocktaking, nullptr, true},
        {"取戻取消, this copy alone", u"T1"_s, Dialog::TakeBack, whTakeBack, nullptr, false},
        {"取戻取消 of a row the other copy cancelled", u"T2"_s, Dialog::TakeBack, whTakeBack, nullptr, true},
    };
    // Each item gets a warehousing of 5 and a shipment of 2. Kinds other than the warehousing get
    // their own row of 1 in addition, so that cancelling it leaves other rows behind to compare.
    for (const Case& c : cases) {
        Goods(c.goods, u"仕入個数"_s, u"5"_s);
        Warehouse(c.goods, u"2026/01/01"_s, 5);
        Ship(c.goods, u"2026/01/05"_s, 2, 1000);
        if (c.kind != whWarehousing)
            Warehouse(c.goods, u"2026/01/06"_s, 1, c.kind);
        Summarise(c.goods);
    }
    ShowMainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.goods);
        // The row of that kind: for 入庫 the one of the 1st.
        const QString row = u"SELECT ID FROM 入庫履歴 WHERE 品番='%1' AND 種別=%2"_s.arg(c.goods).arg(c.kind);
        // The item's rows of the other kinds, complete and in a fixed order. They are compared
        // before and after, to show that the cancel touched nothing but its own row.
        const QString others = u"SELECT * FROM 入庫履歴 WHERE 品番='%1' AND 種別<>%2 ORDER BY ID"_s.arg(c.goods).arg(c.kind);
        const auto othersBefore = Rows(others);
        const size_t shown = boxes_.Shown().size();
        // Neither a row the grid could have here nor the -1 for a missing one, so a script that
        // did not run to its end cannot pass the check.
        int rowsLeft = 99;
        // The common course of a case: select the row, open and fill the input if it is a change,
        // let the other copy act, then press the button. The order matters, as the other copy has
        // to come after this window has read the row and before it commits.
        const auto act = [&](THistoryDlgForm& f, TButton* button, const std::function<void()>& change) {
            ClickHistoryRow(f, RowOfKind(f, c.kind, false));
            if (change)
                change();
            if (c.otherCopy) {
                // Deletes the row and sets 仕入個数 to 9, a figure this copy's own arithmetic would
                // not arrive at from the 5 it knew. Finding the 9 afterwards shows that nothing
                // was written on top.
                OtherCopy({u"DELETE FROM 入庫履歴 WHERE 品番='%1' AND 種別=%2"_s.arg(c.goods).arg(c.kind),
                           u"UPDATE 在庫データ SET 仕入個数=9 WHERE 品番='%1'"_s.arg(c.goods)});
                // The question comes first, as this copy does not know yet. The second box says
                // that the row is gone.
                boxes_.Answer(vcl::IDYES).Answer(vcl::IDOK);
            } else {
                boxes_.Answer(vcl::IDYES);
            }
            button->click();
            // Looked up while the dialog is still open, after the press, so it reflects the grid
            // as it was refreshed.
            rowsLeft = RowOfKind(f, c.kind, false);
        };
        switch (c.dialog) {
        case Dialog::Reference:
            modal_.On<TWarehousingRefForm>([&](TWarehousingRefForm& f) {
                if (c.button)
                    return act(f, f.*c.button, {});
                // A change takes two presses of the same button. The first opens the input here,
                // and the press at the end of the common course commits it.
                act(f, f.ShipmentChangeBtn, [&f] {
                    f.ShipmentChangeBtn->click();
                    Type(f.SalesNumberEdit, u"4"_s);
                });
            });
            MainForm->WarehousingRefBtn->click();
            break;
        case Dialog::Stocktaking:
            modal_.On<TInventoryForm>([&](TInventoryForm& f) { act(f, f.InventoryCancelBtn, {}); });
            MainForm->InventoryBtn->click();
            break;
        case Dialog::TakeBack:
            modal_.On<TReturnForm>([&](TReturnForm& f) { act(f, f.ReturnCancelBtn, {}); });
            MainForm->ShipmentReturnBtn->click();
            break;
        }
        EXPECT_EQ(boxes_.Pending(), 0u);
        EXPECT_EQ(Rows(others), othersBefore) << "nothing else written";
        const bool change = c.dialog == Dialog::Reference && !c.button;
        if (!c.otherCopy) {
            // Without the other copy there is the question and no further box. A cancelled row is
            // gone from the file, while a changed one is still there.
            EXPECT_EQ(boxes_.Shown().size(), shown + 1);
            EXPECT_EQ(CountRows(row), change ? 1 : 0);
            continue;
        }
        // The question and the message. The test stops here if the count is wrong, since the
        // checks below speak of the last box.
        ASSERT_EQ(boxes_.Shown().size(), shown + 2);
        EXPECT_EQ(boxes_.Last().text, u"選択された履歴は他のTavrelによって取り消されました。"_s);
        EXPECT_TRUE(boxes_.Last().details.isEmpty()) << "no failure of this copy to explain";
        EXPECT_EQ(Stored(c.goods, u"仕入個数"_s).toDouble(), 9.0) << "as the other copy left it";
        EXPECT_EQ(rowsLeft, -1) << "the grid shows the row no more";
    }
}

// A take-back is held against its shipment as the file holds it when the commit has it: one
// the other copy cancelled meanwhile gives nothing back, though another shipment would cover it.
TEST_F(HistoryDialogs, ATakeBackFromAShipmentTheOtherCopyCancelledIsRefused)
{
    // The same steps with and without the other copy, on separate items, so that the refusal can
    // be put down to the deleted shipment alone.
    for (const bool cancelled : {true, false}) {
        SCOPED_TRACE(cancelled ? "cancelled by the other copy" : "this copy alone");
        const QString goods = cancelled ? u"K1"_s : u"K2"_s;
        Goods(goods);
        Warehouse(goods, u"2026/01/01"_s, 10);
        Ship(goods, u"2026/01/05"_s, 2, 1000);
        Ship(goods, u"2026/01/06"_s, 3, 1000);
        Summarise(goods);
        // Shown in each turn, after the turn's item has been stored, so that the list contains it.
        ShowMainWindow();
        Select(goods);
        modal_.On<TReturnForm>([&](TReturnForm& f) {
            // The earlier shipment of 2, the first shipment row of the grid.
            ClickHistoryRow(f, RowOfKind(f, skShipment, true));
            // Makes sure the selected row is the shipment of 2 that the other copy will delete,
            // and not the one of 3 on the next day.
            ASSERT_EQ(Cell(f, f.ShipmentGrid->Row(), ofShipmentCount), u"2"_s);
            f.ReturnBtn->click();
            ASSERT_EQ(f.ManageMode, 2);
            if (cancelled)
                OtherCopy({u"DELETE FROM 販売データ WHERE 品番='%1' AND 販売日='2026/01/05'"_s.arg(goods)});
            // With the shipment gone the press ends in a message before the question is put, so
            // the answer is an OK. Otherwise it is the Yes to the question.
            boxes_.Answer(cancelled ? vcl::IDOK : vcl::IDYES);
            f.ReturnBtn->click();
            if (cancelled) {
                EXPECT_EQ(boxes_.Last().text, u"取戻処理を行うことは出来ません。"_s);
            }
        });
        MainForm->ShipmentReturnBtn->click();
        EXPECT_EQ(boxes_.Pending(), 0u);
        // The refused take-back leaves no row, the undisturbed one leaves its single row.
        EXPECT_EQ(CountRows(u"SELECT ID FROM 入庫履歴 WHERE 品番='%1' AND 種別=1"_s.arg(goods)), cancelled ? 0 : 1);
    }
}

// 入庫変更 writes the inputs the person changed onto the row as the file holds it: what the other
// copy corrected meanwhile (the count, the supplier, the money the dialog cannot edit) stays.
TEST_F(HistoryDialogs, AWarehousingChangeWritesOnlyWhatThisCopyChangedOntoTheRowAsStored)
{
    // 5 came in from 甲 at 500; the other copy corrects the row to 3 from 乙 at 700 (仕入個数 3).
    enum class Other { Never, Corrects, Deletes };
    // A case is what the other copy does, what this copy types, and the row and count that must
    // result. For the count changed to 8, the row is stored as 3 and 仕入個数 is 3, so the sum is 3 +
    // (8 - 3) = 8. Where the count is not touched, the other copy's 3 stays in both places.
    struct Case {
        const char* name;
        QString goods;
        Other other;
        std::function<void(TWarehousingRefForm&)> input;
        QStringList stored; // 入庫数, 入庫先, 担当者, 仕入; empty: no row
        double purchased;   // 仕入個数 afterwards
        QString message;    // the box after the commit; empty: none
    };
    const Case cases[] = {
        {"only the person changed", u"A"_s, Other::Corrects,
         [](TWarehousingRefForm& f) { f.ChargePersonEdit->SetText(u"担当C"_s); },
         {u"3"_s, u"乙"_s, u"担当C"_s, u"700"_s}, 3, {}},
        {"the count changed to 8", u"B"_s, Other::Corrects, [](TWarehousingRefForm& f) { Type(f.SalesNumberEdit, u"8"_s); },
         {u"8"_s, u"乙"_s, {}, u"700"_s}, 8, {}},
        {"both changed the supplier: the last commit wins", u"C"_s, Other::Corrects,
         [](TWarehousingRefForm& f) { f.ShipmentNameEdit->SetText(u"丙"_s); }, {u"3"_s, u"丙"_s, {}, u"700"_s}, 3, {}},
        {"this copy alone", u"D"_s, Other::Never, [](TWarehousingRefForm& f) { Type(f.SalesNumberEdit, u"8"_s); },
         {u"8"_s, u"甲"_s, {}, u"500"_s}, 8, {}},
        {"the row deleted meanwhile", u"E"_s, Other::Deletes,
         [](TWarehousingRefForm& f) { f.ChargePersonEdit->SetText(u"担当C"_s); }, {}, 0,
         u"選択された履歴は他のTavrelによって取り消されました。"_s},
    };
    for (const Case& c : cases) {
        Goods(c.goods, u"仕入個数"_s, u"5"_s);
        Warehouse(c.goods, u"2026/01/01"_s, 5);
        // Warehouse does not fill the supplier, so the 甲 that the other copy later replaces is set
        // here. The person in charge stays empty, and the cases that do not type one expect it to
        // remain so.
        Exec(u"UPDATE 入庫履歴 SET 入庫先='甲' WHERE 品番='%1'"_s.arg(c.goods));
        Summarise(c.goods);
    }
    ShowMainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.goods);
        modal_.On<TWarehousingRefForm>([&](TWarehousingRefForm& f) {
            ClickHistoryRow(f, RowOfKind(f, whWarehousing, false));
            f.ShipmentChangeBtn->click();
            ASSERT_EQ(f.ManageMode, 3);
            // The person's edits come before the other copy's correction, so the inputs still hold
            // the old values when the file changes. An input that was not edited must not carry
            // its old value back.
            c.input(f);
            if (c.other == Other::Corrects)
                OtherCopy({u"UPDATE 入庫履歴 SET 入庫数=3, 入庫先='乙', 仕入=700 WHERE 品番='%1'"_s.arg(c.goods),
                           u"UPDATE 在庫データ SET 仕入個数=3 WHERE 品番='%1'"_s.arg(c.goods)});
            else if (c.other == Other::Deletes)
                OtherCopy({u"DELETE FROM 入庫履歴 WHERE 品番='%1'"_s.arg(c.goods),
                           u"UPDATE 在庫データ SET 仕入個数=0 WHERE 品番='%1'"_s.arg(c.goods)});
            boxes_.Answer(vcl::IDYES);
            // The deleted row is reported in a second box after the question. The other cases
            // raise the question only.
            if (!c.message.isEmpty())
                boxes_.Answer(vcl::IDOK);
            f.ShipmentChangeBtn->click();
            EXPECT_EQ(f.ManageMode, 1) << "back to the reference";
            EXPECT_EQ(f.WareHistList.size(), c.stored.isEmpty() ? 0u : 1u) << "the dialog shows what the file holds";
        });
        MainForm->WarehousingRefBtn->click();
        EXPECT_EQ(boxes_.Pending(), 0u);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(boxes_.Last().text, c.message);
        }
        const auto rows = Rows(u"SELECT 入庫数, 入庫先, 担当者, 仕入 FROM 入庫履歴 WHERE 品番='%1'"_s.arg(c.goods));
        if (c.stored.isEmpty()) {
            EXPECT_TRUE(rows.empty());
        } else {
            ASSERT_EQ(rows.size(), 1u);
            // The four columns are compared together, so an old value written back by the dialog
            // would show even if the edited one is right.
            EXPECT_EQ(rows[0], c.stored);
        }
        EXPECT_EQ(Stored(c.goods, u"仕入個数"_s).toDouble(), c.purchased);
    }
}

// A take-back's profit and cost are the shipment's as the file holds them when it is written.
TEST_F(HistoryDialogs, ATakeBackCountsTheShipmentAsStoredWhenItIsWritten)
{
    // 2 shipped for 1,000 at a cost of 100; the other copy makes the transfer 1,600 and the cost 300.
    struct Case {
        const char* name;
        QString goods;
        bool otherCopy;
        double grossProfit;
        double cost;
    } const cases[] = {
        {"the other copy corrected the shipment", u"P1"_s, true, -800, 300},
        {"this copy alone", u"P2"_s, false, -500, 100},
    };
    for (const Case& c : cases) {
        Goods(c.goods);
        Ship(c.goods, u"2026/01/05"_s, 2, 1000);
        Summarise(c.goods);
    }
    ShowMainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.goods);
        modal_.On<TReturnForm>([&](TReturnForm& f) {
            ClickHistoryRow(f, RowOfKind(f, skShipment, true));
            f.ReturnBtn->click();
            ASSERT_EQ(f.ManageMode, 2);
            Type(f.SalesNumberEdit, u"1"_s);
            // Happens between opening the input and committing it, when the dialog has already
            // read the shipment at 1,000 and the item at a cost of 100.
            if (c.otherCopy)
                OtherCopy({u"UPDATE 販売データ SET 振込金額=1600 WHERE 品番='%1'"_s.arg(c.goods),
                           u"UPDATE 在庫データ SET 原価=300 WHERE 品番='%1'"_s.arg(c.goods)});
            boxes_.Answer(vcl::IDYES);
            f.ReturnBtn->click();
            EXPECT_EQ(f.ManageMode, 1);
        });
        MainForm->ShipmentReturnBtn->click();
        EXPECT_EQ(boxes_.Pending(), 0u);
        const auto rows = Rows(u"SELECT 粗利, 原価 FROM 入庫履歴 WHERE 品番='%1' AND 種別=1"_s.arg(c.goods));
        // One row in both cases; the correction by the other copy changes the figures of the
        // take-back, not whether it may be written.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0].toDouble(), c.grossProfit);
        EXPECT_EQ(rows[0][1].toDouble(), c.cost);
    }
}

} // namespace
} // namespace testing_support

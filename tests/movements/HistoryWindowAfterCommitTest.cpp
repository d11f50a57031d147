// What a movement window shows of an item's history after each of its commits: every cell of
// the grid (titles, totals, line numbers, rows in their order) and the row it leaves current,
// for an item whose history mixes warehousing, shipments, a return, a stocktaking, rows that
// tie on their date and time and a row cancelled. The expected texts are those the windows
// showed when each of them read the history three times and filled its grid twice after a
// commit; reading it once must show the same.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "model/ColumnSettings.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/WSHistory.h"
#include "movements/InventoryFrm.h"
#include "movements/MovementHistoryGrid.h"
#include "movements/WarehousingRefFrm.h"
#include "platform/vcl/Clock.h"
#include "tests/movements/DeliveryProject.h"
#include "tests/movements/HistoryGridReading.h"
#include "tests/support/ScopedSeam.h"

#include <QTest>

#include <functional>

namespace delivery_testing {
namespace {

// Drives each movement window through one commit and compares the text of its grid with a stored
// table. MixedHistory writes the rows through the fixture's helpers, then the case registers a
// handler in modal_ and opens the window, and the handler works the window from inside that modal
// call. The handler has to take Shown while the window is still open, because the result describes
// the grid as the commit left it. All cases run in one test on one project, so the loop rebuilds
// the data and sets the sort order again before each of them.
class HistoryWindowAfterCommit : public DeliveryProject {
protected:
    // Item X: warehousing, shipments with a profit and a loss, a return that ties with a
    // warehousing row on its date and time, a stocktaking, a row stored out of date order, and
    // a shipment cancelled before the window opens; item Y beside it.
    void MixedHistory()
    {
        AddStock(u"X"_qs, u"混在品"_qs, u"600"_qs, u"1000"_qs);
        AddStock(u"Y"_qs, u"他品"_qs, u"50"_qs, u"80"_qs);
        // The stock on a line is the previous stock plus what came in and less what went out: 10,
        // 7, 12, 11, 10. Kind 4 is a stocktaking, which sets the count instead of adding to it, so
        // 2024/01/05 gives 20 and not 30. A change dated before it therefore leaves the counts
        // after it alone.
        Warehouse(u"X"_qs, u"2024/01/01"_qs, 10, 0, u"090000"_qs);
        Ship(u"X"_qs, u"2024/01/02"_qs, 3, 2, 500.0, u"120000"_qs);
        Warehouse(u"X"_qs, u"2024/01/03"_qs, 5, 0, u"100000"_qs);
        // Same date and time as the warehousing above. The expected tables keep the warehousing
        // first, so the counts run 12, then 11.
        Ship(u"X"_qs, u"2024/01/03"_qs, 1, 3, 0.0, u"100000"_qs);
        Warehouse(u"X"_qs, u"2024/01/05"_qs, 20, 4, u"080000"_qs);
        Ship(u"X"_qs, u"2024/01/06"_qs, 2, 2, -300.0, u"110000"_qs);
        Ship(u"X"_qs, u"2024/01/08"_qs, 4, 2, 200.0, u"090000"_qs);
        // Written after the row of 2024/01/08, so the order of writing differs from the order of
        // dates. The grid must still place it between 2024/01/03 and 2024/01/05.
        Ship(u"X"_qs, u"2024/01/04"_qs, 1, 2, 150.0, u"150000"_qs);
        Ship(u"X"_qs, u"2024/01/07"_qs, 9, 2, 900.0, u"100000"_qs);
        // Y moves on dates that X uses too, so a history read without regard to the item would
        // show as extra lines and wrong counts.
        Warehouse(u"Y"_qs, u"2024/01/02"_qs, 3);
        Ship(u"Y"_qs, u"2024/01/03"_qs, 1);
        // Gone before a window reads the history, so the count runs from 18 on 2024/01/06 straight
        // to 14 on 2024/01/08, without these 9.
        Exec(u"DELETE FROM 販売データ WHERE 品番='X' AND 販売日='2024/01/07'"_qs);
        ASSERT_NE(Load(u"X"_qs), nullptr);
        ASSERT_NE(Load(u"Y"_qs), nullptr);
    }

    // Every cell of the grid, a row a line, after a paint of all its columns (which writes the
    // totals), and the current row.
    static QStringList Shown(XnsGrid& grid)
    {
        QStringList lines = HistoryGridCells(grid);
        // isHidden reads the grid's own hidden state and not whether it can be seen on the screen.
        // The bool goes into the text as 1 or 0.
        lines << u"current %1, visible %2"_qs.arg(grid.Row()).arg(!grid.isHidden());
        return lines;
    }

};

TEST_F(HistoryWindowAfterCommit, EachWindowShowsTheHistoryAsBeforeAfterItsCommit)
{
    struct Case {
        const char* name;
        // Copied to GridSortDeliveryShipmentList before the window opens; a default value leaves
        // the lines in date order.
        GridSortStru sort;
        // Opens the window, commits, and returns the grid's text taken before the window closed.
        std::function<QStringList()> commit;
        QStringList expected;
    };
    const auto byShipmentCount = [] {
        GridSortStru sort;
        sort.FldName = OSets[ofShipmentCount].GetFieldName();
        // -1 is descending, which the column's title shows as △.
        sort.Vect = -1;
        return sort;
    };
    // The shipment of that date changed to that count in the reference view, as a person does.
    const auto changeShipment = [this](const QString& date, const QString& count) {
        // Date and count are captured by value because the returned function runs long after this
        // call, when the arguments it was given are gone.
        return [this, date, count] {
            QStringList shown;
            modal_.On<TDeliveryForm>([&](TDeliveryForm& f) {
                ClickHistoryRow(*f.ShipmentGrid, HistoryRowOf(*f.ShipmentGrid, date, true));
                // The first click opens the chosen row for editing and the second one commits. The
                // count can only be typed between the two.
                f.ShipmentChangeBtn->click();
                Type(f.SalesNumberEdit, count);
                // The answer is queued before the click that asks the question, since the box is
                // answered from the script while that click is still being handled.
                boxes_.Answer(vcl::IDYES);
                f.ShipmentChangeBtn->click();
                // Back in mode 1, the reference mode, which shows that the commit went through and
                // the window left its editing mode.
                EXPECT_EQ(f.ManageMode, 1);
                shown = Shown(*f.ShipmentGrid);
                f.CancelBtn->click();
            });
            EXPECT_TRUE(form_->ShipmentReference(u"X"_qs));
            return shown;
        };
    };
    const Case cases[] = {
        {"出庫", {}, [this] {
             // A new shipment of 2 takes the stock from 14 to 12 and adds a ninth line. This
             // window ends with its grid hidden and row 2 current, unlike the other cases, which
             // end with the grid shown.
             QStringList shown;
             modal_.On<TDeliveryForm>([&](TDeliveryForm& f) {
                 Type(f.SalesNumberEdit, u"2"_qs);
                 boxes_.Answer(vcl::IDYES);
                 f.ShipmentManagementBtn->click();
                 shown = Shown(*f.ShipmentGrid);
             });
             EXPECT_TRUE(form_->ShipmentManagement(u"X"_qs, false));
             return shown;
         },
         {
             u"|種別|仕入先|出庫先|担当者|出庫数|入庫数|在庫数|原価|入庫金額|出庫金額|販売価格|手数料|振込金額|出庫経費|仕入日|販売日|粗利"_qs,
             u"|||||13|15|12||9,000|7,800|1,000||2,000|0|||1,150"_qs,
             u"1|入庫|||||10|10|600|6,000||||||2024/01/01||"_qs,
             u"2|出庫||||3||7|600||1,800||||||2024/01/02|500"_qs,
             u"3|入庫|||||5|12|600|3,000||||||2024/01/03||"_qs,
             u"4|返品||||1||11|600||600||||||2024/01/03|0"_qs,
             u"5|出庫||||1||10|600||600||||||2024/01/04|150"_qs,
             u"6|棚卸|||||20|20|600|12,000||||||2024/01/05||"_qs,
             u"7|出庫||||2||18|600||1,200||||||2024/01/06|-300"_qs,
             u"8|出庫||||4||14|600||2,400||||||2024/01/08|200"_qs,
             u"9|出庫||||2||12|600||1,200|1,000|100|2,000|||2024/06/01|600"_qs,
             u"current 2, visible 0"_qs}},
        {"出庫変更", {}, changeShipment(u"2024/01/06"_qs, u"1"_qs),
         {
             u"|種別|仕入先|出庫先|担当者|出庫数|入庫数|在庫数|原価|入庫金額|出庫金額|販売価格|手数料|振込金額|出庫経費|仕入日|販売日|粗利"_qs,
             u"|||||10|15|15||9,000|6,000|1,000||1,000|0|||1,600"_qs,
             u"1|入庫|||||10|10|600|6,000||||||2024/01/01||"_qs,
             u"2|出庫||||3||7|600||1,800||||||2024/01/02|500"_qs,
             u"3|入庫|||||5|12|600|3,000||||||2024/01/03||"_qs,
             u"4|返品||||1||11|600||600||||||2024/01/03|0"_qs,
             u"5|出庫||||1||10|600||600||||||2024/01/04|150"_qs,
             u"6|棚卸|||||20|20|600|12,000||||||2024/01/05||"_qs,
             u"7|出庫||||1||19|600||600|1,000|100|1,000|||2024/01/06|750"_qs,
             u"8|出庫||||4||15|600||2,400||||||2024/01/08|200"_qs,
             u"current 8, visible 1"_qs}},
        {"出庫変更, sorted by 出庫数 descending", byShipmentCount(), changeShipment(u"2024/01/02"_qs, u"6"_qs),
         {
             u"|種別|仕入先|出庫先|担当者|△出庫数|入庫数|在庫数|原価|入庫金額|出庫金額|販売価格|手数料|振込金額|出庫経費|仕入日|販売日|粗利"_qs,
             u"|||||14|15|14||9,000|8,400|1,000||6,000|0|||6,450"_qs,
             u"1|出庫||||6||4|600||3,600|1,000|100|6,000|||2024/01/02|6,400"_qs,
             u"2|出庫||||4||14|600||2,400||||||2024/01/08|200"_qs,
             u"3|出庫||||2||18|600||1,200||||||2024/01/06|-300"_qs,
             u"4|返品||||1||8|600||600||||||2024/01/03|0"_qs,
             u"5|出庫||||1||7|600||600||||||2024/01/04|150"_qs,
             u"6|入庫|||||10|10|600|6,000||||||2024/01/01||"_qs,
             u"7|入庫|||||5|9|600|3,000||||||2024/01/03||"_qs,
             u"8|棚卸|||||20|20|600|12,000||||||2024/01/05||"_qs,
             u"current 3, visible 1"_qs}},
        {"出庫取消", {}, [this] {
             QStringList shown;
             modal_.On<TDeliveryForm>([&](TDeliveryForm& f) {
                 ClickHistoryRow(*f.ShipmentGrid, HistoryRowOf(*f.ShipmentGrid, u"2024/01/04"_qs, true));
                 boxes_.Answer(vcl::IDYES);
                 f.ShipmentCancelBtn->click();
                 shown = Shown(*f.ShipmentGrid);
                 f.CancelBtn->click();
             });
             EXPECT_TRUE(form_->ShipmentReference(u"X"_qs));
             return shown;
         },
         {
             u"|種別|仕入先|出庫先|担当者|出庫数|入庫数|在庫数|原価|入庫金額|出庫金額|販売価格|手数料|振込金額|出庫経費|仕入日|販売日|粗利"_qs,
             u"|||||10|15|14||9,000|6,000|0||0|0|||400"_qs,
             u"1|入庫|||||10|10|600|6,000||||||2024/01/01||"_qs,
             u"2|出庫||||3||7|600||1,800||||||2024/01/02|500"_qs,
             u"3|入庫|||||5|12|600|3,000||||||2024/01/03||"_qs,
             u"4|返品||||1||11|600||600||||||2024/01/03|0"_qs,
             u"5|棚卸|||||20|20|600|12,000||||||2024/01/05||"_qs,
             u"6|出庫||||2||18|600||1,200||||||2024/01/06|-300"_qs,
             u"7|出庫||||4||14|600||2,400||||||2024/01/08|200"_qs,
             u"current 6, visible 1"_qs}},
        {"棚卸", {}, [this] {
             QStringList shown;
             TInventoryForm form;
             modal_.On<TInventoryForm>([&](TInventoryForm& f) {
                 f.InventoryBtn->click();
                 // The number typed is the stock that was counted, not a difference: the new line
                 // shows 6 coming in and a stock of 6, where the line before has 14. It does not
                 // enter the 入庫数 total, which stays 15.
                 Type(f.NumberRemainEdit, u"6"_qs);
                 boxes_.Answer(vcl::IDYES);
                 f.InventoryBtn->click();
                 EXPECT_EQ(f.ManageMode, 1);
                 shown = Shown(*f.ShipmentGrid);
                 f.CancelBtn->click();
             });
             EXPECT_TRUE(form.ShipmentReference(u"X"_qs, true));
             return shown;
         },
         {
             u"|種別|仕入先|出庫先|担当者|出庫数|入庫数|在庫数|原価|入庫金額|出庫金額|販売価格|手数料|振込金額|出庫経費|仕入日|販売日|粗利"_qs,
             u"|||||11|15|6|||6,600|0||0|0|||550"_qs,
             u"1|入庫|||||10|10|600|6,000||||||2024/01/01||"_qs,
             u"2|出庫||||3||7|600||1,800||||||2024/01/02|500"_qs,
             u"3|入庫|||||5|12|600|3,000||||||2024/01/03||"_qs,
             u"4|返品||||1||11|600||600||||||2024/01/03|0"_qs,
             u"5|出庫||||1||10|600||600||||||2024/01/04|150"_qs,
             u"6|棚卸|||||20|20|600|12,000||||||2024/01/05||"_qs,
             u"7|出庫||||2||18|600||1,200||||||2024/01/06|-300"_qs,
             u"8|出庫||||4||14|600||2,400||||||2024/01/08|200"_qs,
             u"9|棚卸|||||6|6|600|3,600||||||2024/06/01||"_qs,
             u"current 2, visible 1"_qs}},
        {"入庫変更", {}, [this] {
             QStringList shown;
             TWarehousingRefForm form;
             modal_.On<TWarehousingRefForm>([&](TWarehousingRefForm& f) {
                 // The side must be given here, as a return shipment has the same date. Raising 5
                 // to 8 lifts the stock to 15, 14 and 13 on the lines up to 2024/01/04; from the
                 // stocktaking on, nothing changes. The changed row, grid row 4, stays current.
                 ClickHistoryRow(*f.ShipmentGrid, HistoryRowOf(*f.ShipmentGrid, u"2024/01/03"_qs, false));
                 f.ShipmentChangeBtn->click();
                 Type(f.SalesNumberEdit, u"8"_qs);
                 boxes_.Answer(vcl::IDYES);
                 f.ShipmentChangeBtn->click();
                 EXPECT_EQ(f.ManageMode, 1);
                 shown = Shown(*f.ShipmentGrid);
                 f.CancelBtn->click();
             });
             EXPECT_TRUE(form.ShipmentReference(u"X"_qs));
             return shown;
         },
         {
             u"|種別|仕入先|出庫先|担当者|出庫数|入庫数|在庫数|原価|入庫金額|出庫金額|販売価格|手数料|振込金額|出庫経費|仕入日|販売日|粗利"_qs,
             u"|||||11|18|14||10,800|6,600|0||0|0|||550"_qs,
             u"1|入庫|||||10|10|600|6,000||||||2024/01/01||"_qs,
             u"2|出庫||||3||7|600||1,800||||||2024/01/02|500"_qs,
             u"3|入庫|||||8|15|600|4,800||||||2024/01/03||"_qs,
             u"4|返品||||1||14|600||600||||||2024/01/03|0"_qs,
             u"5|出庫||||1||13|600||600||||||2024/01/04|150"_qs,
             u"6|棚卸|||||20|20|600|12,000||||||2024/01/05||"_qs,
             u"7|出庫||||2||18|600||1,200||||||2024/01/06|-300"_qs,
             u"8|出庫||||4||14|600||2,400||||||2024/01/08|200"_qs,
             u"current 4, visible 1"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has left its committed rows in these tables, and they would add to the
        // counts of the next one.
        for (const QString& table : {u"販売データ"_qs, u"入庫履歴"_qs, u"在庫データ"_qs})
            ASSERT_TRUE(DB.ExecuteCount(u"DELETE FROM "_qs + table));
        // The items held in memory go as well, so that MixedHistory loads them from the rows it
        // has just written.
        Stock.clear();
        MixedHistory();
        // Must be set before the commit function opens the window, and is set even when the case
        // has no sort, so that the order of an earlier case does not carry over.
        GridSortDeliveryShipmentList = c.sort;
        const QStringList shown = c.commit();
        // With this variable set, the lines are printed in the form the table above uses, ready to
        // be compared or copied by hand.
        if (qEnvironmentVariableIsSet("TAVREL_DUMP_HISTORY")) {
            std::printf("CASE %s\n", c.name);
            for (const QString& line : shown)
                std::printf("  u\"%s\"_qs,\n", line.toUtf8().constData());
        }
        // Joined into one text, so that a failure prints the differing lines side by side instead
        // of two whole lists.
        EXPECT_EQ(shown.join(u'\n').toStdString(), c.expected.join(u'\n').toStdString());
    }
}

} // namespace
} // namespace delivery_testing

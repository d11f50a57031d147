/*
 * Puts history rows into the project through the model's own lists, plays the main list and main
 * window through replaced links, and presses the form's real grid with mouse events. ShowRow sets
 * the record that the selection link hands out before it asks the form to show that goods number,
 * then waits for the form's timer to run the load. Column and ClickCell are meant for the grid
 * after that load. ClickCell goes through ShownCell, which scrolls the cell into the viewport
 * first.
 */
#include "tests/movements/WarehousingFormHistoryProject.h"

#include "controls/XnsGrid.h"
#include "model/Globals.h"
#include "model/SalesData.h"
#include "model/WarehousingHistory.h"

#include <QTest>

namespace warehousing_testing {

void WarehousingFormHistoryProject::SetUp()
{
    WarehousingProject::SetUp();
    // A copy of the links in force, so that those not replaced below keep working.
    Tavrel::MovementsLinks links = Tavrel::GetMovementsLinks();
    links.GetSelStockInfo = [this] { return selected_; };
    links.SetHistoryButtonsEnabled = [this](std::optional<bool> reference, std::optional<bool> shipment,
                                            std::optional<bool> wareHousingReturn,
                                            std::optional<bool> takeBack) {
        mainButtons_.push_back({reference, shipment, wareHousingReturn, takeBack});
    };
    links_.emplace(Tavrel::SetMovementsLinks, links);
}

void WarehousingFormHistoryProject::TearDown()
{
    // The lambdas in the links hold this, so they go before the base class takes its part down.
    links_.reset();
    WarehousingProject::TearDown();
}

void WarehousingFormHistoryProject::Warehouse(const QString& goodsTurn, const QString& date, double count, int kind)
{
    ClsWarehousingHistoryList list;
    ClsWarehousingHistory row;
    row.GoodsTurn = goodsTurn;
    row.Date = date;
    row.Time = QStringLiteral("090000");
    row.WarehousingCount = count;
    row.Kind = kind;
    ASSERT_TRUE(list.Add(&row, true));
}

void WarehousingFormHistoryProject::Ship(const QString& goodsTurn, const QString& date, double count, int kind,
                                         double grossProfit)
{
    ClsSalesDataList list;
    ClsSalesData row;
    row.GoodsTurn = goodsTurn;
    row.SalesDate = date;
    row.Time = QStringLiteral("090000");
    row.ShipmentCount = count;
    row.GrossProfit = grossProfit;
    row.Kind = kind;
    ASSERT_TRUE(list.AddSales(&row, true));
}

ClsStockData* WarehousingFormHistoryProject::ShowRow(const QString& goodsTurn)
{
    selected_ = Stock.GetStockDataFromGoodsTurn(goodsTurn);
    EXPECT_NE(selected_, nullptr) << goodsTurn.toStdString();
    form_->StockReferenceManagement(goodsTurn);
    WaitForHistory();
    return selected_;
}

void WarehousingFormHistoryProject::WaitForHistory() const
{
    // Without a pending timer the wait below would succeed at once with no load behind it.
    EXPECT_TRUE(form_->HistoryRefTimer.isActive()) << "no history load is pending";
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form_->HistoryRefTimer.isActive(); }, 3000));
}

int WarehousingFormHistoryProject::Col(OFldDef id)
{
    return OSets[static_cast<std::size_t>(id)].GridCol;
}

QStringList WarehousingFormHistoryProject::Column(OFldDef id) const
{
    QStringList texts;
    // Rows 0 and 1 hold the titles and the totals, so three movements fill rows 2 to 4.
    for (int row = 2; row < form_->ShipmentGrid->RowCount(); ++row)
        texts << form_->ShipmentGrid->ReadCell(row, Col(id));
    return texts;
}

QRect WarehousingFormHistoryProject::ShownCell(int column, int row) const
{
    XnsGrid& grid = *form_->ShipmentGrid;
    const QRect area = grid.viewport()->rect();
    const auto rectOf = [&grid](int c, int r) {
        const TRect cell = grid.CellRect(c, r);
        // TRect excludes its right and bottom edge and QRect includes them: Left 0 and Right 50
        // are the pixels 0 to 49.
        return QRect(QPoint(cell.Left, cell.Top), QPoint(cell.Right - 1, cell.Bottom - 1));
    };
    if (!area.contains(rectOf(column, row))) {
        // Fixed rows and columns do not scroll.
        if (row >= grid.FixedRows())
            grid.SetTopRow(row);
        if (column >= grid.FixedCols())
            grid.SetLeftCol(column);
    }
    // Scrolling moved the cell, so its place is asked again.
    const QRect cell = rectOf(column, row);
    EXPECT_TRUE(area.contains(cell)) << column << "," << row;
    return cell;
}

void WarehousingFormHistoryProject::ClickCell(int column, int row, Qt::MouseButton button) const
{
    QTest::mouseClick(form_->ShipmentGrid->viewport(), button, Qt::NoModifier, ShownCell(column, row).center());
}

} // namespace warehousing_testing

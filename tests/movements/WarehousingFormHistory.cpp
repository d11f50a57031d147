// The warehousing form's history grid: loading with running counts, the totals row, the
// header sort and the colours, on a real project, by pressing the real grid.
#include "controls/XnsGrid.h"
#include "model/Globals.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/model/SearchState.h"
#include "tests/movements/WarehousingFormHistoryProject.h"
#include "tests/support/GridDrag.h"
#include "tests/support/PixelInk.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <map>

namespace warehousing_testing {
namespace {

// The pixels of a cell showing the ink over the cell's fill (its commonest colour).
int InkPixels(const QImage& image, const QRect& cell, const QColor& ink)
{
    std::map<QRgb, int> counts;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            ++counts[image.pixel(x, y)];
    if (counts.empty())
        return 0;
    const QColor fill(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                          return a.second < b.second;
                      })->first);
    int inked = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            inked += testing_support::ShowsInk(image.pixelColor(x, y), fill, ink);
    return inked;
}

class WarehousingFormHistory : public WarehousingFormHistoryProject {
protected:
    // Goods "A": warehousing 10, shipment 3, stocktaking 5, in date order.
    void ThreeMovements()
    {
        AddStock(u"A"_qs, u"商品A"_qs);
        Warehouse(u"A"_qs, u"2024/01/01"_qs, 10);
        Ship(u"A"_qs, u"2024/01/02"_qs, 3);
        Warehouse(u"A"_qs, u"2024/01/03"_qs, 5, 4);
        ReloadStock();
    }
    // Paints the grid with the cell in view, which computes the totals it shows.
    QImage Paint(int column, int row) const
    {
        ShownCell(column, row);
        return form_->ShipmentGrid->viewport()->grab().toImage();
    }
    QString Total(OFldDef id) const
    {
        Paint(Col(id), 1);
        return form_->ShipmentGrid->ReadCell(1, Col(id));
    }
};

TEST_F(WarehousingFormHistory, RunningCountsAndTheStockCountOfAWholeHistory)
{
    ThreeMovements();
    Stock.GetStockDataFromGoodsTurn(u"A"_qs)->在庫数 = 42;
    ClsStockData* record = ShowRow(u"A"_qs);
    ASSERT_NE(record, nullptr);

    EXPECT_FALSE(form_->ShipmentGrid->isHidden());
    EXPECT_EQ(form_->CurrentStock, record);
    EXPECT_EQ(form_->CurrentGoodsTurn, u"A"_qs);
    EXPECT_EQ(Column(ofStockCount), (QStringList{u"10"_qs, u"7"_qs, u"5"_qs}));
    EXPECT_EQ(Column(ofKind), (QStringList{u"入庫"_qs, u"出庫"_qs, u"棚卸"_qs}));
    EXPECT_EQ(record->在庫数.value, 5.0);
    // The totals row: the summed columns and, under 在庫数, the record's count. Only the 10
    // warehoused came in: the stocktaking's 5 is the stock it found.
    EXPECT_EQ(Total(ofWarehousingCount), u"10"_qs);
    EXPECT_EQ(Total(ofShipmentCount), u"3"_qs);
    EXPECT_EQ(Total(ofStockCount), u"5"_qs);
    EXPECT_EQ(Total(ofFee), QString());
}

TEST_F(WarehousingFormHistory, AHistoryLimitedByTheConditionLeavesTheStockCount)
{
    ThreeMovements();
    const search_testing::ScopedSearchState search;
    Srchs.PurchaseDateMin = u"2024/01/02"_qs;
    Stock.GetStockDataFromGoodsTurn(u"A"_qs)->在庫数 = 42;
    ClsStockData* record = ShowRow(u"A"_qs);
    ASSERT_NE(record, nullptr);

    // The warehousing before the bound is not shown, and no count is taken from the rest.
    EXPECT_EQ(Column(ofKind), (QStringList{u"出庫"_qs, u"棚卸"_qs}));
    EXPECT_EQ(record->在庫数.value, 42.0);
    EXPECT_EQ(Total(ofStockCount), u"42"_qs);
}

TEST_F(WarehousingFormHistory, AGoodsNumberWithoutHistoryHidesTheGridAndItsButtons)
{
    AddStock(u"E"_qs, u"履歴なし"_qs);
    ShowRow(u"E"_qs);
    EXPECT_TRUE(form_->ShipmentGrid->isHidden());
    EXPECT_TRUE(form_->NoHistoryLabel->isVisible());
    for (QWidget* button : {form_->ShipmentBtn, form_->ShipmentReferenceBtn, form_->ShipmentReturnSubBtn,
                            form_->ShipmentReturnBtn})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    ASSERT_EQ(mainButtons_.size(), 1u);
    EXPECT_EQ(mainButtons_[0], (MainButtons{false, false, false, std::nullopt}));
}

TEST_F(WarehousingFormHistory, HeaderClicksSortAscendingDescendingThenByDate)
{
    ThreeMovements();
    ShowRow(u"A"_qs);
    const int column = Col(ofShipmentCount);
    const QStringList dateOrder = Column(ofStockCount);
    struct Step {
        QString title;
        QStringList shipments;
        int direction;
    } const steps[] = {
        {u"▽出庫数"_qs, {{}, {}, u"3"_qs}, 1}, // the warehousing rows have none: they come first
        {u"△出庫数"_qs, {u"3"_qs, {}, {}}, -1},
        {u"出庫数"_qs, {{}, u"3"_qs, {}}, 0},
    };
    for (const Step& step : steps) {
        ClickCell(column, 0);
        EXPECT_EQ(form_->ShipmentGrid->ReadCell(0, column), step.title);
        EXPECT_EQ(Column(ofShipmentCount), step.shipments) << step.title.toStdString();
        // The sort is kept with the project's options.
        GridSortWarehousingShipmentList = {};
        Tavrel::GetTVCondtion();
        EXPECT_EQ(GridSortWarehousingShipmentList.Vect, step.direction);
    }
    EXPECT_EQ(Column(ofStockCount), dateOrder);
    EXPECT_TRUE(GridSortWarehousingShipmentList.FldName.isEmpty());
}

// A press on the edge between two titles sizes the column to its left and sorts nothing, nor
// stores a sort, as in the main list; a press inside the title sorts and stores.
TEST_F(WarehousingFormHistory, APressOnATitlesEdgeSizesTheColumnAndSortsNothing)
{
    ThreeMovements();
    ShowRow(u"A"_qs);
    const int column = Col(ofShipmentCount);
    const struct {
        const char* name;
        bool edge;
    } cases[] = {
        {"the edge right of 出庫数's title", true},
        {"the middle of 出庫数's title", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect title = ShownCell(column, 0);
        const int width = form_->ShipmentGrid->ColWidths(column);
        const QPoint at = c.edge ? QPoint(title.right() + 1, title.center().y()) : title.center();
        testing_support::DragGridAcross(*form_->ShipmentGrid, at, c.edge ? 30 : 0);
        if (c.edge) {
            EXPECT_EQ(form_->ShipmentGrid->ColWidths(column), width + 30);
        }
        EXPECT_EQ(form_->ShipmentGrid->ReadCell(0, column), c.edge ? u"出庫数"_qs : u"▽出庫数"_qs);
        EXPECT_EQ(Column(ofShipmentCount), c.edge ? (QStringList{{}, u"3"_qs, {}}) : (QStringList{{}, {}, u"3"_qs}));
        // What the options store of the sort.
        GridSortWarehousingShipmentList = {};
        Tavrel::GetTVCondtion();
        EXPECT_EQ(GridSortWarehousingShipmentList.Vect, c.edge ? 0 : 1);
        EXPECT_EQ(GridSortWarehousingShipmentList.FldName.isEmpty(), c.edge);
    }
}

TEST_F(WarehousingFormHistory, HeaderClickKeepsTheSelectedRow)
{
    ThreeMovements();
    ShowRow(u"A"_qs);
    ClickCell(1, 3); // the shipment
    ClickCell(Col(ofShipmentCount), 0);
    EXPECT_EQ(form_->ShipmentGrid->Row(), 4);
    EXPECT_EQ(form_->ShipmentGrid->ReadCell(4, Col(ofShipmentCount)), u"3"_qs);
}

TEST_F(WarehousingFormHistory, ShipmentRowsAndNegativeWholeProfitsAreRed)
{
    AddStock(u"A"_qs, u"商品A"_qs);
    Warehouse(u"A"_qs, u"2024/01/01"_qs, 10);
    Ship(u"A"_qs, u"2024/01/02"_qs, 3, 2, -1200);
    Ship(u"A"_qs, u"2024/01/03"_qs, 1, 2, -12.5);
    ReloadStock();
    ShowRow(u"A"_qs);
    ASSERT_EQ(Column(ofGrossProfit), (QStringList{{}, u"-1,200"_qs, u"-12.5"_qs}));

    const auto inks = [](const QImage& image, const QRect& cell) {
        return std::pair{InkPixels(image, cell, Qt::red), InkPixels(image, cell, Qt::blue)};
    };
    struct Case {
        const char* what;
        int column;
        int row;
        bool red;
        bool blue;
    } const cases[] = {
        {"number of the warehousing", 0, 2, false, true},
        {"number of a shipment", 0, 3, true, false},
        {"粗利 -1,200", Col(ofGrossProfit), 3, true, false},
        {"粗利 -12.5", Col(ofGrossProfit), 4, false, false},
    };
    for (const Case& c : cases) {
        const QImage image = Paint(c.column, c.row);
        const auto [red, blue] = inks(image, ShownCell(c.column, c.row));
        EXPECT_EQ(red > 0, c.red) << c.what;
        EXPECT_EQ(blue > 0, c.blue) << c.what;
    }
}

} // namespace
} // namespace warehousing_testing

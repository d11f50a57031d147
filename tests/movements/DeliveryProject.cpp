/*
 * Builds a project from the template, points the program's global state at it and makes a shipment
 * form over it, so that tests can press the form's buttons and then read the database. Stock rows
 * go in as plain SQL, history rows through the model's own lists, and Load brings the summary
 * columns and Stock into line with both. So a test adds the stock, then its movements, then calls
 * Load before it opens the window. OtherCopy writes through a connection of its own, beside the
 * one the form works on.
 */
#include "tests/movements/DeliveryProject.h"
#include "platform/vcl/Clock.h"

#include "controls/XnsGrid.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "model/AnkenRecords.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/MainListLinks.h"
#include "model/StockSummary.h"
#include "model/WarehousingHistory.h"

#include "tests/support/KeyWalk.h"

#include <QTest>

namespace delivery_testing {

void DeliveryProject::SetUp()
{
    search_.emplace();
    project_ = std::make_unique<testing_support::TemplateProject>();
    ASSERT_TRUE(project_->IsOpen());
    anken_.symbol = QStringLiteral("TEST");
    anken_.NAME = QStringLiteral("試験案件");
    anken_.DIR = project_->Folder();
    // Registered, as every project the program opens is: settings are written only into the
    // section of a registered project.
    ASSERT_TRUE(Tavrel::RefAnken(&anken_));
    // SelectAnken points at the fixture's own anken_ from here on, so TearDown has to put it back
    // before anken_ goes away.
    selectAnken_.emplace(SelectAnken, &anken_);
    Tavrel::GetTVCondtion();
    ASSERT_GT(Tavrel::ReadDSets(false), 0);
    ASSERT_GT(Tavrel::ReadOSets(false), 0);
    ASSERT_TRUE(Tavrel::ReadInputTargetMAP());
    ASSERT_TRUE(Inpts.Load());
    Stock.clear();
    Sales.clear();
    AllSSList.clear();
    GridSortDeliveryShipmentList = {};
    form_ = std::make_unique<TDeliveryForm>();
    form_->FormCreate(form_.get());
    // Every movement entered is dated on one day, so that the expected rows are fixed.
    now_.emplace(vcl::SetNowForTesting, QDateTime(QDate(2024, 6, 1), QTime(10, 20, 30)));
}

void DeliveryProject::TearDown()
{
    // The form goes first, while the lists and the project it was made over still stand; the
    // project goes only after its registration is deleted.
    form_.reset();
    Stock.clear();
    Sales.clear();
    AllSSList.clear();
    Tavrel::SetMainListLinks({});
    selectAnken_.reset();
    EXPECT_TRUE(Tavrel::DeleteAnken(&anken_, false)); // the next test registers it anew
    project_.reset();
    search_.reset();
}

void DeliveryProject::AddStock(const QString& goodsTurn, const QString& tradeName, const QString& cost,
                               const QString& plannedPrice)
{
    // Numbers go into the statement unquoted, so an empty text has to become the word NULL: cost
    // "600" gives 600, cost "" gives NULL.
    const auto number = [](const QString& text) { return text.isEmpty() ? QStringLiteral("NULL") : text; };
    Exec(QStringLiteral("INSERT INTO 在庫データ (品番, 商品名, 原価, 予定価格, フォルダＩＤ) VALUES ('%1', '%2', %3, %4, 0)")
             .arg(goodsTurn, tradeName, number(cost), number(plannedPrice)));
}

void DeliveryProject::Warehouse(const QString& goodsTurn, const QString& date, double count, int kind,
                                const QString& time)
{
    ClsWarehousingHistoryList list;
    ClsWarehousingHistory row;
    row.GoodsTurn = goodsTurn;
    row.Date = date;
    // The default of 09:00 lies before Ship's default of 12:00, so goods that come in and leave on
    // one day stand in that order.
    row.Time = time.isEmpty() ? QStringLiteral("090000") : time;
    row.WarehousingCount = count;
    row.Kind = kind;
    ASSERT_TRUE(list.Add(&row, true));
}

void DeliveryProject::Ship(const QString& goodsTurn, const QString& date, double count, int kind, double grossProfit,
                           const QString& time)
{
    ClsSalesDataList list;
    ClsSalesData row;
    row.GoodsTurn = goodsTurn;
    row.SalesDate = date;
    row.Time = time.isEmpty() ? QStringLiteral("120000") : time;
    row.ShipmentCount = count;
    row.GrossProfit = grossProfit;
    row.Kind = kind;
    ASSERT_TRUE(list.AddSales(&row, true));
}

ClsStockData* DeliveryProject::Load(const QString& goodsTurn)
{
    const ClsStockData key(goodsTurn);
    // The summary is stored first because the next line reads the row back from the database.
    // EXPECT is used since gtest's ASSERT macros cannot stand in a function that returns a value.
    EXPECT_TRUE(Tavrel::UpdateOneStockSummaryField(&key, true));
    EXPECT_TRUE(Stock.LoadFromGoodTurn(goodsTurn, true));
    return Stock.GetStockDataFromGoodsTurn(goodsTurn);
}

std::vector<QStringList> DeliveryProject::Rows(const QString& sql) const
{
    return testing_support::Rows(*DB.GetDataBase(), sql);
}

void DeliveryProject::Exec(const QString& sql) const
{
    ASSERT_TRUE(DB.Execute(sql)) << sql.toStdString();
}

int DeliveryProject::SerialCounter() const
{
    const auto rows = Rows(QStringLiteral("SELECT 番号 FROM 通し番号テーブル"));
    // -1 tells a table without exactly one row from a real counter value.
    return rows.size() == 1 ? rows[0][0].toInt() : -1;
}

void DeliveryProject::OtherCopy(const QString& sql) const
{
    // Each call opens and closes its own connection, so two calls in a row are two separate
    // writes, not one transaction.
    nsDAODataBase other;
    ASSERT_TRUE(other.Init());
    ASSERT_TRUE(other.GetDataBaseFromPath(DB.GetDataBase()->Path(), false, false, Tavrel::GetProjectDBPassword()));
    ASSERT_TRUE(other.Execute(sql)) << sql.toStdString();
    other.Close();
}

void DeliveryProject::ClickRow(TDeliveryForm& form, int row)
{
    // Aims at the middle of the cell in column 1, and at the viewport, because a scroll area gets
    // its mouse events there.
    const TRect cell = form.ShipmentGrid->CellRect(1, row);
    QTest::mouseClick(form.ShipmentGrid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
}

void DeliveryProject::Type(QWidget* control, const QString& text)
{
    testing_support::TypeInto(control, text);
}

void DeliveryProject::Erase(QWidget* control)
{
    testing_support::EraseIn(control);
}

} // namespace delivery_testing

// Shipments of the day: one through the shipment window to a destination found by its zip
// code, three in a row by the continuous shipment, one changed, one cancelled, goods returned
// to their supplier, a shipment taken back and a stocktaking that differs from the book.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "mainwindow/MainFrm.h"
#include "model/FldDef.h"
#include "model/SalesData.h"
#include "model/WSHistory.h"
#include "model/WarehousingHistory.h"
#include "movements/DeliveryFrm.h"
#include "movements/InventoryFrm.h"
#include "movements/MovementHistoryGrid.h"
#include "movements/ReturnFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "tests/shopday/ShopDay.h"
#include "tests/support/KeyWalk.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace shopday {

namespace {

// Clicks the history grid's row of that kind on that side; false when there is none.
bool ClickHistoryRow(XnsGrid& grid, int kind, bool shipment)
{
    for (int row = 2; row < grid.RowCount(); ++row) {
        const ClsWSHistory* merged = Tavrel::HistoryRowObject(grid, row);
        if (merged && merged->Kind == kind && merged->IsShipment == shipment) {
            const TRect cell = grid.CellRect(1, row);
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
            return true;
        }
    }
    return false;
}

QString StockOf(const QString& goods)
{
    return One(u"SELECT 在庫数 FROM 在庫データ WHERE 品番='%1'"_s.arg(goods));
}

} // namespace

void ShopDay::ShipmentsOfTheDay()
{
    // The shipment window: five ballpoint pens to a customer whose address comes from the zip code.
    SelectStockRows({u"A-002"_s});
    modal_.On<TDeliveryForm>([&](TDeliveryForm& d) {
        testing_support::TypeInto(d.SalesNumberEdit, u"5"_s);
        testing_support::TypeInto(d.SellingPriceEdit, u"300"_s);
        d.ShipmentNameEdit->SetText(u"丸の内商事"_s);
        d.ZipNumberEdit->SetText(u"1000005"_s);
        d.ZipToAddressBtn->click();
        EXPECT_EQ(d.ZipNumberEdit->Text(), u"100-0005"_s);
        EXPECT_EQ(d.AddressEdit->Text(), u"東京都千代田区丸の内"_s);
        d.Address2Edit->SetText(u"一丁目一番"_s);
        boxes_.Answer(vcl::IDYES);
        d.ShipmentManagementBtn->click();
    });
    MainForm->ShipmentBtn->click();
    EXPECT_EQ(Rows(u"SELECT 品番, 出庫数, 販売価格, 出庫先, 郵便番号, 住所, 住所２, 種別 FROM 販売データ WHERE 種別=2"_s),
              (QStringList{u"A-002|5|300|丸の内商事|100-0005|東京都千代田区丸の内|一丁目一番|2"_s}));
    EXPECT_EQ(StockOf(u"A-002"_s), u"25"_s);

    // Three in a row: the continuous shipment commits one of each by itself.
    SelectStockRows({u"A-001"_s, u"A-002"_s, u"A-003"_s});
    boxes_.Answer(vcl::IDYES); // the main window's warning before a run
    int windows = 0;
    modal_.On<TDeliveryForm>([&](TDeliveryForm& d) {
        ++windows;
        EXPECT_TRUE(d.DeliveryTimer->Enabled());
        for (int waited = 0; waited < 10000 && d.ContinuousShip; waited += 20)
            QTest::qWait(20);
        EXPECT_FALSE(d.ContinuousShip);
        EXPECT_EQ(d.ModalResult(), mrOk);
    });
    MainForm->ShipmentBtn->click();
    EXPECT_EQ(windows, 3);
    EXPECT_EQ(Rows(u"SELECT 品番, 出庫数 FROM 販売データ WHERE 種別=2 ORDER BY 品番, 出庫数"_s),
              (QStringList{u"A-001|1"_s, u"A-002|1"_s, u"A-002|5"_s, u"A-003|1"_s}));
    EXPECT_EQ(StockOf(u"A-001"_s) + u' ' + StockOf(u"A-002"_s) + u' ' + StockOf(u"A-003"_s), u"7 24 15"_s);

    // The first shipment changed from five to four, through the shipment reference.
    SelectStockRows({u"A-002"_s});
    boxes_.Answer(vcl::IDYES);
    modal_.On<TDeliveryForm>([&](TDeliveryForm& d) {
        // The window's own shipment is the one at 300 (the run's went at the planned price).
        bool found = false;
        for (int row = 2; row < d.ShipmentGrid->RowCount() && !found; ++row) {
            const ClsWSHistory* merged = Tavrel::HistoryRowObject(*d.ShipmentGrid, row);
            if (merged && merged->IsShipment && merged->Kind == skShipment && merged->ShipmentCount.value == 5) {
                const TRect cell = d.ShipmentGrid->CellRect(1, row);
                QTest::mouseClick(d.ShipmentGrid->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
                found = true;
            }
        }
        ASSERT_TRUE(found);
        d.ShipmentChangeBtn->click();
        ASSERT_EQ(d.ManageMode, 3);
        testing_support::TypeInto(d.SalesNumberEdit, u"4"_s);
        d.ShipmentChangeBtn->click();
        EXPECT_EQ(d.ManageMode, 1);
        d.CancelBtn->click();
    });
    MainForm->ShipmentReferenceBtn->click();
    EXPECT_EQ(boxes_.Last().text, u"出庫情報の変更をしてもよろしいですか"_s);
    EXPECT_EQ(One(u"SELECT 出庫数, 出庫先 FROM 販売データ WHERE 品番='A-002' AND 販売価格=300"_s), u"4|丸の内商事"_s);
    EXPECT_EQ(StockOf(u"A-002"_s), u"25"_s);

    // The notebook's shipment cancelled.
    SelectStockRows({u"A-003"_s});
    boxes_.Answer(vcl::IDYES);
    modal_.On<TDeliveryForm>([&](TDeliveryForm& d) {
        ASSERT_TRUE(ClickHistoryRow(*d.ShipmentGrid, skShipment, true));
        ASSERT_TRUE(d.ShipmentCancelBtn->Enabled());
        d.ShipmentCancelBtn->click();
        d.CancelBtn->click();
    });
    MainForm->ShipmentReferenceBtn->click();
    EXPECT_EQ(One(u"SELECT COUNT(*) FROM 販売データ WHERE 品番='A-003' AND 種別=2"_s), u"0"_s);
    EXPECT_EQ(StockOf(u"A-003"_s), u"16"_s);

    // Two of the hand-warehoused pens go back to their supplier.
    SelectStockRows({u"B-001"_s});
    boxes_.Answer(vcl::IDYES);
    modal_.On<TDeliveryForm>([&](TDeliveryForm& d) {
        EXPECT_EQ(d.Caption(), u"返品処理"_s);
        ASSERT_TRUE(d.WarehousingReturnBtn->Enabled());
        d.WarehousingReturnBtn->click();
        EXPECT_EQ(d.SalesNumberEdit->Text(), u"12"_s);
        testing_support::TypeInto(d.SalesNumberEdit, u"2"_s);
        d.WarehousingReturnBtn->click();
        EXPECT_EQ(d.ManageMode, 1);
        d.CancelBtn->click();
    });
    MainForm->WareHousingReturnBtn->click();
    EXPECT_EQ(One(u"SELECT 出庫数 FROM 販売データ WHERE 品番='B-001' AND 種別=3"_s), u"2"_s);
    EXPECT_EQ(StockOf(u"B-001"_s), u"10"_s);

    // The fountain pen shipped in the run is taken back.
    SelectStockRows({u"A-001"_s});
    modal_.On<TReturnForm>([&](TReturnForm& f) {
        ASSERT_TRUE(ClickHistoryRow(*f.ShipmentGrid, skShipment, true));
        f.ReturnBtn->click();
        f.SalesNumberEdit->Clear();
        Type(f.SalesNumberEdit, u"1"_s);
        boxes_.Answer(vcl::IDYES);
        f.ReturnBtn->click();
        EXPECT_EQ(f.ManageMode, 1);
        f.CancelBtn->click();
    });
    MainForm->ShipmentReturnBtn->click();
    EXPECT_EQ(One(u"SELECT 入庫数 FROM 入庫履歴 WHERE 品番='A-001' AND 種別=%1"_s.arg(whTakeBack)), u"1"_s);
    EXPECT_EQ(StockOf(u"A-001"_s), u"8"_s);

    // The stocktaking finds 23 ballpoint pens where the book says 25.
    SelectStockRows({u"A-002"_s});
    modal_.On<TInventoryForm>([&](TInventoryForm& f) {
        f.InventoryBtn->click();
        ASSERT_EQ(f.ManageMode, 2);
        EXPECT_EQ(f.NumberRemainEdit->Text(), u"25"_s);
        f.NumberRemainEdit->Clear();
        Type(f.NumberRemainEdit, u"23"_s);
        boxes_.Answer(vcl::IDYES);
        f.InventoryBtn->click();
        EXPECT_EQ(f.ManageMode, 1);
        f.CancelBtn->click();
    });
    MainForm->InventoryBtn->click();
    EXPECT_EQ(boxes_.Last().text, u"棚卸処理を実行してもよろしいですか"_s);
    EXPECT_EQ(One(u"SELECT 入庫数 FROM 入庫履歴 WHERE 品番='A-002' AND 種別=4"_s), u"23"_s);

    // The book at the end of the movements, in the file and in the list.
    const QStringList book{u"A-001|8"_s, u"A-002|23"_s, u"A-003|16"_s, u"B-001|10"_s, u"S-001|2"_s};
    EXPECT_EQ(Rows(u"SELECT 品番, 在庫数 FROM 在庫データ ORDER BY 品番"_s), book);
    QStringList listed;
    for (const QString& goods : {u"A-001"_s, u"A-002"_s, u"A-003"_s, u"B-001"_s, u"S-001"_s})
        listed << goods + u'|' + StockCell(StockRow(goods), dfStockCount);
    EXPECT_EQ(listed, book);
}

} // namespace shopday

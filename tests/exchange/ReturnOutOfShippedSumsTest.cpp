// Goods returned to their supplier lower the stock and its value but are no shipment: the
// stock list's shipped and sales sums, its totals row and the stock CSV leave them out.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "mainwindow/MainFrm.h"
#include "model/FldDef.h"
#include "movements/DeliveryFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/NarrowText.h"
#include "tests/exchange/ExportProject.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ReturnInTheStockList : public testing_support::ExportProject {
protected:
    // The list's texts of the goods' row (or of the totals row, 1) in the columns, in order.
    static QStringList Cells(int row, const std::vector<int>& ids)
    {
        MainForm->StockGrid->grab(); // the totals row is written as it is painted
        QStringList cells;
        for (const int id : ids)
            cells << (row == 1 ? MainForm->StockGrid->GetCells(ColOf(id), row) : MainForm->StockGrid->GetDispCellStr(row, ColOf(id)));
        return cells;
    }
};

TEST_F(ReturnInTheStockList, AReturnToTheSupplierLowersTheStockButIsNoShipment)
{
    // A003 costs 880 and has 5 in stock. One goes out through the shipment window: 出庫数 1,
    // 出庫金額 1 × 880 = 880, stock 4 (3,520). Then 2 go back to their supplier through 返品: the
    // stock falls to 5 − 1 − 2 = 2, its value to 2 × 880 = 1,760, while 出庫数 stays 1, 出庫金額
    // 880 and the sales sums what the shipment made. Taken as shipped, the return made 出庫数 3
    // and 出庫金額 3 × 880 = 2,640.
    AddStock(u"A003"_s, u"商品名, 原価, 予定価格, 在庫数"_s, u"'ノート', 880, 1500, 5"_s);
    Exec(u"INSERT INTO 入庫履歴 (品番, ID, 日付, 時刻, 入庫数, 原価, 種別) VALUES ('A003', 'W1', '2026/01/05', '090000', 5, 880, 0)"_s);
    const std::vector<int> sums{dfShipmentCount, dfShipmentAmount, dfSalesPrice, dfFee, dfTransferAmount, dfGrossProfit};
    const std::vector<int> stock{dfStockCount, dfStockAmount};
    std::vector<int> shown{dfGoodsTurn};
    shown.insert(shown.end(), sums.begin(), sums.end());
    shown.insert(shown.end(), stock.begin(), stock.end());
    ShowColumns(shown);
    ShowMainWindow();

    SelectRows(RowOf(u"A003"_s), RowOf(u"A003"_s));
    modal_.On<TDeliveryForm>([&](TDeliveryForm& d) {
        d.SalesNumberEdit->SetText(u"1"_s);
        d.SellingPriceEdit->SetText(u"1500"_s);
        d.ShipmentNameEdit->SetText(u"丸の内商事"_s);
        boxes_.Answer(vcl::IDYES);
        d.ShipmentManagementBtn->click();
    });
    MainForm->ShipmentBtn->click();
    const QStringList shipped = Cells(RowOf(u"A003"_s), sums);
    ASSERT_EQ(shipped.mid(0, 2), (QStringList{u"1"_s, u"880"_s}));
    ASSERT_EQ(Cells(RowOf(u"A003"_s), stock), (QStringList{u"4"_s, u"3,520"_s}));

    SelectRows(RowOf(u"A003"_s), RowOf(u"A003"_s));
    boxes_.Answer(vcl::IDYES);
    modal_.On<TDeliveryForm>([&](TDeliveryForm& d) {
        ASSERT_EQ(d.Caption(), u"返品処理"_s);
        d.WarehousingReturnBtn->click();
        d.SalesNumberEdit->SetText(u"2"_s);
        d.WarehousingReturnBtn->click();
        EXPECT_EQ(d.ManageMode, 1);
        d.CancelBtn->click();
    });
    MainForm->WareHousingReturnBtn->click();
    ASSERT_EQ(Rows(u"SELECT 出庫数 FROM 販売データ WHERE 品番='A003' AND 種別=3"_s), (std::vector<QStringList>{{u"2"_s}}));

    // The row and the totals row (A003 is the list's only row).
    ASSERT_EQ(MainForm->StockGrid->RowCount(), 3);
    EXPECT_EQ(Cells(RowOf(u"A003"_s), sums), shipped);
    EXPECT_EQ(Cells(1, sums), shipped);
    EXPECT_EQ(Cells(RowOf(u"A003"_s), stock), (QStringList{u"2"_s, u"1,760"_s}));
    EXPECT_EQ(Cells(1, stock), (QStringList{u"2"_s, u"1,760"_s}));
    // The stored summary columns, which the searches read, say the same.
    EXPECT_EQ(Rows(u"SELECT 出庫数, 在庫数, 在庫金額 FROM 在庫データ WHERE 品番='A003'"_s),
              (std::vector<QStringList>{{u"1"_s, u"2"_s, u"1760"_s}}));

    // The stock CSV.
    SaveTo(u"在庫.csv"_s);
    const testing_support::ExportOutputs out = Run<TExportForm>(MainForm->OutputStockDataMenu, [](TExportForm& form) {
        CheckOnly(*form.ReadDataLV, {u"品番"_s, u"出庫数"_s, u"出庫金額"_s, u"在庫数"_s, u"在庫金額"_s});
    });
    const QStringList lines = ToWideString(AnsiString(out.Csv.constData(), static_cast<std::size_t>(out.Csv.size())))
                                  .split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << out.Csv.toStdString();
    EXPECT_EQ(lines[1], u"\"A003\",\"1\",\"880\",\"2\",\"1,760\""_s) << lines[1].toStdString();
}

} // namespace

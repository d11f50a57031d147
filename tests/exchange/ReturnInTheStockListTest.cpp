// Goods returned to their supplier left the stock: the stock list's 出庫数 and 出庫金額, its
// totals row, the stored row, the stock CSV and a movement history's totals count them with
// the shipped quantity, as the stock does; they are no sale, so the sales money leaves them out.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "mainwindow/MainFrm.h"
#include "model/FldDef.h"
#include "movements/DeliveryFrm.h"
#include "movements/ReturnFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/NarrowText.h"
#include "tests/exchange/ExportProject.h"
#include "tests/support/KeyWalk.h"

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

TEST_F(ReturnInTheStockList, AReturnToTheSupplierCountsAsShippedButNotAsSold)
{
    // A003 costs 100: 20 come in. One goes out through the shipment window for 300, then 2 go
    // back to their supplier through 返品, their refund price stored on the return row.
    // What left the stock is 1 + 2 = 3: 出庫数 3, 出庫金額 3 × 100 = 300, stock 20 − 3 = 17
    // (1,700); the sales price stays the shipment's 300.
    AddStock(u"A003"_s, u"商品名, 原価, 予定価格, 在庫数"_s, u"'ノート', 100, 300, 20"_s);
    Exec(u"INSERT INTO 入庫履歴 (品番, ID, 日付, 時刻, 入庫数, 原価, 種別) VALUES ('A003', 'W1', '2026/01/05', '090000', 20, 100, 0)"_s);
    const std::vector<int> shown{dfGoodsTurn,  dfShipmentCount, dfShipmentAmount, dfSalesPrice, dfFee,
                                 dfTransferAmount, dfGrossProfit, dfStockCount,     dfStockAmount};
    const std::vector<int> figures(shown.begin() + 1, shown.end());
    ShowColumns(shown);
    ShowMainWindow();

    SelectRows(RowOf(u"A003"_s), RowOf(u"A003"_s));
    modal_.On<TDeliveryForm>([&](TDeliveryForm& d) {
        testing_support::TypeInto(d.SalesNumberEdit, u"1"_s);
        testing_support::TypeInto(d.SellingPriceEdit, u"300"_s);
        d.ShipmentNameEdit->SetText(u"丸の内商事"_s);
        boxes_.Answer(vcl::IDYES);
        d.ShipmentManagementBtn->click();
    });
    MainForm->ShipmentBtn->click();
    const QStringList shipped = Cells(RowOf(u"A003"_s), figures);
    ASSERT_EQ(shipped.mid(0, 3), (QStringList{u"1"_s, u"100"_s, u"300"_s}));
    ASSERT_EQ(shipped.mid(6), (QStringList{u"19"_s, u"1,900"_s}));

    SelectRows(RowOf(u"A003"_s), RowOf(u"A003"_s));
    boxes_.Answer(vcl::IDYES);
    modal_.On<TDeliveryForm>([&](TDeliveryForm& d) {
        ASSERT_EQ(d.Caption(), u"返品処理"_s);
        d.WarehousingReturnBtn->click();
        testing_support::TypeInto(d.SalesNumberEdit, u"2"_s);
        d.WarehousingReturnBtn->click();
        EXPECT_EQ(d.ManageMode, 1);
        d.CancelBtn->click();
    });
    MainForm->WareHousingReturnBtn->click();
    // The return row carries its refund price, which no sales sum takes.
    ASSERT_EQ(Rows(u"SELECT 出庫数, 販売価格 > 0 FROM 販売データ WHERE 品番='A003' AND 種別=3"_s),
              (std::vector<QStringList>{{u"2"_s, u"1"_s}}));

    // The row and the totals row (A003 is the list's only row): the quantities move, the sales
    // money stays the shipment's.
    QStringList expected{u"3"_s, u"300"_s};
    expected << shipped.mid(2, 4) << u"17"_s << u"1,700"_s;
    ASSERT_EQ(MainForm->StockGrid->RowCount(), 3);
    EXPECT_EQ(Cells(RowOf(u"A003"_s), figures), expected);
    EXPECT_EQ(Cells(1, figures), expected);
    // The stored summary columns, which the searches read, say the same.
    EXPECT_EQ(Rows(u"SELECT 出庫数, 販売価格, 在庫数, 在庫金額 FROM 在庫データ WHERE 品番='A003'"_s),
              (std::vector<QStringList>{{u"3"_s, u"300"_s, u"17"_s, u"1700"_s}}));

    // A movement history's totals: 入庫数 20 less 出庫数 3 is the stock.
    SelectRows(RowOf(u"A003"_s), RowOf(u"A003"_s));
    bool opened = false;
    modal_.On<TReturnForm>([&](TReturnForm& f) {
        opened = true;
        EXPECT_EQ(HistoryTotal(f, ofWarehousingCount), u"20"_s);
        EXPECT_EQ(HistoryTotal(f, ofShipmentCount), u"3"_s);
        EXPECT_EQ(HistoryTotal(f, ofShipmentAmount), u"300"_s);
        EXPECT_EQ(HistoryTotal(f, ofSalesPrice), u"300"_s);
        f.CancelBtn->click();
    });
    MainForm->ShipmentReturnBtn->click();
    EXPECT_TRUE(opened);

    // The stock CSV.
    SaveTo(u"在庫.csv"_s);
    const testing_support::ExportOutputs out = Run<TExportForm>(MainForm->OutputStockDataMenu, [](TExportForm& form) {
        CheckOnly(*form.ReadDataLV, {u"品番"_s, u"出庫数"_s, u"出庫金額"_s, u"販売価格"_s, u"在庫数"_s, u"在庫金額"_s});
    });
    const QStringList lines = ToWideString(AnsiString(out.Csv.constData(), static_cast<std::size_t>(out.Csv.size())))
                                  .split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << out.Csv.toStdString();
    EXPECT_EQ(lines[1], u"\"A003\",\"3\",\"300\",\"300\",\"17\",\"1,700\""_s) << lines[1].toStdString();
}

} // namespace

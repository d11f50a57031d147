/*
 * Writes stock rows into the project file and presses the main window's real buttons, so that a
 * test starts from stored data and a known docked-form mode, then reads counts and box texts back
 * for comparison.
 */
#include "tests/mainwindow/MainFormCommandsFixture.h"

#include "mainwindow/MainFrm.h"
#include "model/WarehousingHistory.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"

namespace testing_support {

void MainFormCommands::AddStockWithCount(const QString& goods, double count, bool setGoods) const
{
    AddStock(goods, QStringLiteral("原価, 予定価格, 群体"), setGoods ? QStringLiteral("100, 500, 1") : QStringLiteral("100, 500, 0"));
    if (count == 0)
        return;
    ClsWarehousingHistoryList list;
    ClsWarehousingHistory row;
    row.GoodsTurn = goods;
    row.Date = QStringLiteral("2026/01/01");
    row.Time = QStringLiteral("090000");
    row.WarehousingCount = count;
    row.Kind = 0;
    ASSERT_TRUE(list.Add(&row, true));
    // The count is written straight onto the row, so 在庫数 agrees with the history whatever Add did
    // to it: a count of 5 gives one history row of 5 and 在庫数 5.
    Exec(QStringLiteral("UPDATE 在庫データ SET 在庫数=%1 WHERE 品番='%2'").arg(count).arg(goods));
}

double MainFormCommands::StoredCount(const QString& goods) const
{
    const auto rows = Rows(QStringLiteral("SELECT 在庫数 FROM 在庫データ WHERE 品番='%1'").arg(goods));
    // -9999 marks a row that is gone, so it cannot pass for a stored count of 0.
    return rows.empty() ? -9999 : rows[0][0].toDouble();
}

void MainFormCommands::EnterMode(int mode)
{
    SelectRows(2, 2);
    MainForm->StockRefBtn->click();
    if (mode == 2)
        MainForm->WarehousingBtn->click();
    else if (mode == 3)
        MainForm->StockChangeBtn->click();
    else if (mode == 4)
        MainForm->AddStockBtn->click();
    // A failed assertion leaves this helper, not the calling test, which then runs on.
    ASSERT_EQ(WarehousingForm->ManageMode, mode);
    MainForm->SetButtonAndMenuEnabled(0);
}

QStringList MainFormCommands::Texts() const
{
    QStringList texts;
    for (const RecordedBox& box : boxes_.Shown())
        texts << box.text;
    return texts;
}

} // namespace testing_support

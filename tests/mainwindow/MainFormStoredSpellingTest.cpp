// An item an earlier version stored under a goods number in lower case keeps that spelling
// through a 在庫変更 that leaves its number as the store compares it: its printed labels go on
// scanning, and the list holds it once.
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "model/Globals.h"
#include "movements/DeliveryFrm.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/MessageBox.h"
#include "tests/mainwindow/MainFormCommandsFixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace testing_support {
namespace {

class MainFormStoredSpelling : public MainFormCommands {};

TEST_F(MainFormStoredSpelling, AStockChangeKeepsANumberStoredInLowerCase)
{
    const struct {
        const char* name;
        QString typed; // into the goods number; empty: left as shown
    } cases[] = {
        {"the note changed only", {}},
        {"the number typed again in upper case", u"ABC-1"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 在庫データ"_s);
        Exec(u"DELETE FROM 入庫履歴"_s);
        AddStockWithCount(u"abc-1"_s, 5);
        ShowMainWindow();
        if (!MainForm->StockRefBtn->Down())
            MainForm->StockRefBtn->click();
        ClickCell(1, RowOf(u"abc-1"_s));
        ASSERT_TRUE(QTest::qWaitFor([] { return WarehousingForm->GoodsTurnEdit->Text() == u"abc-1"_s; }, 3000));
        ASSERT_TRUE(QTest::qWaitFor([] { return !WarehousingForm->HistoryRefTimer.isActive(); }, 3000));
        Settle();
        MainForm->StockChangeBtn->click();
        ASSERT_EQ(WarehousingForm->ManageMode, 3);
        if (!c.typed.isEmpty())
            WarehousingForm->GoodsTurnEdit->SetText(c.typed);
        WarehousingForm->NoteEdit->SetText(u"棚の奥"_s);
        const qsizetype before = Texts().size();
        boxes_.Answer(vcl::IDYES);
        WarehousingForm->ChangeStockBtn->click();
        EXPECT_EQ(Texts().mid(before), QStringList{u"品番[abc-1]の在庫情報変更してもよろしいですか"_s});
        EXPECT_EQ(Rows(u"SELECT 品番, 備考 FROM 在庫データ"_s), (std::vector<QStringList>{{u"abc-1"_s, u"棚の奥"_s}}));
        EXPECT_EQ(Rows(u"SELECT DISTINCT 品番 FROM 入庫履歴"_s), (std::vector<QStringList>{{u"abc-1"_s}}));
        EXPECT_EQ(WarehousingForm->GoodsTurnEdit->Text(), u"abc-1"_s);
        EXPECT_EQ(Stock.size(), 1u) << "the list holds the item once";
        EXPECT_EQ(MainForm->StockGrid->RowCount(), 3);

        // A label printed with the stored number still scans.
        if (!MainForm->BarShipmentBtn->Down())
            MainForm->BarShipmentBtn->click();
        if (!MainForm->BarGoodsTurnBtn->Down())
            MainForm->BarGoodsTurnBtn->click();
        if (MainForm->ContinuousCaptureBtn->Down())
            MainForm->ContinuousCaptureBtn->click();
        QString shipped;
        modal_.On<TDeliveryForm>([&shipped](TDeliveryForm& f) { shipped = f.GoodsTurn; });
        const qsizetype beforeScan = Texts().size();
        MainForm->BarCodeEdit->setFocus();
        MainForm->BarCodeEdit->selectAll();
        QTest::keyClicks(MainForm->BarCodeEdit, u"abc-1"_s);
        QTest::keyClick(MainForm->BarCodeEdit, Qt::Key_Return);
        EXPECT_EQ(Texts().mid(beforeScan), QStringList());
        EXPECT_EQ(shipped, u"abc-1"_s);
        EXPECT_EQ(Stock.size(), 1u);
    }
}

} // namespace
} // namespace testing_support

// After a movement window's own commit, the window takes the rows the commit wrote into the
// history it holds rather than reading the item's history whole again, and shows every cell as
// a window opened afresh on the item shows it. Anything else written since its reading (another
// copy's row) has it read the history whole.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/WSHistory.h"
#include "movements/InventoryFrm.h"
#include "movements/MovementHistoryGrid.h"
#include "movements/WarehousingRefFrm.h"
#include "tests/movements/DeliveryProject.h"
#include "tests/movements/HistoryGridReading.h"

#include <functional>

namespace delivery_testing {
namespace {

class HeldHistoryAfterCommit : public DeliveryProject {
protected:
    // Item X with a hundred movements on days of their own, item Y beside it.
    void LongHistory()
    {
        AddStock(u"X"_qs, u"長い品"_qs, u"600"_qs, u"1000"_qs);
        AddStock(u"Y"_qs, u"他品"_qs, u"50"_qs, u"80"_qs);
        const QDate first(2023, 1, 1);
        for (int i = 0; i < 100; ++i) {
            const QString date = first.addDays(i).toString(u"yyyy/MM/dd"_qs);
            const QString time = u"%1000"_qs.arg(10 + i % 10);
            if (i % 3 == 0)
                Warehouse(u"X"_qs, date, 5 + i % 4, i == 30 ? 4 : 0, time);
            else
                Ship(u"X"_qs, date, 1 + i % 2, 2, 100.0 * (i % 5), time);
        }
        Ship(u"Y"_qs, u"2023/02/01"_qs, 1);
        ASSERT_NE(Load(u"X"_qs), nullptr);
        ASSERT_NE(Load(u"Y"_qs), nullptr);
    }

    // Marks the first merged row the window holds with a note no reading gives: it stays only
    // while the window keeps the rows it read.
    static void MarkHeld(std::vector<ClsWSHistory>& merged)
    {
        ASSERT_FALSE(merged.empty());
        merged.front().Mail = u"held"_qs;
    }
};

struct HeldShown {
    QStringList cells;
    QString firstRowMail;
};

TEST_F(HeldHistoryAfterCommit, EachWindowTakesItsOwnCommitIntoTheRowsItHolds)
{
    bool otherCopy = false;
    // Another copy adds a shipment of X while the window is open.
    const auto otherCopyWrites = [this, &otherCopy] {
        if (otherCopy)
            OtherCopy(u"INSERT INTO 販売データ (品番,ID,出庫数,販売日,時刻,種別,通し番号) "
                      "VALUES ('X','{OTHER}',7,'2023/12/24','101500',2,999)"_qs);
    };
    // A window of that kind opened on X, its cells as shown.
    const auto freshView = [this]<class Form>(Form& form, const std::function<void()>& open) {
        QStringList cells;
        modal_.On<Form>([&](Form& f) {
            cells = HistoryGridCells(*f.ShipmentGrid);
            f.CancelBtn->click();
        });
        static_cast<void>(form);
        open();
        return cells;
    };
    const auto freshDelivery = [&] {
        TDeliveryForm other;
        other.FormCreate(&other);
        return freshView(other, [&] { EXPECT_TRUE(other.ShipmentReference(u"X"_qs)); });
    };
    const auto freshWarehousing = [&] {
        TWarehousingRefForm other;
        return freshView(other, [&] { EXPECT_TRUE(other.ShipmentReference(u"X"_qs)); });
    };
    const auto freshInventory = [&] {
        TInventoryForm other;
        return freshView(other, [&] { EXPECT_TRUE(other.ShipmentReference(u"X"_qs, true)); });
    };
    const auto shipment = [&] {
        HeldShown shown;
        modal_.On<TDeliveryForm>([&](TDeliveryForm& f) {
            MarkHeld(f.WSHistoryList);
            otherCopyWrites();
            Type(f.SalesNumberEdit, u"2"_qs);
            boxes_.Answer(vcl::IDYES);
            f.ShipmentManagementBtn->click();
            shown = {HistoryGridCells(*f.ShipmentGrid), f.WSHistoryList.front().Mail};
        });
        EXPECT_TRUE(form_->ShipmentManagement(u"X"_qs, false));
        return shown;
    };
    // The row of that date and side changed to that count in the window's reference view.
    const auto changeRow = [&]<class Form>(Form& f, const QString& date, bool shipment, const QString& count) {
        MarkHeld(f.WSHistoryList);
        otherCopyWrites();
        ClickHistoryRow(*f.ShipmentGrid, HistoryRowOf(*f.ShipmentGrid, date, shipment));
        f.ShipmentChangeBtn->click();
        Type(f.SalesNumberEdit, count);
        boxes_.Answer(vcl::IDYES);
        f.ShipmentChangeBtn->click();
        EXPECT_EQ(f.ManageMode, 1);
        const HeldShown shown{HistoryGridCells(*f.ShipmentGrid), f.WSHistoryList.front().Mail};
        f.CancelBtn->click();
        return shown;
    };
    const auto shipmentChange = [&] {
        HeldShown shown;
        modal_.On<TDeliveryForm>([&](TDeliveryForm& f) { shown = changeRow(f, u"2023/02/20"_qs, true, u"4"_qs); });
        EXPECT_TRUE(form_->ShipmentReference(u"X"_qs));
        return shown;
    };
    const auto warehousingChange = [&] {
        HeldShown shown;
        TWarehousingRefForm form;
        modal_.On<TWarehousingRefForm>(
            [&](TWarehousingRefForm& f) { shown = changeRow(f, u"2023/02/06"_qs, false, u"11"_qs); });
        EXPECT_TRUE(form.ShipmentReference(u"X"_qs));
        return shown;
    };
    const auto stocktaking = [&] {
        HeldShown shown;
        TInventoryForm form;
        modal_.On<TInventoryForm>([&](TInventoryForm& f) {
            MarkHeld(f.WSHistoryList);
            otherCopyWrites();
            f.InventoryBtn->click();
            Type(f.NumberRemainEdit, u"6"_qs);
            boxes_.Answer(vcl::IDYES);
            f.InventoryBtn->click();
            EXPECT_EQ(f.ManageMode, 1);
            shown = {HistoryGridCells(*f.ShipmentGrid), f.WSHistoryList.front().Mail};
            f.CancelBtn->click();
        });
        EXPECT_TRUE(form.ShipmentReference(u"X"_qs, true));
        return shown;
    };
    struct Case {
        const char* name;
        bool otherCopyWrites;
        std::function<HeldShown()> commit;
        std::function<QStringList()> fresh;
    };
    const Case cases[] = {
        {"出庫", false, shipment, freshDelivery},
        {"出庫変更", false, shipmentChange, freshDelivery},
        {"入庫変更", false, warehousingChange, freshWarehousing},
        {"棚卸", false, stocktaking, freshInventory},
        {"出庫, another copy writing", true, shipment, freshDelivery},
        {"入庫変更, another copy writing", true, warehousingChange, freshWarehousing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& table : {u"販売データ"_qs, u"入庫履歴"_qs, u"在庫データ"_qs})
            ASSERT_TRUE(DB.ExecuteCount(u"DELETE FROM "_qs + table));
        Stock.clear();
        LongHistory();
        GridSortDeliveryShipmentList = {};
        otherCopy = c.otherCopyWrites;
        const HeldShown shown = c.commit();
        const QStringList fresh = c.fresh();
        ASSERT_GT(fresh.size(), 100);
        EXPECT_EQ(shown.cells.join(u'\n').toStdString(), fresh.join(u'\n').toStdString());
        // The rows held stay, unless another copy wrote: then the history was read whole.
        EXPECT_EQ(shown.firstRowMail, c.otherCopyWrites ? u""_qs : u"held"_qs);
        EXPECT_EQ(fresh.join(u'\n').contains(u"2023/12/24"_qs), c.otherCopyWrites);
    }
}

} // namespace
} // namespace delivery_testing

// Clicks on the warehousing form's history rows: what a row offers, and the correction
// menus a right click opens in reference mode only.
#include "controls/XnsGrid.h"
#include "model/Globals.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/movements/WarehousingFormHistoryProject.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

namespace warehousing_testing {
namespace {

class WarehousingFormHistoryClicks : public WarehousingFormHistoryProject {
protected:
    // Goods "A" with one movement of every kind, one a day from 2024/01/01, in this order:
    // 入庫 10, 取戻 1, 棚卸 8, 合成 2, 還元 1, 出庫 1, 返品 1, 分解 1, 部品 1.
    void EveryKind()
    {
        AddStock(u"A"_qs, u"商品A"_qs);
        const QString day = u"2024/01/0%1"_qs;
        Warehouse(u"A"_qs, day.arg(1), 10, 0);
        Warehouse(u"A"_qs, day.arg(2), 1, 1);
        Warehouse(u"A"_qs, day.arg(3), 8, 4);
        Warehouse(u"A"_qs, day.arg(4), 2, 5);
        Warehouse(u"A"_qs, day.arg(5), 1, 8);
        Ship(u"A"_qs, day.arg(6), 1, 2);
        Ship(u"A"_qs, day.arg(7), 1, 3);
        Ship(u"A"_qs, day.arg(8), 1, 6);
        Ship(u"A"_qs, day.arg(9), 1, 7);
        ReloadStock();
    }
    // The grid row of the n-th movement of EveryKind (date order).
    static int RowOf(int n) { return 2 + n; }

    // The texts of a menu's visible items, separators left out.
    static QStringList VisibleItems(const QMenu* menu)
    {
        QStringList texts;
        for (const QAction* action : menu->actions())
            if (action->isVisible() && !action->isSeparator())
                texts << action->text();
        return texts;
    }
    QMenu* OpenMenu() const
    {
        for (QMenu* menu : {form_->WHistPopupMenu, form_->ShipmentHistPopupMenu})
            if (menu->isVisible())
                return menu;
        return nullptr;
    }
};

TEST_F(WarehousingFormHistoryClicks, ARowClickOffersTheMovementsOfItsKind)
{
    EveryKind();
    ShowRow(u"A"_qs);
    using B = std::optional<bool>;
    const B none;
    struct Case {
        const char* what;
        int row;
        // 出庫, 出庫参照, 返品, 取戻 of the form; unset: left as it was
        std::array<B, 4> form;
        QString stockingNum;
        QString stockingDay;
        std::optional<MainButtons> main;
    } const cases[] = {
        {"入庫", RowOf(0), {true, none, true, false}, u"10"_qs, u"2024/01/01"_qs, std::nullopt},
        {"取戻", RowOf(1), {none, none, false, true}, {}, {}, MainButtons{none, none, false, true}},
        {"棚卸", RowOf(2), {none, none, false, false}, {}, {}, MainButtons{none, none, false, false}},
        {"還元", RowOf(4), {true, none, true, false}, u"1"_qs, u"2024/01/05"_qs, std::nullopt},
        {"出庫", RowOf(5), {none, none, false, true}, {}, {}, std::nullopt},
        {"返品", RowOf(6), {none, none, false, false}, {}, {}, MainButtons{none, none, false, false}},
    };
    const std::array<QWidget*, 4> buttons{form_->ShipmentBtn, form_->ShipmentReferenceBtn,
                                          form_->ShipmentReturnSubBtn, form_->ShipmentReturnBtn};
    for (const Case& c : cases) {
        // Every button the rule sets starts in the other state; the others stay as they are.
        for (std::size_t i = 0; i < buttons.size(); ++i)
            buttons[i]->setEnabled(c.form[i] ? !*c.form[i] : true);
        form_->NStockEdit->SetText(u"99"_qs);
        form_->StockingDayEdit->SetText(u"2000/01/01"_qs);
        mainButtons_.clear();

        ClickCell(1, c.row);
        EXPECT_EQ(form_->ShipmentGrid->Row(), c.row) << c.what;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons[i]->isEnabled(), c.form[i].value_or(true)) << c.what << " button " << i;
        EXPECT_EQ(form_->NStockEdit->Text(), c.stockingNum) << c.what;
        EXPECT_EQ(form_->StockingDayEdit->Text(), c.stockingDay) << c.what;
        if (c.main) {
            ASSERT_EQ(mainButtons_.size(), 1u) << c.what;
            EXPECT_EQ(mainButtons_[0], *c.main) << c.what;
        } else {
            EXPECT_TRUE(mainButtons_.empty()) << c.what;
        }
    }
}

TEST_F(WarehousingFormHistoryClicks, ARightClickInReferenceModeOpensOneCorrectionOfTheRowsKind)
{
    EveryKind();
    ShowRow(u"A"_qs);
    ASSERT_EQ(form_->ManageMode, 1);
    const QString bill = u"請求書・納品書の作成(&I)"_qs;
    struct Case {
        int n;
        bool shipmentMenu;
        QStringList items;
    } const cases[] = {
        {0, false, {u"入庫取消(&W)"_qs}}, {1, false, {u"取戻取消(&R)"_qs}}, {2, false, {u"棚卸取消(&I)"_qs}},
        {3, false, {u"合成取消(&S)"_qs}}, {4, false, {u"還元取消"_qs}},     {5, true, {u"出庫取消(&W)"_qs, bill}},
        {6, true, {u"返品取消(&R)"_qs, bill}}, {7, true, {u"分解取消(&D)"_qs, bill}},
        {8, true, {u"部品取消(&U)"_qs, bill}},
    };
    for (const Case& c : cases) {
        ClickCell(1, RowOf(c.n), Qt::RightButton);
        EXPECT_EQ(form_->ShipmentGrid->Row(), RowOf(c.n)) << c.n;
        QMenu* menu = OpenMenu();
        ASSERT_NE(menu, nullptr) << c.n;
        EXPECT_EQ(menu, c.shipmentMenu ? form_->ShipmentHistPopupMenu : form_->WHistPopupMenu) << c.n;
        EXPECT_EQ(VisibleItems(menu), c.items) << c.n;
        menu->hide();
    }
}

TEST_F(WarehousingFormHistoryClicks, ARightClickOutsideReferenceModeSelectsTheRowOnly)
{
    EveryKind();
    struct Case {
        const char* what;
        int mode;
        std::function<void()> enter;
    } const cases[] = {
        // A row shown just before 入庫 is pressed still loads its history under the new input.
        {"入庫", 2, [this] {
             selected_ = Stock.GetStockDataFromGoodsTurn(u"A"_qs);
             form_->StockReferenceManagement(u"A"_qs);
             form_->WarehousingManagementBtn->click();
             WaitForHistory();
         }},
        {"在庫変更", 3, [this] {
             ShowRow(u"A"_qs);
             form_->ChangeStockBtn->click();
             WaitForHistory();
         }},
        {"在庫追加", 4, [this] {
             ShowRow(u"A"_qs);
             form_->AddStockBtn->click();
             WaitForHistory();
         }},
    };
    for (const Case& c : cases) {
        c.enter();
        ASSERT_EQ(form_->ManageMode, c.mode) << c.what;
        ASSERT_FALSE(form_->ShipmentGrid->isHidden()) << c.what;
        ClickCell(1, RowOf(5), Qt::RightButton);
        EXPECT_EQ(form_->ShipmentGrid->Row(), RowOf(5)) << c.what;
        EXPECT_EQ(OpenMenu(), nullptr) << c.what;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.what;
    }
}

} // namespace
} // namespace warehousing_testing

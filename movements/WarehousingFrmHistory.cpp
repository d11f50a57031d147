// The history grid under the form: the merged movements of the list's selected row with
// their running stock count, loaded 500 ms after a row is shown; the row click that offers
// the movements of a row, the cell looks, the header sort and the correction menus.
#include "movements/WarehousingFrm.h"

#include "controls/HistoryGrid.h"
#include "controls/XnsGrid.h"
#include "model/Globals.h"
#include "movements/MovementHistoryGrid.h"
#include "movements/MovementsLinks.h"
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/StdCtrls.h"

#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

// The record of the main list's selected row; null when none.
ClsStockData* SelectedStock()
{
    // An unset link counts as no selection, so callers need to test only for null.
    const auto& selected = Tavrel::GetMovementsLinks().GetSelStockInfo;
    return selected ? selected() : nullptr;
}

// An empty optional means the button keeps its present state, which is not the same as false,
// which disables it.
template <class Button>
void EnableIfSet(Button* button, const std::optional<bool>& enabled)
{
    if (enabled)
        button->SetEnabled(*enabled);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Loading

void TWarehousingForm::HistoryRefTimerTimer()
{
    // Stopped first, so that one shown row leads to one load.
    HistoryRefTimer.stop();
    CurrentStock = SelectedStock();
    if (!CurrentStock) {
        // Clearing the goods number also turns ReloadHistoryNow into a no-op until a row is
        // selected again.
        CurrentGoodsTurn.clear();
        MergedHistory.clear();
        Tavrel::SetGridShipmentData(MergedHistory, ShipmentGrid, 0);
    } else {
        CurrentGoodsTurn = CurrentStock->品番;
        Tavrel::LoadMergedHistory(CurrentGoodsTurn, WarehousingHistory, SalesHistory, MergedHistory);
        // Goes between loading and showing, because the grid is filled from the merged rows and
        // would otherwise lack their running count.
        Tavrel::TakeRunningStockCount(*CurrentStock, MergedHistory);
        Tavrel::SetGridShipmentData(MergedHistory, ShipmentGrid, 0);
    }
    // The click handler is reused to set the buttons and fields for the row the grid now stands
    // on, or for none.
    ShipmentGridClick(ShipmentGrid);
}

// ---------------------------------------------------------------------------------------------
// Row click

void TWarehousingForm::ShipmentGridClick(QObject*)
{
    // A hidden grid may still hold rows of a history that is gone.
    const bool gridVisible = !ShipmentGrid->isHidden();
    const ClsWSHistory* row = gridVisible ? Tavrel::HistoryRowObject(*ShipmentGrid, ShipmentGrid->Row()) : nullptr;
    // HistoryRowClick decides and the rest of this method only applies its answer. A hidden grid
    // passes a null row, so the decision never rests on leftover rows.
    const Tavrel::HistoryClickEffect effect =
        Tavrel::HistoryRowClick(CurrentStock != nullptr, row, gridVisible, ManageMode);

    // Each effect is optional: what the answer leaves empty is not touched, neither button nor
    // edit field.
    EnableIfSet(ShipmentBtn, effect.ShipmentBtn);
    EnableIfSet(ShipmentReferenceBtn, effect.ShipmentReferenceBtn);
    EnableIfSet(ShipmentReturnSubBtn, effect.ShipmentReturnSubBtn);
    EnableIfSet(ShipmentReturnBtn, effect.ShipmentReturnBtn);
    if (effect.StockingNum)
        NStockEdit->SetText(*effect.StockingNum);
    if (effect.StockingDay)
        StockingDayEdit->SetText(*effect.StockingDay);

    // The main window is called only when at least one of its four effects is set, and then
    // receives all four in one call.
    const bool mainChanges = effect.MainShipmentReference || effect.MainShipment || effect.MainReturn
                             || effect.MainTakeBack;
    if (const auto& enable = Tavrel::GetMovementsLinks().SetHistoryButtonsEnabled; enable && mainChanges)
        enable(effect.MainShipmentReference, effect.MainShipment, effect.MainReturn, effect.MainTakeBack);
}

// ---------------------------------------------------------------------------------------------
// Drawing and sorting

void TWarehousingForm::ShipmentGridCellAttr(QObject*, int ARow, int ACol, TColor&, int& FontNumber, StrPosX& PosX,
                                            StrPosY& PosY)
{
    // The count under 在庫数 is the list's selected row's, which the form then shows.
    const bool stockCountTotal = ARow == 1 && ACol > 0 && ACol < static_cast<int>(HistoryColumns.size())
                                 && HistoryColumns[static_cast<std::size_t>(ACol)].FieldID == ofStockCount;
    // Row 1 carries the total. The column is checked against HistoryColumns before it is used as
    // an index. Drawing this cell changes CurrentStock but not CurrentGoodsTurn, so the two can
    // differ until the timer loads the new row.
    if (stockCountTotal)
        CurrentStock = SelectedStock();
    Tavrel::HistoryCellAttr(*ShipmentGrid, HistoryColumns, CurrentStock, Tavrel::HistoryGridStyle{}, ARow, ACol,
                            FontNumber, PosX, PosY);
}

void TWarehousingForm::ShipmentGridSort(QObject*, int Row1, int Row2, int& iSort)
{
    // Uses the same sort list that the header click in ShipmentGridMouseDown is given, so the
    // order follows the last click.
    iSort = Tavrel::CompareHistoryRows(*ShipmentGrid, HistoryColumns, GridSortWarehousingShipmentList, Row1, Row2);
}

// ---------------------------------------------------------------------------------------------
// Header click and correction menus

void TWarehousingForm::ShipmentGridMouseDown(QObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // Covers the header click too, with SetTitlePart as its callback. Null means that no menu is
    // to be offered for this click.
    const ClsWSHistory* merged = Tavrel::HistoryGridMouseDown(*ShipmentGrid, Button, X, Y,
                                                              GridSortWarehousingShipmentList, HistoryColumns,
                                                              MergedHistory, [this] { SetTitlePart(); });
    if (!merged)
        return;

    // The choice names one of the two menus and the index of the single correction that fits the
    // row in this ManageMode.
    const Tavrel::HistoryMenuChoice choice = Tavrel::HistoryCorrectionMenu(merged, ManageMode);
    if (choice.Menu == Tavrel::HistoryMenu::None)
        return;
    const bool shipment = choice.Menu == Tavrel::HistoryMenu::Shipment;
    QMenu* menu = shipment ? ShipmentHistPopupMenu : WHistPopupMenu;
    // Leaves just the item at VisibleItem on show. For the shipment menu, 2 keeps 分解取消 and hides
    // 出庫取消, 返品取消 and 部品取消. BillMenu is not in the array and is therefore not hidden here.
    const auto show = [&choice](auto& items) {
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i]->setVisible(static_cast<int>(i) == choice.VisibleItem);
    };
    if (shipment)
        show(ShipmentHistMenuItems);
    else
        show(WHistMenuItems);
    // popup returns at once, so the chosen handler runs later and takes its row anew from the grid
    // through CorrectableRow; the merged pointer is not passed on. The mouse position is relative
    // to the viewport and has to be mapped to the screen.
    menu->popup(ShipmentGrid->viewport()->mapToGlobal(QPoint(X, Y)));
}

// Runs on aboutToShow, after the mouse handler has set which item is visible; it changes only the
// enabled state.
void TWarehousingForm::WHistPopupMenuPopup()
{
    // 合成取消 keeps its own state.
    for (std::size_t i : {0u, 1u, 2u, 4u})
        WHistMenuItems[i]->setEnabled(true);
}

// Enables 出庫取消, 返品取消 and the bill item; 分解取消 and 部品取消 at indexes 2 and 3 keep their state.
void TWarehousingForm::ShipmentHistPopupMenuPopup()
{
    ShipmentHistMenuItems[0]->setEnabled(true);
    ShipmentHistMenuItems[1]->setEnabled(true);
    BillMenu->setEnabled(true);
}

// The position of an item in its array is what VisibleItem and the two popup handlers go by. A new
// or moved item must keep those indexes in step.
void TWarehousingForm::BuildHistoryMenus()
{
    // Adds the action to the menu, which owns it, and returns it so that it can be stored in the
    // item arrays.
    const auto item = [this](QMenu* menu, const UnicodeString& caption, void (TWarehousingForm::*handler)()) {
        QAction* action = menu->addAction(caption);
        vcl::ConnectHandler(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return action;
    };
    WHistPopupMenu = new QMenu(this);
    WHistPopupMenu->setObjectName(u"WHistPopupMenu"_s);
    // A braced list is evaluated from left to right, so the order in the menu equals the order in
    // the array.
    WHistMenuItems = {item(WHistPopupMenu, u"入庫取消(&W)"_s, &TWarehousingForm::DeleteWHistMenuClick),
                      item(WHistPopupMenu, u"取戻取消(&R)"_s, &TWarehousingForm::DeleteWHistMenuClick),
                      item(WHistPopupMenu, u"棚卸取消(&I)"_s, &TWarehousingForm::DeleteWHistMenuClick),
                      item(WHistPopupMenu, u"合成取消(&S)"_s, &TWarehousingForm::CancelSynthesisMenuClick),
                      item(WHistPopupMenu, u"還元取消"_s, &TWarehousingForm::cancelReductionMenuClick)};
    vcl::ConnectHandler(WHistPopupMenu, &QMenu::aboutToShow, this, [this] { WHistPopupMenuPopup(); });

    ShipmentHistPopupMenu = new QMenu(this);
    ShipmentHistPopupMenu->setObjectName(u"ShipmentHistPopupMenu"_s);
    ShipmentHistMenuItems = {item(ShipmentHistPopupMenu, u"出庫取消(&W)"_s, &TWarehousingForm::ShipmentCancelMenuClick),
                             item(ShipmentHistPopupMenu, u"返品取消(&R)"_s, &TWarehousingForm::ShipmentCancelMenuClick),
                             item(ShipmentHistPopupMenu, u"分解取消(&D)"_s, &TWarehousingForm::CancelDivideMenuClick),
                             item(ShipmentHistPopupMenu, u"部品取消(&U)"_s,
                                  &TWarehousingForm::cancelPartsCancellationClick)};
    ShipmentHistPopupMenu->addSeparator();
    // Kept apart from the correction items, so it stays on offer whichever of them is visible;
    // BillMenuClick itself refuses a row that is no shipment.
    BillMenu = item(ShipmentHistPopupMenu, u"請求書・納品書の作成(&I)"_s, &TWarehousingForm::BillMenuClick);
    vcl::ConnectHandler(ShipmentHistPopupMenu, &QMenu::aboutToShow, this, [this] { ShipmentHistPopupMenuPopup(); });
}

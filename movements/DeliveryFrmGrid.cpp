// The shipment window's history grid: clicks by mode, cell looks, sorting.
#include "controls/XnsGrid.h"
#include "model/Globals.h"
#include "movements/DeliveryFrm.h"
#include "movements/MovementHistoryGrid.h"

void TDeliveryForm::ShipmentGridClick(QObject*)
{
    switch (ManageMode) {
    case 2:
        return;
    case 4:
        CancelBtnClick(CancelBtn);
        return;
    case 3: {
        // Going back to the reference view refills the grid, which must not click again.
        const TNotifyEvent click = std::move(ShipmentGrid->OnClick);
        ShipmentGrid->OnClick = nullptr;
        MakePossibleInputControl(ShipmentCancelBtn, false);
        MakePossibleInputControl(MakeBillBtn, false);
        ShipmentReference(GoodsTurn);
        ShipmentGrid->OnClick = click;
        return;
    }
    default:
        break;
    }
    const int row = ShipmentGrid->Row();
    if (ClsWSHistory* merged = Tavrel::HistoryRowObject(*ShipmentGrid, row))
        DispShipmentData(merged->SalesData, row);
}

void TDeliveryForm::ShipmentGridCellAttr(QObject*, int ARow, int ACol, TColor&, int& FontNumber, StrPosX& PosX,
                                         StrPosY& PosY)
{
    Tavrel::HistoryGridStyle style;
    style.ShipmentFont = 3;
    style.CentreKind = false;
    style.CurrentRowFont = ManageMode != 2 ? 2 : 0;
    Tavrel::HistoryCellAttr(*ShipmentGrid, HistoryColumns, GoodsTurnStock(), style, ARow, ACol, FontNumber, PosX,
                            PosY);
}

void TDeliveryForm::ShipmentGridSort(QObject*, int Row1, int Row2, int& iSort)
{
    iSort = Tavrel::CompareHistoryRows(*ShipmentGrid, HistoryColumns, GridSortDeliveryShipmentList, Row1, Row2);
}

void TDeliveryForm::ShipmentGridMouseDown(QObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // A right press only makes its row current: this window has no history menu.
    static_cast<void>(Tavrel::HistoryGridMouseDown(*ShipmentGrid, Button, X, Y, GridSortDeliveryShipmentList,
                                                   HistoryColumns, WSHistoryList, [this] { SetTitlePart(); }));
}

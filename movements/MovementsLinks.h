#pragma once
// What the movement forms need of the main window, which is built above them: app/Wiring.cpp
// sets these when the program starts. An unset link does nothing (and yields nothing).
#include "platform/vcl/UnicodeString.h"

#include <functional>
#include <optional>
#include <vector>

class ClsStockData;
class QWidget;

namespace Tavrel {

struct MovementsLinks {
    // Shows the list's selected row in the docked form again.
    std::function<void()> DispSelRowStockInf;
    // Enables the main window's commands for a command state: 0 idle, 1 warehousing of new
    // stock, 2 stock add, 3 stock change.
    std::function<void(int state)> SetButtonAndMenuEnabled;
    // Gives a dock area back its remembered size when a docked form is shown in it.
    std::function<void(QWidget* form)> UpdateDockPanelSizeOnShow;
    // The record of the list's selected row; null when none.
    std::function<ClsStockData*()> GetSelStockInfo;
    // Moves the list's selection by a step (clamped to the list) and gives the goods number
    // of the row then selected.
    std::function<UnicodeString(int step)> GetGoodsTrunWithRefMove;
    // Lets the main window's 在庫参照 toggle up again and repaints its caption.
    std::function<void()> ReleaseStockRefBtn;
    // Enables or disables the main window's 出庫参照, 出庫, 返品 and 取戻 buttons as a click
    // on the docked form's history asks; an unset value leaves its button as it is.
    std::function<void(std::optional<bool> shipmentReference, std::optional<bool> shipment,
                       std::optional<bool> wareHousingReturn, std::optional<bool> shipmentReturn)>
        SetHistoryButtonsEnabled;
    // Opens the help.
    std::function<void()> HelpMenuClick;
    // Shows the goods master list to pick a row, opening on selectID; true with the picked
    // goods ID on OK.
    std::function<bool(const UnicodeString& selectID, UnicodeString& picked)> PickGoodsMaster;
    // Shows the totals and repaints the list after the selected row's figures changed.
    std::function<void()> UpdateSelRowStockData;
    // Drops the goods number's row from the list (another copy deleted it, or moved it into
    // the trash, since the list showed it) with its totals, and shows the row the list then
    // selects in the docked form, or nothing.
    std::function<void(const UnicodeString& goodsTurn)> DropStockRow;
    // Gives the keyboard to the main window's stock list.
    std::function<void()> FocusStockList;
    // Appends rows for records new in Stock (found by goods number) and makes the first of
    // them the current row.
    std::function<void(std::vector<ClsStockData>& records)> UpdateGridWarehousing;
    // The main window's 出庫, 出庫参照, 返品 and 取戻 commands on its selected row.
    std::function<void()> ShipmentBtnClick;
    std::function<void()> ShipmentReferenceBtnClick;
    std::function<void()> WareHousingReturnBtnClick;
    std::function<void()> ShipmentReturnBtnClick;
};

// Replaces the links; returns those in place before.
MovementsLinks SetMovementsLinks(MovementsLinks links);
const MovementsLinks& GetMovementsLinks();

} // namespace Tavrel

#pragma once
// What the movement forms need of the main window, which is built above them: app/Wiring.cpp
// sets these when the program starts. An unset link does nothing (and yields nothing).
#include "platform/vcl/UnicodeString.h"

#include <functional>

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
    // Opens the help.
    std::function<void()> HelpMenuClick;
    // Shows the goods master list to pick a row, opening on selectID; true with the picked
    // goods ID on OK.
    std::function<bool(const UnicodeString& selectID, UnicodeString& picked)> PickGoodsMaster;
};

// Replaces the links; returns those in place before.
MovementsLinks SetMovementsLinks(MovementsLinks links);
const MovementsLinks& GetMovementsLinks();

} // namespace Tavrel

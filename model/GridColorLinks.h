#pragma once
// What the options need of the windows' grids: the main window's stock grid, the stock
// detail form's history grid and the shipment form's history grid take their colours
// from the options. Set by the program at start; an empty member leaves its grid alone.
#include "platform/vcl/Graphics.h"

#include <functional>

namespace Tavrel {

struct GridColorLinks {
    // Default cell background, active-cell colour and selected-cell colour.
    std::function<void(TColor back, TColor active, TColor select)> StockGrid;
    // Default cell background only.
    std::function<void(TColor back)> WarehousingShipmentGrid;
    std::function<void(TColor back, TColor active, TColor select)> DeliveryShipmentGrid;
};

// Replaces the links; returns those in place before.
GridColorLinks SetGridColorLinks(GridColorLinks links);
const GridColorLinks& GetGridColorLinks();

} // namespace Tavrel

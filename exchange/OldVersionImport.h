#pragma once
// The take-over of the free edition's data into a new project: its stock rows become
// stock rows with a warehousing row each, its sales rows shipment rows of those goods.
#include "platform/vcl/UnicodeString.h"

#include <functional>
#include <vector>

class QWidget;
class ClsAnkenData;

namespace Tavrel12 {
class ClsStockDataList12;
class ClsSalesDataList12;
} // namespace Tavrel12

namespace Tavrel {

struct OldDataTakeOver {
    int StockRows = 0;    // stock rows, each with its warehousing row
    int SkippedStock = 0; // old stock rows of a goods number an earlier old row has (any case)
    int SalesRows = 0;    // shipment rows
    int SkippedSales = 0; // sales rows of a goods number no old stock row has
    bool Cancelled = false; // the progress answered stop: nothing was written
};

// How a take-over shows how far it is: called with the percent written now and then, it
// answers whether to go on (false: the person cancelled, and nothing is kept).
using TakeOverProgress = std::function<bool(int percent)>;

// Writes the rows into the open project DB in one transaction: every old stock row a
// warehousing row and a stock row, every old sales row of a taken goods number a shipment
// row with a running number, then the stock rows' summary columns. False, nothing written,
// when any write or the commit failed (the engine's reason in DB.LastError()) or the
// progress said stop (counts.Cancelled).
[[nodiscard]] bool TakeOverOldRows(const Tavrel12::ClsStockDataList12& stock, const Tavrel12::ClsSalesDataList12& sales,
                                   OldDataTakeOver& counts, const TakeOverProgress& progress = {});

// The whole import from the project window: the dialog, the new project's folder, the
// photos and the rows, and only then the project's registration; a failure removes the
// folder again, and a take-over cut off leaves a folder the next try at it clears. The
// registered projects are handed to the dialog. The photos and the rows are taken behind a
// progress window whose cancel stops the take-over and drops the folder.
void ImportOldVersionData(QWidget* owner, std::vector<ClsAnkenData>& ankenList);

} // namespace Tavrel

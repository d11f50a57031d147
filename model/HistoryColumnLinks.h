#pragma once
// What the history column dialog needs of the windows that show history: the stock detail
// form's history grid and titles, the main window's stock grid, and the check images of
// the main window's image list. Set by the program; an empty member is skipped.
#include <QPixmap>

#include <functional>

namespace Tavrel {

struct HistoryColumnLinks {
    // The column count of the stock detail form's history grid.
    std::function<void(int colCount)> SetShipmentGridColCount;
    // The stock detail form rebuilds its history grid's titles.
    std::function<void()> SetTitlePart;
    // The main window refills its stock grid.
    std::function<void()> SetGridFromStockDataList;
    // Image 1 (checked) or 0 (unchecked) of the main window's check image list.
    std::function<QPixmap(bool checked)> CheckImage;
};

// Replaces the links; returns those in place before.
HistoryColumnLinks SetHistoryColumnLinks(HistoryColumnLinks links);
const HistoryColumnLinks& GetHistoryColumnLinks();

} // namespace Tavrel

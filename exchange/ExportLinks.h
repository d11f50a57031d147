#pragma once
// What the exchange dialogs need of windows above them: the goods master window's grid,
// which its export writes as shown. Set by the program; empty: there is no grid.
#include <functional>

class XnsGrid;

namespace Tavrel {

struct ExportLinks {
    std::function<XnsGrid*()> GoodsMasterGrid;
};

// Replaces the links; returns those in place before.
ExportLinks SetExportLinks(ExportLinks links);
const ExportLinks& GetExportLinks();

} // namespace Tavrel

#pragma once
// What the summary windows need of the folders above them: app/Wiring.cpp sets these. An
// unset link does nothing.
#include "model/FldDef.h"

#include <functional>
#include <vector>

class TEdit;
class XnsGrid;

namespace Tavrel {

struct AnalysisLinks {
    // Shows the program's date picker for the edit; true when a date was written into it.
    std::function<bool(TEdit* target)> PickDate;
    // Shows the summary table print for the shown grid, the list's history columns and the
    // shown summary's year and month.
    std::function<void(XnsGrid* grid, const std::vector<DFldStru>& listColumns, int year, int month)> ShowSummaryPrint;
};

const AnalysisLinks& GetAnalysisLinks();
// Returns the links in place before.
AnalysisLinks SetAnalysisLinks(AnalysisLinks links);

} // namespace Tavrel

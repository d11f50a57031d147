#pragma once
// What the summary windows need of the folders above them: app/Wiring.cpp sets these. An
// unset link does nothing.
#include <functional>

class TEdit;

namespace Tavrel {

struct AnalysisLinks {
    // Shows the program's date picker for the edit; true when a date was written into it.
    std::function<bool(TEdit* target)> PickDate;
};

const AnalysisLinks& GetAnalysisLinks();
// Returns the links in place before.
AnalysisLinks SetAnalysisLinks(AnalysisLinks links);

} // namespace Tavrel

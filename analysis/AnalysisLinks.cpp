/*
 * Keeps one set of links for the whole program, empty until set, and swaps it whole, handing the
 * old set back.
 */
#include "analysis/AnalysisLinks.h"

namespace Tavrel {

namespace {
AnalysisLinks& Links()
{
    static AnalysisLinks links;
    return links;
}
} // namespace

const AnalysisLinks& GetAnalysisLinks()
{
    return Links();
}

AnalysisLinks SetAnalysisLinks(AnalysisLinks links)
{
    AnalysisLinks previous = std::move(Links());
    Links() = std::move(links);
    return previous;
}

} // namespace Tavrel

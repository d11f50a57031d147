/*
 * Keeps a single set of links for the whole program in a function-local static, swapped as a
 * whole.
 */
#include "imaging/ImagingLinks.h"

namespace Tavrel {

namespace {
ImagingLinks& Links()
{
    static ImagingLinks links;
    return links;
}
} // namespace

const ImagingLinks& GetImagingLinks()
{
    return Links();
}

ImagingLinks SetImagingLinks(ImagingLinks links)
{
    ImagingLinks previous = std::move(Links());
    Links() = std::move(links);
    return previous;
}

} // namespace Tavrel

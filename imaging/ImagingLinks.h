#pragma once
// What the image windows need of the program's start-up side, which lies above them:
// app/Wiring.cpp sets these. An unset link does nothing.
#include <functional>

class QWidget;

namespace Tavrel {

struct ImagingLinks {
    // Shows the wait panel centred over the form without waiting, and hides it again.
    std::function<void(QWidget* over)> ShowWaitPanel;
    std::function<void()> HideWaitPanel;
};

const ImagingLinks& GetImagingLinks();
// Returns the links in place before.
ImagingLinks SetImagingLinks(ImagingLinks links);

} // namespace Tavrel

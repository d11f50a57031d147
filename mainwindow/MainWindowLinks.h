#pragma once
// What the main window needs of the project window, which is built above it: app/Wiring.cpp
// sets these when the program starts. An unset link does nothing.
#include <functional>

namespace Tavrel {

struct MainWindowLinks {
    // Shows the user password dialog modally.
    std::function<void()> ShowPassChangeForm;
    // Applies the mouse-wheel option to the project window's list.
    std::function<void()> SetGridScroll;
};

// Replaces the links; returns those in place before.
MainWindowLinks SetMainWindowLinks(MainWindowLinks links);
const MainWindowLinks& GetMainWindowLinks();

} // namespace Tavrel

#pragma once
// The windows whose places the program remembers: the project window, the main window
// with its two docking panels, its status bar and its two docked forms, and the goods
// master window. Set by the program once they exist; a null member is skipped.
#include <functional>

class QWidget;

namespace Tavrel {

// A form that the main window docks into one of its panels, with the size it takes when
// floated again.
struct DockedForm {
    QWidget* Form = nullptr;
    int UndockWidth = 0;
    int UndockHeight = 0;
};

struct WindowPosLinks {
    QWidget* ManageForm = nullptr;
    QWidget* MainForm = nullptr;
    QWidget* LeftPanel = nullptr;
    QWidget* BottomPanel = nullptr;
    QWidget* StatusBar = nullptr;
    QWidget* GoodsMasterForm = nullptr;
    DockedForm* StockFolderForm = nullptr;
    DockedForm* WarehousingForm = nullptr;
    int* BottomDockHeight = nullptr;
    int* LeftDockWidth = nullptr;
    // Docks a form into a panel. Empty: the form becomes a child of the panel.
    std::function<void(QWidget* form, QWidget* panel)> ManualDock;
};

// Replaces the links; returns those in place before.
WindowPosLinks SetWindowPosLinks(WindowPosLinks links);
const WindowPosLinks& GetWindowPosLinks();

} // namespace Tavrel

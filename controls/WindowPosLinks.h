#pragma once
// The windows whose places the program remembers: the project window, the main window
// with its two docking panels, its status bar and its two docked forms, and the goods
// master window. Set by the program once they exist; a null member is skipped. The windows
// are held through guarded pointers, so a window that is gone reads as null.
#include <QPointer>
#include <QWidget>

#include <functional>

namespace Tavrel {

// A form that the main window docks into one of its panels, with the size it takes when
// floated again.
struct DockedForm {
    QPointer<QWidget> Form;
    int UndockWidth = 0;
    int UndockHeight = 0;
};

struct WindowPosLinks {
    QPointer<QWidget> ManageForm;
    QPointer<QWidget> MainForm;
    QPointer<QWidget> LeftPanel;
    QPointer<QWidget> BottomPanel;
    QPointer<QWidget> StatusBar;
    QPointer<QWidget> GoodsMasterForm;
    DockedForm* StockFolderForm = nullptr;
    DockedForm* WarehousingForm = nullptr;
    // Sizes the main window keeps: looked at only while MainForm exists.
    int* BottomDockHeight = nullptr;
    int* LeftDockWidth = nullptr;
    // Docks a form into a panel. Empty: the form becomes a child of the panel.
    std::function<void(QWidget* form, QWidget* panel)> ManualDock;
};

// Replaces the links; returns those in place before.
WindowPosLinks SetWindowPosLinks(WindowPosLinks links);
const WindowPosLinks& GetWindowPosLinks();

} // namespace Tavrel

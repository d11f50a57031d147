// The two dock areas of the main window (the folder panel left, the warehousing form
// below), and minimising to the tray.
#include "mainwindow/MainFrm.h"

#include "mainwindow/DockSplitHost.h"
#include "mainwindow/EventFilter.h"
#include "mainwindow/MainStatusBar.h"
#include "model/WindowPos.h"
#include "platform/shell/TrayIcon.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The size an area has while no form is docked in it.
constexpr int kCollapsedSize = 4;

// The forms docked in a panel that are shown, leaving out `except`.
int VisibleClients(const QWidget* panel, const QWidget* except)
{
    int count = 0;
    for (const QObject* child : panel->children())
        if (const auto* form = qobject_cast<const TForm*>(child); form && form != except && !form->isHidden())
            ++count;
    return count;
}

bool IsOnlyVisibleClient(const QWidget* panel, const QWidget* form)
{
    return form->parentWidget() == panel && !form->isHidden() && VisibleClients(panel, form) == 0;
}

// The room a form's controls take: they sit at fixed places, so it is the union of its
// direct children, those hidden for the moment included (a mode shows them again).
QSize ControlsExtent(const QWidget* form)
{
    QRect extent;
    for (const QObject* child : form->children())
        if (const auto* widget = qobject_cast<const QWidget*>(child); widget && !widget->isWindow())
            extent |= widget->geometry();
    return {std::max(0, extent.right() + 1), std::max(0, extent.bottom() + 1)};
}

// The room the shown forms docked in a panel need.
QSize DockedExtent(const QWidget* panel)
{
    QSize extent(0, 0);
    for (const QObject* child : panel->children())
        if (const auto* form = qobject_cast<const TForm*>(child); form && !form->isHidden())
            extent = extent.expandedTo(ControlsExtent(form));
    return extent;
}

} // namespace

void TMainForm::FitBottomDockArea()
{
    // The detail form is laid out in pixels: an area lower than its controls would cut the
    // lower ones off with no way to reach them. An empty area may collapse.
    const int needed = DockedExtent(BottomPanel).height();
    BottomPanel->setMinimumHeight(needed);
    if (BottomPanel->height() < needed)
        BottomPanel->resize(BottomPanel->width(), needed);
}

QSize TMainForm::LeastWindowSize() const
{
    // Room for the list's headers, its totals and five rows at the default row height.
    constexpr int kLeastListHeight = 180;
    const auto barExtent = [](const QWidget* bar) { return bar->childrenRect().right() + 1; };
    const QSize docked = DockedExtent(BottomPanel);
    const int width = std::max({barExtent(ControlBar), barExtent(ToolBar1), docked.width()});
    const int bottom = docked.height() > 0 ? docked.height() + Panel3->SplitBar()->height() : 0;
    const int height = MainMenu->sizeHint().height() + ControlBar->height() + ToolBar1->height() + kLeastListHeight
                       + bottom + (StatusBar->isHidden() ? 0 : StatusBar->sizeHint().height());
    return {width, height};
}

void TMainForm::FitWindowToControls()
{
    FitBottomDockArea();
    if (isMaximized() || isMinimized())
        return;
    const QSize least = LeastWindowSize();
    if (width() < least.width() || height() < least.height())
        resize(size().expandedTo(least));
}

void TMainForm::UpdateDockPanelSizeOnShow(QWidget* form)
{
    if (!form)
        return;
    FitBottomDockArea();
    if (IsOnlyVisibleClient(BottomPanel, form))
        BottomPanel->resize(BottomPanel->width(), BottomDockHeight);
    else if (IsOnlyVisibleClient(LeftPanel, form))
        LeftPanel->resize(LeftDockWidth, LeftPanel->height());
}

void TMainForm::BottomPanelUnDock(QWidget* form)
{
    if (VisibleClients(BottomPanel, form) > 0)
        return;
    if (BottomPanel->height() > kCollapsedSize)
        BottomDockHeight = BottomPanel->height();
    BottomPanel->setMinimumHeight(0);
    BottomPanel->resize(BottomPanel->width(), kCollapsedSize);
}

void TMainForm::BottomPanelDockDrop(QWidget* /*form*/)
{
    FitBottomDockArea();
    if (VisibleClients(BottomPanel, nullptr) > 0)
        BottomPanel->resize(BottomPanel->width(), BottomDockHeight);
}

void TMainForm::LeftPanelUnDock(QWidget* form)
{
    if (VisibleClients(LeftPanel, form) > 0)
        return;
    if (LeftPanel->width() > kCollapsedSize)
        LeftDockWidth = LeftPanel->width();
    LeftPanel->resize(kCollapsedSize, LeftPanel->height());
}

void TMainForm::LeftPanelDockDrop(QWidget* /*form*/)
{
    if (VisibleClients(LeftPanel, nullptr) > 0)
        LeftPanel->resize(LeftDockWidth, LeftPanel->height());
}

void TMainForm::ManualDock(QWidget* form, QWidget* panel)
{
    if (!form || (panel != BottomPanel && panel != LeftPanel))
        return;
    if (form->parentWidget() != panel) {
        const bool shown = !form->isHidden();
        form->setParent(panel, Qt::Widget);
        if (!panel->layout()) {
            auto* layout = new QVBoxLayout(panel);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        panel->layout()->addWidget(form);
        form->setVisible(shown);
        WatchDockedForm(form);
    }
    if (panel == BottomPanel)
        BottomPanelDockDrop(form);
    else
        LeftPanelDockDrop(form);
}

void TMainForm::WatchDockedForm(QWidget* form)
{
    // A docked form that is closed leaves its area as one that floats away does.
    if (form->property("tavrelDockWatched").toBool())
        return;
    form->setProperty("tavrelDockWatched", true);
    form->installEventFilter(new TEventFilter(form, [this, form](QObject*, QEvent* event) {
        if (event->type() == QEvent::Show && form->parentWidget() == BottomPanel)
            FitBottomDockArea();
        if (event->type() == QEvent::Hide && form->isHidden()) {
            if (form->parentWidget() == BottomPanel)
                BottomPanelUnDock(form);
            else if (form->parentWidget() == LeftPanel)
                LeftPanelUnDock(form);
        }
        return false;
    }));
}

void TMainForm::UndockForm(QWidget* form)
{
    QWidget* const panel = form ? form->parentWidget() : nullptr;
    if (!panel || (panel != BottomPanel && panel != LeftPanel))
        return;
    const bool shown = !form->isHidden();
    const QPoint at = form->mapToGlobal(QPoint(0, 0));
    panel->layout()->removeWidget(form);
    form->setParent(this, Qt::Tool);
    form->move(at);
    form->setVisible(shown);
    if (panel == BottomPanel)
        BottomPanelUnDock(form);
    else
        LeftPanelUnDock(form);
}

// ---- minimise and tray

void TMainForm::changeEvent(QEvent* event)
{
    TForm::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !Tavrel::LoadMinimizeTrayIcon())
        return;
    if (isMinimized()) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        SavedWindowState = change->oldState() & ~Qt::WindowMinimized;
        AppMinimize();
    } else {
        HideTrayIcon();
    }
}

void TMainForm::AppMinimize()
{
    if (!Tavrel::LoadMinimizeTrayIcon() || (trayIcon_ && trayIcon_->Shown()))
        return;
    trayIcon_ = shell::MakeTrayIcon();
    const bool added = trayIcon_->Add(QApplication::windowIcon(), u"Tavrel Zodazoruzivi Revarir"_s, TrayPopupMenu,
                                      [this](shell::TrayClick click) {
                                          if (click == shell::TrayClick::Left)
                                              TrayLeftClick();
                                      });
    // The window stays minimised: hiding it would end its modal showing. Without a tray it
    // is the only way back.
    if (!added)
        trayIcon_.reset();
}

void TMainForm::TrayLeftClick()
{
    if (isMinimized())
        setWindowState(SavedWindowState);
    else
        show();
    raise();
    activateWindow();
    HideTrayIcon();
    DispLatestInfo(false, false);
}

void TMainForm::HideTrayIcon()
{
    if (trayIcon_)
        trayIcon_->Delete();
    trayIcon_.reset();
}

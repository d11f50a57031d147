// The two dock areas of the main window (the folder panel left, the warehousing form
// below), the forms dragged between them and out to float by their grip strips, and
// minimising to the tray.
#include "mainwindow/MainFrm.h"

#include "foundation/DockingRect.h"
#include "mainwindow/DockGrabber.h"
#include "mainwindow/DockSplitHost.h"
#include "mainwindow/EventFilter.h"
#include "mainwindow/MainStatusBar.h"
#include "mainwindow/StockFolderFrm.h"
#include "model/StartSettings.h"
#include "platform/shell/TrayIcon.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Placement.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QRubberBand>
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

// The room the shown forms docked in a panel need, each under its grip strip.
QSize DockedExtent(const QWidget* panel)
{
    QSize extent(0, 0);
    for (const QObject* child : panel->children())
        if (const auto* form = qobject_cast<const TForm*>(child); form && !form->isHidden())
            extent = extent.expandedTo(ControlsExtent(form) + QSize(0, TDockGrabber::kHeight));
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

void TMainForm::BottomPanelUnDock(QWidget* client, QWidget* /*newTarget*/, bool& /*allow*/)
{
    if (VisibleClients(BottomPanel, client) > 0)
        return;
    if (BottomPanel->height() > kCollapsedSize)
        BottomDockHeight = BottomPanel->height();
    BottomPanel->setMinimumHeight(0);
    BottomPanel->resize(BottomPanel->width(), kCollapsedSize);
}

void TMainForm::BottomPanelDockDrop(QWidget* /*client*/)
{
    FitBottomDockArea();
    if (VisibleClients(BottomPanel, nullptr) > 0)
        BottomPanel->resize(BottomPanel->width(), BottomDockHeight);
}

void TMainForm::BottomPanelDockOver(QWidget* /*client*/, const QPoint& point, bool& accept, QRect& dockRect)
{
    accept = true;
    TRect rect;
    Tavrel::ComputeDockingRect(BottomPanel, rect, point);
    dockRect = QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right, rect.Bottom));
    // A collapsed area shows the height it will open to.
    if (BottomPanel->height() <= kCollapsedSize) {
        const QPoint bottomLeft = BottomPanel->mapToGlobal(QPoint(0, BottomPanel->height()));
        dockRect = QRect(bottomLeft.x(), bottomLeft.y() - BottomDockHeight, BottomPanel->width(), BottomDockHeight);
    }
}

void TMainForm::LeftPanelUnDock(QWidget* client, QWidget* newTarget, bool& allow)
{
    if (newTarget && newTarget == ControlBar) {
        allow = false;
        return;
    }
    if (client && client == StockFolderForm)
        StockFolderForm->ClearAllNodes();
    if (VisibleClients(LeftPanel, client) > 0)
        return;
    if (LeftPanel->width() > kCollapsedSize)
        LeftDockWidth = LeftPanel->width();
    LeftPanel->resize(kCollapsedSize, LeftPanel->height());
}

void TMainForm::LeftPanelDockDrop(QWidget* /*client*/)
{
    if (VisibleClients(LeftPanel, nullptr) > 0)
        LeftPanel->resize(LeftDockWidth, LeftPanel->height());
}

void TMainForm::LeftPanelDockOver(QWidget* client, const QPoint& point, bool& accept, QRect& dockRect)
{
    // The bars hold buttons, not forms.
    accept = client != ControlBar && client != ToolBar1;
    if (!accept)
        return;
    TRect rect;
    Tavrel::ComputeDockingRect(LeftPanel, rect, point);
    dockRect = QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right, rect.Bottom));
    if (LeftPanel->width() <= kCollapsedSize)
        dockRect = QRect(LeftPanel->mapToGlobal(QPoint(0, 0)), QSize(LeftDockWidth, LeftPanel->height()));
}

// A drag on the grabber moves the form's landing preview; a drop docks or floats it. The form
// may be gone by then: the grabber holds it weakly.
void TMainForm::ConnectDockGrabber(TDockGrabber& grabber, QWidget* form)
{
    const QPointer<QWidget> guarded(form);
    TDockGrabber* const source = &grabber;
    grabber.OnDragMove = [this, guarded, source](const QPoint& at) {
        if (guarded)
            DockDragMove(guarded, *source, at);
    };
    grabber.OnDragDrop = [this, guarded, source](const QPoint& at) {
        if (guarded)
            DockDragDrop(guarded, *source, at);
    };
}

TMainForm::DockClient& TMainForm::DockClientOf(QWidget* form)
{
    DockClient& client = dockClients_[form];
    if (!client.Grabber) {
        client.Grabber = new TDockGrabber(this);
        client.Grabber->setObjectName(form->objectName() + u"Grabber"_s);
        client.Grabber->hide();
        ConnectDockGrabber(*client.Grabber, form);
    }
    return client;
}

TDockGrabber* TMainForm::DockGrabberOf(const QWidget* form) const
{
    const auto found = dockClients_.find(form);
    if (found == dockClients_.end())
        return nullptr;
    if (found->second.Window && form->parentWidget() == found->second.Window)
        return found->second.Window->Grabber();
    return found->second.Grabber;
}

QWidget* TMainForm::DockPreview() const
{
    return dockPreview_.get();
}

QWidget* TMainForm::DockAreaOf(const QWidget* form) const
{
    QWidget* const parent = form ? form->parentWidget() : nullptr;
    return parent && (parent == BottomPanel || parent == LeftPanel) ? parent : nullptr;
}

void TMainForm::ManualDock(QWidget* form, QWidget* panel)
{
    if (!form || (panel != BottomPanel && panel != LeftPanel))
        return;
    if (form->parentWidget() != panel) {
        const bool shown = !form->isHidden();
        QWidget* const before = form->parentWidget();
        DockClient& client = DockClientOf(form);
        if (!panel->layout()) {
            auto* layout = new QVBoxLayout(panel);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
        client.Grabber->setParent(panel);
        panel->layout()->addWidget(client.Grabber);
        form->setParent(panel, Qt::Widget);
        panel->layout()->addWidget(form);
        form->setVisible(shown);
        client.Grabber->setVisible(shown);
        if (client.Window && before == client.Window)
            client.Window->hide();
        WatchDockedForm(form);
        // The folder tree was emptied when the panel left its area.
        if (form == StockFolderForm && shown && StockFolderForm->StockTreeView->topLevelItemCount() == 0)
            StockFolderForm->RefillTree();
    }
    if (panel == BottomPanel)
        BottomPanelDockDrop(form);
    else
        LeftPanelDockDrop(form);
}

void TMainForm::WatchDockedForm(QWidget* form)
{
    // A docked form that is closed leaves its area as one that floats away does; a floating
    // one takes its window with it.
    if (form->property("tavrelDockWatched").toBool())
        return;
    form->setProperty("tavrelDockWatched", true);
    form->installEventFilter(new TEventFilter(form, [this, form](QObject*, QEvent* event) {
        // A form being destroyed hides itself on the way: it is going, not undocking.
        if (vcl::FormIsGoing(form))
            return false;
        const DockClient& client = DockClientOf(form);
        if (client.Window && form->parentWidget() == client.Window) {
            // Shown or hidden by the program while its window is hidden or shown.
            if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
                client.Window->setVisible(event->type() == QEvent::ShowToParent);
            return false;
        }
        const bool show = event->type() == QEvent::Show;
        const bool hide = event->type() == QEvent::Hide && form->isHidden();
        if (!show && !hide)
            return false;
        if (DockAreaOf(form))
            client.Grabber->setVisible(show);
        if (show && form->parentWidget() == BottomPanel)
            FitBottomDockArea();
        if (show && form == StockFolderForm && DockAreaOf(form)
            && StockFolderForm->StockTreeView->topLevelItemCount() == 0)
            StockFolderForm->RefillTree();
        if (hide) {
            bool allow = true;
            if (form->parentWidget() == BottomPanel)
                BottomPanelUnDock(form, nullptr, allow);
            else if (form->parentWidget() == LeftPanel)
                LeftPanelUnDock(form, nullptr, allow);
        }
        return false;
    }));
}

QRect TMainForm::FloatFrame(QWidget* form, const QPoint& at)
{
    const DockClient& client = DockClientOf(form);
    // A window that floated before keeps its size; the first time, the form's own as it lies
    // docked, so this is read before its area collapses. Within the work area, whole.
    const QSize grip(0, TDockGrabber::kHeight);
    const QSize size = client.Window ? client.Window->size() : form->size() + grip;
    const QRect area = vcl::WorkArea(this);
    QRect frame(at, size.expandedTo(form->minimumSizeHint() + grip).boundedTo(area.size()));
    frame.moveRight(std::min(frame.right(), area.right()));
    frame.moveBottom(std::min(frame.bottom(), area.bottom()));
    frame.moveLeft(std::max(frame.left(), area.left()));
    frame.moveTop(std::max(frame.top(), area.top()));
    return frame;
}

void TMainForm::FloatForm(QWidget* form, const QRect& frame)
{
    DockClient& client = DockClientOf(form);
    const bool shown = !form->isHidden();
    if (!client.Window) {
        client.Window = new TDockFloatWindow(this, form);
        ConnectDockGrabber(*client.Window->Grabber(), form);
        // The main window's command keys work in the floating form too, by the same enabling.
        RefreshStockManageKeysIn(client.Window);
    }
    if (form->parentWidget() != client.Window) {
        client.Grabber->hide();
        client.Window->Hold(form);
        form->setVisible(shown);
        WatchDockedForm(form);
    }
    client.Window->setGeometry(frame);
    client.Window->setVisible(shown);
    if (shown)
        client.Window->raise();
}

void TMainForm::UndockForm(QWidget* form)
{
    QWidget* const panel = DockAreaOf(form);
    if (!panel)
        return;
    const QRect frame = FloatFrame(form, form->mapToGlobal(QPoint(0, -TDockGrabber::kHeight)));
    bool allow = true;
    if (panel == BottomPanel)
        BottomPanelUnDock(form, nullptr, allow);
    else
        LeftPanelUnDock(form, nullptr, allow);
    if (allow)
        FloatForm(form, frame);
}

// ---- dragging a form by its grip strip

QWidget* TMainForm::DockTargetAt(const QPoint& globalPos) const
{
    const auto under = [&globalPos](const QWidget* widget) {
        return widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(globalPos));
    };
    for (QWidget* target : {static_cast<QWidget*>(LeftPanel), static_cast<QWidget*>(BottomPanel), ControlBar})
        if (under(target))
            return target;
    // A collapsed area is a few pixels thin: the bar beside it, which a person aims at as its
    // edge, takes a form for it.
    if (LeftPanel->width() <= kCollapsedSize && under(MainPanel->SplitBar()))
        return LeftPanel;
    if (BottomPanel->height() <= kCollapsedSize && under(Panel3->SplitBar()))
        return BottomPanel;
    return nullptr;
}

void TMainForm::ShowDockPreview(const QRect& rect)
{
    if (rect.isNull()) {
        if (dockPreview_)
            dockPreview_->hide();
        return;
    }
    if (!dockPreview_)
        dockPreview_ = std::make_unique<QRubberBand>(QRubberBand::Rectangle);
    dockPreview_->setGeometry(rect);
    dockPreview_->show();
    dockPreview_->raise();
}

void TMainForm::DockDragMove(QWidget* form, const TDockGrabber& grabber, const QPoint& globalPos)
{
    QWidget* const target = DockTargetAt(globalPos);
    bool accept = false;
    QRect rect;
    if (target == LeftPanel)
        LeftPanelDockOver(form, LeftPanel->mapFromGlobal(globalPos), accept, rect);
    else if (target == BottomPanel)
        BottomPanelDockOver(form, BottomPanel->mapFromGlobal(globalPos), accept, rect);
    else if (!target) {
        // Outside the areas the form would float where it is let go.
        accept = true;
        rect = FloatFrame(form, globalPos - grabber.GrabOffset() - QPoint(0, TDockGrabber::kHeight));
    }
    ShowDockPreview(accept ? rect : QRect());
}

void TMainForm::DockDragDrop(QWidget* form, const TDockGrabber& grabber, const QPoint& globalPos)
{
    ShowDockPreview({});
    QWidget* const target = DockTargetAt(globalPos);
    QWidget* const from = DockAreaOf(form);
    if (target && target == from)
        return;
    bool allow = true;
    if (target == ControlBar) {
        // The command bar takes no forms: the form stays where it was.
        if (from == LeftPanel)
            LeftPanelUnDock(form, ControlBar, allow);
        return;
    }
    bool accept = true;
    QRect rect;
    if (target == LeftPanel)
        LeftPanelDockOver(form, LeftPanel->mapFromGlobal(globalPos), accept, rect);
    else if (target == BottomPanel)
        BottomPanelDockOver(form, BottomPanel->mapFromGlobal(globalPos), accept, rect);
    if (!accept)
        return;
    // Where it floats, read while it still lies in its area at its docked size.
    const QRect frame =
        target ? QRect() : FloatFrame(form, globalPos - grabber.GrabOffset() - QPoint(0, TDockGrabber::kHeight));
    if (from == BottomPanel)
        BottomPanelUnDock(form, target, allow);
    else if (from == LeftPanel)
        LeftPanelUnDock(form, target, allow);
    if (!allow)
        return;
    if (target)
        ManualDock(form, target);
    else
        FloatForm(form, frame);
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

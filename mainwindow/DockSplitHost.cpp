/*
 * Places a client and an edge panel in one host with a bar between them, and sizes the panel when
 * the bar is dragged. The panel's own size is the only record of the split: a drag just resizes
 * the panel, the event filter notices, and Arrange moves the bar and the client to match. SetParts
 * has to come first, as Arrange does nothing without both parts.
 */
#include "mainwindow/DockSplitHost.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {
// Wide enough to be seen and caught with the mouse, as the window's other raised edges.
constexpr int kBarWidth = 6;
} // namespace

// Keeps no size itself; it turns mouse travel into steps for the host's DragBar. An edge other
// than the bottom is handled as the left one.
class TDockSplitBar : public QWidget {
public:
    TDockSplitBar(TDockSplitHost& host, Qt::Edge edge) : QWidget(&host), host_(host), edge_(edge)
    {
        setCursor(edge == Qt::BottomEdge ? Qt::SplitVCursor : Qt::SplitHCursor);
        setObjectName(edge == Qt::BottomEdge ? QStringLiteral("BottomSplitBar") : QStringLiteral("LeftSplitBar"));
    }

protected:
    // A raised bar with the style's grip in its middle, so that it reads as something to drag.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect all = rect();
        painter.fillRect(all, palette().button());
        painter.setPen(palette().light().color());
        painter.drawLine(all.topLeft(), edge_ == Qt::BottomEdge ? all.topRight() : all.bottomLeft());
        painter.setPen(palette().dark().color());
        painter.drawLine(edge_ == Qt::BottomEdge ? all.bottomLeft() : all.topRight(), all.bottomRight());
        QStyleOption option;
        option.initFrom(this);
        option.rect = all.adjusted(1, 1, -1, -1);
        // The style's "horizontal" splitter is the one whose parts lie side by side.
        if (edge_ != Qt::BottomEdge)
            option.state |= QStyle::State_Horizontal;
        style()->drawControl(QStyle::CE_Splitter, &option, &painter, this);
    }

    // Gives the first move its starting point; without it that step would be measured from an
    // older position.
    void mousePressEvent(QMouseEvent* event) override { last_ = event->globalPosition().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        // Screen coordinates, because the bar itself moves during the drag and positions within it
        // would shift along. For a bottom panel, a move from y 500 up to 490 passes 10.
        const QPoint now = event->globalPosition().toPoint();
        // Dragging towards the client grows the edge panel.
        host_.DragBar(edge_ == Qt::BottomEdge ? last_.y() - now.y() : now.x() - last_.x());
        last_ = now;
    }

private:
    TDockSplitHost& host_;
    Qt::Edge edge_;
    QPoint last_;
};

// The bar is made while the host's members are still being set; its constructor only keeps the
// reference and uses the QWidget base, which is already built.
TDockSplitHost::TDockSplitHost(Qt::Edge edge, QWidget* parent)
    : QWidget(parent), side_(edge), bar_(new TDockSplitBar(*this, edge))
{
}

QWidget* TDockSplitHost::SplitBar() const
{
    return bar_;
}

void TDockSplitHost::SetParts(QWidget* client, QWidget* edgePanel)
{
    client_ = client;
    edge_ = edgePanel;
    client_->setParent(this);
    edge_->setParent(this);
    edge_->installEventFilter(this);
    Arrange();
}

void TDockSplitHost::Arrange()
{
    // Resizing the edge panel below sends it a Resize event, which comes back here through the
    // event filter; the flag stops that nested call.
    if (!client_ || !edge_ || arranging_)
        return;
    arranging_ = true;
    const QRect all = rect();
    // The panel's own hidden flag is asked, since isVisible would also be false whenever the host
    // is not on screen.
    const bool edgeShown = !edge_->isHidden();
    bar_->setVisible(edgeShown);
    if (!edgeShown) {
        client_->setGeometry(all);
    } else if (side_ == Qt::BottomEdge) {
        // In a host 600 high a panel of 200 starts at 400, the bar at 394, and the client gets
        // 394. A panel of 400 in a host of 300 is cut to 294, and that becomes its size from then
        // on.
        const int height = std::min(edge_->height(), std::max(0, all.height() - kBarWidth));
        edge_->setGeometry(0, all.height() - height, all.width(), height);
        bar_->setGeometry(0, all.height() - height - kBarWidth, all.width(), kBarWidth);
        client_->setGeometry(0, 0, all.width(), std::max(0, all.height() - height - kBarWidth));
    } else {
        const int width = std::min(edge_->width(), std::max(0, all.width() - kBarWidth));
        edge_->setGeometry(0, 0, width, all.height());
        bar_->setGeometry(width, 0, kBarWidth, all.height());
        client_->setGeometry(width + kBarWidth, 0, std::max(0, all.width() - width - kBarWidth), all.height());
    }
    // The parts became children after the bar and so stack above it; raising keeps it reachable
    // where they overlap.
    bar_->raise();
    arranging_ = false;
}

void TDockSplitHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

bool TDockSplitHost::eventFilter(QObject* watched, QEvent* event)
{
    // A size given to the edge panel by code (or its showing and hiding) moves the rest.
    if (watched == edge_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show
                             || event->type() == QEvent::Hide))
        Arrange();
    return QWidget::eventFilter(watched, event);
}

// Only resizes the panel; the layout follows through the event filter. The floor of 4 pixels keeps
// the panel from being dragged away entirely, and Arrange sets the upper limit.
void TDockSplitHost::DragBar(int delta)
{
    if (side_ == Qt::BottomEdge)
        edge_->resize(edge_->width(), std::max(4, edge_->height() + delta));
    else
        edge_->resize(std::max(4, edge_->width() + delta), edge_->height());
}

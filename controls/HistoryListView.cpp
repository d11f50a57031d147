/*
 * Sets up a flat, read-only list with single-row selection and hands each drop to the OnDragDrop
 * handler; the enter and move overrides accept the drag first, without which Qt would deliver no
 * drop.
 */
#include "controls/HistoryListView.h"

#include <QDropEvent>
#include <QHeaderView>

THistoryListView::THistoryListView(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
}

void THistoryListView::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction(); // every drag is accepted
}

void THistoryListView::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void THistoryListView::dropEvent(QDropEvent* event)
{
    if (OnDragDrop)
        OnDragDrop(event->source(), event->position().toPoint());
    // The dialog has moved what was to move; the view itself moves nothing.
    event->setDropAction(Qt::IgnoreAction);
    // Qt's item views remove the dragged rows after a drag that ends as a move; with IgnoreAction
    // reported back, the source list keeps its rows.
    event->accept();
}

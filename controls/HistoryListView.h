#pragma once
// The report-style list of the column dialogs: a tree widget without branches
// whose drags and drops go to the dialog instead of moving items by themselves.
#include "platform/vcl/Handler.h"

#include <QTreeWidget>


class THistoryListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit THistoryListView(QWidget* parent = nullptr);

    // A drop at a point of the viewport, with the widget the drag came from.
    vcl::Handler<void(QObject* source, QPoint at)> OnDragDrop;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

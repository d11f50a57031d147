#pragma once
// The project list of the project window: report style, whole rows, drawn by the window's
// own rule (OnItemLook gives each row's texts, image and colours).
#include "app/RowListView.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Handler.h"
#include "platform/vcl/UnicodeString.h"

#include <QImage>
#include <QTreeWidget>

#include <functional>

// What one row shows and in which colours.
struct TManageItemLook {
    int ImageIndex = 0; // 0 a local folder, 1 a network folder
    UnicodeString Symbol;
    UnicodeString Name;
    UnicodeString Date;
    TColor Background = 0;
    TColor TextColor = 0;
    TColor DateColor = 0;
};

class TManageListView : public TRowListView {
    Q_OBJECT
public:
    explicit TManageListView(QWidget* parent = nullptr);

    std::function<TManageItemLook(int row)> OnItemLook;
    // A right press; the window decides whether its popup opens.
    vcl::Handler<void(const QPoint& globalPos)> OnRightPress;
    vcl::Handler<void()> OnDblClick;

    // The two images: a local and a network folder.
    QImage Images[2];

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

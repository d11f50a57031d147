/*
 * Paints the three-column project list by its own rule and turns mouse events into callbacks. The
 * constructor draws the two folder images once; for each row drawRow asks OnItemLook for texts,
 * image number and colours, and paints them in place of the tree's own drawing. Right presses and
 * left double clicks go out through OnRightPress and OnDblClick when those are set.
 */
#include "app/ManageListView.h"

#include "platform/vcl/Graphics.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// A folder symbol, blue for a local folder and with a wire below for a network one.
QImage FolderImage(bool network)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setBrush(network ? QColor(0, 160, 0) : QColor(230, 190, 60));
    // The network body ends at y 11 (3 + 8), which leaves rows 12 to 15 of the 16 for the wire.
    p.drawRect(1, 3, 13, network ? 8 : 10);
    if (network)
        p.drawLine(8, 12, 8, 15);
    return image;
}

} // namespace

TManageListView::TManageListView(QWidget* parent)
    : TRowListView({u"記号"_s, u"名称"_s, u"最終バックアップ"_s}, {110, 190, 110}, parent)
{
    Images[0] = FolderImage(false);
    Images[1] = FolderImage(true);
}

void TManageListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!OnItemLook) {
        QTreeWidget::drawRow(painter, option, index);
        return;
    }
    const TManageItemLook look = OnItemLook(index.row());
    painter->save();
    painter->fillRect(option.rect, vcl::ToQColor(look.Background));
    const auto cell = [&](int column) { return visualRect(model()->index(index.row(), column)); };
    const QRect first = cell(0);
    // Any image number but 1 falls back to the local folder, so the index stays inside the array.
    painter->drawImage(first.topLeft(), Images[look.ImageIndex == 1 ? 1 : 0]);
    painter->setPen(vcl::ToQColor(look.TextColor));
    // The text starts after the 16-pixel image and a gap of 6.
    painter->drawText(first.adjusted(22, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, look.Symbol);
    painter->drawText(cell(1).adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, u' ' + look.Name);
    painter->setPen(vcl::ToQColor(look.DateColor));
    painter->drawText(cell(2).adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, look.Date);
    painter->restore();
}

void TManageListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        if (OnRightPress)
            OnRightPress(event->globalPosition().toPoint());
        // The tree never sees a right press, so the press itself does not move the selection.
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void TManageListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick();
}

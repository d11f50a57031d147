// The drawing of the history column dialog's items: the row's background by its state,
// the check image and rank, and the names and width in their colours.
#include "movements/ShipmentListSettingDraw.h"

#include "controls/HistoryListView.h"
#include "model/HistoryColumnLinks.h"
#include "movements/ShipmentListSettingFrm.h"
#include "platform/vcl/Graphics.h"

#include <QPainter>

namespace {
// TColor keeps blue in the high byte, so this is red 0xA6, green 0xCA, blue 0xF0.
constexpr TColor kSkyBlue = 0xF0CAA6; // the selected row
const QColor kUncheckedBack(232, 232, 232);
} // namespace

TShipmentListDelegate::TShipmentListDelegate(const TShipmentListSettingForm& form, QObject* parent)
    : QStyledItemDelegate(parent), form_(form)
{
}

void TShipmentListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The base class's paint is not called, so the form has to draw the whole cell: background,
    // text and grid lines.
    const QTreeWidgetItem* const item = form_.StockListView->itemFromIndex(index);
    if (item)
        form_.StockListViewCustomDrawItem(painter, option, item, index.column());
}

void TShipmentListSettingForm::StockListViewCustomDrawItem(QPainter* painter, const QStyleOptionViewItem& option,
                                                           const QTreeWidgetItem* item, int column) const
{
    const DFldStru* const entry = EntryOf(item);
    // Selection is tested before the check state, so a selected row is blue even when its column
    // is not shown.
    const bool selected = item->isSelected();
    const bool checked = entry && entry->IsDisp;
    const QRect rect = option.rect;
    painter->save();
    if (selected)
        painter->fillRect(rect, vcl::ToQColor(kSkyBlue));
    else if (!checked)
        painter->fillRect(rect, kUncheckedBack);
    else
        painter->fillRect(rect, StockListView->palette().base());
    // Keeps a long name from running into the next cell; the restore at the end lifts the clip
    // again.
    painter->setClipRect(rect);
    painter->setFont(option.font);
    // Centres the text by its ascent and descent. With top 0, height 20, ascent 12 and descent 4
    // the baseline is (20 + 12 - 4) / 2 = 14, so the text spans 2 to 18.
    const int baseline = rect.top() + (rect.height() + option.fontMetrics.ascent() - option.fontMetrics.descent()) / 2;
    if (column == 0) {
        const Tavrel::HistoryColumnLinks& links = Tavrel::GetHistoryColumnLinks();
        // The image comes through an optional link; without it only the rank is drawn, at the same
        // place.
        if (links.CheckImage) {
            const QPixmap image = links.CheckImage(checked);
            painter->drawPixmap(rect.left(), rect.top() + (rect.height() - image.height()) / 2, image);
        }
        painter->setPen(vcl::ToQColor(clBlack));
        painter->drawText(rect.left() + 20, baseline, item->text(0));
    } else {
        TColor colour = clBlack;
        if (column == 1)
            colour = clGray;
        else if (column == 2 && item->text(2) != item->text(1))
            colour = clRed;
        else if (column == 3)
            colour = clBlue;
        painter->setPen(vcl::ToQColor(colour));
        painter->drawText(rect.left() + 4, baseline, u' ' + item->text(column));
    }
    // Grid lines.
    painter->setPen(StockListView->palette().mid().color());
    // Each cell draws only its bottom and right edges, so neighbouring cells do not double their
    // lines.
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->restore();
}

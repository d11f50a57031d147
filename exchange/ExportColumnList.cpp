/*
 * Keeps the columns an export may write, draws them with their check state, and works out which
 * grid rows an export covers. SetEntries sorts the entries into entries_ and gives each tree item
 * its position there. Painting and mouse presses both come back through EntryOf with that
 * position, so the check state lives in entries_ alone and the tree items know nothing of it. A
 * change of check therefore needs a repaint by hand. ExportGridRows uses none of this and reads
 * only the grid it is given.
 */
#include "exchange/ExportColumnList.h"

#include "controls/XnsGrid.h"
#include "model/HistoryColumnLinks.h"
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/Graphics.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A TColor holds blue, green and red from the high byte down, so this is red 166, green 202, blue
// 240.
constexpr TColor kSkyBlue = 0xF0CAA6; // the current entry
const QColor kUncheckedBack(232, 232, 232);

class ExportColumnDelegate : public QStyledItemDelegate {
public:
    explicit ExportColumnDelegate(TExportColumnList& list) : QStyledItemDelegate(&list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ExportColumnEntry* const entry = list_.EntryOf(index);
        if (!entry)
            return;
        const QRect rect = option.rect;
        painter->save();
        // The current row's colour wins over the grey of an unchecked one. Comparing rows is
        // enough because the list is flat.
        if (list_.currentIndex().row() == index.row())
            painter->fillRect(rect, vcl::ToQColor(kSkyBlue));
        else if (!entry->Checked)
            painter->fillRect(rect, kUncheckedBack);
        else
            painter->fillRect(rect, list_.palette().base());
        // Keeps a long caption or a tall picture inside its own cell; restore() lifts the clip
        // again.
        painter->setClipRect(rect);
        if (const auto& image = Tavrel::GetHistoryColumnLinks().CheckImage) {
            const QPixmap picture = image(entry->Checked);
            painter->drawPixmap(rect.left(), rect.top() + (rect.height() - picture.height()) / 2, picture);
        }
        painter->setFont(option.font);
        painter->setPen(vcl::ToQColor(clBlack));
        // drawText at a point takes the baseline, not the top. With height 20, ascent 12 and
        // descent 4 it lies (20 + 12 - 4) / 2 = 14 below the top, so the text spans 2 to 18.
        const int baseline =
            rect.top() + (rect.height() + option.fontMetrics.ascent() - option.fontMetrics.descent()) / 2;
        painter->drawText(rect.left() + 22, baseline, entry->Caption());
        painter->restore();
    }

private:
    TExportColumnList& list_;
};

} // namespace

UnicodeString ExportColumnEntry::Caption() const
{
    const UnicodeString name = Def.GetDispName();
    return name.isEmpty() ? Def.GetFieldName() : name;
}

TExportColumnList::TExportColumnList(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderLabels({u"出力データ項目"_s});
    header()->resizeSection(0, 150);
    header()->setSectionsClickable(false);
    setRootIsDecorated(false);
    setIndentation(0);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new ExportColumnDelegate(*this));
}

void TExportColumnList::SetEntries(std::vector<ExportColumnEntry> entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ExportColumnEntry& a, const ExportColumnEntry& b) { return a.Order < b.Order; });
    // Ends the life of pointers handed out earlier by Checked and EntryOf, which point into the
    // old vector.
    entries_ = std::move(entries);
    clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        auto* item = new QTreeWidgetItem(this, QStringList{entries_[i].Caption()});
        // The position stays right because entries_ is not reordered or resized until the next
        // SetEntries, which rebuilds the items too.
        item->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
    }
}

std::vector<const ExportColumnEntry*> TExportColumnList::Checked() const
{
    std::vector<const ExportColumnEntry*> out;
    for (const ExportColumnEntry& entry : entries_)
        if (entry.Checked)
            out.push_back(&entry);
    return out;
}

void TExportColumnList::CheckAll()
{
    for (ExportColumnEntry& entry : entries_)
        entry.Checked = true;
    // No item data changed, so the view would not repaint by itself.
    viewport()->update();
}

const ExportColumnEntry* TExportColumnList::EntryOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    const auto at = static_cast<std::size_t>(index.siblingAtColumn(0).data(Qt::UserRole).toULongLong());
    return at < entries_.size() ? &entries_[at] : nullptr;
}

void TExportColumnList::ReadDataLVMouseDown(QPoint at)
{
    const QModelIndex index = indexAt(at);
    const ExportColumnEntry* const entry = EntryOf(index);
    if (!entry || at.x() > 16)
        return;
    // EntryOf gives a const pointer; its distance from the start of entries_ is the position to
    // write at, 2 for the third entry.
    entries_[static_cast<std::size_t>(entry - entries_.data())].Checked = !entry->Checked;
    viewport()->update();
}

void TExportColumnList::mousePressEvent(QMouseEvent* event)
{
    vcl::CallFromQt([&] {
        // The base class goes first so that selection follows the press as usual; other buttons
        // get only that and leave the check alone.
        QTreeWidget::mousePressEvent(event);
        if (event->button() == Qt::LeftButton)
            ReadDataLVMouseDown(event->position().toPoint());
    });
}

namespace Tavrel {

// A Qt widget that was never shown also counts as hidden, so the second test limits the empty
// answer to a grid on which show or hide was called. It comes before the selection test and so
// holds for both ranges.
std::vector<int> ExportGridRows(XnsGrid& grid, bool selectedOnly)
{
    // A grid its window hid shows no row, whatever cells it still holds (a grid keeps one
    // data row, so an empty list leaves the last one shown there).
    if (grid.isHidden() && grid.testAttribute(Qt::WA_WState_ExplicitShowHide))
        return {};
    if (selectedOnly)
        return grid.SelectedRows(); // those picked with Ctrl-click too
    std::vector<int> rows;
    // Starts below the title rows: with one fixed row and a row count of 4 the result is 1, 2, 3.
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
        rows.push_back(row);
    return rows;
}

} // namespace Tavrel

/*
 * Sets a QTreeWidget up as a read-only list in which one whole row is picked at a time, and
 * translates between row numbers and the tree's current item, with -1 for none.
 */
#include "app/RowListView.h"

#include <QHeaderView>

TRowListView::TRowListView(const QStringList& titles, std::initializer_list<int> widths, QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(static_cast<int>(titles.size()));
    setHeaderLabels(titles);
    int column = 0;
    for (const int width : widths)
        header()->resizeSection(column++, width);
    header()->setSectionsClickable(false);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

int TRowListView::ItemIndex() const
{
    const QTreeWidgetItem* item = currentItem();
    // An item can stay current after its selection is cleared, so being current alone does not
    // count as chosen.
    return item && item->isSelected() ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

void TRowListView::SetItemIndex(int index)
{
    if (index < 0 || index >= topLevelItemCount()) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    setCurrentItem(topLevelItem(index));
    topLevelItem(index)->setSelected(true);
    scrollToItem(topLevelItem(index));
}

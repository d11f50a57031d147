/*
 * Wraps a QListWidget as a single-pick list. Selection changes reach OnClick through one connected
 * handler, and programChange_ mutes that handler while ClearItems or SetItemIndex alters the
 * selection.
 */
#include "platform/vcl/ListBox.h"

#include "platform/vcl/EventBoundary.h"

#include <QScopedValueRollback>

TListBox::TListBox(QWidget* parent) : TWinControl<QListWidget>(parent)
{
    InitColor(clWindow);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    vcl::ConnectHandler(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!programChange_ && OnClick)
            OnClick(this);
    });
}

UnicodeString TListBox::Item(int index) const
{
    const QListWidgetItem* const found = item(index);
    return found ? found->text() : UnicodeString();
}

int TListBox::ItemIndex() const
{
    // The selection is read, not the current row, since Qt can keep a current item that is not
    // selected.
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.front());
}

int TListBox::AddItem(const UnicodeString& text)
{
    auto* const added = new QListWidgetItem(text, this);
    // A new item takes the height in force now; SetItemHeight rewrites the hints of items already
    // present.
    added->setSizeHint(QSize(0, itemHeight_));
    return count() - 1;
}

void TListBox::ClearItems()
{
    const QScopedValueRollback programChange(programChange_, true);
    clear();
}

void TListBox::SetItemIndex(int index)
{
    // Qt emits itemSelectionChanged inside the calls below, so the flag goes up first; the
    // rollback restores it on both ways out.
    const QScopedValueRollback programChange(programChange_, true);
    if (index < 0 || index >= count()) {
        clearSelection();
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

int TListBox::IndexOf(const UnicodeString& text) const
{
    for (int i = 0; i < count(); ++i)
        if (item(i)->text() == text)
            return i;
    return -1;
}

void TListBox::SetItemHeight(int height)
{
    itemHeight_ = height;
    for (int i = 0; i < count(); ++i)
        item(i)->setSizeHint(QSize(0, itemHeight_));
}

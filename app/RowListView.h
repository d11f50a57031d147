#pragma once

#include <QStringList>
#include <QTreeWidget>

#include <initializer_list>

// A list of whole rows, one of which may be selected: the project list and the backup list.
class TRowListView : public QTreeWidget {
    Q_OBJECT
public:
    // Columns of these titles and widths, headers that do not sort.
    TRowListView(const QStringList& titles, std::initializer_list<int> widths, QWidget* parent = nullptr);

    // The selected row, -1 for none.
    int ItemIndex() const;
    // Selects the row and shows it; an index out of range selects none.
    void SetItemIndex(int index);
};

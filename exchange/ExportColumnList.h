#pragma once
// What the stock and shipment export dialogs share: their owner-drawn list of columns to
// export (a check image at the left edge, pressed within 16 pixels to toggle) and the rows of
// a grid that an export covers.
#include "model/FldDef.h"

#include <QTreeWidget>

#include <vector>

class XnsGrid;

// One column the user may export: its own copy of the column definition.
struct ExportColumnEntry {
    DFldStru Def;
    // The definition is a history column (OSets), not a stock-list one.
    bool History = false;
    bool Checked = false;
    // The order the list shows the entries in, ascending.
    int Order = 0;
    // The caption: the display name, else the field name.
    UnicodeString Caption() const;
};

class TExportColumnList : public QTreeWidget {
    Q_OBJECT
public:
    explicit TExportColumnList(QWidget* parent = nullptr);

    // Replaces the entries, sorted by their order (equal orders keep their given order).
    void SetEntries(std::vector<ExportColumnEntry> entries);
    const std::vector<ExportColumnEntry>& Entries() const { return entries_; }
    // The checked entries in list order.
    std::vector<const ExportColumnEntry*> Checked() const;
    void CheckAll();
    // A press at x 16 or less on an entry toggles its check.
    void ReadDataLVMouseDown(QPoint at);
    const ExportColumnEntry* EntryOf(const QModelIndex& index) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::vector<ExportColumnEntry> entries_;
};

namespace Tavrel {
// The grid row numbers of an export's range: every data row of the grid, or with
// selectedOnly the rows of its selection; none when its window hid the grid.
std::vector<int> ExportGridRows(XnsGrid& grid, bool selectedOnly);
} // namespace Tavrel

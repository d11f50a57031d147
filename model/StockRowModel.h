#pragma once
// The rows the stock list shows, in the order and with the selection its grid shows them.
// The grid draws its data rows from here; printing, the item tags, the exports and the
// docked forms read their rows here, whether or not a window shows them.
#include "model/StockData.h"

#include <functional>
#include <vector>

namespace Tavrel {

class StockRowModel {
public:
    // Rows First..Last; none when Last < First.
    struct Span {
        int First = 0;
        int Last = -1;
        bool operator==(const Span&) const = default;
    };
    // What shows the rows: the rows it has selected (ascending; rows picked apart too), and
    // the row it is asked to make current. Without one the model keeps its own selection.
    struct View {
        std::function<std::vector<int>()> Selection;
        std::function<void(int row)> SetCurrent;
    };
    // Told before a record goes, with its row, or with -1 before every record goes (the list
    // cleared or read again). Told for as long as it lives.
    class Listener {
    public:
        using RowGoing = std::function<void(int row)>;
        Listener(StockRowModel& model, RowGoing rowGoing);
        ~Listener();
        Listener(const Listener&) = delete;
        Listener& operator=(const Listener&) = delete;

    private:
        friend class StockRowModel;
        StockRowModel& model_;
        RowGoing rowGoing_;
    };

    explicit StockRowModel(ClsStockDataList& list);
    StockRowModel(const StockRowModel&) = delete;
    StockRowModel& operator=(const StockRowModel&) = delete;

    // ---- rows
    int Count() const { return static_cast<int>(rows_.size()); }
    // The record of the row; null outside the rows or when its record went.
    ClsStockData* At(int row) const;
    // The first row showing the goods number; -1 when none does.
    int Find(const UnicodeString& goodsTurn) const;
    // Shows every record of the list, in the list's order.
    void ShowList();
    // Shows the record in a new last row.
    void Append(ClsStockData* record);
    // Shows another record in the row (one read again in its place).
    void Replace(int row, ClsStockData* record);
    void Swap(int row1, int row2);
    // Keeps the first count rows; rows added show no record.
    void Resize(int count);
    // Every row shows no record from here on; the rows stay.
    void LetGo();

    // ---- selection
    // The selected rows, within the rows, ascending.
    std::vector<int> Selection() const;
    // The rows selected while no view shows them.
    void Select(Span rows);
    // Makes the row current, the only one selected.
    void SetCurrent(int row);
    // Every row, or with selectedOnly the selected rows, ascending.
    std::vector<int> Rows(bool selectedOnly) const;
    // The records of every row, or with selectedOnly of the selected rows, in row order; rows
    // whose record went are passed over.
    std::vector<ClsStockData*> Records(bool selectedOnly) const;

    // Replaces the view; returns the one in place before.
    View SetView(View view);

private:
    void RecordGoing(const ClsStockData* going);
    void Tell(int row) const;

    std::vector<ClsStockData*> rows_;
    Span selection_;
    View view_;
    std::vector<Listener*> listeners_;
    ClsStockDataList& list_;
    ClsStockDataList::Viewer viewer_;
};

// The rows of the main stock list (of Stock).
StockRowModel& ShownStock();

} // namespace Tavrel

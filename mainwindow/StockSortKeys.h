#pragma once
// The stock list's row order by the header sort: the sort field looked up in the column
// settings, each row's key as its cell shows it, and the keys of one sort read once per row.
#include "foundation/nsNumber.h"
#include "model/FldDef.h"
#include "platform/vcl/UnicodeString.h"

#include <vector>

class ClsStockData;

namespace Tavrel {
class StockRowModel;
}

namespace stocklist {

// The text a stock cell shows: empty for no record or a record without a goods number.
UnicodeString CellText(const ClsStockData* record, DFldDef id);
// The number a stock cell's text reads as: unset where CellText is empty.
nsDouble CellValue(const ClsStockData* record, DFldDef id);

// The header sort as it stands: the first column setting named by GridSortStockList, when
// the grid shows it, and the direction (1 ascending, -1 descending).
class SortOrder {
public:
    static SortOrder Current();

    // What a row is compared by: the cell text for text and date columns, else its number.
    struct Key {
        UnicodeString text;
        nsDouble number;
    };
    Key KeyOf(const ClsStockData* record) const;
    // Texts by code units, numbers with unset before every number; times the direction.
    // 0 when no shown column is the sort field.
    int Compare(const Key& a, const Key& b) const;
    bool Sorts() const { return sorts_; }

private:
    bool sorts_ = false;
    bool byText_ = false;
    DFldDef id_ = dfSerialNumber;
    int direction_ = 0;
};

// The keys of every row of the list, read when a sort starts and dropped when its
// comparisons end; while none are read, rows are compared by reading their keys each time.
class SortKeys {
public:
    void Read(const Tavrel::StockRowModel& rows);
    void Drop();
    int Compare(const Tavrel::StockRowModel& rows, int row1, int row2) const;

private:
    bool read_ = false;
    SortOrder order_;
    std::vector<SortOrder::Key> keys_; // by row
};

} // namespace stocklist

/*
 * Turns the header sort into comparable keys in two stages: the sort field is resolved to a column
 * once, then rows are turned into keys and pairs of keys are compared. A sort runs Read, its
 * comparisons and then Drop. The cached keys are addressed by row number, so the rows must keep
 * the positions they had at Read until Drop.
 */
#include "mainwindow/StockSortKeys.h"

#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/StockData.h"
#include "model/StockRowModel.h"

namespace stocklist {

UnicodeString CellText(const ClsStockData* record, DFldDef id)
{
    return record && !record->品番.isEmpty() ? record->GetItemDataFromID(id) : UnicodeString();
}

nsDouble CellValue(const ClsStockData* record, DFldDef id)
{
    return record && !record->品番.isEmpty() ? record->GetItemNumberFromID(id) : nsDouble();
}

SortOrder SortOrder::Current()
{
    SortOrder order;
    const DFldStru* column = nullptr;
    for (const DFldStru& entry : DSets)
        if (entry.GetFieldName() == GridSortStockList.FldName) {
            column = &entry;
            break;
        }
    // A column that is not on the grid gives the same unsorted order as an unknown field, so
    // Compare calls the rows equal.
    if (!column || column->GridCol <= 0)
        return order;
    order.sorts_ = true;
    order.byText_ = column->DataType == dftText || column->DataType == dftDate;
    order.id_ = static_cast<DFldDef>(column->FieldID);
    order.direction_ = GridSortStockList.Vect;
    return order;
}

SortOrder::Key SortOrder::KeyOf(const ClsStockData* record) const
{
    if (!sorts_)
        return {};
    if (byText_)
        return {CellText(record, id_), {}};
    return {{}, CellValue(record, id_)};
}

int SortOrder::Compare(const Key& a, const Key& b) const
{
    if (!sorts_)
        return 0;
    if (byText_) {
        const int order = a.text.compare(b.text);
        // Reduced to its sign first, since compare may return other magnitudes: -7 with direction
        // -1 becomes 1.
        return (order > 0 ? 1 : order < 0 ? -1 : 0) * direction_;
    }
    if (a.number.IsNull() && b.number.IsNull())
        return 0;
    // Unset against 5 gives -1 ascending and 1 descending, so unset rows lead one way and trail
    // the other.
    if (a.number.IsNull())
        return -direction_;
    if (b.number.IsNull())
        return direction_;
    return a.number.value > b.number.value ? direction_ : a.number.value < b.number.value ? -direction_ : 0;
}

void SortKeys::Read(const Tavrel::StockRowModel& rows)
{
    // The order is kept beside its keys, so a change of GridSortStockList before Drop does not mix
    // two sorts.
    order_ = SortOrder::Current();
    keys_.clear();
    if (order_.Sorts()) {
        keys_.reserve(static_cast<std::size_t>(rows.Count()));
        for (int row = 0; row < rows.Count(); ++row)
            keys_.push_back(order_.KeyOf(rows.At(row)));
    }
    read_ = true;
}

void SortKeys::Drop()
{
    read_ = false;
    keys_ = {};
}

int SortKeys::Compare(const Tavrel::StockRowModel& rows, int row1, int row2) const
{
    if (!read_) {
        const SortOrder order = SortOrder::Current();
        return order.Compare(order.KeyOf(rows.At(row1)), order.KeyOf(rows.At(row2)));
    }
    if (!order_.Sorts())
        return 0;
    // A row beyond those read (the grid longer than the list) shows no record.
    const auto keyOf = [this](int row) {
        return row >= 0 && static_cast<std::size_t>(row) < keys_.size() ? keys_[static_cast<std::size_t>(row)]
                                                                         : order_.KeyOf(nullptr);
    };
    return order_.Compare(keyOf(row1), keyOf(row2));
}

} // namespace stocklist

/*
 * Keeps the shown rows as bare pointers to records held elsewhere, so a row has to be emptied
 * before its record goes. The viewer registered with the list calls RecordGoing for that, which
 * tells the listeners and then nulls the pointers without shifting any row number. Readers go
 * through At, Find or Records, which cope with emptied rows. The selection comes from the view, or
 * from the span kept here when the view supplies none.
 */
#include "model/StockRowModel.h"

#include "model/Globals.h"
#include "model/GoodsTurn.h"

#include <algorithm>
#include <numeric>

namespace Tavrel {

StockRowModel::Listener::Listener(StockRowModel& model, RowGoing rowGoing)
    : model_(model), rowGoing_(std::move(rowGoing))
{
    // The model keeps a bare pointer that the destructor takes out again, so the model must
    // outlive its listeners.
    model_.listeners_.push_back(this);
}

StockRowModel::Listener::~Listener()
{
    std::erase(model_.listeners_, this);
}

StockRowModel::StockRowModel(ClsStockDataList& list)
    : list_(list), viewer_(list, [this](const ClsStockData* going) { RecordGoing(going); })
{
}

void StockRowModel::Tell(int row) const
{
    // A copy: a listener may come or go while it is told.
    const std::vector<Listener*> listeners = listeners_;
    for (const Listener* listener : listeners)
        if (listener->rowGoing_)
            listener->rowGoing_(row);
}

void StockRowModel::RecordGoing(const ClsStockData* going)
{
    if (!going) {
        Tell(-1);
        // The rows stay, empty, until the list is shown again: a view keeps its row count.
        LetGo();
        return;
    }
    for (int row = 0; row < Count(); ++row)
        if (rows_[static_cast<std::size_t>(row)] == going) {
            // Told first, so that a listener can still reach the record through At; the loop then
            // goes on, as Append may have shown one record in several rows.
            Tell(row);
            rows_[static_cast<std::size_t>(row)] = nullptr;
        }
}

ClsStockData* StockRowModel::At(int row) const
{
    return row >= 0 && row < Count() ? rows_[static_cast<std::size_t>(row)] : nullptr;
}

int StockRowModel::Find(const UnicodeString& goodsTurn) const
{
    for (int row = 0; row < Count(); ++row)
        if (const ClsStockData* record = At(row); record && SameGoodsTurn(record->品番, goodsTurn))
            return row;
    return -1;
}

void StockRowModel::ShowList()
{
    // The kept selection is not reset here; Selection cuts it to the new row count.
    rows_.clear();
    rows_.reserve(list_.size());
    for (ClsStockData& record : list_)
        rows_.push_back(&record);
}

void StockRowModel::Append(ClsStockData* record)
{
    rows_.push_back(record);
}

void StockRowModel::Replace(int row, ClsStockData* record)
{
    if (row >= 0 && row < Count())
        rows_[static_cast<std::size_t>(row)] = record;
}

void StockRowModel::Swap(int row1, int row2)
{
    if (row1 >= 0 && row2 >= 0 && row1 < Count() && row2 < Count())
        std::swap(rows_[static_cast<std::size_t>(row1)], rows_[static_cast<std::size_t>(row2)]);
}

void StockRowModel::Resize(int count)
{
    // A negative count becomes 0, since cast to an unsigned size it would be huge.
    rows_.resize(static_cast<std::size_t>(std::max(count, 0)), nullptr);
}

void StockRowModel::LetGo()
{
    std::fill(rows_.begin(), rows_.end(), nullptr);
}

std::vector<int> StockRowModel::Selection() const
{
    std::vector<int> rows;
    if (view_.Selection) {
        for (const int row : view_.Selection())
            if (row >= 0 && row < Count())
                rows.push_back(row);
        return rows;
    }
    // With 4 rows, a span of -2 to 9 gives rows 0 to 3, and the initial 0 to -1 gives none.
    for (int row = std::max(selection_.First, 0); row <= std::min(selection_.Last, Count() - 1); ++row)
        rows.push_back(row);
    return rows;
}

void StockRowModel::Select(Span rows)
{
    selection_ = rows;
}

void StockRowModel::SetCurrent(int row)
{
    if (view_.SetCurrent)
        view_.SetCurrent(row);
    else
        selection_ = {row, row};
}

std::vector<int> StockRowModel::Rows(bool selectedOnly) const
{
    if (selectedOnly)
        return Selection();
    std::vector<int> rows(static_cast<std::size_t>(Count()));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

std::vector<ClsStockData*> StockRowModel::Records(bool selectedOnly) const
{
    std::vector<ClsStockData*> out;
    // Emptied rows leave no gap, so a position in the result need not be the row number.
    for (const int row : Rows(selectedOnly))
        if (ClsStockData* record = At(row))
            out.push_back(record);
    return out;
}

StockRowModel::View StockRowModel::SetView(View view)
{
    // The kept span is untouched and counts again once a view without Selection is in place.
    return std::exchange(view_, std::move(view));
}

StockRowModel& ShownStock()
{
    static StockRowModel rows(Stock);
    return rows;
}

} // namespace Tavrel

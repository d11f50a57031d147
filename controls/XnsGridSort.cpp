// Sorting XnsGrid's rows through the form's comparison, and the row and column operations.
#include "controls/XnsGrid.h"

#include "platform/vcl/EventBoundary.h"

#include <algorithm>
#include <numeric>

namespace {
// A comparison whose handler threw: the sort stops; the handler's exception follows.
struct ComparisonStopped {};
} // namespace

// A row (or column) to be sorted. The comparison asks the form through the grid's handler
// (OnSort for rows, OnSortColumn for columns); items it finds equal keep their order by number,
// so the order is total for any consistent handler.
template <auto Handler>
struct SortUnit {
    XnsGrid* Grid = nullptr;
    int Index = 0;

    bool operator()(const SortUnit& a, const SortUnit& b) const
    {
        int iSort = 0;
        if ((Grid->*Handler) && !(Grid->*Handler)(Grid, a.Index, b.Index, iSort))
            throw ComparisonStopped{};
        return iSort != 0 ? iSort < 0 : a.Index < b.Index;
    }
    explicit operator int() const { return Index; }
};

using RowSortUnit = SortUnit<&XnsGrid::OnSort>;
using ColSortUnit = SortUnit<&XnsGrid::OnSortColumn>;

namespace {

// A stable bottom-up merge sort. Unlike the standard sorts it stays well defined whatever the
// comparison answers: an inconsistent form handler gives some order, never a crash.
template <class Unit>
void MergeSortUnits(std::vector<Unit>& units, const Unit& less)
{
    std::vector<Unit> buffer(units.size());
    for (std::size_t width = 1; width < units.size(); width *= 2) {
        for (std::size_t low = 0; low < units.size(); low += 2 * width) {
            const std::size_t middle = std::min(low + width, units.size());
            const std::size_t high = std::min(low + 2 * width, units.size());
            std::size_t left = low;
            std::size_t right = middle;
            std::size_t out = low;
            while (left < middle && right < high)
                buffer[out++] = less(units[right], units[left]) ? units[right++] : units[left++];
            while (left < middle)
                buffer[out++] = units[left++];
            while (right < high)
                buffer[out++] = units[right++];
        }
        units.swap(buffer);
    }
}

// Brings the items first..last into the sorted order with at most one swap per place.
template <class Unit, class Swap>
void ArrangeBySwaps(const std::vector<Unit>& sorted, int first, int last, Swap swap)
{
    const auto count = static_cast<std::size_t>(last - first + 1);
    std::vector<int> itemAt(count);       // position -> item that now stands there
    std::vector<int> positionOf(count);   // item -> its position now
    std::iota(itemAt.begin(), itemAt.end(), first);
    std::iota(positionOf.begin(), positionOf.end(), first);
    for (int j = first; j <= last; ++j) {
        const int wanted = static_cast<int>(sorted[static_cast<std::size_t>(j - first)]);
        const int a = positionOf[static_cast<std::size_t>(wanted - first)];
        if (a > j) {
            swap(a, j);
            const int displaced = itemAt[static_cast<std::size_t>(j - first)];
            itemAt[static_cast<std::size_t>(j - first)] = wanted;
            itemAt[static_cast<std::size_t>(a - first)] = displaced;
            positionOf[static_cast<std::size_t>(wanted - first)] = j;
            positionOf[static_cast<std::size_t>(displaced - first)] = a;
        }
    }
}

// Orders the items first..last through the unit's comparison (every comparison before any
// item moves, between start and end), then brings them into that order by swaps.
template <class Unit, class Swap>
void SortBySwaps(XnsGrid* grid, int first, int last, Swap swap, const TNotifyEvent& start = {},
                 const TNotifyEvent& end = {})
{
    if (first >= last)
        return;
    std::vector<Unit> units;
    units.reserve(static_cast<std::size_t>(last - first + 1));
    for (int item = first; item <= last; ++item)
        units.push_back(Unit{grid, item});
    // The sort is the program's call: a handler's exception stops it before any item moves and
    // is thrown again to the caller once the end is told.
    vcl::ChangeThroughQt([&] {
        // The end is told even when a comparison throws.
        struct EndOfComparisons {
            XnsGrid* grid;
            const TNotifyEvent& end;
            ~EndOfComparisons()
            {
                if (end)
                    end(grid);
            }
        };
        if (start)
            start(grid);
        const EndOfComparisons ending{grid, end};
        try {
            // Items already in order (a grid shown unsorted, or sorted again by the same key)
            // are found so by one comparison per neighbour, where the sort would ask some
            // twenty each.
            const Unit less{grid, 0};
            const bool inOrder = std::adjacent_find(units.begin(), units.end(), [&less](const Unit& a, const Unit& b) {
                                     return less(b, a);
                                 }) == units.end();
            if (!inOrder)
                MergeSortUnits(units, less);
        } catch (const ComparisonStopped&) {
            // the handler's own exception is thrown again below
        }
    });
    ArrangeBySwaps(units, first, last, swap);
}

// A row or column number that follows the exchange of two rows or columns.
void Exchange(int& index, int first, int second)
{
    if (index == first)
        index = second;
    else if (index == second)
        index = first;
}

} // namespace

bool XnsGrid::SortRow(int first, int last)
{
    if (first >= last || first < FixedRows())
        return false;
    HeapSort(first, last);
    Invalidate();
    return true;
}

void XnsGrid::HeapSort(int first, int last)
{
    SortBySwaps<RowSortUnit>(this, first, last, [this](int a, int b) { SwapRow(a, b); }, OnSortStart, OnSortEnd);
}

void XnsGrid::HeapSortCol(int first, int last)
{
    SortBySwaps<ColSortUnit>(this, first, last, [this](int a, int b) { SwapCol(a, b); });
}

bool XnsGrid::SwapRow(int row1, int row2)
{
    EndRowsOnDemand();
    ExpandRow(row1);
    ExpandRow(row2);
    if (row1 != row2 && row1 >= 0 && row2 >= 0)
        std::swap(store_[static_cast<std::size_t>(row1)], store_[static_cast<std::size_t>(row2)]);
    for (const int column : {0, 1}) {
        void* const first = Objects(column, row1);
        SetObjects(column, row1, Objects(column, row2));
        SetObjects(column, row2, first);
    }
    for (const auto& state : cellStates_)
        Exchange(state->Row, row1, row2);
    if (OnSwapRow)
        OnSwapRow(this, row1, row2);
    return true;
}

bool XnsGrid::SwapCol(int column1, int column2)
{
    // A row made later would put its texts by the map as it stands then.
    EndRowsOnDemand();
    UpdateColMap(column1);
    UpdateColMap(column2);
    if (column1 < 0 || column2 < 0)
        return true;
    std::swap(colMap_[static_cast<std::size_t>(column1)], colMap_[static_cast<std::size_t>(column2)]);
    for (const auto& state : cellStates_)
        Exchange(state->Column, column1, column2);
    for (const auto& status : columnStatuses_)
        Exchange(status->Column, column1, column2);
    return true;
}

bool XnsGrid::InsertRow(int at, int count)
{
    EndRowsOnDemand();
    if (at < 0 || at >= static_cast<int>(store_.size()))
        return false;
    if (count <= 0)
        return true;
    store_.insert(store_.begin() + at, static_cast<std::size_t>(count), std::vector<UnicodeString>());
    for (const auto& state : cellStates_)
        if (state->Row >= at)
            state->Row += count;
    return true;
}

bool XnsGrid::DeleteRows(int first, int last)
{
    EndRowsOnDemand();
    const auto stored = static_cast<int>(store_.size());
    if (first < 0 || last < 0 || first >= stored)
        return false;
    last = std::min(last, stored - 1);
    if (last < first)
        return false;
    const int removed = last - first + 1;
    store_.erase(store_.begin() + first, store_.begin() + last + 1);
    std::erase_if(cellStates_, [first, last](const std::unique_ptr<CellStateCL>& state) {
        return state->Row >= first && state->Row <= last;
    });
    for (const auto& state : cellStates_)
        if (state->Row > last)
            state->Row -= removed;
    return true;
}

bool XnsGrid::CopyRow(int from, int to)
{
    EndRowsOnDemand();
    ExpandRow(std::max(from, to));
    if (from < 0 || to < 0)
        return true;
    store_[static_cast<std::size_t>(to)] = store_[static_cast<std::size_t>(from)];
    std::vector<std::unique_ptr<CellStateCL>> copies;
    for (const auto& state : cellStates_) {
        if (state->Row == from) {
            copies.push_back(std::make_unique<CellStateCL>(*state));
            copies.back()->Row = to;
        }
    }
    for (auto& copy : copies)
        cellStates_.push_back(std::move(copy));
    return true;
}

bool XnsGrid::ClearRow(int row)
{
    EndRowsOnDemand();
    ExpandRow(row);
    if (row < 0)
        return true;
    store_[static_cast<std::size_t>(row)].clear();
    std::erase_if(cellStates_, [row](const std::unique_ptr<CellStateCL>& state) {
        return state->Row == row;
    });
    return true;
}

void XnsGrid::RowMoved(int FromIndex, int ToIndex)
{
    // The rows' texts as they stood, made before their objects move.
    EndRowsOnDemand();
    TStringGrid::RowMoved(FromIndex, ToIndex);
    for (const auto& state : cellStates_)
        if (state->Row == FromIndex)
            state->Row = ToIndex;
    std::stable_sort(cellStates_.begin(), cellStates_.end(),
                     [](const std::unique_ptr<CellStateCL>& a, const std::unique_ptr<CellStateCL>& b) {
                         return *a < *b;
                     });
}

bool XnsGrid::FixColumnWidth(int column)
{
    TCanvas& canvas = Canvas();
    const TFont saved = canvas.Font;
    canvas.Font = Font();
    int fontNumber = 0;
    int widest = 0;
    for (int row = 0; row < RowCount(); ++row) {
        const CellStateCL* state = GetCellState(row, column, false);
        const int wanted = state ? state->FontNumber : 0;
        if (wanted != fontNumber) {
            canvas.Font = GetFontFromNumber(wanted);
            fontNumber = wanted;
        }
        widest = std::max(widest, canvas.TextWidth(GetCells(column, row)));
    }
    SetColWidths(column, widest + 6);
    canvas.Font = saved;
    return true;
}

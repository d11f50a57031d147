#include "controls/HistoryGrid.h"

#include "controls/XnsGrid.h"
#include "model/FldDef.h"
#include "model/HistoryCells.h"
#include "model/ProjectOptions.h"
#include "model/WSHistory.h"
#include "platform/vcl/Format.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kTitleRows = 2;

bool ShowEmpty(XnsGrid& grid)
{
    // The rows made on demand stood for merged rows, which may be gone.
    grid.DropRowsOnDemand();
    // The grid's own visibility, whether or not its form is shown yet.
    if (!grid.isHidden())
        grid.SetRowCount(kTitleRows + 1);
    for (int column = 0; column < grid.ColCount(); ++column)
        grid.WriteCell(kTitleRows, column, UnicodeString());
    // The row no longer stands for a merged row, which may be gone.
    grid.SetObjects(0, kTitleRows, nullptr);
    grid.setVisible(false);
    return false;
}

// The history columns shown and the grid column each goes into, looked up once per filling.
struct ShownColumn {
    int Id;
    int GridCol;
};

std::vector<ShownColumn> ShownColumns(int columnOffset)
{
    std::vector<ShownColumn> shown;
    const int columns = std::min<int>(static_cast<int>(OSets.size()), kOSetsCount);
    for (int id = 0; id < columns; ++id) {
        const int gridCol = OSets[static_cast<std::size_t>(id)].GridCol;
        if (gridCol > 0)
            shown.push_back({id, gridCol + columnOffset});
    }
    return shown;
}

// The text of each grid column of a merged row, made only when its row is first reached.
class RowCells {
public:
    RowCells(const std::vector<ClsWSHistory>& history, int firstRow, int columnOffset,
             const std::vector<ShownColumn>& shown)
        : history_(history), firstRow_(firstRow), columnOffset_(columnOffset)
    {
        for (const ShownColumn& column : shown) {
            if (column.GridCol >= static_cast<int>(idOf_.size()))
                idOf_.resize(static_cast<std::size_t>(column.GridCol) + 1, -1);
            idOf_[static_cast<std::size_t>(column.GridCol)] = column.Id;
        }
    }

    // The grid columns the filling writes lie below this one.
    int Width() const { return std::max(static_cast<int>(idOf_.size()), 4); }

    // None for a column the filling does not write.
    std::optional<UnicodeString> operator()(int row, int column) const
    {
        const auto at = static_cast<std::size_t>(row - firstRow_);
        if (row < firstRow_ || at >= history_.size() || column < 0)
            return std::nullopt;
        const ClsWSHistory& merged = history_[at];
        if (columnOffset_ == 0 && column == 0)
            return QString::number(row - firstRow_ + 1); // the rows stand in their filling order
        if (columnOffset_ != 0 && column < 4) {
            switch (column) {
            case 0: return merged.GoodsTurn;
            case 1: return merged.GoodsID;
            case 2: return merged.TradeName;
            default: return merged.StockPlace;
            }
        }
        if (static_cast<std::size_t>(column) >= idOf_.size() || idOf_[static_cast<std::size_t>(column)] < 0)
            return std::nullopt;
        return Tavrel::HistoryCellText(merged, idOf_[static_cast<std::size_t>(column)]);
    }

private:
    const std::vector<ClsWSHistory>& history_;
    int firstRow_;
    int columnOffset_;
    std::vector<int> idOf_; // by grid column; -1 for none
};

void WriteRow(XnsGrid& grid, int row, ClsWSHistory& merged, const RowCells& cells)
{
    grid.SetObjects(0, row, &merged);
    for (int column = 0; column < std::max(grid.ColCount(), cells.Width()); ++column)
        if (std::optional<UnicodeString> text = cells(row, column))
            grid.WriteCell(row, column, *text);
}

} // namespace

bool Tavrel::SetGridShipmentData(std::vector<ClsWSHistory>& history, XnsGrid* grid, int columnOffset)
{
    return SetGridShipmentData(history, grid, columnOffset, 0, {});
}

bool Tavrel::SetGridShipmentData(std::vector<ClsWSHistory>& history, XnsGrid* grid, int columnOffset, std::size_t rows,
                                 const std::function<bool(std::size_t rowsWritten)>& step)
{
    if (history.empty())
        return ShowEmpty(*grid);

    const bool stepped = step && rows > 0;
    grid->setVisible(!stepped);
    const int fixed = grid->FixedRows();
    const RowCells cells(history, fixed, columnOffset, ShownColumns(columnOffset));
    if (stepped) {
        grid->DropRowsOnDemand();
        for (std::size_t i = 0; i < history.size(); ++i) {
            WriteRow(*grid, fixed + static_cast<int>(i), history[i], cells);
            if ((i + 1) % rows == 0 && !step(i + 1))
                return ShowEmpty(*grid);
        }
    } else {
        // A long history is not written whole: each row's texts are made when it is first
        // painted or read, so a window shows a history of any length at the cost of its rows
        // in view. The rows stand for their merged rows at once.
        for (std::size_t i = 0; i < history.size(); ++i)
            grid->SetObjects(0, fixed + static_cast<int>(i), &history[i]);
        grid->SetRowsOnDemand(fixed, fixed + static_cast<int>(history.size()) - 1, cells);
    }
    grid->setVisible(true);
    grid->SetRowCount(static_cast<int>(history.size()) + kTitleRows);
    grid->SortRow(fixed, grid->RowCount() - 1);
    // The line numbers follow the order shown; rows still made on demand have not moved and
    // are given theirs as they are made.
    if (columnOffset == 0 && !grid->RowsOnDemand()) {
        for (int row = fixed; row < grid->RowCount(); ++row)
            grid->WriteCell(row, 0, QString::number(row - fixed + 1));
    }
    grid->Invalidate();
    return true;
}

UnicodeString Tavrel::SortMarkedTitle(const UnicodeString& title, const UnicodeString& fieldName, const GridSortStru& sort)
{
    if (sort.Vect == 0 || fieldName.isEmpty() || fieldName != sort.FldName)
        return title;
    return (sort.Vect < 0 ? QStringLiteral("△") : QStringLiteral("▽")) + title;
}

int Tavrel::CompareSortCells(const UnicodeString& a, const UnicodeString& b, bool byNumber, int direction)
{
    int order = 0;
    if (!byNumber) {
        const int c = a.compare(b);
        order = (c > 0) - (c < 0);
    } else {
        const nsDouble x(a);
        const nsDouble y(b);
        if (x.IsNull() || y.IsNull())
            order = x.IsNull() == y.IsNull() ? 0 : (x.IsNull() ? -1 : 1);
        else
            order = (x.value > y.value) - (x.value < y.value);
    }
    return order * direction;
}

std::vector<UnicodeString> Tavrel::HistoryColumnTotals(XnsGrid& grid, const std::vector<int>& columns,
                                                       const std::vector<DFldStru>& defs)
{
    // Row by row, all columns at once: a row's cells are reached once rather than once a
    // column. Each column's sum still adds its cells from the first row down.
    std::vector<double> sums(columns.size(), 0.0);
    for (int row = kTitleRows; row < grid.RowCount(); ++row) {
        const auto* merged = static_cast<const ClsWSHistory*>(grid.Objects(0, row));
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const auto column = static_cast<std::size_t>(columns[k]);
            if (!merged || column >= defs.size() || AddsToHistoryTotal(*merged, defs[column].FieldID))
                sums[k] += nsDouble(grid.PeekCell(row, columns[k])); // an empty cell counts 0; no row is made
        }
    }
    std::vector<UnicodeString> totals;
    totals.reserve(sums.size());
    for (const double sum : sums)
        totals.push_back(nsDouble(sum).ToStrEX(2, vtTruncate, true));
    return totals;
}

#pragma once
// What a test reads of a movement window's history grid, and the click on one of its rows.
#include "controls/XnsGrid.h"
#include "model/WSHistory.h"
#include "movements/MovementHistoryGrid.h"

#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace delivery_testing {

// The grid row of the history row of that date and side; -1 for none.
inline int HistoryRowOf(XnsGrid& grid, const QString& date, bool shipment)
{
    for (int row = 2; row < grid.RowCount(); ++row) {
        const ClsWSHistory* merged = Tavrel::HistoryRowObject(grid, row);
        if (merged && merged->Date == date && merged->IsShipment == shipment)
            return row;
    }
    return -1;
}

// A click on a history row, scrolled into view first when it lies outside.
inline void ClickHistoryRow(XnsGrid& grid, int row)
{
    ASSERT_GE(row, 2);
    if (grid.CellRect(1, row).Bottom <= grid.CellRect(1, row).Top)
        grid.SetTopRow(row);
    const TRect cell = grid.CellRect(1, row);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
}

// Every cell of the grid, a row a line, after a paint of all its columns (which writes the
// totals).
inline QStringList HistoryGridCells(XnsGrid& grid)
{
    grid.resize(20000, grid.height());
    grid.grab();
    QStringList lines;
    for (int row = 0; row < grid.RowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.ColCount(); ++column)
            cells << grid.CellText(row, column);
        lines << cells.join(u'|');
    }
    return lines;
}

} // namespace delivery_testing

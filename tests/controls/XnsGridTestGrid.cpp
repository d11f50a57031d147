/*
 * Builds a grid of fixed geometry and shows it before returning, so that tests can paint its
 * viewport into an image and check single pixels at cell centres.
 */
#include "tests/controls/XnsGridTestGrid.h"

#include <QApplication>

namespace grid_testing {

std::unique_ptr<XnsGrid> MakeGrid(int columns, int rows)
{
    auto grid = std::make_unique<XnsGrid>();
    grid->SetColCount(columns);
    grid->SetRowCount(rows);
    grid->SetDefaultColWidth(60);
    grid->SetDefaultRowHeight(20);
    grid->resize(400, 300);
    grid->show();
    // Runs the pending show and layout events, so the grid has settled before a test measures or
    // paints it.
    QApplication::processEvents();
    return grid;
}

QImage Render(XnsGrid& grid)
{
    QImage image(grid.viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    grid.viewport()->render(&image);
    return image;
}

TColor PixelColor(const QImage& image, int x, int y) { return vcl::FromQColor(image.pixelColor(x, y)); }

QPoint CellCentre(const XnsGrid& grid, int column, int row)
{
    const TRect rect = grid.CellRect(column, row);
    return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
}

} // namespace grid_testing

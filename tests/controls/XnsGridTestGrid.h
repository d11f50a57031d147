#pragma once
// A shown, offscreen XnsGrid of a known size for the grid tests, and rendering helpers.
#include "controls/XnsGrid.h"

#include <QImage>

#include <memory>

namespace grid_testing {

// columns x rows with one fixed row and column, cells 60 x 20, in a 400 x 300 frame.
std::unique_ptr<XnsGrid> MakeGrid(int columns = 5, int rows = 8);

// The grid's client area as painted now.
QImage Render(XnsGrid& grid);

// The colour of a pixel as a VCL colour value.
TColor PixelColor(const QImage& image, int x, int y);

// The centre of a cell in client coordinates.
QPoint CellCentre(const XnsGrid& grid, int column, int row);

} // namespace grid_testing

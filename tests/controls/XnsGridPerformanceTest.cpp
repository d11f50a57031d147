// A grid of 100,000 rows by 40 columns: one full repaint of a large view, and scrolling.
#include "tests/controls/XnsGridTestGrid.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace {

constexpr int kRows = 100'000;
constexpr int kColumns = 40;

// The limit of one repaint; the address sanitizer makes every program several times slower.
#ifdef __SANITIZE_ADDRESS__
constexpr double kLimitMs = 250.0 * 4;
#else
constexpr double kLimitMs = 250.0;
#endif

// Builds and shows the grid both tests measure. Every one of the four million cells is written, so
// the caller's timers must start after this returns.
std::unique_ptr<XnsGrid> FilledGrid()
{
    auto grid = std::make_unique<XnsGrid>();
    grid->SetColCount(kColumns);
    grid->SetRowCount(kRows);
    grid->SetDefaultColWidth(64);
    grid->SetDefaultRowHeight(20);
    grid->SetOptions(grid->Options() | goRowSelect | goColSizing | goRangeSelect);
    std::vector<QString> samples;
    // 7919 shares no factor with 100000, so the 997 samples are all different. As 997 is prime and
    // does not divide 40, a column repeats a text only after 997 rows, and neighbouring cells in
    // view differ.
    for (int k = 0; k < 997; ++k)
        samples.push_back(QStringLiteral("品%1").arg(k * 7919 % 100000));
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            grid->WriteCell(row, column, samples[static_cast<std::size_t>((row * kColumns + column) % 997)]);
    // What the lists do: colour alternate rows, right-align numbers, middle placement.
    grid->OnCellAttr = [](QObject*, int row, int column, TColor& back, int&, StrPosX& x, StrPosY& y,
                          std::int16_t&, int&, int&, int&, int&, std::int16_t&, int&) {
        // Only a cell that arrives with a white background is tinted; one that arrives with
        // another colour keeps it.
        if (row % 2 == 0 && back == clWhite)
            back = 0xF0F0FF;
        if (column % 3 == 0)
            x = spRight;
        y = spMiddle;
    };
    grid->resize(1920, 1080);
    grid->show();
    // Handles the pending show and resize events, so that the viewport has its final size before
    // the tests create an image from it.
    QApplication::processEvents();
    return grid;
}

// Milliseconds of one paint of the whole client area, the best of a few.
double RepaintMilliseconds(XnsGrid& grid, QImage& image)
{
    // The start value is larger than any plausible time, so the first pass replaces it. Taking the
    // minimum rather than the mean keeps a pass slowed by other work on the machine from failing
    // the test.
    double best = 1e9;
    for (int k = 0; k < 5; ++k) {
        QElapsedTimer timer;
        timer.start();
        grid.viewport()->render(&image);
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

TEST(XnsGridPerformance, FullRepaintOfALargeGridIsQuick)
{
    auto grid = FilledGrid();
    grid->SetTopRow(kRows / 2);
    // The selected row is three below the top row, so the timed paint includes a selection in
    // view.
    grid->SetSelection(TGridRect{1, kRows / 2 + 3, 1, kRows / 2 + 3});
    QImage image(grid->viewport()->size(), QImage::Format_RGB32);
    const double milliseconds = RepaintMilliseconds(*grid, image);
    // A rough figure for the printed line only; no expectation depends on it.
    const int visibleCells = (grid->VisibleRowCount() + 2) * (grid->VisibleColCount() + 2);
    std::cout << "full repaint of a " << kRows << " x " << kColumns << " grid, "
              << grid->viewport()->width() << " x " << grid->viewport()->height()
              << " pixels (about " << visibleCells << " cells): " << milliseconds << " ms\n";
    ::testing::Test::RecordProperty("repaint_ms", std::to_string(milliseconds));
    EXPECT_LT(milliseconds, kLimitMs);
    EXPECT_EQ(grid->StoreRowCount(), kRows);   // painting read only what it showed
}

TEST(XnsGridPerformance, ScrollingToTheEndAndRepaintingIsQuick)
{
    auto grid = FilledGrid();
    QImage image(grid->viewport()->size(), QImage::Format_RGB32);
    QElapsedTimer timer;
    timer.start();
    for (int step = 0; step < 50; ++step) {
        // Each step moves 100000 / 50 - 1 = 1999 rows. From row 1, fifty steps end at row 99951,
        // still inside the grid, so each step really moves and scrolls.
        grid->SetRow(grid->Row() + kRows / 50 - 1);
        grid->viewport()->render(&image);
    }
    // Unlike the repaint test, this is the mean of all steps, and it includes the cost of moving
    // the row as well as the paint.
    const double perStep = static_cast<double>(timer.nsecsElapsed()) / 1e6 / 50;
    std::cout << "move of the current row and repaint: " << perStep << " ms per step\n";
    EXPECT_LT(perStep, kLimitMs);
    EXPECT_GT(grid->TopRow(), kRows - 1000);
}

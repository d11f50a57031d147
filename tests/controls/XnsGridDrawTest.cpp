// The grid's painting, judged on the rendered client area where colour or layout is the point.
#include "tests/controls/XnsGridTestGrid.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

using grid_testing::CellCentre;
using grid_testing::MakeGrid;
using grid_testing::PixelColor;
using grid_testing::Render;

namespace {

// The leftmost column in [from, to) of row band [top, bottom) holding ink of black text
// (antialiased glyphs have grey edges, so any dark pixel counts).
int FirstColumnWith(const QImage& image, int from, int to, int top, int bottom, TColor)
{
    // The outer loop runs over the columns, so the first dark pixel found belongs to the leftmost
    // inked column, whatever its row. The result is -1 when the band holds no ink.
    for (int x = from; x < to; ++x)
        for (int y = top; y < bottom; ++y)
            if (image.pixelColor(x, y).lightness() < 110)
                return x;
    return -1;
}

// Every character equally wide, so that "holds three characters but not four" is exact.
void UseFixedPitch(XnsGrid& grid)
{
    // The font is copied, changed and set again; its colour and other fields stay as the grid had
    // them.
    TFont font = grid.Font();
    font.Qt = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    grid.SetFont(font);
}

} // namespace

// Fixed cells take the fixed colour, the current cell takes the active colour even though it lies
// in the selection, the rest of the selection takes the selection colour, and the remaining cells
// take the default back colour.
TEST(XnsGridDraw, FixedSelectedCurrentAndPlainCellsTakeTheirColours)
{
    auto grid = MakeGrid(5, 6);
    grid->SetFixedColor(clYellow);
    grid->SetSelectCellColor(clRed);
    grid->SetActiveCellColor(clLime);
    grid->SetDefaultCellBackColor(clAqua);
    grid->SetSelection(TGridRect{1, 1, 2, 2});   // anchor (1,1), current cell (2,2)

    const QImage image = Render(*grid);
    // The cells are empty, so the pixel at the centre shows the fill, well away from the outlines.
    const auto at = [&](int column, int row) {
        const QPoint centre = CellCentre(*grid, column, row);
        return PixelColor(image, centre.x(), centre.y());
    };
    EXPECT_EQ(at(0, 0), clYellow);
    EXPECT_EQ(at(3, 0), clYellow);
    EXPECT_EQ(at(0, 3), clYellow);
    EXPECT_EQ(at(1, 1), clRed);
    EXPECT_EQ(at(2, 1), clRed);
    EXPECT_EQ(at(2, 2), clLime);
    EXPECT_EQ(at(3, 3), clAqua);
}

TEST(XnsGridDraw, HandlerColoursAndOnlyMinusOneMerges)
{
    auto grid = MakeGrid(5, 6);
    grid->SetDefaultCellBackColor(clWhite);
    // The selection is put in the last row, so its colours do not cover the cells under test.
    // Later tests here do the same.
    grid->SetSelection(TGridRect{1, 5, 1, 5});
    grid->WriteCell(2, 1, u"merged"_qs);
    // The handler captures this by reference, so changing it between two paints changes what the
    // handler answers.
    std::int16_t mergeValue = 1;
    grid->OnCellAttr = [&](QObject*, int row, int column, TColor& back, int&, StrPosX&, StrPosY&,
                           std::int16_t& merge, int& left, int& right, int& top, int& bottom,
                           std::int16_t&, int&) {
        // Both cells of the block must report the same block: columns 1 to 2, and row 2 as top and
        // bottom.
        if (row == 2 && (column == 1 || column == 2)) {
            back = clSilver;
            merge = mergeValue;
            left = 1;
            right = 2;
            top = bottom = 2;
        }
    };
    // The x of column 2's left edge. The outline between the two cells is drawn here when they are
    // separate, and the block's fill shows here when they are merged.
    const int boundary = grid->CellRect(2, 2).Left;
    const int middleY = CellCentre(*grid, 2, 2).y();

    // 1 is not true for a 16-bit boolean: each cell draws alone, with its own outline.
    QImage image = Render(*grid);
    EXPECT_EQ(PixelColor(image, boundary, middleY), clBlack);
    EXPECT_EQ(PixelColor(image, boundary + 5, middleY), clSilver);

    mergeValue = -1;
    // The paint above has stored states for these cells. Clearing them makes the next paint start
    // without a stored corner, which is the case looked at now.
    grid->ClearCellStates();
    // The block takes the look of its corner's stored state, which the first paint creates
    // with standard values and the handler fills from the second paint on.
    image = Render(*grid);
    EXPECT_EQ(PixelColor(image, boundary, middleY), clWhite);
    image = Render(*grid);
    EXPECT_EQ(PixelColor(image, boundary, middleY), clSilver);   // one block, no line inside
    // GetCellState takes the row first and then the column, as WriteCell does, while CellRect and
    // CellCentre take the column first. The false asks for a stored state without creating one, so
    // the pointer is checked before it is used.
    ASSERT_NE(grid->GetCellState(2, 1, false), nullptr);          // the block's corner is stored
    EXPECT_TRUE(grid->GetCellState(2, 1, false)->CellMerge);
}

TEST(XnsGridDraw, UserDrawingCanReplaceTheDefaultAndAfterDrawStillRuns)
{
    auto grid = MakeGrid(4, 4);
    // The grid's own background is navy, so a cell whose default drawing is switched off shows
    // navy instead of the white cell fill.
    grid->SetColor(clNavy);
    grid->SetSelection(TGridRect{1, 3, 1, 3});
    std::vector<std::pair<int, int>> afterDrawn;
    // Setting defaultDraw to false leaves the cell entirely to the handler, and this one draws
    // nothing.
    grid->OnUserDrawCell = [](QObject*, bool& defaultDraw, int column, int row, const TRect&,
                              TGridDrawState) {
        if (column == 2 && row == 2)
            defaultDraw = false;
    };
    grid->OnAfterDrawCell = [&](QObject*, int column, int row, const TRect&, TGridDrawState) {
        afterDrawn.emplace_back(column, row);
    };
    const QImage image = Render(*grid);
    const QPoint untouched = CellCentre(*grid, 2, 2);
    EXPECT_EQ(PixelColor(image, untouched.x(), untouched.y()), clNavy);
    const QPoint painted = CellCentre(*grid, 1, 2);
    EXPECT_EQ(PixelColor(image, painted.x(), painted.y()), clWhite);
    EXPECT_NE(std::find(afterDrawn.begin(), afterDrawn.end(), std::make_pair(2, 2)), afterDrawn.end());
    // A grid of 4 by 4 gives 16 calls: one for each cell, the fixed ones and the one without
    // default drawing included.
    EXPECT_EQ(afterDrawn.size(), 16u);
}

TEST(XnsGridDraw, RightAlignedTextStartsAtTheSlack)
{
    auto grid = MakeGrid(4, 4);
    grid->SetSelection(TGridRect{1, 3, 1, 3});
    grid->SetColWidths(1, 60);
    grid->WriteCell(1, 1, u"000"_qs);
    grid->WriteCell(2, 1, u"00000000000000000000"_qs);   // wider than the cell
    grid->OnCellAttr = [](QObject*, int, int column, TColor&, int&, StrPosX& x, StrPosY&,
                          std::int16_t&, int&, int&, int&, int&, std::int16_t&, int&) {
        if (column == 1)
            x = spRight;
    };
    const int textWidth = grid->Canvas().TextWidth(u"000"_qs);
    const QImage image = Render(*grid);
    const TRect narrow = grid->CellRect(1, 1);
    // The slack is what the text leaves free of the column's width less 6 pixels. With a text 24
    // wide it is 60 - 6 - 24 = 30, so the text starts 34 pixels from the left edge.
    const int expected = narrow.Left + 4 + (60 - 6 - textWidth);
    const int found = FirstColumnWith(image, narrow.Left + 1, narrow.Right - 1, narrow.Top + 1,
                                      narrow.Bottom - 1, clBlack);
    // The first ink may come up to two pixels later, because a glyph can have blank space on its
    // left side.
    EXPECT_GE(found, expected);
    EXPECT_LE(found, expected + 2);

    // Row 2 of the same column holds the text that is too wide. Its slack would be negative, which
    // would push the start out of the cell; instead the text starts at the usual 4 pixels, as if
    // it were left aligned.
    const TRect wide = grid->CellRect(1, 2);
    const int wideFound = FirstColumnWith(image, wide.Left + 1, wide.Right - 1, wide.Top + 1,
                                          wide.Bottom - 1, clBlack);
    EXPECT_GE(wideFound, wide.Left + 4);
    EXPECT_LE(wideFound, wide.Left + 6);
}

TEST(XnsGridDraw, CuttingToAWidthFollowsThePieceRule)
{
    XnsGrid grid;
    UseFixedPitch(grid);
    // A text exactly as wide as the limit does not count as fitting. With characters 8 pixels wide
    // the limit is 32: ABC takes 24 and fits, ABCD takes 32 and does not. This needs the fixed
    // pitch font set above.
    const int holdsThreeNotFour = grid.Canvas().TextWidth(u"ABCD"_qs);
    struct Case {
        QString text;
        int width;
        std::vector<QString> pieces;
    };
    const std::vector<Case> cases = {
        {u"ABCDEFG"_qs, holdsThreeNotFour, {u"ABC"_qs, u"DEF"_qs, u"G"_qs}},
        {u"ABC"_qs, holdsThreeNotFour, {u"ABC"_qs}},
        {QString(), holdsThreeNotFour, {}},
        // Nothing fits: the first character is taken as fitting, then an empty piece.
        {u"AB"_qs, 1, {u"A"_qs, QString(), u"B"_qs}},
    };
    for (const Case& c : cases) {
        // A new list for each case, so the pieces compared come from this call alone.
        std::vector<QString> pieces;
        grid.DivideString(pieces, c.text, c.width);
        EXPECT_EQ(pieces, c.pieces) << c.text.toStdString();
    }
}

TEST(XnsGridDraw, SplittingAtLineFeeds)
{
    XnsGrid grid;
    struct Case {
        QString text;
        std::vector<QString> lines;
    };
    // A line feed ends a line, so one at the very end adds no empty line, while two in a row leave
    // an empty line between them. A carriage return is not treated as part of the break and stays
    // in the text.
    const std::vector<Case> cases = {
        {QString(), {}},
        {u"a\nb"_qs, {u"a"_qs, u"b"_qs}},
        {u"a\n"_qs, {u"a"_qs}},
        {u"a\n\nb"_qs, {u"a"_qs, QString(), u"b"_qs}},
        {u"a\r\nb"_qs, {u"a\r"_qs, u"b"_qs}},
        {u"商品\n😀"_qs, {u"商品"_qs, u"?"_qs}},   // outside the narrow code page
    };
    for (const Case& c : cases) {
        std::vector<QString> lines;
        // The call returns true for the empty text as well; that case shows in the empty list.
        EXPECT_TRUE(grid.splitStringNewLine(c.text, lines));
        EXPECT_EQ(lines, c.lines) << c.text.toStdString();
    }
}

TEST(XnsGridDraw, NarrowWrappedCellBreaksItsText)
{
    auto grid = MakeGrid(4, 4);
    UseFixedPitch(*grid);
    grid->SetSelection(TGridRect{1, 3, 1, 3});
    // The row is made high enough for three lines of text, as the ink is looked for in three bands
    // below each other.
    grid->SetRowHeights(1, 80);
    // The 6 pixels are the part of the column that text cannot use. What is left is the width of
    // ABCD, which by the cutting rule holds three characters.
    grid->SetColWidths(1, grid->Canvas().TextWidth(u"ABCD"_qs) + 6);
    grid->WriteCell(1, 1, u"ABCDEFG"_qs);
    grid->OnCellAttr = [](QObject*, int row, int column, TColor&, int&, StrPosX& x, StrPosY&,
                          std::int16_t&, int&, int&, int&, int&, std::int16_t&, int&) {
        if (row == 1 && column == 1)
            x = spLeftWrap;
    };
    // The wrapped lines are read right after this cell has been drawn, before the drawing of
    // another cell can change them.
    grid->OnAfterDrawCell = [&](QObject*, int column, int row, const TRect&, TGridDrawState) {
        if (row == 1 && column == 1) {
            EXPECT_EQ(grid->WrapLines(), (std::vector<QString>{u"ABC"_qs, u"DEF"_qs, u"G"_qs}));
        }
    };
    const QImage image = Render(*grid);
    const TRect cell = grid->CellRect(1, 1);
    const int lineHeight = grid->Canvas().TextHeight(u"A"_qs);
    // Three lines of text: ink in each line band.
    for (int line = 0; line < 3; ++line) {
        // The first band starts 2 pixels below the cell's top and the next ones follow at one line
        // height each: with a height of 15 they start at 2, 17 and 32.
        const int top = cell.Top + 2 + line * lineHeight;
        EXPECT_NE(FirstColumnWith(image, cell.Left + 1, cell.Right - 1, top, top + lineHeight, clBlack), -1)
            << "line " << line;
    }
}

TEST(XnsGridDraw, CentreWrapWithALineFeedDrawsTwoLines)
{
    auto grid = MakeGrid(4, 4);
    grid->SetSelection(TGridRect{1, 3, 1, 3});
    grid->SetRowHeights(1, 60);
    grid->WriteCell(1, 1, u"a\nb"_qs);
    grid->OnCellAttr = [](QObject*, int row, int column, TColor&, int&, StrPosX& x, StrPosY&,
                          std::int16_t&, int&, int&, int&, int&, std::int16_t&, int&) {
        if (row == 1 && column == 1)
            x = spCenterWrap;
    };
    // The lines are copied out of the handler, so the check after the paint also fails if the cell
    // was not drawn.
    std::vector<QString> drawnLines;
    grid->OnAfterDrawCell = [&](QObject*, int column, int row, const TRect&, TGridDrawState) {
        if (row == 1 && column == 1)
            drawnLines = grid->WrapLines();
    };
    Render(*grid);
    EXPECT_EQ(drawnLines, (std::vector<QString>{u"a"_qs, u"b"_qs}));
}

TEST(XnsGridDraw, MarkedColourWhitensTheLowerRightHalfOnce)
{
    auto grid = MakeGrid(4, 4);
    grid->SetSelection(TGridRect{1, 3, 1, 3});
    CellStateCL* state = grid->GetCellState(1, 2, true);
    // The bit above the colour is the mark. Painting shows it and then takes it off the stored
    // state, so the plain red is left and the next paint fills the whole cell.
    state->BackColor = static_cast<TColor>(0x08000000 | clRed);
    QImage image = Render(*grid);
    const TRect cell = grid->CellRect(2, 1);
    // The two points lie 3 pixels inside opposite corners, one on each side of the diagonal.
    EXPECT_EQ(PixelColor(image, cell.Left + 3, cell.Top + 3), clRed);
    EXPECT_EQ(PixelColor(image, cell.Right - 3, cell.Bottom - 3), clWhite);
    EXPECT_EQ(grid->GetCellState(1, 2, false)->BackColor, clRed);
    image = Render(*grid);
    EXPECT_EQ(PixelColor(image, cell.Right - 3, cell.Bottom - 3), clRed);
}

// Right and Bottom lie just past the cell, so Right - 1 and Bottom - 1 are its last pixels. An
// inner cell keeps them free of the border colour; the last row and column have no neighbour
// beyond them and must draw the line there, or the grid would have no closing edge.
TEST(XnsGridDraw, LastRowAndColumnOutlinesAreDrawnInside)
{
    auto grid = MakeGrid(3, 3);
    grid->SetSelection(TGridRect{1, 1, 1, 1});
    grid->SetCellBorderColor(clGreen);
    const QImage image = Render(*grid);
    const TRect inner = grid->CellRect(1, 1);
    const TRect last = grid->CellRect(1, 2);
    const int x = (inner.Left + inner.Right) / 2;
    EXPECT_NE(PixelColor(image, x, inner.Bottom - 1), clGreen);
    EXPECT_EQ(PixelColor(image, x, last.Bottom - 1), clGreen);
    const TRect lastColumn = grid->CellRect(2, 2);
    const int y = (lastColumn.Top + lastColumn.Bottom) / 2;
    EXPECT_EQ(PixelColor(image, lastColumn.Right - 1, y), clGreen);
    EXPECT_NE(PixelColor(image, inner.Right - 1, (inner.Top + inner.Bottom) / 2), clGreen);
}

TEST(XnsGridDraw, ImagesShowInCellsUntilFreed)
{
    auto grid = MakeGrid(4, 4);
    grid->SetSelection(TGridRect{1, 3, 1, 3});
    grid->SetRowHeights(1, 30);
    QImage green(10, 10, QImage::Format_RGB32);
    green.fill(Qt::green);
    // The returned id is what a cell names in OnCellAttr to show this image.
    const int id = grid->LoadBitmapObject(TBitmap(green));
    grid->OnCellAttr = [&](QObject*, int row, int column, TColor&, int&, StrPosX&, StrPosY&,
                           std::int16_t&, int&, int&, int&, int&, std::int16_t& view, int& imgId) {
        if (row == 1 && (column == 1 || column == 2)) {
            // The flag is a 16-bit boolean whose true value is -1.
            view = -1;
            imgId = column == 1 ? id : 9999;   // column 2 names no image
        }
    };
    bool freeIt = false;
    std::vector<int> offered;
    // After drawing, the grid offers the image ids its cells named, and isFree tells it whether to
    // release the image.
    grid->OnImageFree = [&](QObject*, int imgId, bool& isFree) {
        offered.push_back(imgId);
        isFree = freeIt && imgId == id;
    };
    QImage image = Render(*grid);
    const TRect withImage = grid->CellRect(1, 1);
    // Qt::green is full green, which is clLime here; clGreen is the darker one.
    EXPECT_EQ(PixelColor(image, withImage.Left + 5, withImage.Top + 4), clLime);
    const TRect missing = grid->CellRect(2, 1);
    EXPECT_EQ(PixelColor(image, missing.Left + 5, missing.Top + 4), clWhite);
    // Both ids are offered once in this paint, in the order of the columns, even the one that
    // names no image.
    EXPECT_EQ(offered, (std::vector<int>{id, 9999}));

    freeIt = true;
    Render(*grid);
    EXPECT_EQ(grid->Image(id), nullptr);
    // The handler still names the freed id. The cell is then painted like one whose id is unknown,
    // without a picture.
    image = Render(*grid);
    EXPECT_EQ(PixelColor(image, withImage.Left + 5, withImage.Top + 4), clWhite);
}

TEST(XnsGridDraw, ExtraRowsPaintAsSelected)
{
    auto grid = MakeGrid(4, 6);
    grid->SetSelectCellColor(clRed);
    // Both colours are red, so the test does not depend on which cell of a selected row is the
    // current one.
    grid->SetActiveCellColor(clRed);
    grid->SetOptions(grid->Options() | goRowSelect);
    grid->SetSelection(TGridRect{1, 1, 1, 1});
    // Row 4 is added to the selection without moving the current row, which stays at 1.
    grid->AddExSelectRow(4);
    const QImage image = Render(*grid);
    const QPoint extra = CellCentre(*grid, 2, 4);
    EXPECT_EQ(PixelColor(image, extra.x(), extra.y()), clRed);
    const QPoint plain = CellCentre(*grid, 2, 3);
    EXPECT_EQ(PixelColor(image, plain.x(), plain.y()), clWhite);
    const QPoint fixed = CellCentre(*grid, 0, 4);
    // The fixed column keeps its own colour in an extra row too.
    EXPECT_NE(PixelColor(image, fixed.x(), fixed.y()), clRed);
}

// Text is turned white when both the fill and the font colour are dark. If one of the two is
// light, the font keeps its colour.
TEST(XnsGridDraw, DarkTextOnADarkFillIsDrawnWhite)
{
    struct Case {
        TColor fill;
        TColor font;
        bool white;
    };
    const Case cases[] = {
        {clBlue, clBlack, true},      // the default selection colour
        {0xC4FFC4, clBlack, false},   // a light selection keeps black text
        {clBlue, clYellow, false},    // a light text colour is the handler's choice
        {clBtnFace, clWindowText, false},   // system colours are judged by what they show
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::number(c.fill, 16).toStdString());
        auto grid = MakeGrid(4, 4);
        UseFixedPitch(*grid);
        TFont font = grid->Font();
        font.Color = c.font;
        grid->SetFont(font);
        // The cell is both selected and current, so both colours get the fill under test.
        grid->SetSelectCellColor(c.fill);
        grid->SetActiveCellColor(c.fill);
        grid->WriteCell(1, 1, u"WWWW"_qs);
        grid->SetSelection(TGridRect{1, 1, 1, 1});

        const QImage image = Render(*grid);
        const TRect cell = grid->CellRect(1, 1);
        bool sawWhite = false;
        // The outline is left out by one pixel on each side. One pure white pixel is enough, as
        // the fills themselves are not white.
        for (int x = cell.Left + 1; x < cell.Right - 1; ++x)
            for (int y = cell.Top + 1; y < cell.Bottom - 1; ++y)
                sawWhite = sawWhite || image.pixelColor(x, y) == QColor(Qt::white);
        EXPECT_EQ(sawWhite, c.white);
    }
}

// Painting of XnsGrid's cells: attributes from the stored state and the form's OnCellAttr,
// background with selection and marking, text in one line or wrapped by pixel width, images,
// merged blocks and the cell outline.
#include "controls/XnsGrid.h"

#include "platform/vcl/NarrowText.h"
#include "platform/vcl/SystemColors.h"

#include <QColor>
#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <cstdint>

namespace {

// A background colour whose top byte is 0x08 asks for the lower-right half of the cell in white.
bool IsMarkedColor(TColor color)
{
    // The whole top byte must match: 0x080000FF is marked, 0x090000FF is not. The unsigned cast
    // keeps a negative colour value out of the comparison's way.
    return (static_cast<std::uint32_t>(color) & 0xFF000000u) == 0x08000000u;
}

bool IsWrapPosition(StrPosX position)
{
    return position == spLeftWrap || position == spRightWrap || position == spCenterWrap;
}

bool IsDark(TColor color)
{
    // qGray weighs green most and blue least: pure blue gives 39 and pure red 87, both dark, while
    // pure green gives 127 and is not.
    return qGray(vcl::ResolveColor(color).rgb()) < 96;
}

bool InsideGridRect(const TGridRect& rect, int column, int row)
{
    return column >= rect.Left && column <= rect.Right && row >= rect.Top && row <= rect.Bottom;
}

// For its lifetime, what the painter draws stays inside the cell's box.
class CellContentClip {
public:
    // Saves the painter's state so that the destructor can bring the former clip back.
    // IntersectClip only narrows a clip already set. Without a painter both ends do nothing.
    CellContentClip(QPainter* painter, const TRect& rect) : painter_(painter)
    {
        if (!painter_)
            return;
        painter_->save();
        painter_->setClipRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), Qt::IntersectClip);
    }
    ~CellContentClip()
    {
        if (painter_)
            painter_->restore();
    }
    // A copy would call restore a second time for one save.
    CellContentClip(const CellContentClip&) = delete;
    CellContentClip& operator=(const CellContentClip&) = delete;

private:
    QPainter* painter_;
};

} // namespace

// Settles the cell's attributes first, then paints, then lets the form release the picture. It
// works on the state itself and not on a copy, so the colours set here and the handler's changes
// are written into it.
void XnsGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    CellStateCL* state = GetCellState(ARow, ACol, false);
    if (!state)
        state = &GetstdCellState(ARow, ACol);

    // Set before OnCellAttr runs, so the form sees the selection or active colour and may replace
    // it. A selected cell takes the selection colour even when it is also the current one.
    if (AState & gdSelected)
        state->BackColor = selectCellColor_;
    else if (ARow == Row() && ACol == Col())
        state->BackColor = activeCellColor_;

    if (OnCellAttr) {
        // The handler gets its flags as 16-bit values where -1 means true. On return only exactly
        // -1 counts as true; a handler that sets 1 switches the flag off.
        std::int16_t cellMerge = state->CellMerge ? -1 : 0;
        std::int16_t imgView = state->ImgView ? -1 : 0;
        OnCellAttr(this, ARow, ACol, state->BackColor, state->FontNumber, state->PosX, state->PosY,
                   cellMerge, state->cmLeft, state->cmRight, state->cmTop, state->cmBottom, imgView,
                   state->ImgID);
        state->CellMerge = cellMerge == -1;
        state->ImgView = imgView == -1;
    }

    // A handler that clears this flag takes over the whole cell: background, content and outline
    // are then skipped, but OnAfterDrawCell still runs.
    bool defaultDraw = true;
    if (OnUserDrawCell)
        OnUserDrawCell(this, defaultDraw, ACol, ARow, ARect, AState);
    if (defaultDraw)
        DrawCellFunc(ACol, ARow, ARect, AState, *state);
    if (OnAfterDrawCell)
        OnAfterDrawCell(this, ACol, ARow, ARect, AState);

    // Asked only after the drawing is done, because DrawCellFunc uses the stored picture through a
    // pointer that erasing would leave dangling.
    if (state->ImgView && OnImageFree) {
        bool isFree = false;
        OnImageFree(this, state->ImgID, isFree);
        if (isFree)
            images_.erase(state->ImgID);
    }
}

void XnsGrid::DrawCellFunc(int ACol, int ARow, const TRect& ARect, TGridDrawState AState,
                           CellStateCL& cellState)
{
    TGridRect area{ACol, ARow, ACol, ARow};
    TRect rect = ARect;
    CellStateCL* state = &cellState;
    // Painting a cell whose state is merged draws the entire block, with the state and text of its
    // top-left cell. With cmLeft 2 and cmRight 4, painting column 3 shows the text of column 2
    // across all three columns.
    if (state->CellMerge) {
        area = TGridRect{state->cmLeft, state->cmTop, state->cmRight, state->cmBottom};
        rect = BoxRect(area.Left, area.Top, area.Right, area.Bottom);
        // Appending this state leaves the caller's state valid (states are held by pointer).
        state = GetCellState(area.Top, area.Left, true);
    }

    // Must come before the text: it leaves its last fill colour in the canvas brush, and the
    // contrast test below reads it there.
    SetBackGroundColor(*state, area, rect, AState);

    // A local copy, so what OnDispCellStr makes of it is shown but not stored.
    UnicodeString text = GetCells(area.Left, area.Top);
    if (OnDispCellStr)
        OnDispCellStr(this, area.Top, area.Left, text);

    TCanvas& canvas = Canvas();
    const TFont gridFont = Font();
    canvas.Font = GetFontFromNumber(state->FontNumber);
    // Dark text on a dark fill (the default selection blue above all) cannot be read; such text
    // is drawn white, as the desktop draws highlighted text.
    if (IsDark(canvas.Font.Color) && IsDark(canvas.Brush.Color))
        canvas.Font.Color = clWhite;

    int contentWidth = 0;
    int contentHeight = 0;
    // An ID without a picture leaves the content size at 0, and the cell shows only background and
    // outline; its text is not drawn instead.
    const BitmapImgCL* image = state->ImgView ? Image(state->ImgID) : nullptr;
    if (state->ImgView) {
        if (image) {
            contentWidth = image->GetWidth();
            contentHeight = image->GetHeight();
        }
    } else {
        contentWidth = canvas.TextWidth(text);
        contentHeight = canvas.TextHeight(text);
    }

    // The content keeps 4 pixels free on the left and 2 on each other side. In a cell 100 wide, a
    // text of 40 has 94 available and 54 to spare; centred it starts 4 + 27 = 31 from the left
    // edge. Content that is too wide has no slack, so it starts at the left inset whatever its
    // alignment.
    const int availableWidth = rect.Right - rect.Left - 6;
    const int availableHeight = rect.Bottom - rect.Top - 4;
    const int slackX = std::max(0, availableWidth - contentWidth);
    const int slackY = std::max(0, availableHeight - contentHeight);
    int offsetX = 0;
    if (state->PosX == spCenter || state->PosX == spCenterWrap)
        offsetX = slackX / 2;
    else if (state->PosX == spRight || state->PosX == spRightWrap)
        offsetX = slackX;
    int offsetY = 0;
    if (state->PosY == spMiddle)
        offsetY = slackY / 2;
    else if (state->PosY == spBottom)
        offsetY = slackY;

    const int left = rect.Left + 4;
    const int top = rect.Top + 2;
    {
        // A text or picture wider than its cell (a long photo name in the last column) is cut at
        // the cell's edge: it never runs past the grid or into the next cell.
        const CellContentClip clip(canvas.Painter(), rect);
        if (state->ImgView) {
            if (image)
                canvas.Draw(left + offsetX, top + offsetY, image->GetTBitmap());
        } else if (!IsWrapPosition(state->PosX)
                   || (contentWidth <= availableWidth && !text.contains(QChar(u'\n')))) {
            if (!text.isEmpty())
                canvas.TextOut(left + offsetX, top + offsetY, text);
        } else {
            // Each line is cut by itself and its pieces gathered in a second list, because
            // DivideString clears the list it fills. An empty line yields no piece and so takes no
            // height.
            if (text.contains(QChar(u'\n'))) {
                std::vector<UnicodeString> lines;
                splitStringNewLine(text, lines);
                std::vector<UnicodeString> all;
                for (const UnicodeString& line : lines) {
                    DivideString(wrapLines_, line, availableWidth);
                    all.insert(all.end(), wrapLines_.begin(), wrapLines_.end());
                }
                wrapLines_ = std::move(all);
            } else {
                DivideString(wrapLines_, text, availableWidth);
            }
            const int lineHeight = canvas.TextHeight(text);
            // At least one line is drawn, however low the cell. With 50 pixels available and lines
            // of 16, three fit; centred they start 1 pixel down, at the bottom 2.
            const int linesThatFit = lineHeight > 0 ? std::max(1, availableHeight / lineHeight) : 1;
            const int drawn = std::min(static_cast<int>(wrapLines_.size()), linesThatFit);
            int startY = 0;
            if (state->PosY == spMiddle)
                startY = (availableHeight - drawn * lineHeight) / 2;
            else if (state->PosY == spBottom)
                startY = availableHeight - drawn * lineHeight;
            for (int k = 0; k < drawn; ++k) {
                const UnicodeString& piece = wrapLines_[static_cast<std::size_t>(k)];
                // A blank piece is skipped but keeps its place, since the height is reckoned from
                // k.
                if (piece.trimmed().isEmpty())
                    continue;
                // Aligned by the piece's own width; the offset worked out above belongs to the
                // undivided text.
                int dx = 0;
                if (state->PosX == spCenterWrap)
                    dx = (availableWidth - canvas.TextWidth(piece)) / 2;
                else if (state->PosX == spRightWrap)
                    dx = availableWidth - canvas.TextWidth(piece);
                canvas.TextOut(left + dx, top + startY + k * lineHeight, piece);
            }
        }
    }

    // Drawn after the clip has ended and over the content, so the outline stays on top.
    SetCellBorderLine(area, rect);
    canvas.Font = gridFont;
}

void XnsGrid::SetBackGroundColor(CellStateCL& state, const TGridRect& area, const TRect& rect,
                                 TGridDrawState)
{
    // Tested before the next step strips the byte: 0x080000FF is remembered as marked and fills as
    // 0x000000FF.
    const bool marked = IsMarkedColor(state.BackColor);
    if (marked)
        state.BackColor = static_cast<TColor>(static_cast<std::uint32_t>(state.BackColor) & 0x00FFFFFFu);

    TCanvas& canvas = Canvas();
    const TGridRect selection = Selection();
    // Here the fill is BackColor, so a colour the form chose for a selected cell holds. Rows
    // picked with Ctrl-click take the selection colour whatever BackColor says, except in the
    // fixed columns.
    if (InsideGridRect(area, Col(), Row()) || CheckRepeatedAreaExsist(selection, area)) {
        canvas.Brush.Color = state.BackColor;
        if (state.CellMerge) {
            // A merged block touched by the selection is selected whole; the current cell stays
            // the corner it was.
            TGridRect widened = TwoGridRectOR(selection, area);
            // Right and Bottom stand for the current cell, so the sides are swapped when it is at
            // the other end. With the current column 2 and a block over columns 2 to 4, Left
            // becomes 4 and Right 2.
            if (widened.Right != Col())
                std::swap(widened.Left, widened.Right);
            if (widened.Bottom != Row())
                std::swap(widened.Top, widened.Bottom);
            SetSelection(widened);
        }
    } else if (CheckSelectRow(area.Top) && area.Left >= FixedCols()) {
        canvas.Brush.Color = selectCellColor_;
    } else {
        canvas.Brush.Color = state.BackColor;
    }
    canvas.FillRect(rect);

    if (marked) {
        // The pen is white too, so the triangle has no edge of another colour.
        canvas.Pen.Color = clWhite;
        canvas.Brush.Color = clWhite;
        canvas.Polygon({QPoint(rect.Right, rect.Top), QPoint(rect.Left, rect.Bottom),
                        QPoint(rect.Right, rect.Bottom)});
    }
}

void XnsGrid::SetCellBorderLine(const TGridRect& area, const TRect& rect)
{
    int bottom = rect.Bottom;
    // The last row has its lower line inside the cell, and inside the viewport when the cell
    // reaches past it: in a viewport 200 high, a bottom of 230 gives 199, and one of 150 gives
    // 149.
    if (area.Bottom == RowCount() - 1) {
        const int height = viewport()->height();
        bottom = rect.Bottom >= height ? height - 1 : rect.Bottom - 1;
    }
    int right = rect.Right;
    if (area.Right == ColCount() - 1)
        right = rect.Right - 1;

    TCanvas& canvas = Canvas();
    const TPen saved = canvas.Pen;
    canvas.Pen = TPen{cellBorderColor_, 1};
    canvas.Polyline({QPoint(rect.Left, rect.Top), QPoint(right, rect.Top), QPoint(right, bottom),
                     QPoint(rect.Left, bottom), QPoint(rect.Left, rect.Top)});
    canvas.Pen = saved;
}

bool XnsGrid::CheckRepeatedAreaExsist(const TGridRect& a, const TGridRect& b)
{
    return InsideGridRect(a, b.Left, b.Top) || InsideGridRect(a, b.Right, b.Bottom);
}

TGridRect XnsGrid::TwoGridRectOR(const TGridRect& a, const TGridRect& b)
{
    // The smallest rectangle around both, which may take in cells of neither: (1,1) and (3,3) give
    // a block of nine.
    return TGridRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                     std::max(a.Bottom, b.Bottom)};
}

bool XnsGrid::splitStringNewLine(const UnicodeString& text, std::vector<UnicodeString>& lines) const
{
    // Through the narrow code page, as the lines were always cut: characters it cannot hold
    // come back as its default character.
    lines.clear();
    const AnsiString narrow = ToNarrowString(text);
    std::size_t position = 0;
    // A final line feed adds no line: "a\nb\n" gives "a" and "b", and an empty text gives none.
    while (position < narrow.size()) {
        const std::size_t feed = narrow.find('\n', position);
        if (feed == AnsiString::npos) {
            lines.push_back(ToWideString(narrow.substr(position)));
            break;
        }
        lines.push_back(ToWideString(narrow.substr(position, feed - position)));
        position = feed + 1;
    }
    return true;
}

// Measures with the canvas's present font, so the cell's font must be set first. At 10 pixels a
// character and a width of 25, "abcde" becomes "ab", "cd" and "e".
void XnsGrid::DivideString(std::vector<UnicodeString>& pieces, const UnicodeString& text, int width)
{
    // Positions are 1-based as in the cutting rule: s the piece's start, a its last fitting end.
    pieces.clear();
    const auto length = static_cast<int>(text.size());
    if (length == 0)
        return;
    const TCanvas& canvas = Canvas();
    const auto chars = [&text](int from, int to) {   // characters from..to, 1-based, inclusive
        return to < from ? UnicodeString() : text.mid(from - 1, to - from + 1);
    };
    int start = 1;
    int lastFit = 1;
    for (int end = 1; end <= length; ++end) {
        // A piece exactly as wide as the limit counts as too wide.
        if (canvas.TextWidth(chars(start, end)) < width) {
            lastFit = end;
            if (end == length)
                pieces.push_back(chars(start, length));
        } else {
            pieces.push_back(chars(start, lastFit));
            start = lastFit + 1;
            // No further turn follows the last character, so what is left after the cut is added
            // here.
            if (end == length)
                pieces.push_back(chars(lastFit + 1, length));
        }
    }
}

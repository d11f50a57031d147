// Painting the barcode into the bitmap (turned and mirrored) or into a metafile.
// All arithmetic is on whole pixels; divisions truncate.
#include "controls/BarImage.h"

#include "platform/vcl/SystemColors.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// Restores AutoSize and Stretch, which a painting switches off while it runs.
class SizingPause {
public:
    // Reads both settings in the initializer list, before the body switches them off; the other
    // order would save false twice.
    explicit SizingPause(TImage& image)
        : image_(image), autoSize_(image.AutoSize()), stretch_(image.Stretch())
    {
        image_.SetAutoSize(false);
        image_.SetStretch(false);
    }
    // Runs on each way out of a painting, the early return after a failed Measure included.
    ~SizingPause()
    {
        image_.SetAutoSize(autoSize_);
        image_.SetStretch(stretch_);
    }
    SizingPause(const SizingPause&) = delete;
    SizingPause& operator=(const SizingPause&) = delete;

private:
    TImage& image_;
    bool autoSize_;
    bool stretch_;
};

// The left edge of a text within the room: room 100 and width 40 give 30 centred and 60 at the
// right. A text wider than its room gives a negative offset, which DrawBarcode raises to 0.
int Offset(TLocation location, int room, int width)
{
    switch (location) {
    case locCenter: return (room - width) / 2;
    case locRight: return room - width;
    default: return 0;
    }
}

// Text is measured on the device it is drawn on, so that sizes hold at its resolution.
QFontMetrics MetricsOn(const QFont& font, const QPaintDevice* device)
{
    return device ? QFontMetrics(font, device) : QFontMetrics(font);
}

} // namespace

// Runs one painting between PaintBar and PaintedBar. Both painters leave FBarDisped false when
// Measure finds nothing to encode, and that flag decides afterwards whether the picture is
// cleared.
void TBarImage::PaintBarcode()
{
    if (!FBarEnabled)
        return;
    PaintBar();
    QImage& bitmap = Picture().Bitmap();
    // The bitmap painter draws into what is there, so a missing bitmap is made at the control's
    // size, unless the control has no area, and one in another format is converted.
    if (bitmap.isNull()) {
        if (width() > 0 && height() > 0) {
            bitmap = QImage(width(), height(), QImage::Format_ARGB32);
            bitmap.fill(Qt::transparent);
        }
    } else if (bitmap.format() != QImage::Format_ARGB32) {
        bitmap = bitmap.convertToFormat(QImage::Format_ARGB32);
    }
    if (FBarPicture == picBMP)
        PaintBarcodeB();
    else
        PaintBarcodeM();
    PaintedBar();
    // In debug mode Measure sets FBarDisped without drawing, so the picture stays.
    if (!FBarDisped && FClearOption && !FBarDebug)
        Clear();
    PictureChanged();
}

// The pixel width of one element: digit 3 is 3 / 2 + 1 = 2 modules, so 4 pixels at scale 2. In the
// ratio types an element wider than one module is stretched, here with ratio 25 to 4 * 25 / 20 =
// 5; narrow ones keep the scale.
int TBarImage::ElementWidth(char element) const
{
    int w = ((element - '0') / 2 + 1) * FScale;
    if (FBarType >= cbarCODE39 && FBarType <= cbarNEC && w > FScale)
        w = w * FElementRatio / 20;
    return w;
}

// Counts the columns from the first to the last that has a segment, plus one: "0506" gives (3 - 1
// + 2) = 4 columns. Columns that are all blank give 0, which makes Measure fail.
int TBarImage::WidthCUSTOMER(const std::string& elements) const
{
    const auto first = elements.find_first_not_of('0');
    if (first == std::string::npos)
        return 0;
    const auto last = elements.find_last_not_of('0');
    return static_cast<int>(last - first + 2) * FScale;
}

// Encodes the code and works out the sizes in pixels; false means that nothing is to be drawn. It
// also updates the component: symbol, check value, start character, bar width and bar height.
bool TBarImage::Measure(Extent& extent, const QPaintDevice* device)
{
    // Reset before the first return, so that a failed encoding leaves no symbol or check value of
    // an earlier code.
    FBarDisped = false;
    FSymbol.clear();
    FCDN = -1;
    if (FCode.isEmpty())
        return false;

    TBarcodeSource source{FCode, FStartChar, FStopChar, FCD};
    const TBarcodeEncoding encoding = BarcodeSymbology::Encode(FBarType, source);
    // Code 128 may have replaced the start character, so it is taken back even when the code
    // proves invalid.
    FStartChar = source.StartChar;
    if (!encoding.IsValid())
        return false;
    FSymbol = encoding.Symbol;
    FCDN = encoding.CDN;
    // Debug mode yields the symbol and check value and stops before the drawing.
    if (FBarDebug) {
        FBarDisped = true;
        return false;
    }
    extent.Elements = encoding.Elements;

    const QFontMetrics metrics = MetricsOn(FBarFont.Qt, device);
    if (FSymbolDisp) {
        extent.SymbolWidth = metrics.horizontalAdvance(FSymbol);
        extent.SymbolHeight = metrics.height();
    }
    if (!FCommentUp.isEmpty()) {
        extent.UpWidth = metrics.horizontalAdvance(FCommentUp);
        extent.UpHeight = metrics.height();
    }
    if (!FCommentDown.isEmpty()) {
        extent.DownWidth = metrics.horizontalAdvance(FCommentDown);
        extent.DownHeight = metrics.height();
    }

    if (FBarType == cbarCUSTOMER) {
        extent.BarsWidth = WidthCUSTOMER(extent.Elements);
        extent.BarsHeight = 6 * FScale;
    } else {
        for (const char element : extent.Elements)
            extent.BarsWidth += ElementWidth(element);
        // Leaves the bars at least 6 pixels above the text: with a text height of 15, a BarHeight
        // of 10 becomes 21. The raised value stays in the property.
        FBarHeight = std::max(FBarHeight, extent.SymbolHeight + 6);
        extent.BarsHeight = FBarHeight - extent.SymbolHeight;
    }
    if (extent.BarsWidth == 0)
        return false;

    FBarWidth = std::max(extent.BarsWidth, extent.SymbolWidth);
    // The customer barcode has a fixed bar height, so its BarHeight is a result and overwrites
    // what was set.
    if (FBarType == cbarCUSTOMER)
        FBarHeight = extent.SymbolHeight + extent.BarsHeight;
    extent.Vertical = FBarSpaceUp + FBarHeight + FBarSpaceDown;
    extent.Horizontal = FBarSpaceLeft + FBarWidth + FBarSpaceRight;
    return true;
}

// Draws into the bitmap while it is unturned, then turns and mirrors the whole. Measure comes
// first, so an invalid code returns before the position or the picture has been touched.
void TBarImage::PaintBarcodeB()
{
    const int savedLeft = FBarLeft;
    const int savedTop = FBarTop;
    const SizingPause pause(*this);
    Extent extent;
    const QImage& unturned = Picture().Bitmap();
    if (!Measure(extent, unturned.isNull() ? nullptr : &unturned))
        return;

    if (!FMatch) {
        // Drawn into the unturned picture, at the place that the turn brings back to
        // (BarLeft, BarTop); the rest of the picture comes back exactly as it was.
        const int w = width();
        const int h = height();
        switch (FAngle) {
        case 90:
            FBarLeft = savedTop;
            // With w = 200, BarLeft 10, BarTop 5 and Vertical 50 the block goes to left 5, top
            // 140; the clockwise turn then brings it to 200 - 140 - 50 = 10 from the left and 5
            // from the top.
            FBarTop = w - savedLeft - extent.Vertical;
            break;
        case 180:
            FBarLeft = w - savedLeft - extent.Horizontal;
            FBarTop = h - savedTop - extent.Vertical;
            break;
        case 270:
            FBarLeft = h - savedTop - extent.Horizontal;
            FBarTop = savedLeft;
            break;
        default:
            break;
        }
        // Keeps the unturned picture off the screen until RotateBitmap has run.
        setUpdatesEnabled(false);
        UnrotateBitmap(FAngle);
    }

    const int right = FBarLeft + extent.Horizontal;
    const int bottom = FBarTop + extent.Vertical;
    QImage& bitmap = Picture().Bitmap();
    if (FMatch) {
        // The control takes the size of the barcode with its offset, and the old picture is copied
        // into a bitmap of that size, cut or extended at the right and bottom.
        resize(right, bottom);
        QImage sized(width(), height(), QImage::Format_ARGB32);
        sized.fill(Qt::transparent);
        QPainter copy(&sized);
        copy.drawImage(0, 0, bitmap);
        // Ends the painting before the image is assigned, since an image must not be shared while
        // a painter is active on it.
        copy.end();
        bitmap = sized;
    }
    if (!bitmap.isNull()) {
        QPainter painter(&bitmap);
        if (!FTransparent) {
            const QRect filled = FMatch ? QRect(0, 0, right, bottom)
                                        : QRect(FBarLeft, FBarTop, right - FBarLeft, bottom - FBarTop);
            painter.fillRect(filled, vcl::ResolveColor(FBackColor));
        }
        DrawBarcode(painter, extent);
    }
    RotateBitmap(FAngle);

    if (!FMatch) {
        setUpdatesEnabled(true);
        FBarLeft = savedLeft;
        FBarTop = savedTop;
    }
    FBarDisped = true;
}

// Records the barcode as a metafile and sizes the control to it. The background is filled without
// asking FTransparent, because SetTransparent goes back to picBMP when it is switched on.
void TBarImage::PaintBarcodeM()
{
    const SizingPause pause(*this);
    TMetafile metafile;
    Extent extent;
    if (!Measure(extent, &metafile.Picture))
        return;

    resize(FBarLeft + extent.Horizontal, FBarTop + extent.Vertical);
    const int w = width();
    const int h = height();
    {
        // The inner block ends the recording before the picture is copied into the component.
        QPainter painter(&metafile.Picture);
        painter.fillRect(QRect(0, 0, w, h), vcl::ResolveColor(FBackColor));
        DrawBarcode(painter, extent);
    }
    metafile.Width = w + 1;
    metafile.Height = h + 1;
    Picture().Metafile() = metafile;
    FBarDisped = true;
}

// Draws from the sizes Measure found, with FBarLeft and FBarTop as the block's corner. The frame
// comes after the bars and the comments last, so that neither is covered by what goes before.
void TBarImage::DrawBarcode(QPainter& painter, const Extent& extent)
{
    const int right = FBarLeft + extent.Horizontal;
    const int bottom = FBarTop + extent.Vertical;
    // The narrower of bars and text is centred on the wider: a text of 100 over bars of 60 moves
    // the bars by xo = 20 and the text by xt = 0.
    const int xo = extent.SymbolWidth > extent.BarsWidth ? (extent.SymbolWidth - extent.BarsWidth) / 2 : 0;
    const int xt = extent.SymbolWidth > extent.BarsWidth ? 0 : (extent.BarsWidth - extent.SymbolWidth) / 2;
    const int x0 = FBarLeft + FBarSpaceLeft + xo;
    const int y0 = FBarTop + FBarSpaceUp;

    if (FBarType == cbarCUSTOMER) {
        DrawCUSTOMER(painter, extent, x0, y0);
    } else {
        const QColor bar = vcl::ResolveColor(FBarColor);
        int x = x0;
        for (const char element : extent.Elements) {
            const int w = ElementWidth(element);
            if ((element - '0') % 2 == 1)
                painter.fillRect(QRect(x, y0, w, extent.BarsHeight), bar);
            x += w;
        }
    }

    if (FSymbolDisp && !FSymbol.isEmpty())
        WriteText(painter, FBarLeft + FBarSpaceLeft + xt, y0 + extent.BarsHeight, FSymbol);

    if (FBarFrame > 0) {
        // An ITF frame hugs the height of the bars, leaving the text outside; the other types are
        // framed between the two comments.
        if (FBarType == cbarITF)
            DrawFrame(painter, TRect{FBarLeft, y0, right, y0 + extent.BarsHeight});
        else
            DrawFrame(painter, TRect{FBarLeft, FBarTop + extent.UpHeight, right, bottom - extent.DownHeight});
    }

    if (!FCommentUp.isEmpty()) {
        const int x = FBarLeft + std::max(0, Offset(FCommentUpLoc, extent.Horizontal, extent.UpWidth));
        WriteText(painter, x, FBarTop, FCommentUp);
    }
    if (!FCommentDown.isEmpty()) {
        const int x = FBarLeft + std::max(0, Offset(FCommentDownLoc, extent.Horizontal, extent.DownWidth));
        WriteText(painter, x, bottom - extent.DownHeight, FCommentDown);
    }
}

// Paints up to three stacked segments per column, each 2 * FScale high, which makes the 6 * FScale
// of Measure. Mask 5 (4 + 1) paints top and bottom and leaves the middle open. The column at index
// 1 starts at x0.
void TBarImage::DrawCUSTOMER(QPainter& painter, const Extent& extent, int x0, int y0) const
{
    const QColor bar = vcl::ResolveColor(FBarColor);
    const int s = FScale;
    for (std::size_t i = 0; i < extent.Elements.size(); ++i) {
        const int mask = extent.Elements[i] - '0';
        const int x = x0 + static_cast<int>(i) * s;
        if (mask & 4)
            painter.fillRect(QRect(x - s, y0, s, 2 * s), bar);
        if (mask & 2)
            painter.fillRect(QRect(x - s, y0 + 2 * s, s, 2 * s), bar);
        if (mask & 1)
            painter.fillRect(QRect(x - s, y0 + 4 * s, s, 2 * s), bar);
    }
}

void TBarImage::WriteText(QPainter& painter, int x, int y, const UnicodeString& text) const
{
    const QFontMetrics metrics = MetricsOn(FBarFont.Qt, painter.device());
    painter.setFont(FBarFont.Qt);
    painter.setPen(vcl::ResolveColor(FBarFont.Color));
    // The y passed in is the top of the text, while drawText wants the baseline: top 50 and ascent
    // 12 draw at 62.
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

void TBarImage::DrawFrame(QPainter& painter, const TRect& rect)
{
    // Half the shorter side less one keeps an opening of at least 2 pixels: in a 200 by 40
    // rectangle t is 19, so a frame of 25 is drawn 19 thick. A rectangle too small for that gets
    // no frame.
    int t = std::min(rect.Width() / 2, rect.Height() / 2);
    if (t > 0)
        --t;
    if (t <= 0)
        return;
    // The reduction holds for this drawing only: a later, larger barcode gets the frame
    // thickness that was asked for.
    const int f = std::min(FBarFrame, t);
    const QColor bar = vcl::ResolveColor(FBarColor);
    const auto fill = [&](int l, int top, int r, int b) {
        if (r > l && b > top)
            painter.fillRect(QRect(l, top, r - l, b - top), bar);
    };
    fill(rect.Left, rect.Top, rect.Right, rect.Top + f);
    fill(rect.Left, rect.Bottom - f, rect.Right, rect.Bottom);
    fill(rect.Left, rect.Top + f, rect.Left + f, rect.Bottom - f);
    fill(rect.Right - f, rect.Top + f, rect.Right, rect.Bottom - f);
}

#include "platform/report/nsPDF.h"

#include "platform/report/EmbeddedFont.h"
#include "platform/report/FaceMeasure.h"
#include "platform/report/HaruErrors.h"
#include "platform/report/PagePainter.h"
#include "platform/report/TextFit.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/WholeFile.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// libHaru's errors never interrupt the program: success is judged by the results.
void pdferror_handler(HPDF_STATUS, HPDF_STATUS, void*) {}

constexpr float kPointsPerMm = 72.0f / 25.4f;

float Points(double mm) { return static_cast<float>(static_cast<float>(mm) * 72.0 / 25.4); }

} // namespace

nsPDF::nsPDF() = default;

nsPDF::~nsPDF()
{
    if (doc_)
        HPDF_Free(doc_);
}

bool nsPDF::Create()
{
    doc_ = HPDF_New(pdferror_handler, nullptr);
    if (!doc_)
        return false;
    // The embedded faces are compressed; pages and pictures are written as before.
    HPDF_SetCompressionMode(doc_, HPDF_COMP_METADATA);
    fonts_ = std::make_unique<report::EmbeddedFonts>(doc_);
    return true;
}

bool nsPDF::SetOrgSize(double width, double height)
{
    orgWidth_ = width;
    orgHeight_ = height;
    return true;
}

bool nsPDF::AddPage(const _HPDF_PageSizes& size, const _HPDF_PageDirection& direction, double widthMm,
                    double heightMm)
{
    page_ = HPDF_AddPage(doc_);
    const auto explicitSize = [&](HPDF_PageSizes base, float w, float h) {
        HPDF_Page_SetSize(page_, base, direction);
        if (direction == HPDF_PAGE_LANDSCAPE)
            std::swap(w, h);
        HPDF_Page_SetWidth(page_, w);
        return HPDF_Page_SetHeight(page_, h) == HPDF_OK;
    };
    bool ok = false;
    switch (size) {
    case HPDF_PAGE_SIZE_A3: ok = explicitSize(HPDF_PAGE_SIZE_A3, 297 * kPointsPerMm, 420 * kPointsPerMm); break;
    case HPDF_PAGE_SIZE_A5: ok = HPDF_Page_SetSize(page_, HPDF_PAGE_SIZE_A5, direction) == HPDF_OK; break;
    case HPDF_PAGE_SIZE_B4: ok = explicitSize(HPDF_PAGE_SIZE_B4, 257 * kPointsPerMm, 364 * kPointsPerMm); break;
    case HPDF_PAGE_SIZE_B5: ok = explicitSize(HPDF_PAGE_SIZE_B5, 182 * kPointsPerMm, 257 * kPointsPerMm); break;
    case HPDF_PAGE_SIZE_COMM10:
        HPDF_Page_SetSize(page_, HPDF_PAGE_SIZE_A4, direction);
        HPDF_Page_SetWidth(page_, Points(widthMm));
        ok = HPDF_Page_SetHeight(page_, Points(heightMm)) == HPDF_OK;
        break;
    default: ok = HPDF_Page_SetSize(page_, HPDF_PAGE_SIZE_A4, direction) == HPDF_OK; break;
    }
    if (!ok)
        return false;
    pageHeight_ = HPDF_Page_GetHeight(page_);
    pageWidth_ = HPDF_Page_GetWidth(page_);
    if (painter_)
        painter_->StartPage(pageWidth_, pageHeight_);
    return true;
}

float nsPDF::X(double x) const
{
    return static_cast<float>(static_cast<float>(x * pageWidth_) / orgWidth_);
}

float nsPDF::Y(double y) const
{
    return static_cast<float>(pageHeight_ - static_cast<float>(y * pageHeight_) / orgHeight_);
}

bool nsPDF::DrawLine(const TRect& r)
{
    HPDF_Page_SetLineWidth(page_, lineWidth_);
    HPDF_Page_MoveTo(page_, X(r.Left), Y(r.Top));
    HPDF_Page_LineTo(page_, X(r.Right), Y(r.Bottom));
    HPDF_Page_Stroke(page_);
    if (painter_)
        painter_->Line({X(r.Left), Y(r.Top)}, {X(r.Right), Y(r.Bottom)}, lineWidth_);
    return true;
}

bool nsPDF::DrawRectangle(const TRect& r)
{
    HPDF_Page_SetLineWidth(page_, lineWidth_);
    const float left = X(r.Left);
    const float bottom = Y(r.Bottom);
    HPDF_Page_Rectangle(page_, left, bottom, X(r.Right) - left, Y(r.Top) - bottom);
    HPDF_Page_Stroke(page_);
    if (painter_)
        painter_->Rectangle(QRectF(left, bottom, X(r.Right) - left, Y(r.Top) - bottom), lineWidth_);
    return true;
}

bool nsPDF::PrintPDFText(const TRect& r, const AnsiString& fontName, double size, TAlignment alignment,
                         TTextLayout layout, const AnsiString& text, double margin)
{
    const HPDF_Font font = fonts_ ? fonts_->Font(fontName) : nullptr;
    const report::FaceMeasure* measure = report::FaceMeasure::Of(fontName);
    if (!font || !measure) {
        HPDF_ResetError(doc_);
        return false;
    }
    // In Japanese text the byte 0x5C is the yen sign, as the Japanese faces have always shown it.
    const QString wide = ToWideString(text).replace(u'\\', QChar(0xA5));
    const float top = Y(r.Top);
    const float bottom = Y(r.Bottom);
    float left = X(r.Left);
    float right = X(r.Right);
    const double fontSize = std::fabs(size) * pageHeight_ / orgHeight_;
    const auto advance = [&](char16_t c) { return measure->Advance(c); };
    const auto widthOf = [&](const QString& line, double at) {
        double width = 0;
        for (const QChar c : line)
            width += advance(c.unicode()) * at;
        return width;
    };
    // The margin is kept only where the text fits inside it on one line.
    if (margin != 0 && right - left > 2 * margin + widthOf(wide, fontSize)) {
        left += static_cast<float>(margin);
        right -= static_cast<float>(margin);
    }
    const double ascent = measure->Ascent();
    const double lineHeight = measure->LineHeight();
    const report::FittedText fitted = report::FitText(wide, right - left, top - bottom, fontSize, lineHeight,
                                                      report::SmallestSize(fontSize, 1.0), advance);
    const double blockHeight = static_cast<double>(fitted.lines.size()) * lineHeight * fitted.size;
    // The first line's top: the box's top, or the block centred in the box.
    double lineTop = layout == tlCenter ? top - (top - bottom - blockHeight) / 2 : top;

    const std::string style = fontName.substr(std::min(fontName.size(), fontName.find(',')));
    const bool bold = style.find("Bold") != std::string::npos;
    const bool italic = style.find("Italic") != std::string::npos;
    HPDF_Page_BeginText(page_);
    HPDF_Page_SetFontAndSize(page_, font, static_cast<float>(fitted.size));
    if (bold) {
        HPDF_Page_SetTextRenderingMode(page_, HPDF_FILL_THEN_STROKE);
        HPDF_Page_SetLineWidth(page_, static_cast<float>(fitted.size * report::kBoldOutline));
    }
    for (const QString& line : fitted.lines) {
        fonts_->Note(font, line);
        const double width = widthOf(line, fitted.size);
        const double x = alignment == taRightJustify ? right - width
                         : alignment == taCenter     ? left + (right - left - width) / 2
                                                     : left;
        const double baseline = lineTop - ascent * fitted.size;
        HPDF_Page_SetTextMatrix(page_, 1, 0, italic ? static_cast<float>(report::kItalicSlant) : 0, 1,
                                static_cast<float>(x), static_cast<float>(baseline));
        HPDF_Page_ShowText(page_, line.toUtf8().constData());
        if (painter_) {
            std::vector<double> lefts;
            double at = x;
            for (const QChar c : line) {
                lefts.push_back(at);
                at += advance(c.unicode()) * fitted.size;
            }
            painter_->Text(measure->File(), line, lefts, baseline, fitted.size, bold, italic);
        }
        lineTop -= lineHeight * fitted.size;
    }
    if (bold)
        HPDF_Page_SetTextRenderingMode(page_, HPDF_FILL);
    HPDF_Page_EndText(page_);
    return true;
}

HPDF_Image nsPDF::ImageFromPicture(const QImage& picture)
{
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return nullptr;
    // Raw RGB handed over from memory: no intermediate file, the same pixel size.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<HPDF_BYTE> bytes;
    bytes.reserve(static_cast<size_t>(rgb.width()) * rgb.height() * 3);
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* line = rgb.constScanLine(y);
        bytes.insert(bytes.end(), line, line + rgb.width() * 3);
    }
    return HPDF_LoadRawImageFromMem(doc_, bytes.data(), static_cast<HPDF_UINT>(rgb.width()),
                                    static_cast<HPDF_UINT>(rgb.height()), HPDF_CS_DEVICE_RGB, 8);
}

namespace {

// The picture of a Windows bitmap file, null for any other file: only a bitmap is taken, as
// the class library's bitmap loader takes it.
QImage BitmapOf(const UnicodeString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return bytes.startsWith("BM") ? QImage::fromData(bytes, "BMP") : QImage();
}

} // namespace

HPDF_Image nsPDF::CreateHPDF_ImageFromBMP(const UnicodeString& path)
{
    return ImageFromPicture(BitmapOf(path));
}

HPDF_Image nsPDF::ImageFromTwoColours(const QImage& picture)
{
    // The image loader used below takes the document's parts and checks nothing itself.
    if (!HPDF_HasDoc(doc_))
        return nullptr;
    // Each pixel as kTwoColourSamples x kTwoColourSamples samples of one bit: a viewer
    // smooths a picture it enlarges less than four times, which moves the edges of one-pixel
    // bars; at four samples a pixel it only reduces it, and every edge stays in place. The
    // samples are made here and handed to libHaru as they are, uncompressed: nothing is
    // encoded on the way only to be decoded again.
    const int n = kTwoColourSamples;
    const int width = picture.width() * n;
    const int height = picture.height() * n;
    // PDF rows start on a byte: each row is padded with zero bits to whole bytes.
    const int rowBytes = (width + 7) / 8;
    // A pixel is white when its colour is light, judged on the picture's own two colours as
    // Qt turns them grey.
    QImage colours(2, 1, picture.format());
    colours.setColorTable(picture.colorTable());
    colours.setPixel(0, 0, 0);
    colours.setPixel(1, 0, 1);
    const QImage grey = colours.convertToFormat(QImage::Format_Grayscale8);
    const std::array<bool, 2> white{grey.constScanLine(0)[0] >= 128, grey.constScanLine(0)[1] >= 128};
    const bool lsbFirst = picture.format() == QImage::Format_MonoLSB;

    std::vector<HPDF_BYTE> samples(static_cast<size_t>(rowBytes) * static_cast<size_t>(height), HPDF_BYTE{0});
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* line = picture.constScanLine(y);
        HPDF_BYTE* const first = samples.data() + static_cast<ptrdiff_t>(y) * n * rowBytes;
        for (int x = 0; x < picture.width(); ++x) {
            const int shift = lsbFirst ? x % 8 : 7 - x % 8;
            if (white[static_cast<size_t>((line[x / 8] >> shift) & 1)])
                for (int bit = x * n; bit < (x + 1) * n; ++bit)
                    first[bit / 8] |= static_cast<HPDF_BYTE>(0x80u >> (bit % 8));
        }
        for (int dy = 1; dy < n; ++dy)
            std::copy(first, first + rowBytes, first + static_cast<ptrdiff_t>(dy) * rowBytes);
    }
    // The document's raw loader sends one-bit grey to its fax encoder, whose stream goes out
    // without its filter; the image loader beneath it keeps the bytes as they are. It sizes
    // one-bit samples as if rows were not padded: it is given the padded width, so that it
    // takes every byte, and then told the picture's own.
    const HPDF_Image image =
        HPDF_Image_LoadRawImageFromMem(doc_->mmgr, samples.data(), doc_->xref, static_cast<HPDF_UINT>(rowBytes * 8),
                                       static_cast<HPDF_UINT>(height), HPDF_CS_DEVICE_GRAY, 1);
    if (!image || HPDF_Dict_AddNumber(image, "Width", width) != HPDF_OK)
        return nullptr;
    // Sample 0 black and 1 white, as an indexed pair of colours: the colour space these
    // pictures have always been written with.
    const HPDF_Array colourSpace = HPDF_Array_New(image->mmgr);
    if (!colourSpace || HPDF_Dict_Add(image, "ColorSpace", colourSpace) != HPDF_OK)
        return nullptr;
    std::array<HPDF_BYTE, 6> palette{0x00, 0x00, 0x00, 0xff, 0xff, 0xff};
    const HPDF_Binary lookup = HPDF_Binary_New(image->mmgr, palette.data(), static_cast<HPDF_UINT>(palette.size()));
    if (HPDF_Array_AddName(colourSpace, "Indexed") != HPDF_OK ||
        HPDF_Array_AddName(colourSpace, "DeviceRGB") != HPDF_OK || HPDF_Array_AddNumber(colourSpace, 1) != HPDF_OK ||
        !lookup || HPDF_Array_Add(colourSpace, lookup) != HPDF_OK)
        return nullptr;
    return image;
}

bool nsPDF::DrawImage(const TRect& r, const UnicodeString& path, int zoomPercent)
{
    const QImage picture = BitmapOf(path);
    const HPDF_Image image = ImageFromPicture(picture);
    return image && DrawHpdfImage(r, image, picture, zoomPercent, false);
}

bool nsPDF::DrawImage(const TRect& r, const QImage& picture, int zoomPercent)
{
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return false;
    const bool twoColours = picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB;
    const HPDF_Image image = twoColours ? ImageFromTwoColours(picture) : ImageFromPicture(picture);
    return DrawHpdfImage(r, image, picture, zoomPercent, twoColours);
}

bool nsPDF::DrawHpdfImage(const TRect& r, HPDF_Image image, const QImage& picture, int zoomPercent, bool bars)
{
    if (!image)
        return false;
    const HPDF_UINT w = static_cast<HPDF_UINT>(picture.width()) * static_cast<HPDF_UINT>(zoomPercent) / 100;
    const HPDF_UINT h = static_cast<HPDF_UINT>(picture.height()) * static_cast<HPDF_UINT>(zoomPercent) / 100;
    const float left = X(r.Left);
    const float right = X(r.Right);
    const float top = Y(r.Top);
    const float bottom = Y(r.Bottom);
    // A picture larger than its box is made smaller to fit, as on paper.
    const QSizeF fitted = report::FittedPictureSize(w, h, r.Right - r.Left, r.Bottom - r.Top, bars);
    const int pw = static_cast<int>(static_cast<float>(fitted.width() * pageWidth_) / orgWidth_);
    const int ph = static_cast<int>(static_cast<float>(fitted.height() * pageHeight_) / orgHeight_);
    const int dx = (static_cast<int>(right - left) - pw) / 2;
    const int dy = (static_cast<int>(top - bottom) - ph) / 2;
    HPDF_Page_DrawImage(page_, image, left + dx, bottom + dy, pw, ph);
    if (painter_)
        painter_->Image(picture, QRectF(left + dx, bottom + dy, pw, ph));
    return true;
}

bool nsPDF::SaveToFile(const AnsiString& path)
{
    // The document is made in memory and handed over whole: a failure keeps the earlier file.
    const QString target = QFile::decodeName(QByteArray::fromStdString(path));
    QByteArray bytes;
    if (!doc_ || HPDF_SaveToStream(doc_) != HPDF_OK) {
        lastError_ = QStringLiteral("PDF[%1]を作成できません: %2").arg(target, report::HaruErrorText(doc_));
        vcl::ReportFailure(lastError_);
        return false;
    }
    bytes.resize(static_cast<qsizetype>(HPDF_GetStreamSize(doc_)));
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    const HPDF_STATUS read = HPDF_ReadFromStream(doc_, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    if ((read != HPDF_OK && read != HPDF_STREAM_EOF) || size != static_cast<HPDF_UINT32>(bytes.size())) {
        lastError_ = QStringLiteral("PDF[%1]を作成できません: %2").arg(target, report::HaruErrorText(doc_));
        vcl::ReportFailure(lastError_);
        return false;
    }
    QString reason;
    if (!vcl::WriteFileWhole(target, bytes, &reason)) {
        lastError_ = reason;
        return false;
    }
    lastError_.clear();
    return true;
}

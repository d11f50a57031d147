#pragma once
// Reads a barcode from a picture with zxing-cpp, an independent decoder, as a shop's
// barcode reader would: the picture lies on white paper with room around it.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <QPainter>

#include <optional>
#include <string>

namespace bar_testing {

inline QImage OnWhitePaper(const QImage& picture, int margin = 40)
{
    QImage paper(picture.width() + 2 * margin, picture.height() + 2 * margin, QImage::Format_ARGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(margin, margin, picture);
    return paper;
}

// The decoded text, or nothing when the decoder finds no barcode of the format. The picture
// lies on paper with `margin` pixels of white around it: 0 reads it as it is cut.
inline std::optional<std::string> Decode(const QImage& picture, ZXing::BarcodeFormat format, int margin = 40)
{
    const QImage paper = OnWhitePaper(picture, margin);
    // Format_ARGB32 lies in memory as B, G, R, A on this little-endian machine.
    const ZXing::ImageView view(paper.constBits(), paper.width(), paper.height(),
                                ZXing::ImageFormat::BGRX, static_cast<int>(paper.bytesPerLine()));
    const auto hints = ZXing::DecodeHints().setFormats(format).setTryHarder(true).setTryRotate(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return result.text();
}

} // namespace bar_testing

#pragma once
// Renders a control into an image over a background colour that no control paints, so that
// its pixels can be judged.
#include <QColor>
#include <QImage>
#include <QWidget>

namespace control_testing {

inline QImage Render(QWidget& control, QColor background = Qt::magenta)
{
    QImage image(control.size(), QImage::Format_RGB32);
    image.fill(background);
    // Only what the control paints itself: a window's own background is left out.
    control.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A font that draws without antialiasing, so that text pixels keep the font's colour.
inline QFont SharpFont(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Whether any pixel in the rectangle has the colour.
inline bool HasColour(const QImage& image, QRect area, QColor colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace control_testing

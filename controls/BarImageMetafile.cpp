// The metafile picture as an SVG document.
#include "controls/BarImage.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

QByteArray TBarImage::MetafileAsSvg() const
{
    if (!Picture().IsMetafile())
        return {};
    const TMetafile& metafile = Picture().MetafileView();
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(metafile.Width, metafile.Height));
    generator.setViewBox(QRect(0, 0, metafile.Width, metafile.Height));
    // The same resolution as the recording, so that text keeps its size.
    generator.setResolution(metafile.Picture.logicalDpiX());
    {
        QPainter painter(&generator);
        painter.drawPicture(0, 0, metafile.Picture);
    }
    return svg;
}

/*
 * Paints the logo animation and its backdrop with QPainter, so neither comes from an image file.
 * AddLogoFrames asks LogoFrame for one picture per frame number and appends them in order;
 * LogoFrame takes its geometry from CrateEdges. No state is kept between calls, so a frame depends
 * on its number alone.
 */
#include "app/ProgressPictures.h"

#include <QLineF>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>

namespace Tavrel {

namespace {

// The crate's nine visible edges, in the order the outline draws them.
std::array<QLineF, 9> CrateEdges()
{
    // With its 3-pixel pen the crate stays inside the 127 x 123 picture; x = 63.5 is the middle of
    // the width.
    const QPointF top(63.5, 14), left(17, 38), right(110, 38), centre(63.5, 62);
    const QPointF leftBottom(17, 90), rightBottom(110, 90), bottom(63.5, 113);
    // LogoFrame picks face corners by index from this array, so reordering edges, or swapping an
    // edge's ends, bends the faces as well as changing the drawing order.
    return {QLineF(left, top),          QLineF(top, right),           QLineF(right, centre),
            QLineF(centre, left),       QLineF(left, leftBottom),     QLineF(leftBottom, bottom),
            QLineF(bottom, rightBottom), QLineF(rightBottom, right),  QLineF(centre, bottom)};
}

QImage LogoFrame(int frame)
{
    QImage image(kLogoWidth, kLogoHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double done = static_cast<double>(frame + 1) / kLogoFrames;
    const auto edges = CrateEdges();

    // The faces fill in during the second half.
    const double fill = std::clamp(done * 2 - 1, 0.0, 1.0);
    // Frame 14 gives done = 0.5 and no fill; frame 29 gives 1 and full alpha. The faces are
    // painted before the outline so that the lines stay on top.
    if (fill > 0) {
        const QPointF p[] = {edges[0].p1(), edges[0].p2(), edges[1].p2(), edges[2].p2()};
        const QPointF l[] = {edges[4].p1(), edges[4].p2(), edges[5].p2(), edges[8].p1()};
        const QPointF r[] = {edges[8].p1(), edges[6].p1(), edges[6].p2(), edges[7].p2()};
        const int alpha = static_cast<int>(fill * 255);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(120, 160, 230, alpha));
        painter.drawPolygon(p, 4);
        painter.setBrush(QColor(70, 105, 180, alpha));
        painter.drawPolygon(l, 4);
        painter.setBrush(QColor(45, 75, 145, alpha));
        painter.drawPolygon(r, 4);
    }

    // The outline draws itself edge by edge during the first two thirds.
    const double drawn = std::min(1.0, done * 1.5) * static_cast<double>(edges.size());
    painter.setPen(QPen(QColor(235, 240, 255), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Frame 9 has done = 1/3 and drawn = 4.5: edges 0 to 3 are whole and edge 4 is half drawn.
    for (size_t i = 0; i < edges.size() && static_cast<double>(i) < drawn; ++i) {
        const double part = std::min(1.0, drawn - static_cast<double>(i));
        painter.drawLine(QLineF(edges[i].p1(), edges[i].pointAt(part)));
    }
    return image;
}

} // namespace

void AddLogoFrames(TImageList& list)
{
    for (int frame = 0; frame < kLogoFrames; ++frame)
        list.Add(TBitmap(LogoFrame(frame)));
}

QImage BackPicture()
{
    QImage image(kBackPictureSize, kBackPictureSize, QImage::Format_ARGB32_Premultiplied);
    const QPointF centre(kBackPictureSize / 2.0, kBackPictureSize / 2.0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(centre, kBackPictureSize / 2.0);
    glow.setColorAt(0, QColor(150, 170, 220));
    glow.setColorAt(0.45, QColor(80, 98, 150));
    glow.setColorAt(1, QColor(48, 58, 103));
    // The opaque glow covers the whole square, which is why the image needs no clearing first.
    painter.fillRect(image.rect(), glow);
    painter.setBrush(Qt::NoBrush);
    // Alpha falls from 37 to 4 and the twelfth radius, 360, reaches the picture's edge. More than
    // 13 rings would make the alpha negative.
    for (int ring = 1; ring <= 12; ++ring) {
        painter.setPen(QPen(QColor(255, 255, 255, 40 - ring * 3), 1));
        const double radius = ring * 30.0;
        painter.drawEllipse(centre, radius, radius);
    }
    return image;
}

} // namespace Tavrel

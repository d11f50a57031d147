/*
 * Paints one line across the widget with a pen made afresh from the stored fields on each paint;
 * the setters share one helper that stores the value and asks for the repaint.
 */
#include "controls/Line.h"

#include "platform/vcl/PropertyWriter.h"

#include <QPainter>

TLine::TLine(QWidget* parent) : MouseEventControl(parent) {}

void TLine::SetAndInvalidate(auto& field, auto value)
{
    vcl::StoreAndRepaint(field, value, *this, &TLine::Invalidate);
}

void TLine::SetThickness(int value) { SetAndInvalidate(thickness_, value); }
void TLine::SetStyle(TPenStyle value) { SetAndInvalidate(style_, value); }
void TLine::SetLineMode(TLMode value) { SetAndInvalidate(lineMode_, value); }
void TLine::SetColor(TColor value) { SetAndInvalidate(color_, value); }

void TLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TStylePen pen;
    pen.Color = color_;
    pen.Width = thickness_;
    pen.Style = style_;
    QPen qpen = controls::ToQPen(pen);
    // A flat end leaves the end point out, as the system's line drawing does.
    qpen.setCapStyle(Qt::FlatCap);
    painter.setPen(qpen);
    const int w = width();
    const int h = height();
    switch (lineMode_) {
    case lmNormal:
        // Either flag alone gives the diagonal between top right and bottom left; both or neither
        // give the other one.
        painter.drawLine(FromRight ? w : 0, FromBottom ? h : 0, FromRight ? 0 : w, FromBottom ? 0 : h);
        break;
    case lmVertical:
        // The halving is whole-number: thickness 3 puts the centre at 1.5, so the line covers 0 to
        // 3 from the left edge.
        painter.drawLine(QPointF(thickness_ / 2 + 0.5, 0), QPointF(thickness_ / 2 + 0.5, h));
        break;
    case lmHorizontal:
        painter.drawLine(QPointF(0, h / 2 + 0.5), QPointF(w, h / 2 + 0.5));
        break;
    }
}

#pragma once
// GDIPulsUnit: draws antialiased lines with open arrowheads, arcs through three points,
// the wavy and curly lines of diagrams, Bézier curves, circles, ellipses, rectangles and
// text onto a canvas, with the canvas's pen, brush and font and an optional transparency.
// Between Begin and End it draws with the painter attached to the canvas; its settings
// (antialiasing) are put back at End.
#include "controls/ControlTypes.h"

#include <QBrush>
#include <QFont>
#include <QPen>

class QPainter;

class GDIPulsUnit {
public:
    GDIPulsUnit() = default;
    ~GDIPulsUnit();
    GDIPulsUnit(const GDIPulsUnit&) = delete;
    GDIPulsUnit& operator=(const GDIPulsUnit&) = delete;

    // Nothing to start or stop here: both answer true.
    bool Startup() { return true; }
    bool Shutdown() { return true; }

    // lineAlpha applies to pens and fills, textAlpha to text; each 0 to 255, 255 clear.
    bool Begin(TCanvas& canvas, bool lineAlphaOn, int lineAlpha, bool textAlphaOn, int textAlpha);
    bool End();
    QPainter* getGraphics() const { return painter_; }
    bool AntiAlias();

    // The canvas pen's line style (the canvas pen itself carries colour and width only).
    TPenStyle PenStyle = psSolid;

    QPen GetPen() const;
    QBrush GetSolidBrush(bool fromPen) const;
    // The canvas font, its size taken as the em size in pixels.
    QFont GetFont() const;

    bool MoveTo(int x, int y);
    bool SetStartArrow(bool on);
    bool SetCenterArrow(bool on);
    bool SetEndArrow(bool on);
    bool LineTo(int x1, int y1, int x2, int y2);
    bool LineTo(int x, int y);

    // The arc from the first point through the second to the third. drawn is false, and
    // nothing is drawn, when the points are collinear or two of them coincide.
    bool Arc(int x1, int y1, int x2, int y2, int x3, int y3, bool& drawn, double& startAngle, double& endAngle);
    // 0.0, or -1.0 (outputs unset) when the points are collinear or two of them coincide.
    double calcCircleOf2Point(int x1, int y1, int x2, int y2, int x3, int y3, double& cx, double& cy, double& r) const;
    double GetAngle(int x1, int y1, int x2, int y2) const;
    bool Arc2(int width, int height, int flag, double startAngle, double endAngle);
    bool PhotonArc(int x1, int y1, int x2, int y2, int x3, int y3);
    bool GluonArc(int x1, int y1, int x2, int y2, int x3, int y3);
    // The curly line through the first three points; the fourth is not used.
    bool GluonBezier(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    bool Bezier(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    bool Circle(int cx, int cy, int r);
    bool Ellipse(int x1, int y1, int x2, int y2);
    bool Box(int x1, int y1, int x2, int y2);
    bool FillBox(int x1, int y1, int x2, int y2);
    bool FillBoxAndRectAngle(int x1, int y1, int x2, int y2);
    bool TextOutA(const UnicodeString& text, int x, int y);
    bool GetTextSize(const UnicodeString& text, int& width, int& height) const;

private:
    QColor Colour(TColor color, bool alphaOn, int alpha) const;
    void DrawLine(QPoint from, QPoint to, bool startArrow, bool endArrow);
    void DrawPolyline(const std::vector<QPoint>& points);

    TCanvas* canvas_ = nullptr;
    QPainter* painter_ = nullptr;
    bool lineAlphaOn_ = false;
    int lineAlpha_ = 0;
    bool textAlphaOn_ = false;
    int textAlpha_ = 0;
    QPoint position_;
    bool startArrow_ = false;
    bool centerArrow_ = false;
    bool endArrow_ = false;
};

#pragma once
// VCL's font, brush, pen and canvas over QPainter. A canvas measures text at any time (with
// the metrics of the widget it belongs to) and draws only while a painter is attached.
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/SystemColors.h"
#include "platform/vcl/Types.h"
#include "platform/vcl/UnicodeString.h"

#include <QFont>
#include <QPoint>

#include <vector>

class QPainter;
class QPaintDevice;

struct TFont {
    QFont Qt;                      // family, size and style
    TColor Color = clWindowText;   // the text colour

    bool operator==(const TFont& other) const { return Qt == other.Qt && Color == other.Color; }
};

struct TBrush {
    TColor Color = clWhite;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

class TCanvas {
public:
    // metricsDevice: the widget whose resolution text is measured with (may be null).
    explicit TCanvas(const QPaintDevice* metricsDevice = nullptr);

    TFont Font;
    TBrush Brush;
    TPen Pen;

    int TextWidth(const UnicodeString& text) const;
    int TextHeight(const UnicodeString& text) const;

    // Drawing; each does nothing while no painter is attached.
    void TextOut(int x, int y, const UnicodeString& text);   // opaque, in the brush colour
    void FillRect(const TRect& rect);
    void Polyline(const std::vector<QPoint>& points);
    void Polygon(const std::vector<QPoint>& points);          // filled with the brush
    void Draw(int x, int y, const TBitmap& bitmap);

    QPainter* Painter() const { return painter_; }

    // Attaches a painter for the lifetime of the object.
    class Attach {
    public:
        Attach(TCanvas& canvas, QPainter& painter);
        ~Attach();
        Attach(const Attach&) = delete;
        Attach& operator=(const Attach&) = delete;

    private:
        TCanvas& canvas_;
        QPainter* previous_;
    };

private:
    const QPaintDevice* metricsDevice_;
    QPainter* painter_ = nullptr;
};

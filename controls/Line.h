#pragma once
// TLine: a box that draws one line in its colour: the diagonal, or a vertical or horizontal
// line through it.
#include "controls/ControlTypes.h"
#include "controls/MouseEventControl.h"

enum TLMode { lmNormal, lmVertical, lmHorizontal };

class TLine : public MouseEventControl<> {
public:
    explicit TLine(QWidget* parent = nullptr);

    int Thickness() const { return thickness_; }
    void SetThickness(int value);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle value);
    TLMode LineMode() const { return lineMode_; }
    void SetLineMode(TLMode value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    // The diagonal starts at the right edge and at the bottom edge.
    bool FromRight = false;
    bool FromBottom = false;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Invalidate() { update(); }
    void SetAndInvalidate(auto& field, auto value);

    int thickness_ = 1;
    TPenStyle style_ = psSolid;
    TLMode lineMode_ = lmNormal;
    TColor color_ = clBlack;
};

#pragma once
// TnsPaintBox: draws its picture centred, scaled, turned about its centre and partly
// transparent, with an optional frame and centre cross over it. The progress window fades
// its logo in one by writing Alpha.
#include "controls/MouseEventControl.h"
#include "platform/vcl/Picture.h"
#include "platform/vcl/SystemColors.h"

class QPainter;

class TnsPaintBox : public MouseEventControl<> {
public:
    explicit TnsPaintBox(QWidget* parent = nullptr);

    const TPicture& Picture() const { return picture_; }
    // Copies the picture and repaints at once.
    void SetPicture(const TPicture& value);
    float Scale() const { return scale_; }
    void SetScale(float value);
    float Angle() const { return angle_; }    // degrees, clockwise
    void SetAngle(float value);
    float Alpha() const { return alpha_; }    // opacity, 0 to 1
    void SetAlpha(float value);
    bool Frame() const { return frame_; }
    void SetFrame(bool value);
    TColor FrameColor() const { return frameColor_; }
    void SetFrameColor(TColor value);
    bool CenterLine() const { return centerLine_; }
    void SetCenterLine(bool value);
    TColor CenterLineColor() const { return centerLineColor_; }
    void SetCenterLineColor(TColor value);

    // Draws the image turned about its centre, then scaled and placed at the box's centre.
    void DrawGdiPlus(QPainter& painter, const QImage& image, float scale, float angle) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Invalidate() { update(); }
    void SetAndInvalidate(auto& field, auto value);

    TPicture picture_;
    float scale_ = 1.0f;
    float angle_ = 0.0f;
    float alpha_ = 1.0f;
    bool frame_ = false;
    TColor frameColor_ = clWhite;
    bool centerLine_ = false;
    TColor centerLineColor_ = clWhite;
};

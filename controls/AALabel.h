#pragma once
// TAALabel: a label whose background (and optionally its text) fades into black by a
// constant alpha value; used for titles and for notes over the photo slots.
#include "controls/ControlTypes.h"
#include "controls/MouseEventControl.h"

#include <QImage>

class TAALabel : public MouseEventControl<> {
public:
    explicit TAALabel(QWidget* parent = nullptr);

    bool AlphaBlend() const { return alphaBlend_; }
    void SetAlphaBlend(bool value);
    int AlphaBlendValue() const { return alphaBlendValue_; }
    // 0 to 255; any other value is ignored.
    void SetAlphaBlendValue(int value);
    bool StrAlphaBlend() const { return strAlphaBlend_; }
    void SetStrAlphaBlend(bool value);
    int dX() const { return dX_; }
    void SetdX(int value);
    int dY() const { return dY_; }
    void SetdY(int value);
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor value);

    TColor Color() const { return color_; }
    void SetColor(TColor value);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& value);
    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout value);
    // While on, the label takes the size of its caption.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);

    // Repaints the label with what lies under it.
    void ReDraw();
    // Gives the canvas a copy of the label's font.
    void SetFontValue(TCanvas& canvas) const { canvas.Font = font_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void AdjustBounds();
    void SetAndReDraw(auto& field, auto value);

    bool alphaBlend_ = false;
    int alphaBlendValue_ = 0;
    bool strAlphaBlend_ = false;
    int dX_ = 0;
    int dY_ = 0;
    TFormBorderStyle borderStyle_ = bsNone;
    TColor borderColor_ = clBlack;
    TColor color_ = clBtnFace;
    TFont font_;
    UnicodeString caption_;
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool autoSize_ = true;
    QImage bitmap_;   // the label drawn off screen before it is blended
};

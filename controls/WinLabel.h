/*
 * Declares a label widget whose look is held in private fields, each with a getter and a setter
 * that asks for a repaint. Two sets of font, text and pen stand side by side, one for the caption
 * and one for the placeholder.
 */
#pragma once
// TWinLabel: a windowed label with its own font and optional frame; while it has no caption
// it can show a placeholder in a dotted frame. The document editor's editable captions.
#include "controls/ControlTypes.h"
#include "controls/MouseEventControl.h"

class TWinLabel : public MouseEventControl<> {
public:
    explicit TWinLabel(QWidget* parent = nullptr);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool BorderDraw() const { return borderDraw_; }
    // Turning the border on also moves the text inwards, not just adds the frame.
    void SetBorderDraw(bool value);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout value);
    const TStylePen& Pen() const { return pen_; }
    void SetPen(const TStylePen& value);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& value);
    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& value);
    bool NoCaptionDraw() const { return noCaptionDraw_; }
    void SetNoCaptionDraw(bool value);
    const TStylePen& NoCaptionPen() const { return noCaptionPen_; }
    // Sets the pen that NoCaptionPen() returns, the one for the placeholder's frame; SetPen sets
    // the border's.
    void SetCaptionPen(const TStylePen& value);
    const TFont& NoCaptionFont() const { return noCaptionFont_; }
    void SetNoCaptionFont(const TFont& value);
    const UnicodeString& NoCaption() const { return noCaption_; }
    void SetNoCaption(const UnicodeString& value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // update() merges the repaints of several setters called in a row into one.
    void Refresh() { update(); }
    void SetAndRefresh(auto& field, const auto& value);

    TAlignment alignment_ = taLeftJustify;
    bool borderDraw_ = false;
    TTextLayout layout_ = tlTop;
    TStylePen pen_;
    TFont font_;
    UnicodeString caption_;
    // Off at first, so a label without a caption shows no placeholder until this is set.
    bool noCaptionDraw_ = false;
    TStylePen noCaptionPen_;
    TFont noCaptionFont_;
    UnicodeString noCaption_;
    TColor color_ = clBtnFace;
};

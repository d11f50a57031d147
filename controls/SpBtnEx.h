#pragma once
// TSpBtnEx: a speed button that keeps an object reference for its user and, when disabled
// and flat, writes its caption aligned in its font colour instead of greyed out.
#include "controls/ControlTypes.h"

#include <QToolButton>

class TSpBtnEx : public QToolButton {
public:
    explicit TSpBtnEx(QWidget* parent = nullptr);

    void* Object = nullptr;
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& value);
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool value) { setAutoRaise(value); }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Repaint() { repaint(); }

    TAlignment alignment_ = taLeftJustify;
    TColor color_ = clBtnFace;
    TFont font_;
    bool transparent_ = false;
};

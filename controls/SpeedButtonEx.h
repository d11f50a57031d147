#pragma once
// TSpeedButtonEx: a speed button that reports a long press (OnLongMouseUp, before the click)
// and can take a colour value while the mouse is over it. The main window's saved-search,
// all-search and take-back buttons. It paints as a plain tool button: the colour values are
// stored for its user, not drawn.
#include "platform/vcl/Classes.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/SystemColors.h"

#include <QToolButton>

#include <cstdint>

class TSpeedButtonEx : public QToolButton {
public:
    explicit TSpeedButtonEx(QWidget* parent = nullptr);

    TColor DownColor() const { return downColor_; }
    void SetDownColor(TColor value);
    TColor DownFontColor() const { return downFontColor_; }
    void SetDownFontColor(TColor value);
    bool UseMouseColor = false;
    TColor MouseEnterColor = clBtnFace;
    TColor MouseLeaveColor = clBtnFace;
    std::uint32_t LongMouseUpTime = 2000;   // milliseconds
    TColor Color() const { return color_; }
    void SetColor(TColor value);

    TMouseEvent OnLongMouseUp;
    TNotifyEvent OnClick;
    TMouseMoveEvent OnMouseEnter;
    TMouseMoveEvent OnMouseLeave;

    // Shift, Alt, Ctrl and the mouse buttons held now.
    static TShiftState GetShiftState();

protected:
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Repaint() { repaint(); }

    TColor downColor_ = 0;
    TColor downFontColor_ = 0;
    TColor color_ = clBtnFace;
    std::uint32_t pressTick_ = 0;
};

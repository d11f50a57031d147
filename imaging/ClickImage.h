#pragma once
// A picture control of the image windows and the photo slots that reports left clicks, double
// clicks and right presses.
#include "platform/vcl/Image.h"

#include <functional>

class TClickImage : public TImage {
    Q_OBJECT
public:
    using TImage::TImage;

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(const QPoint& globalPos)> OnRightDown;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

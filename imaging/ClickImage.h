#pragma once
// A picture control of the image windows that reports left clicks and right presses.
#include "platform/vcl/Image.h"

#include <functional>

class TClickImage : public TImage {
    Q_OBJECT
public:
    using TImage::TImage;

    std::function<void()> OnClick;
    std::function<void(const QPoint& globalPos)> OnRightDown;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

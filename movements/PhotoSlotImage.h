#pragma once
// The image of a photo slot: a picture control that reports clicks, double clicks and
// right presses to the form.
#include "platform/vcl/Image.h"

#include <functional>

class TPhotoImage : public TImage {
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

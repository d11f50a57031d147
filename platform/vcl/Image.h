#pragma once
// TImage: a control that shows its picture, at its natural size or stretched to the
// control, and takes the picture's size when AutoSize is on.
#include "platform/vcl/Picture.h"

#include <QWidget>

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }
    // Call after changing the picture: repaints, and sizes the control with AutoSize.
    void PictureChanged();

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPicture picture_;
    bool autoSize_ = false;
    bool stretch_ = false;
};

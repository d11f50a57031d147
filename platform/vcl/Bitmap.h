#pragma once
// VCL's TBitmap: a picture held in memory.
#include "platform/vcl/UnicodeString.h"

#include <QImage>

class TBitmap {
public:
    TBitmap() = default;
    explicit TBitmap(QImage image) : image_(std::move(image)) {}

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool Empty() const { return image_.isNull(); }

    // Takes size and picture of another bitmap.
    void Assign(const TBitmap& other) { image_ = other.image_.copy(); }
    // Raises Exception when the file is missing or is no picture.
    void LoadFromFile(const UnicodeString& path);

    const QImage& Image() const { return image_; }
    void SetImage(QImage image) { image_ = std::move(image); }

private:
    QImage image_;
};

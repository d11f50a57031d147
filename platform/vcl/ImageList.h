#pragma once
// VCL's TImageList: a numbered set of pictures of one size.
#include "platform/vcl/Bitmap.h"

#include <vector>

class TImageList {
public:
    void Add(const TBitmap& bitmap) { images_.push_back(bitmap); }
    int Count() const { return static_cast<int>(images_.size()); }
    // Copies picture `index` into `bitmap`; an index out of range leaves it empty.
    void GetBitmap(int index, TBitmap& bitmap) const
    {
        bitmap = index >= 0 && index < Count() ? images_[static_cast<size_t>(index)] : TBitmap();
    }

private:
    std::vector<TBitmap> images_;
};

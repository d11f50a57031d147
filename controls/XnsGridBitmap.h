#pragma once
// A bitmap that grid cells can show, named by an ID from one process-wide counter shared by
// all grids: IDs are positive and never repeat within a run; 0 names no image.
#include "platform/vcl/Bitmap.h"

#include <memory>

class BitmapImgCL {
public:
    BitmapImgCL();
    explicit BitmapImgCL(int unused);
    BitmapImgCL(const BitmapImgCL& other);              // copies picture and ID
    BitmapImgCL& operator=(const BitmapImgCL& other);   // copies the picture, keeps the ID
    virtual ~BitmapImgCL();

    int SetID();   // takes a new ID and returns it
    int GetID() const { return id_; }

    int LoadFromTBitmap(const TBitmap& bitmap, bool unused = false);
    int LoadFromFile(const UnicodeString& path);   // raises Exception when loading fails
    int LoadFromClipboard();                        // 0 when the clipboard holds no bitmap

    int GetWidth() const { return bitmap_->Width(); }
    int GetHeight() const { return bitmap_->Height(); }
    TBitmap& GetTBitmap() { return *bitmap_; }
    const TBitmap& GetTBitmap() const { return *bitmap_; }

    bool operator==(const BitmapImgCL& other) const { return id_ == other.id_; }
    bool operator<(const BitmapImgCL& other) const { return id_ < other.id_; }

    // The next number of the shared counter (0 once it wraps), and the last one handed out.
    static int NextID();
    static int LastID();

private:
    std::unique_ptr<TBitmap> bitmap_;
    int id_ = 0;
};

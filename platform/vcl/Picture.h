#pragma once
// TPicture: the graphic of an image control, either a bitmap or a metafile, or nothing.
// A metafile is a recorded QPicture with the size it declares for itself.
#include <QImage>
#include <QPicture>

struct TMetafile {
    QPicture Picture;
    int Width = 0;
    int Height = 0;
};

class TPicture {
public:
    bool HasGraphic() const { return kind_ != Kind::None; }
    bool IsBitmap() const { return kind_ == Kind::Bitmap; }
    bool IsMetafile() const { return kind_ == Kind::Metafile; }

    // The bitmap; a picture holding something else is first made an empty bitmap.
    QImage& Bitmap()
    {
        if (kind_ != Kind::Bitmap) {
            Clear();
            kind_ = Kind::Bitmap;
        }
        return bitmap_;
    }
    const QImage& BitmapView() const { return bitmap_; }

    // The metafile; a picture holding something else is first made an empty metafile.
    TMetafile& Metafile()
    {
        if (kind_ != Kind::Metafile) {
            Clear();
            kind_ = Kind::Metafile;
        }
        return metafile_;
    }
    const TMetafile& MetafileView() const { return metafile_; }

    int Width() const { return IsBitmap() ? bitmap_.width() : IsMetafile() ? metafile_.Width : 0; }
    int Height() const { return IsBitmap() ? bitmap_.height() : IsMetafile() ? metafile_.Height : 0; }

    // Drops the graphic.
    void Clear()
    {
        kind_ = Kind::None;
        bitmap_ = QImage();
        metafile_ = TMetafile();
    }

private:
    enum class Kind { None, Bitmap, Metafile };
    Kind kind_ = Kind::None;
    QImage bitmap_;
    TMetafile metafile_;
};

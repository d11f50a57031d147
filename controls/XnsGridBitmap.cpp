/*
 * Gives each newly built picture the next number of one shared counter and fills its bitmap from
 * another bitmap, a file or the clipboard. A successful load returns the ID, which loading leaves
 * unchanged.
 */
#include "controls/XnsGridBitmap.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstdint>

namespace {
std::uint32_t& SharedCounter()
{
    // Incremented before use, so the first ID handed out is 1.
    static std::uint32_t counter = 0;
    return counter;
}
} // namespace

int BitmapImgCL::NextID()
{
    // Unsigned arithmetic: the counter wraps to 0 instead of overflowing.
    return static_cast<int>(++SharedCounter());
}

int BitmapImgCL::LastID() { return static_cast<int>(SharedCounter()); }

BitmapImgCL::BitmapImgCL() : bitmap_(std::make_unique<TBitmap>()), id_(NextID()) {}

BitmapImgCL::BitmapImgCL(int) : BitmapImgCL() {}

// A copy compares equal to its source, since the comparison looks at the ID alone.
BitmapImgCL::BitmapImgCL(const BitmapImgCL& other)
    : bitmap_(std::make_unique<TBitmap>()), id_(other.id_)
{
    bitmap_->Assign(*other.bitmap_);
}

BitmapImgCL& BitmapImgCL::operator=(const BitmapImgCL& other)
{
    if (this != &other)
        bitmap_->Assign(*other.bitmap_);
    return *this;
}

BitmapImgCL::~BitmapImgCL() = default;

int BitmapImgCL::SetID()
{
    id_ = NextID();
    return id_;
}

int BitmapImgCL::LoadFromTBitmap(const TBitmap& bitmap, bool)
{
    bitmap_->Assign(bitmap);
    return id_;
}

int BitmapImgCL::LoadFromFile(const UnicodeString& path)
{
    bitmap_->LoadFromFile(path);
    return id_;
}

int BitmapImgCL::LoadFromClipboard()
{
    const QImage image = QGuiApplication::clipboard()->image();
    // Leaves before SetImage, so the present bitmap survives.
    if (image.isNull())
        return 0;
    bitmap_->SetImage(image.copy());
    return id_;
}

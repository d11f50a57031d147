#include "model/imaging/Thumbnail.h"

#include "model/imaging/Codecs.h"
#include "model/imaging/MediaType.h"

#include <QFile>
#include <QFileInfo>

#include <opencv2/imgproc.hpp>

#include <vector>

namespace Tavrel {

namespace {

constexpr double kOpaqueAlpha = 240; // alpha above this keeps the pixel's colour

UnicodeString WithExtension(const UnicodeString& path, const QString& ext)
{
    return path.left(path.size() - ExtractFileExt(path).size()) + ext;
}

// The longer side becomes 60 pixels (the shorter one rounded down); a smaller picture
// is enlarged.
cv::Size ThumbnailSize(const cv::Mat& picture)
{
    if (picture.cols < picture.rows)
        return {picture.cols * kThumbnailSide / picture.rows, kThumbnailSide};
    return {kThumbnailSide, picture.rows * kThumbnailSide / picture.cols};
}

bool WriteThumbnail(const UnicodeString& thumbPath, const cv::Mat& picture, int imageType)
{
    const cv::Size size = ThumbnailSize(picture);
    if (size.width <= 0 || size.height <= 0)
        return false;
    cv::Mat flat;
    if (imageType == itPNG && picture.channels() == 4) {
        if (!MakeMatFrom4ChannelMat(picture, flat))
            return false;
    } else {
        flat = picture;
    }
    cv::Mat small;
    cv::resize(flat, small, size, 0, 0, cv::INTER_LINEAR);
    return WriteImage(OpenCvPath(thumbPath), small);
}

bool MakeThumbnail(const UnicodeString& thumbPath, const UnicodeString& srcPath)
{
    const bool movie = GetMediaType(ExtractFileExt(srcPath)) == mtMovie;
    // A movie's frame is kept in memory, so no full-size picture ever stands at the
    // thumbnail path.
    const cv::Mat picture = movie ? FirstMovieFrame(OpenCvPath(srcPath)) : ReadImage(OpenCvPath(srcPath));
    if (picture.rows == 0 || picture.cols == 0)
        return false;
    // An image is judged by its own extension, a movie's frame by the thumbnail's.
    const UnicodeString ext = ExtractFileExt(movie ? thumbPath : srcPath);
    if (GetMediaType(ext) != mtImage)
        return false;
    const int imageType = GetImageType(ext);
    if (imageType == itNone)
        return false;
    return WriteThumbnail(thumbPath, picture, imageType);
}

} // namespace

std::string OpenCvPath(const UnicodeString& path)
{
    return QFile::encodeName(path).toStdString();
}

bool MakeSmallImageFullPath(const UnicodeString& thumbPath, const UnicodeString& srcPath)
{
    if (thumbPath.isEmpty() || srcPath.isEmpty())
        return false;
    if (QFileInfo::exists(thumbPath))
        return true;
    UnicodeString target = thumbPath;
    if (GetMediaType(ExtractFileExt(srcPath)) == mtMovie) {
        target = WithExtension(thumbPath, QStringLiteral(".jpg"));
        if (QFileInfo::exists(target))
            return true;
    }
    if (!QFileInfo::exists(srcPath))
        return false;
    bool made = false;
    try {
        made = MakeThumbnail(target, srcPath);
    } catch (const cv::Exception&) {
        made = false;
    }
    if (!made)
        QFile::remove(target); // a half-written file must not pass as a thumbnail
    return made;
}

bool MakeMatFrom4ChannelMat(const cv::Mat& src, cv::Mat& dst)
{
    if (src.channels() != 4) {
        dst = src.clone();
        return true;
    }
    cv::Mat colour;
    cv::cvtColor(src, colour, cv::COLOR_BGRA2BGR);
    std::vector<cv::Mat> planes;
    cv::split(src, planes);
    cv::Mat mask;
    cv::threshold(planes[3], mask, kOpaqueAlpha, 255, cv::THRESH_BINARY);
    if (mask.depth() != CV_8U)
        mask.convertTo(mask, CV_8U);
    cv::Mat flat(src.rows, src.cols, colour.type(), cv::Scalar::all(255));
    colour.copyTo(flat, mask);
    dst = flat;
    return true;
}

} // namespace Tavrel

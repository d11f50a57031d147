/*
 * Makes a small picture file from a decoded picture. The target size is worked out first, then a
 * picture with alpha is flattened if asked, and last the result is scaled and written; the
 * caller's picture is left unchanged.
 */
#include "model/imaging/codecs/Pictures.h"

#include "model/imaging/ThumbnailSide.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <vector>

namespace Tavrel {

namespace {

constexpr double kOpaqueAlpha = 240; // alpha above this keeps the pixel's colour

// The longer side becomes 60 pixels (the shorter one rounded down); a smaller picture
// is enlarged.
cv::Size ThumbnailSize(const cv::Mat& picture)
{
    // Integer division rounds down: 400 by 300 gives 60 by 45, while 1000 by 10 gives 60 by 0,
    // which WriteThumbnail refuses.
    if (picture.cols < picture.rows)
        return {picture.cols * kThumbnailSide / picture.rows, kThumbnailSide};
    return {kThumbnailSide, picture.rows * kThumbnailSide / picture.cols};
}

} // namespace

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
    // The comparison is strict: alpha 240 gives 0 in the mask, 241 gives 255.
    cv::threshold(planes[3], mask, kOpaqueAlpha, 255, cv::THRESH_BINARY);
    // The mask has the depth of the source, but copyTo takes an 8-bit one.
    if (mask.depth() != CV_8U)
        mask.convertTo(mask, CV_8U);
    cv::Mat flat(src.rows, src.cols, colour.type(), cv::Scalar::all(255));
    colour.copyTo(flat, mask);
    dst = flat;
    return true;
}

bool WriteThumbnail(const char* thumbPath, const cv::Mat& picture, bool flattenAlpha)
{
    const cv::Size size = ThumbnailSize(picture);
    if (size.width <= 0 || size.height <= 0)
        return false;
    cv::Mat flat;
    if (flattenAlpha && picture.channels() == 4) {
        if (!MakeMatFrom4ChannelMat(picture, flat))
            return false;
    } else {
        // Shares the pixels without copying; resize writes into a separate matrix.
        flat = picture;
    }
    cv::Mat small;
    cv::resize(flat, small, size, 0, 0, cv::INTER_LINEAR);
    return cv::imwrite(thumbPath, small);
}

} // namespace Tavrel

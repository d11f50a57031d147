#pragma once
// The thumbnail's picture work, done inside the codecs module: OpenCV's core and image
// processing (with LAPACK, BLAS, TBB and OpenMP behind them) are mapped only when the first
// thumbnail is made, not at every start.
#include <opencv2/core.hpp>

namespace Tavrel {

// A four-channel picture (blue, green, red, alpha) flattened onto white: a pixel keeps
// its colour when its alpha is above 240 and becomes white otherwise, with no blending.
// Any other picture is copied. Always true.
[[nodiscard]] bool MakeMatFrom4ChannelMat(const cv::Mat& src, cv::Mat& dst);

// The picture made 60 pixels on its longer side (the shorter one rounded down; a smaller
// picture is enlarged), a four-channel one first flattened onto white when `flattenAlpha`,
// and written at `thumbPath` in the format of its extension. False when the picture would
// be 0 pixels high or wide or cannot be written. Paths are in the file system's encoding.
[[nodiscard]] bool WriteThumbnail(const char* thumbPath, const cv::Mat& picture, bool flattenAlpha);

} // namespace Tavrel

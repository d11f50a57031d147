#pragma once
// Pictures and movies read and written by the codecs module, which is loaded when the first
// picture or movie is read or written (a start of the program maps none of the codecs).
#include <opencv2/core.hpp>

#include <string>

namespace Tavrel {

// The first frame of a movie, three channels; empty when the movie cannot be read or the
// codecs cannot be loaded. Paths are in the file system's encoding.
cv::Mat FirstMovieFrame(const std::string& path);
// A picture file as it is; empty when it cannot be read.
cv::Mat ReadImage(const std::string& path);
// False when the picture cannot be written in the format of the path's extension.
[[nodiscard]] bool WriteImage(const std::string& path, const cv::Mat& picture);

} // namespace Tavrel

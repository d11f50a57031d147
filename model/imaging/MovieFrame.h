#pragma once
// The first frame of a movie, read by the movie reader module, which is loaded when the
// first movie is read.
#include <opencv2/core.hpp>

#include <string>

namespace Tavrel {

// Three channels; empty when the movie cannot be read or the reader cannot be loaded.
cv::Mat FirstMovieFrame(const std::string& path);

} // namespace Tavrel

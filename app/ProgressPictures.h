#pragma once
// The progress window's own pictures, drawn in code: the frames of the logo animation
// (a crate whose outline draws itself, then fills) and the picture behind it.
#include "platform/vcl/ImageList.h"

#include <QImage>

namespace Tavrel {

inline constexpr int kLogoWidth = 127;
inline constexpr int kLogoHeight = 123;
inline constexpr int kLogoFrames = 30;
inline constexpr int kBackPictureSize = 720;

// kLogoFrames frames of kLogoWidth x kLogoHeight, the last one the finished logo.
void AddLogoFrames(TImageList& list);
// The square picture that slides away behind the logo.
QImage BackPicture();

} // namespace Tavrel

#pragma once
// The longer side of the small pictures that lists and forms draw in place of the full photos.

namespace Tavrel {

inline constexpr int kThumbnailSide = 60;

} // namespace Tavrel

#pragma once
// Thumbnails made by the codecs module, which is loaded when the first thumbnail is made (a
// start of the program maps none of OpenCV).
#include <QImage>

#include <string>

namespace Tavrel {

// The picture at `source` (a movie's first frame when `movie`) made into a thumbnail at
// `thumb`, a four-channel picture flattened onto white first when `flattenAlpha`. Paths are
// in the file system's encoding. False when the source cannot be read, the thumbnail would be
// 0 pixels high or wide, it cannot be written, or the codecs cannot be loaded.
[[nodiscard]] bool MakeThumbnailFile(const std::string& source, bool movie, bool flattenAlpha, const std::string& thumb);

// The picture at `path` (the file system's encoding) read with all its channels, a
// four-channel one flattened onto white (pixels whose alpha exceeds 240 kept, the others
// white), as a three-channel picture. The file is only read. Null when it cannot be read or
// the codecs cannot be loaded.
QImage ReadFlatPicture(const std::string& path);

} // namespace Tavrel

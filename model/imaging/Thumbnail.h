#pragma once
// The small pictures (60 pixels on the longer side) that lists and forms draw in place of
// the full photos, made the first time they are needed and reused afterwards.
#include "model/imaging/ThumbnailSide.h"
#include "platform/vcl/UnicodeString.h"

#include <QImage>

#include <string>

namespace Tavrel {

// True when the thumbnail exists afterwards: it was there already (it is never compared
// with its source), or it was made now from the image, or from a movie's first frame into
// the same path with the extension ".jpg". False, with no file left at the thumbnail
// path, when the source is missing or unreadable, the picture would be 0 pixels high or
// wide, or the thumbnail could not be written.
[[nodiscard]] bool MakeSmallImageFullPath(const UnicodeString& thumbPath, const UnicodeString& srcPath);

// The thumbnail path of a stored photo reference, the thumbnail made now when missing;
// empty when there is none to draw. A list cell asks for it at every draw.
UnicodeString CellThumbnailPath(const UnicodeString& ref);

// The thumbnail of a stored photo reference as a list cell draws it, made now when missing;
// a null image when there is none to draw (no thumbnail, an unknown type, unreadable).
QImage ReadCellThumbnail(const UnicodeString& ref);

// A path as OpenCV takes it: in the file system's encoding, so that names the Japanese
// code page cannot hold still open.
std::string OpenCvPath(const UnicodeString& path);

} // namespace Tavrel

#pragma once
// What kind of file an extension names: the photo slots hold images and movies, and the
// image dialog saves pictures in one of three formats.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

enum MediaType : int { mtNone = 0, mtImage = 1, mtMovie = 2 };
enum ImageType : int { itNone = 0, itBMP = 1, itJPEG = 2, itPNG = 3 };

// The extension (with its dot) trimmed and upper-cased, looked up in image_exts and
// movie_exts.
int GetMediaType(const UnicodeString& ext);
// ".BMP" 1, ".JPG" and ".JPEG" 2, ".PNG" 3, anything else 0; case and blanks ignored.
int GetImageType(const UnicodeString& ext);

// The extension of the last part of a path, with its dot; empty when it has none.
UnicodeString ExtractFileExt(const UnicodeString& path);

} // namespace Tavrel

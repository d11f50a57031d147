#pragma once
// The file extensions (with their dot, upper case) that the program takes for images
// and for movies.
#include "platform/vcl/UnicodeString.h"

#include <set>

namespace Tavrel {

extern const std::set<UnicodeString> image_exts;
extern const std::set<UnicodeString> movie_exts;

} // namespace Tavrel

/*
 * Holds two sets of upper-case extensions with their dots; comparison minds case, so ".jpg" is not
 * found.
 */
#include "model/MediaExtensions.h"

namespace Tavrel {

const std::set<UnicodeString> image_exts = {QStringLiteral(".BMP"), QStringLiteral(".JPG"),
                                            QStringLiteral(".JPEG"), QStringLiteral(".PNG")};
const std::set<UnicodeString> movie_exts = {QStringLiteral(".AVI"), QStringLiteral(".WMV")};

} // namespace Tavrel

/*
 * Sorts file extensions into media and image kinds by comparing them trimmed and in upper case,
 * and cuts the extension from a path.
 */
#include "model/imaging/MediaType.h"

#include "model/MediaExtensions.h"
#include "platform/vcl/Trim.h"

namespace Tavrel {

int GetMediaType(const UnicodeString& ext)
{
    const UnicodeString key = vcl::Trim(ext).toUpper();
    if (image_exts.contains(key))
        return mtImage;
    if (movie_exts.contains(key))
        return mtMovie;
    return mtNone;
}

int GetImageType(const UnicodeString& ext)
{
    const UnicodeString key = vcl::Trim(ext).toUpper();
    if (key == u".BMP")
        return itBMP;
    if (key == u".JPG" || key == u".JPEG")
        return itJPEG;
    if (key == u".PNG")
        return itPNG;
    return itNone;
}

UnicodeString ExtractFileExt(const UnicodeString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    // A dot before the last separator belongs to a folder name: "a.b/c" has its dot at 1 and slash
    // at 3, so no extension.
    if (dot < 0 || dot < slash)
        return {};
    return path.mid(dot);
}

} // namespace Tavrel

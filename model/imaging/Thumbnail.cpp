#include "model/imaging/Thumbnail.h"

#include "model/imaging/Codecs.h"
#include "model/imaging/ImagePaths.h"
#include "model/imaging/MediaType.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace Tavrel {

namespace {

UnicodeString WithExtension(const UnicodeString& path, const QString& ext)
{
    return path.left(path.size() - ExtractFileExt(path).size()) + ext;
}

bool MakeThumbnail(const UnicodeString& thumbPath, const UnicodeString& srcPath)
{
    const bool movie = GetMediaType(ExtractFileExt(srcPath)) == mtMovie;
    // An image is judged by its own extension, a movie's frame by the thumbnail's; a
    // source that gives no thumbnail is not read at all.
    const UnicodeString ext = ExtractFileExt(movie ? thumbPath : srcPath);
    if (GetMediaType(ext) != mtImage)
        return false;
    const int imageType = GetImageType(ext);
    if (imageType == itNone)
        return false;
    return MakeThumbnailFile(OpenCvPath(srcPath), movie, imageType == itPNG, OpenCvPath(thumbPath));
}

} // namespace

std::string OpenCvPath(const UnicodeString& path)
{
    return QFile::encodeName(path).toStdString();
}

bool MakeSmallImageFullPath(const UnicodeString& thumbPath, const UnicodeString& srcPath)
{
    if (thumbPath.isEmpty() || srcPath.isEmpty())
        return false;
    if (QFileInfo::exists(thumbPath))
        return true;
    UnicodeString target = thumbPath;
    if (GetMediaType(ExtractFileExt(srcPath)) == mtMovie) {
        target = WithExtension(thumbPath, QStringLiteral(".jpg"));
        if (QFileInfo::exists(target))
            return true;
    }
    if (!QFileInfo::exists(srcPath))
        return false;
    const bool made = MakeThumbnail(target, srcPath);
    if (!made)
        QFile::remove(target); // a half-written file must not pass as a thumbnail
    return made;
}

UnicodeString CellThumbnailPath(const UnicodeString& ref)
{
    const UnicodeString full = GetImageFullPath(ref);
    UnicodeString thumbnail = GetSmallImageFullPath(full);
    // Whether a thumbnail is there to draw decides, made now or earlier.
    if (!MakeSmallImageFullPath(thumbnail, full))
        return {};
    return thumbnail;
}

QImage ReadCellThumbnail(const UnicodeString& ref)
{
    const UnicodeString thumbnail = CellThumbnailPath(ref);
    if (thumbnail.isEmpty())
        return {};
    const int type = GetImageType(ExtractFileExt(thumbnail));
    const char* format = type == 1 ? "BMP" : type == 2 ? "JPG" : type == 3 ? "PNG" : nullptr;
    if (!format)
        return {};
    QImageReader reader(thumbnail, format);
    return reader.read();
}

} // namespace Tavrel

/*
 * Makes thumbnails and reads pictures through two entry points of a module loaded at the first
 * call. Both public functions take their entry from one table, filled once and then shared, and
 * answer false or a null image when that entry is missing. A picture read comes back through a
 * callback that writes into the caller's QImage.
 */
#include "model/imaging/Codecs.h"

#include "platform/vcl/ModuleLoad.h"

#include <QImage>
#include <QLibrary>

#include <mutex>

namespace Tavrel {

namespace {

using MakeThumbnailEntry = bool (*)(const char*, bool, bool, const char*);
using PictureSink = void (*)(void*, int, int, int, const unsigned char*);
using ReadFlatPictureEntry = bool (*)(const char*, PictureSink, void*);

struct CodecsEntries {
    MakeThumbnailEntry makeThumbnail = nullptr;
    ReadFlatPictureEntry readFlatPicture = nullptr;
};

const CodecsEntries& Codecs()
{
    static CodecsEntries entries;
    static std::once_flag loaded;
    // A load that fails is not tried again: the entries stay null for the rest of the run.
    std::call_once(loaded, [] {
        const QString built = QStringLiteral(TAVREL_CODECS_MODULE);
        static_cast<void>(vcl::LoadModule(QStringLiteral("tavrel_codecs.so"), built, [](QLibrary& library) {
            entries.makeThumbnail = reinterpret_cast<MakeThumbnailEntry>(library.resolve("TavrelMakeThumbnail"));
            entries.readFlatPicture = reinterpret_cast<ReadFlatPictureEntry>(library.resolve("TavrelReadFlatPicture"));
            return entries.makeThumbnail != nullptr;
        })); // without the module no picture is read or made
    });
    return entries;
}

void CopyPicture(void* context, int width, int height, int step, const unsigned char* bgr)
{
    // This QImage only borrows bgr, so copy() is needed to give the result pixels of its own that
    // outlive the callback.
    QImage picture(bgr, width, height, step, QImage::Format_BGR888);
    *static_cast<QImage*>(context) = picture.copy();
}

} // namespace

bool MakeThumbnailFile(const std::string& source, bool movie, bool flattenAlpha, const std::string& thumb)
{
    const MakeThumbnailEntry make = Codecs().makeThumbnail;
    return make && make(source.c_str(), movie, flattenAlpha, thumb.c_str());
}

QImage ReadFlatPicture(const std::string& path)
{
    QImage picture;
    const ReadFlatPictureEntry read = Codecs().readFlatPicture;
    if (!read || !read(path.c_str(), CopyPicture, &picture))
        return {};
    return picture;
}

} // namespace Tavrel

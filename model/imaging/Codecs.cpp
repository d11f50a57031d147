#include "model/imaging/Codecs.h"

#include <QCoreApplication>
#include <QDir>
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

// Beside the program, else where the build put it (for the test programs); loaded once and
// kept for the rest of the run.
const CodecsEntries& Codecs()
{
    static CodecsEntries entries;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        for (const QString& file : {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tavrel_codecs.so")),
                                    QStringLiteral(TAVREL_CODECS_MODULE)}) {
            QLibrary library(file);
            if (!library.load())
                continue;
            entries.makeThumbnail = reinterpret_cast<MakeThumbnailEntry>(library.resolve("TavrelMakeThumbnail"));
            entries.readFlatPicture = reinterpret_cast<ReadFlatPictureEntry>(library.resolve("TavrelReadFlatPicture"));
            if (entries.makeThumbnail)
                return;
        }
    });
    return entries;
}

void CopyPicture(void* context, int width, int height, int step, const unsigned char* bgr)
{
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

#include "model/imaging/Codecs.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <mutex>

namespace Tavrel {

namespace {

using MakeThumbnailEntry = bool (*)(const char*, bool, bool, const char*);

// Beside the program, else where the build put it (for the test programs); loaded once and
// kept for the rest of the run.
MakeThumbnailEntry Codecs()
{
    static MakeThumbnailEntry entry = nullptr;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        for (const QString& file : {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tavrel_codecs.so")),
                                    QStringLiteral(TAVREL_CODECS_MODULE)}) {
            QLibrary library(file);
            if (!library.load())
                continue;
            entry = reinterpret_cast<MakeThumbnailEntry>(library.resolve("TavrelMakeThumbnail"));
            if (entry)
                return;
        }
    });
    return entry;
}

} // namespace

bool MakeThumbnailFile(const std::string& source, bool movie, bool flattenAlpha, const std::string& thumb)
{
    const MakeThumbnailEntry make = Codecs();
    return make && make(source.c_str(), movie, flattenAlpha, thumb.c_str());
}

} // namespace Tavrel

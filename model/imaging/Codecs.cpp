#include "model/imaging/Codecs.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <mutex>

namespace Tavrel {

namespace {

using ReadFirstFrame = bool (*)(const char*, cv::Mat*);
using ReadPicture = bool (*)(const char*, cv::Mat*);
using WritePicture = bool (*)(const char*, const cv::Mat*);

struct CodecEntries {
    ReadFirstFrame firstFrame = nullptr;
    ReadPicture read = nullptr;
    WritePicture write = nullptr;
};

// Beside the program, else where the build put it (for the test programs); loaded once and
// kept for the rest of the run.
const CodecEntries& Codecs()
{
    static CodecEntries entries;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        for (const QString& file : {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tavrel_codecs.so")),
                                    QStringLiteral(TAVREL_CODECS_MODULE)}) {
            QLibrary library(file);
            if (!library.load())
                continue;
            entries.firstFrame = reinterpret_cast<ReadFirstFrame>(library.resolve("TavrelReadFirstFrame"));
            entries.read = reinterpret_cast<ReadPicture>(library.resolve("TavrelReadImage"));
            entries.write = reinterpret_cast<WritePicture>(library.resolve("TavrelWriteImage"));
            if (entries.firstFrame && entries.read && entries.write)
                return;
            entries = {};
        }
    });
    return entries;
}

} // namespace

cv::Mat FirstMovieFrame(const std::string& path)
{
    cv::Mat frame;
    if (!Codecs().firstFrame || !Codecs().firstFrame(path.c_str(), &frame))
        return {};
    return frame;
}

cv::Mat ReadImage(const std::string& path)
{
    cv::Mat picture;
    if (!Codecs().read || !Codecs().read(path.c_str(), &picture))
        return {};
    return picture;
}

bool WriteImage(const std::string& path, const cv::Mat& picture)
{
    return Codecs().write && Codecs().write(path.c_str(), &picture);
}

} // namespace Tavrel

#include "model/imaging/MovieFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <mutex>

namespace Tavrel {

namespace {

using ReadFirstFrame = bool (*)(const char*, cv::Mat*);

// Beside the program, else where the build put it (for the test programs).
ReadFirstFrame Reader()
{
    static ReadFirstFrame reader = nullptr;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        for (const QString& file : {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tavrel_moviereader.so")),
                                    QStringLiteral(TAVREL_MOVIE_READER)}) {
            QLibrary library(file);
            if (library.load()) {
                reader = reinterpret_cast<ReadFirstFrame>(library.resolve("TavrelReadFirstFrame"));
                if (reader)
                    return; // the library stays loaded for the rest of the run
            }
        }
    });
    return reader;
}

} // namespace

cv::Mat FirstMovieFrame(const std::string& path)
{
    cv::Mat frame;
    const ReadFirstFrame reader = Reader();
    if (!reader || !reader(path.c_str(), &frame))
        return {};
    return frame;
}

} // namespace Tavrel

/*
 * Writes sample pictures and movies through two C functions looked up at run time in a separate
 * module, and checks the kernel's descriptor table for a file. Both writers fetch their function
 * pointer from Media(), which loads the module once per process. A write that fails is recorded as
 * a non-fatal test failure, so the calling test runs on.
 */
#include "tests/support/media/SampleMedia.h"

#include "model/imaging/Thumbnail.h"

#include <QFileInfo>
#include <QLibrary>

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

namespace testing_support {

namespace {

using WritePictureEntry = bool (*)(const char*, int, int, int, int, int);
using WriteMovieEntry = bool (*)(const char*, int, int);

struct MediaEntries {
    WritePictureEntry writePicture = nullptr;
    WriteMovieEntry writeMovie = nullptr;
};

// The codecs module where the build put it, loaded at the first sample and kept for the run.
const MediaEntries& Media()
{
    static const MediaEntries entries = [] {
        // Destroying a QLibrary does not unload its module, so the pointers resolved here stay
        // valid after the lambda returns.
        QLibrary library(QStringLiteral(TAVREL_TEST_MEDIA_MODULE));
        MediaEntries found;
        if (!library.load()) {
            ADD_FAILURE() << "the sample media module does not load: " << library.errorString().toStdString();
            return found;
        }
        // The lookup is by name only: a signature that differs from the module's would go
        // unnoticed until the call.
        found.writePicture = reinterpret_cast<WritePictureEntry>(library.resolve("TavrelWriteSamplePicture"));
        found.writeMovie = reinterpret_cast<WriteMovieEntry>(library.resolve("TavrelWriteSampleMovie"));
        return found;
    }();
    return entries;
}

} // namespace

void WriteSamplePicture(const QString& fullPath, int width, int height, const QColor& colour)
{
    const WritePictureEntry write = Media().writePicture;
    // Colours go in OpenCV's blue, green, red order; a null entry fails the expectation without
    // being called.
    EXPECT_TRUE(write && write(Tavrel::OpenCvPath(fullPath).c_str(), width, height, colour.blue(), colour.green(), colour.red()))
        << fullPath.toStdString();
}

void WriteSampleMovie(const QString& fullPath, const QSize& size)
{
    const WriteMovieEntry write = Media().writeMovie;
    EXPECT_TRUE(write && write(Tavrel::OpenCvPath(fullPath).c_str(), size.width(), size.height())) << fullPath.toStdString();
}

bool HoldsOpen(const QString& fullPath)
{
    // The links in /proc/self/fd hold resolved absolute paths, so the path is made canonical
    // before comparing.
    const std::filesystem::path target = Tavrel::OpenCvPath(QFileInfo(fullPath).canonicalFilePath());
    std::error_code error;
    // A descriptor may close while the table is read: such an entry is passed over.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code linkError;
        if (std::filesystem::read_symlink(entry.path(), linkError) == target)
            return true;
    }
    return false;
}

} // namespace testing_support

#include "tests/support/media/SampleMedia.h"

#include "model/imaging/Thumbnail.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

#include <QFileInfo>

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

namespace testing_support {

void WriteSamplePicture(const QString& fullPath, int width, int height, const QColor& colour)
{
    EXPECT_TRUE(cv::imwrite(Tavrel::OpenCvPath(fullPath), cv::Mat(height, width, CV_8UC3, cv::Scalar(colour.blue(), colour.green(), colour.red()))))
        << fullPath.toStdString();
}

void WriteSampleMovie(const QString& fullPath)
{
    cv::VideoWriter writer(Tavrel::OpenCvPath(fullPath), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10, cv::Size(64, 48));
    EXPECT_TRUE(writer.isOpened()) << fullPath.toStdString();
    for (int i = 0; i < 10; ++i)
        writer.write(cv::Mat(48, 64, CV_8UC3, cv::Scalar(20 * i, 100, 180)));
    writer.release();
}

bool HoldsOpen(const QString& fullPath)
{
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

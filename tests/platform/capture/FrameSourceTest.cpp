// Frames turned into pictures: padded rows, bottom-up frames, and a real V4L2 camera where
// the loop-back module gives one.
#include "platform/capture/FrameSource.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace {

// A blue-green-red frame whose pixel (x, y) holds (x, y, 7) with rows rowBytes apart,
// stored top-down or bottom-up; the padding bytes are 0xEE.
std::vector<unsigned char> MakeFrame(int width, int height, int rowBytes, bool bottomUp)
{
    // The 0xEE fill reaches every byte first and the loop then overwrites only the pixels, so a
    // converter that takes padding for pixel data yields colours the test does not expect.
    std::vector<unsigned char> data(static_cast<size_t>(rowBytes) * static_cast<size_t>(height), 0xEE);
    for (int y = 0; y < height; ++y) {
        // y stays the row as seen in the picture; only its place in memory flips. With height 40
        // and bottomUp, picture row 0 lies in stored row 39.
        const int row = bottomUp ? height - 1 - y : y;
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &data[static_cast<size_t>(row * rowBytes + 3 * x)];
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = 7;
        }
    }
    return data;
}

TEST(FrameToImage, PaddedAndBottomUpFramesComeOutUpright)
{
    // Three bytes a pixel make 640 wide exactly 1920 bytes, so that case has no padding; 150 wide
    // needs 450, which leaves 2 bytes over at 452 and 30 at 480.
    const struct {
        const char* name;
        int width, height, rowBytes;
        bool bottomUp;
    } cases[] = {
        {"640 x 480 bottom-up", 640, 480, 1920, true},
        {"150 wide, rows padded to 452 bytes", 150, 40, 452, true},
        {"150 wide top-down with a wider step", 150, 40, 480, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto frame = MakeFrame(c.width, c.height, c.rowBytes, c.bottomUp);
        const QImage image = capture::FrameToImage(frame.data(), c.width, c.height, c.rowBytes, c.bottomUp);
        ASSERT_EQ(image.size(), QSize(c.width, c.height));
        EXPECT_EQ(image.depth(), 24);
        // The corners and the centre are enough: a wrong step shifts the columns more with each
        // row, and a missed flip swaps the top and bottom values.
        for (const QPoint at : {QPoint(0, 0), QPoint(c.width - 1, 0), QPoint(3, c.height - 1), QPoint(c.width - 1, c.height - 1),
                                QPoint(c.width / 2, c.height / 2)}) {
            // Packs the point into one number for the failure message: (149, 39) shows as 149039.
            SCOPED_TRACE(at.x() * 1000 + at.y());
            // Red 7, green the row, blue the column (all modulo 256): not sheared, not flipped.
            EXPECT_EQ(image.pixel(at), qRgb(7, at.y() & 0xFF, at.x() & 0xFF));
        }
    }
    EXPECT_TRUE(capture::FrameToImage(nullptr, 4, 4, 12, false).isNull());
    // Four pixels need 12 bytes, so a step of 11 must give a null image even though the data
    // itself is valid.
    const auto narrow = MakeFrame(4, 4, 12, false);
    EXPECT_TRUE(capture::FrameToImage(narrow.data(), 4, 4, 11, false).isNull()) << "a step shorter than a row";
}

// A device of the v4l2loopback module, when the module is loaded; empty otherwise.
QString LoopbackDevice()
{
    for (const QString& entry : QDir(QStringLiteral("/sys/class/video4linux")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(QStringLiteral("/sys/class/video4linux/%1/name").arg(entry));
        if (name.open(QIODevice::ReadOnly) && name.readAll().contains("Dummy"))
            return QStringLiteral("/dev/") + entry;
    }
    return {};
}

TEST(V4L2Camera, TheFirstDeviceNodeDeliversTheFramesItIsFed)
{
    // OpenV4L2Camera is called without a device, so the test goes on only when the node it feeds
    // is /dev/video0.
    const QString device = LoopbackDevice();
    if (device.isEmpty() || device != QStringLiteral("/dev/video0"))
        GTEST_SKIP() << "no v4l2loopback device as the first node";
    const int fd = ::open(device.toLocal8Bit().constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_OUTPUT;
    format.fmt.pix.width = 320;
    format.fmt.pix.height = 240;
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_BGR24;
    // One whole frame, 230400 bytes, the same size as the buffer each write passes.
    format.fmt.pix.sizeimage = 320 * 240 * 3;
    format.fmt.pix.bytesperline = 320 * 3;
    format.fmt.pix.field = V4L2_FIELD_NONE;
    ASSERT_EQ(::ioctl(fd, VIDIOC_S_FMT, &format), 0);
    // The vector starts zeroed, so setting the middle byte of each triple leaves pure green.
    std::vector<unsigned char> green(320 * 240 * 3);
    for (size_t i = 0; i < green.size(); i += 3)
        green[i + 1] = 200;
    // Shared by the test thread and the feeder, hence atomic.
    std::atomic<bool> feeding{true};
    std::thread feeder([&] {
        while (feeding) {
            static_cast<void>(::write(fd, green.data(), green.size()));
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    });
    {
        std::unique_ptr<capture::FrameSource> camera = capture::OpenV4L2Camera();
        ASSERT_NE(camera, nullptr);
        QImage frame;
        bool read = false;
        // Read may return false before a frame is there, so it is tried up to 100 times.
        for (int i = 0; i < 100 && !read; ++i)
            read = camera->Read(frame);
        ASSERT_TRUE(read);
        EXPECT_EQ(frame.size(), QSize(320, 240));
        EXPECT_NEAR(qGreen(frame.pixel(160, 120)), 200, 8);
    }
    // The camera is already destroyed here, so it had frames arriving for its whole life. The join
    // must come before the close, as the feeder still writes to fd until it sees the flag.
    feeding = false;
    feeder.join();
    ::close(fd);
}

} // namespace

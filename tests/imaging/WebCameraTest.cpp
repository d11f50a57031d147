// A still picture from the camera, with a movie file standing in for the camera (the real
// OpenCV capture through FFmpeg) or a source that never yields: the two questions, the
// paused frame taken, the camera freed on every way out.
#include "imaging/WebCamera.h"

#include "platform/capture/FrameSource.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::ScopedSeam;
using testing_support::ScriptedBoxes;

namespace {

// Runs the camera capture against replaced cameras and answers its questions from a script. A
// small movie is written, opened as a camera and wrapped in a source that counts itself, so each
// test can check that the camera was let go. The capture blocks until it is answered, so the
// preview window can only be looked at from the callbacks of the scripted boxes. The replacement
// opener has to be in place before the capture starts and stay held until it returns.
constexpr int IDYES = vcl::IDYES;
constexpr int IDNO = vcl::IDNO;
constexpr int IDCANCEL = vcl::IDCANCEL;

// A motion-JPEG movie of 30 frames, each a different shade with a black column at x = 30.
QString WriteCameraMovie(const QString& path, int width, int height)
{
    cv::VideoWriter writer(path.toStdString(), cv::CAP_FFMPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 30.0,
                           cv::Size(width, height));
    EXPECT_TRUE(writer.isOpened());
    for (int i = 0; i < 30; ++i) {
        // OpenCV orders the channels blue, green, red. Over the 30 frames blue rises from 40 to
        // 214 and red falls from 220 to 46, so no value leaves the range of a byte.
        cv::Mat frame(height, width, CV_8UC3, cv::Scalar(40 + 6 * i, 120, 220 - 6 * i));
        cv::rectangle(frame, cv::Rect(30, 0, 4, height), cv::Scalar(0, 0, 0), cv::FILLED);
        writer.write(frame);
    }
    // The writer is destroyed on return and finishes the file then, so the movie can be opened
    // only after this function has ended.
    return path;
}

// Counts the cameras alive, to see each freed.
class CountedSource : public capture::FrameSource {
public:
    // The counter is held by reference and must outlive the source. Copying is ruled out below,
    // since a copy would lower the count on destruction without having raised it.
    CountedSource(std::unique_ptr<capture::FrameSource> inner, int& alive) : inner_(std::move(inner)), alive_(alive) { ++alive_; }
    ~CountedSource() override { --alive_; }
    CountedSource(const CountedSource&) = delete;
    CountedSource& operator=(const CountedSource&) = delete;
    bool Read(QImage& frame) override
    {
        if (!inner_) {
            // The short sleep keeps a caller that asks again and again from spinning at full
            // speed.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return false; // never yields
        }
        return inner_->Read(frame);
    }

private:
    std::unique_ptr<capture::FrameSource> inner_;
    int& alive_;
};

QImage PreviewFrame()
{
    // Finds the preview by its object name among the visible windows. With none there the result
    // is a null image, which the tests use as the sign that the preview has gone.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"CameraPreview"_s && w->isVisible())
            return w->grab().toImage();
    return {};
}

class WebCamera : public ::testing::Test {
protected:
    // The camera the capture opens: the movie, one that never yields, or none.
    enum class Camera { Movie, Silent, None };
    ScopedSeam<capture::CameraOpener> Use(Camera camera, const QString& movie = {})
    {
        // The caller has to keep the returned object for as long as the replacement is needed. The
        // opener captures the fixture, whose alive_ counter each source refers to.
        return ScopedSeam<capture::CameraOpener>(capture::SetCameraOpener, [this, camera, movie]() -> std::unique_ptr<capture::FrameSource> {
            ++opened_;
            if (camera == Camera::None)
                return nullptr;
            // Left null for the silent camera, which makes CountedSource open normally but never
            // deliver a frame.
            std::unique_ptr<capture::FrameSource> inner;
            if (camera == Camera::Movie) {
                inner = capture::OpenMovieCamera(movie);
                EXPECT_NE(inner, nullptr);
            }
            return std::make_unique<CountedSource>(std::move(inner), alive_);
        });
    }

    testing_support::TempFolder folder_;
    int opened_ = 0;
    int alive_ = 0;
};

TEST_F(WebCamera, TheAnswersDecideWhetherAndWhichFrameIsTaken)
{
    const QString movie = WriteCameraMovie(folder_.File(u"camera.avi"_s), 640, 480);
    const QImage before(8, 8, QImage::Format_RGB888);
    const struct {
        const char* name;
        // The answers alternate between the two questions, starting with the first. A no to the
        // second leads back to the first, so the third case needs four answers and shows four
        // boxes.
        std::vector<int> answers;
        bool taken;
    } cases[] = {
        {"no to the first question", {IDNO}, false},
        {"cancel to the second", {IDYES, IDCANCEL}, false},
        {"no resumes the preview, then yes", {IDYES, IDNO, IDYES, IDYES}, true},
        {"yes and yes", {IDYES, IDYES}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto seam = Use(Camera::Movie, movie);
        ScriptedBoxes boxes;
        QImage held;
        for (size_t i = 0; i < c.answers.size(); ++i) {
            if (i % 2 == 1)
                // The preview holds still while the second question waits.
                boxes.AnswerAfter([&] {
                    held = PreviewFrame();
                    // At 30 frames a second about six frames would pass in this time, so an equal
                    // picture afterwards means the preview really stands still.
                    QTest::qWait(200);
                    EXPECT_EQ(PreviewFrame(), held) << "paused";
                }, c.answers[i]);
            else
                boxes.AnswerAfter([] { QTest::qWait(100); }, c.answers[i]);
        }
        QImage picture = before;
        EXPECT_EQ(Tavrel::CaptureFromWebCamera(picture), c.taken);
        ASSERT_EQ(boxes.Shown().size(), c.answers.size());
        EXPECT_EQ(boxes.Shown()[0].text, u"現在の画像を取得しますか？"_s);
        if (c.answers.size() > 1) {
            EXPECT_EQ(boxes.Shown()[1].text, u"現在の画像で登録しますか？"_s);
        }
        EXPECT_EQ(alive_, 0) << "the camera is freed";
        EXPECT_EQ(PreviewFrame(), QImage()) << "the preview is gone";
        if (!c.taken) {
            // A capture that was turned down must leave the caller's picture as it was.
            EXPECT_EQ(picture, before);
            continue;
        }
        ASSERT_EQ(picture.size(), QSize(640, 480));
        EXPECT_EQ(picture.depth(), 24);
        // The preview shows the frame scaled to its window; the taken one is that frame.
        EXPECT_EQ(picture.scaled(held.size()).pixel(held.width() / 2, held.height() / 2) & 0xF0F0F0,
                  held.pixel(held.width() / 2, held.height() / 2) & 0xF0F0F0);
    }
}

TEST_F(WebCamera, ANarrowFrameIsTakenUnsheared)
{
    // A row of 150 pixels takes 450 bytes, while QImage pads its rows to a multiple of four, here
    // 452. Copied without regard to that, each row would slip by two bytes, 66 pixels by row 99. A
    // width of 640 needs no padding and would not show it.
    const QString movie = WriteCameraMovie(folder_.File(u"narrow.avi"_s), 150, 100);
    const auto seam = Use(Camera::Movie, movie);
    ScriptedBoxes boxes;
    boxes.Answer(IDYES).Answer(IDYES);
    QImage picture;
    ASSERT_TRUE(Tavrel::CaptureFromWebCamera(picture));
    ASSERT_EQ(picture.size(), QSize(150, 100));
    for (int y : {0, 50, 99}) {
        SCOPED_TRACE(y);
        // The column covers x 30 to 33, so 31 lies inside it even after lossy JPEG. The shades of
        // the frames have a grey value of about 109 to 141, well above the limit of 80 used at x =
        // 60.
        EXPECT_LT(qGray(picture.pixel(31, y)), 40) << "the black column stays at x = 30";
        EXPECT_GT(qGray(picture.pixel(60, y)), 80);
    }
}

TEST_F(WebCamera, NoCameraOrNoFrameInTimeGivesOneBox)
{
    const struct {
        const char* name;
        Camera camera;
        int minimumMs;
    } cases[] = {
        {"no device", Camera::None, 0},
        {"no frame within the wait", Camera::Silent, Tavrel::kCameraFirstFrameMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto seam = Use(c.camera);
        ScriptedBoxes boxes;
        boxes.Answer(vcl::IDOK);
        QImage picture;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(Tavrel::CaptureFromWebCamera(picture));
        // A silent camera must be given the whole wait before it is reported, while a missing one
        // may be reported at once.
        EXPECT_GE(clock.elapsed(), c.minimumMs);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Last().text, u"ＷＥＢカメラの接続を確認する事が出来ませんでした。"_s);
        EXPECT_TRUE(picture.isNull());
        EXPECT_EQ(alive_, 0);
    }
}

} // namespace

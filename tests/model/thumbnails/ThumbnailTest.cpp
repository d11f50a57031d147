// Thumbnails of real pictures and movies written by the test into the IMAGE folder of a
// project whose folder has a Japanese name.
#include "model/imaging/ImagePaths.h"
#include "model/imaging/codecs/Pictures.h"
#include "model/imaging/Thumbnail.h"
#include "tests/model/OpenProjectFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

#include <gtest/gtest.h>

namespace {

using Tavrel::OpenCvPath;

// Each test writes its own source pictures or movies with OpenCV into the 000 folder of an open
// project, asks for the thumbnail path, lets MakeSmallImageFullPath create the file and reads it
// back to check size and pixels. The fixture's helpers keep all these files in one folder, which
// matters because a thumbnail lies beside its source under the same name with "SI" in front.
// Failures are checked twice, by the returned value and by the absence of a file, since a leftover
// file would count as a finished thumbnail on the next call.
class MakeSmallImageFullPath : public ::testing::Test {
protected:
    // The project must be open before its image folder can be named. The subfolder is made here
    // because OpenCV's writers do not create missing folders. A failed ASSERT in SetUp keeps the
    // test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(project_.Opened());
        ASSERT_TRUE(QDir().mkpath(folder()));
    }

    QString folder() const { return project_.ImageFolder() + QStringLiteral("/000"); }
    QString path(const QString& name) const { return folder() + u'/' + name; }

    // A picture of width × height in one colour, written by OpenCV.
    QString writePicture(const QString& name, int width, int height, const cv::Scalar& colour = {30, 90, 200}) const
    {
        // cv::Mat takes rows before columns, so height comes first, whereas cv::Size below takes
        // width first. Colours are in blue, green, red order.
        const cv::Mat picture(height, width, CV_8UC3, colour);
        EXPECT_TRUE(cv::imwrite(OpenCvPath(path(name)), picture));
        return path(name);
    }

    // A short motion-JPEG movie of width × height.
    QString writeMovie(const QString& name, int width, int height) const
    {
        cv::VideoWriter writer(OpenCvPath(path(name)), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10, cv::Size(width, height));
        EXPECT_TRUE(writer.isOpened());
        // Blue rises by 20 from one frame to the next, so the five frames differ.
        for (int i = 0; i < 5; ++i)
            writer.write(cv::Mat(height, width, CV_8UC3, cv::Scalar(20 * i, 100, 180)));
        // Finishes the file before a test opens it for reading.
        writer.release();
        return path(name);
    }

    // The default read mode would convert every picture to three channels, and the check that a
    // thumbnail has lost its alpha channel would then prove nothing.
    static cv::Mat read(const QString& file) { return cv::imread(OpenCvPath(file), cv::IMREAD_UNCHANGED); }

    model_testing::OpenProjectFixture project_;
};

TEST_F(MakeSmallImageFullPath, TheLongerSideBecomesSixtyPixels)
{
    struct Case {
        QString name;
        int width, height;
        bool made;
        int thumbWidth, thumbHeight;
    };
    // The other side follows in proportion: 200 × 120 gives 120 * 60 / 200 = 36. Smaller pictures
    // are enlarged, so 4 × 3 becomes 60 × 45.
    const std::vector<Case> cases = {
        {"wide.jpg", 200, 120, true, 60, 36},
        {"tall.png", 120, 200, true, 36, 60},
        {"small.bmp", 50, 50, true, 60, 60},
        {"JPEG.JPEG", 4, 3, true, 60, 45},
        // 10 * 60 / 1000 is 0 pixels high: no thumbnail, and no file.
        {"strip.jpg", 1000, 10, false, 0, 0},
        {"post.png", 10, 1000, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString source = writePicture(c.name, c.width, c.height);
        const QString thumb = Tavrel::GetSmallImageFullPath(source);
        // The extension is kept as written, including its case: "JPEG.JPEG" gives "SIJPEG.JPEG".
        EXPECT_EQ(thumb, path("SI" + c.name));
        EXPECT_EQ(Tavrel::MakeSmallImageFullPath(thumb, source), c.made);
        EXPECT_EQ(QFileInfo::exists(thumb), c.made);
        if (c.made) {
            const cv::Mat small = read(thumb);
            EXPECT_EQ(small.cols, c.thumbWidth);
            EXPECT_EQ(small.rows, c.thumbHeight);
        }
    }
}

TEST_F(MakeSmallImageFullPath, PngAlphaUpTo240TurnsWhiteAndAbove240KeepsItsColour)
{
    // 60 × 60, so the resize keeps every pixel: left half alpha 240, right half 241.
    cv::Mat picture(60, 60, CV_8UC4, cv::Scalar(40, 80, 160, 240));
    // The rectangle is x, y, width, height, so it covers columns 30 to 59. It is a view on the
    // same pixels, and setTo changes the picture itself.
    picture(cv::Rect(30, 0, 30, 60)).setTo(cv::Scalar(40, 80, 160, 241));
    const QString source = path("alpha.png");
    ASSERT_TRUE(cv::imwrite(OpenCvPath(source), picture));

    const QString thumb = Tavrel::GetSmallImageFullPath(source);
    ASSERT_TRUE(Tavrel::MakeSmallImageFullPath(thumb, source));
    const cv::Mat small = read(thumb);
    ASSERT_EQ(small.channels(), 3);
    // at takes row, then column: column 10 lies in the left half, column 50 in the right. The
    // colour at alpha 241 comes through exactly, so the pixel is either replaced by white or kept,
    // never blended.
    EXPECT_EQ(small.at<cv::Vec3b>(30, 10), cv::Vec3b(255, 255, 255));
    EXPECT_EQ(small.at<cv::Vec3b>(30, 50), cv::Vec3b(40, 80, 160));
}

TEST_F(MakeSmallImageFullPath, FlattensOnlyFourChannelPictures)
{
    // A single-channel picture passes through with its values and channel count unchanged, and
    // that counts as success.
    const cv::Mat grey(2, 3, CV_8UC1, cv::Scalar(7));
    cv::Mat flat;
    EXPECT_TRUE(Tavrel::MakeMatFrom4ChannelMat(grey, flat));
    EXPECT_EQ(flat.channels(), 1);
    EXPECT_EQ(cv::countNonZero(flat != grey), 0);

    // flat still holds the grey 2 × 3 result, so the call also has to give its output a new size
    // and type.
    const cv::Mat transparent(2, 2, CV_8UC4, cv::Scalar(1, 2, 3, 0));
    EXPECT_TRUE(Tavrel::MakeMatFrom4ChannelMat(transparent, flat));
    EXPECT_EQ(flat.type(), CV_8UC3);
    EXPECT_EQ(flat.at<cv::Vec3b>(1, 1), cv::Vec3b(255, 255, 255));
}

TEST_F(MakeSmallImageFullPath, AMovieGetsAJpegOfItsFirstFrame)
{
    const QString movie = writeMovie("clip.AVI", 200, 120);
    // A stored reference is relative to the image folder and uses a backslash. It must lead to the
    // same thumbnail as the movie's full path, with the extension replaced by ".jpg".
    const QString thumb = Tavrel::GetDisplaySmallImageFullPath("000\\clip.AVI");
    EXPECT_EQ(thumb, path("SIclip.jpg"));
    EXPECT_EQ(Tavrel::GetSmallImageFullPath(movie), thumb);

    ASSERT_TRUE(Tavrel::MakeSmallImageFullPath(thumb, movie));
    const cv::Mat small = read(thumb);
    EXPECT_EQ(small.cols, 60);
    EXPECT_EQ(small.rows, 36);
    // Given the movie's own extension, the thumbnail path still ends in ".jpg".
    EXPECT_TRUE(Tavrel::MakeSmallImageFullPath(path("SIclip.AVI"), movie));
    EXPECT_FALSE(QFileInfo::exists(path("SIclip.AVI")));
}

TEST_F(MakeSmallImageFullPath, AMovieTooFlatForAThumbnailLeavesNoFrameBehind)
{
    const QString movie = writeMovie("flat.avi", 1000, 10);
    // Makes sure first that the movie can be read and really has 1000 × 10 frames, so that the
    // refusal below comes from the shape and not from a movie that could not be decoded.
    cv::VideoCapture readable(OpenCvPath(movie));
    cv::Mat frame;
    ASSERT_TRUE(readable.read(frame));
    ASSERT_EQ(frame.size(), cv::Size(1000, 10));
    const QString thumb = Tavrel::GetSmallImageFullPath(movie);
    EXPECT_FALSE(Tavrel::MakeSmallImageFullPath(thumb, movie));
    EXPECT_FALSE(QFileInfo::exists(thumb));
    // An existing thumbnail file is accepted as it is. If the first call had left the extracted
    // frame under the thumbnail's name, this second call would return true.
    EXPECT_FALSE(Tavrel::MakeSmallImageFullPath(thumb, movie)); // and never passes later
}

TEST_F(MakeSmallImageFullPath, FailsWithoutLeavingAFile)
{
    // A valid source for the last two cases, where only the thumbnail path is at fault.
    const QString picture = writePicture("ok.jpg", 20, 20);
    QFile notAMovie(path("broken.avi"));
    ASSERT_TRUE(notAMovie.open(QIODevice::WriteOnly));
    notAMovie.write("not a movie");
    notAMovie.close();
    QFile notAPicture(path("broken.png"));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("not a picture");
    notAPicture.close();
    // A plain file stands where the thumbnail's folder would be. Writing below it fails whatever
    // the user's permissions, which a read-only folder would not guarantee.
    QFile notAFolder(path("file"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();

    struct Case {
        const char* name;
        QString thumb, source;
    };
    const std::vector<Case> cases = {
        {"missing source", path("SIgone.jpg"), path("gone.jpg")},
        {"unopenable movie", path("SIbroken.jpg"), path("broken.avi")},
        {"unreadable picture", path("SIbroken.png"), path("broken.png")},
        {"unwritable folder", path("file/SIok.jpg"), picture},
        {"no thumbnail path", QString(), picture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Tavrel::MakeSmallImageFullPath(c.thumb, c.source));
        EXPECT_FALSE(c.thumb.isEmpty() ? false : QFileInfo::exists(c.thumb));
    }
}

TEST_F(MakeSmallImageFullPath, KeepsAnExistingThumbnail)
{
    const QString source = writePicture("edited.jpg", 200, 120);
    const QString thumb = path("SIedited.jpg");
    QFile old(thumb);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The content is not a picture, so success here means that the existing file was neither
    // decoded nor written again.
    old.write("the old thumbnail");
    old.close();
    EXPECT_TRUE(Tavrel::MakeSmallImageFullPath(thumb, source));
    QFile kept(thumb);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the old thumbnail"));
}

TEST_F(MakeSmallImageFullPath, ReferencesThatLeadOutOfTheImageFolderGiveNoPath)
{
    // The backslash of the stored reference becomes a slash in the full path.
    EXPECT_EQ(Tavrel::GetImageFullPath("000\\a.jpg"), path("a.jpg"));
    EXPECT_EQ(Tavrel::GetDisplaySmallImageFullPath("000\\a.jpg"), path("SIa.jpg"));
    // Dots that are only part of a name stay inside.
    EXPECT_EQ(Tavrel::GetImageFullPath("000\\..a.jpg"), path("..a.jpg"));
    EXPECT_EQ(Tavrel::GetImageFullPath("000\\a.."), path("a.."));
    // Both separators, mixtures of them, absolute paths and a drive letter are covered. The last
    // two references would still resolve to the image folder or a file in it, yet they give no
    // path either: a ".." standing as a whole path component is enough to refuse.
    for (const char* ref : {"..\\tvpro.mdb", "000\\..\\..\\tvpro.mdb", "000/../../x.jpg", "/etc/hosts",
                            "\\etc\\hosts", "C:\\photo.jpg", "..", "000\\..", "000/..\\x.jpg"}) {
        SCOPED_TRACE(ref);
        EXPECT_EQ(Tavrel::GetImageFullPath(QString::fromUtf8(ref)), QString());
        EXPECT_EQ(Tavrel::GetDisplaySmallImageFullPath(QString::fromUtf8(ref)), QString());
    }
}

TEST_F(MakeSmallImageFullPath, DeleteSmallPhotoDeletesOnlyThumbnails)
{
    ASSERT_TRUE(QDir().mkpath(project_.ImageFolder() + QStringLiteral("/001")));
    // The prefix alone does not make a thumbnail; the source must be in the same folder.
    // 000/SIGN.jpg has no GN.jpg beside it, SIorphan.png has no orphan.png, and "SI" has no name
    // after the prefix.
    const QStringList kept = {"000/a.jpg", "000/clip.AVI", "000/SIGN.jpg", "000/p1.jpg", "000/SIorphan.png",
                              "001/b.png", "001/SI"};
    // Each of these has its source beside it. SIclip.jpg belongs to clip.AVI despite the other
    // extension, and 001/SISIGN.jpg belongs to 001/SIGN.jpg, which is itself kept.
    const QStringList thumbnails = {"000/SIa.jpg", "000/SIclip.jpg", "001/SIb.png", "001/SISIGN.jpg"};
    for (const QString& name : kept + thumbnails + QStringList{"001/SIGN.jpg"}) {
        QFile file(project_.ImageFolder() + u'/' + name);
        // Opening for writing creates an empty file, which is enough because the names decide. The
        // file closes when it leaves the loop body, before the deletion runs.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    Tavrel::DeleteSmallPhoto();

    for (const QString& name : kept + QStringList{"001/SIGN.jpg"})
        EXPECT_TRUE(QFileInfo::exists(project_.ImageFolder() + u'/' + name)) << name.toStdString();
    for (const QString& name : thumbnails)
        EXPECT_FALSE(QFileInfo::exists(project_.ImageFolder() + u'/' + name)) << name.toStdString();
}

} // namespace

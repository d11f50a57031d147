// A stored movie viewed full size from the image dialog on an X server, as a person sees it:
// the viewer shows the movie playing each time it opens, and the dialog's own preview plays
// again after each view, for a large movie and a small one. The movie is read where the X
// server shows it, as a person sees it.
#include "imaging/ImageFrm.h"
#include "imaging/ImageSettingFrm.h"

#include "model/AnkenData.h"
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/OnAnXServer.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/TempFolder.h"
#include "tests/support/media/SampleMedia.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What the process writes to its error output while it lives (GStreamer's own reports go
// there, past Qt's message handler); written through to the output when it ends.
class CaughtErrorOutput {
public:
    explicit CaughtErrorOutput(const QString& file) : file_(file)
    {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        if (std::FILE* caught = std::fopen(QFile::encodeName(file).constData(), "w")) {
            ::dup2(::fileno(caught), STDERR_FILENO);
            std::fclose(caught);
        }
    }
    ~CaughtErrorOutput()
    {
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        const QByteArray text = Text();
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
    }
    CaughtErrorOutput(const CaughtErrorOutput&) = delete;
    CaughtErrorOutput& operator=(const CaughtErrorOutput&) = delete;

    QByteArray Text() const
    {
        std::fflush(stderr);
        QFile file(file_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QString file_;
    int saved_ = -1;
};

// The colours of the sample movie's frames (red 180, green 100, a blue that changes from frame
// to frame) the X server shows at the middle of the widget, sampled for `milliseconds`; black
// (nothing drawn) and the panel's own colour are left out.
std::set<QRgb> ColoursShownIn(const QWidget& widget, int milliseconds)
{
    std::set<QRgb> shown;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QTest::qWait(100);
        const QPoint middle = widget.mapToGlobal(widget.rect().center());
        const QImage pixel = QGuiApplication::primaryScreen()->grabWindow(0, middle.x(), middle.y(), 1, 1).toImage();
        const QRgb colour = pixel.isNull() ? 0 : pixel.pixel(0, 0);
        if (std::abs(qRed(colour) - 180) < 40 && std::abs(qGreen(colour) - 100) < 40)
            shown.insert(colour);
    }
    return shown;
}

// Whether the widget shows a movie playing: frames of changing colours within a few seconds.
bool ShowsAMoviePlaying(const QWidget& widget)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 6000)
        if (ColoursShownIn(widget, 1200).size() >= 2)
            return true;
    return false;
}

class ImageViewOnAnXServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::OnAnXServer())
            GTEST_SKIP() << testing_support::kNeedsAnXServer;
        anken_.symbol = u"ABC"_s;
        anken_.DIR = folder_.File(u"project"_s);
        ASSERT_TRUE(QDir().mkpath(Tavrel::GetImageRootPath() + u"/000"_s));
    }

    testing_support::TempFolder folder_;
    registry::ScopedStoreFile store_{folder_.File(u"settings.reg"_s)};
    ClsAnkenData anken_;
    testing_support::ScopedGlobal<ClsAnkenData*> selectAnken_{SelectAnken, &anken_};
};

TEST_F(ImageViewOnAnXServer, EachViewOfAStoredMoviePlaysItAndThePreviewPlaysAfter)
{
    const CaughtErrorOutput errors(folder_.File(u"errors.txt"_s));
    {
        // The person's own showings: the dialog and the viewer run their real modal loops.
        const testing_support::ScopedSeam realLoops(vcl::SetModalResponder, vcl::ModalResponder());
        TImageForm viewer;
        const testing_support::ScopedGlobal<TImageForm*> shownViewer(ImageForm, &viewer);
        TImageSettingForm dialog;
        const struct {
            const char* name;
            QSize size;
        } cases[] = {{"a large movie", {1600, 800}}, {"a small movie", {320, 240}}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const QString ref = u"000\\%1x%2.avi"_s.arg(c.size.width()).arg(c.size.height());
            testing_support::WriteSampleMovie(Tavrel::GetImageFullPath(ref), c.size);
            dialog.PhotoRefPath = ref;
            dialog.PhotoIndex = 0;
            dialog.EditEnable = false;
            QTimer::singleShot(0, &dialog, [&] {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
                EXPECT_TRUE(ShowsAMoviePlaying(*dialog.ImagePanel)) << "the preview plays";
                for (int view = 1; view <= 2; ++view) {
                    SCOPED_TRACE(view);
                    QTimer::singleShot(0, &viewer, [&viewer] {
                        EXPECT_TRUE(QTest::qWaitForWindowExposed(&viewer));
                        EXPECT_TRUE(ShowsAMoviePlaying(viewer)) << "the view plays";
                        viewer.Close();
                    });
                    dialog.ViewBtn->click();
                    EXPECT_TRUE(ShowsAMoviePlaying(*dialog.ImagePanel)) << "the preview plays after the view";
                }
                dialog.CancelBtn->click();
            });
            dialog.ShowModal();
        }
    }
    QTest::qWait(500);
    EXPECT_FALSE(errors.Text().contains("GStreamer-CRITICAL")) << errors.Text().toStdString();
}

} // namespace

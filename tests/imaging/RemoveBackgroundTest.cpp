// Background removal: the canvas, the real script (GrabCut, or a stand-in rembg module when
// one can be imported) started with three arguments, its failures, the wait panel and reset.
#include "imaging/ImagingLinks.h"
#include "imaging/RemoveBackgroundFrm.h"
#include "model/imaging/Codecs.h"

#include "platform/shell/ProgramStart.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testing_support::ScopedSeam;

namespace {

// Drives the background removal dialog from a source picture to a result file, with the tool run
// as a child process or replaced by a starter that writes the result itself. The canvas test comes
// first and needs no dialog: it checks where a picture lands in its panel and what becomes of its
// transparency. The later tests share a fixture that gives the process a temporary folder of its
// own and writes a source picture there. Where a test calls Run, that method shows the dialog,
// presses the button and keeps what it saw in members, which the test reads after the dialog has
// closed.
TEST(BackgroundCanvas, APictureIsFittedCentredAndFlattened)
{
    // A small picture keeps its size and is centred, with halves cut: (797 - 400) / 2 gives 198. A
    // large one shrinks by the tighter side: 1600 by 1200 is scaled by 522 / 1200 to 696 by 522,
    // leaving 50 at the left. 2000 by 100 is bound by its width, so its height becomes 39.85, cut
    // to 39, and its top (522 - 39) / 2 = 241.
    const struct {
        QSize picture, panel;
        QRect place;
    } cases[] = {
        {{400, 300}, {797, 522}, {198, 111, 400, 300}},
        {{1600, 1200}, {797, 522}, {50, 0, 696, 522}},
        {{2000, 100}, {797, 522}, {0, 241, 797, 39}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture.width());
        EXPECT_EQ(Tavrel::CanvasPlace(c.picture, c.panel), c.place);
    }
    // Half transparent, a quarter just above the threshold.
    QImage picture(400, 300, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 0, 0, 255));
    QPainter painter(&picture);
    // Source mode replaces the pixels together with their alpha. The default mode would blend the
    // new colours into the opaque red and leave every alpha at 255, so the threshold would not be
    // tested.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, 200, 300, QColor(0, 0, 200, 100));
    painter.fillRect(200, 0, 200, 150, QColor(0, 200, 0, 241));
    painter.end();
    // The form reads its pictures flattened, as the thumbnails are.
    const testing_support::TempFolder folder;
    const QString path = folder.File(u"half.png"_s);
    ASSERT_TRUE(picture.save(path));
    const QImage canvas = Tavrel::MakeCanvas(Tavrel::ReadFlatPicture(QFile::encodeName(path).toStdString()), {797, 522});
    EXPECT_EQ(canvas.pixel(5, 5), qRgb(192, 192, 192)) << "grey outside";
    // The picture starts at (198, 111) on the canvas, so this is its pixel (50, 50), in the left
    // half of alpha 100. The two checks below read its pixels (300, 50), of alpha 241, and (300,
    // 250), which stayed opaque red.
    EXPECT_EQ(canvas.pixel(198 + 50, 111 + 50), qRgb(255, 255, 255)) << "alpha 100 becomes white";
    EXPECT_EQ(canvas.pixel(198 + 300, 111 + 50), qRgb(0, 200, 0)) << "alpha 241 keeps its colour";
    EXPECT_EQ(canvas.pixel(198 + 300, 111 + 250), qRgb(200, 0, 0));
}

// Holds the form under test and the record of its last run. A test may change SrcImagePath,
// interpreterMissing_ or whileRunning_ before it calls Run, and reads the other members
// afterwards.
class RemoveBackground : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A temporary folder whose name holds blanks, quotes and Japanese, and a working
        // folder elsewhere: the tool must not depend on either.
        temp_ = folder_.File(u"tmp 'a' \"b\" 画像"_s);
        ASSERT_TRUE(QDir().mkpath(temp_));
        previousTemp_ = qgetenv("TMPDIR");
        // The result file is expected below this folder, since Qt takes its temporary path from
        // TMPDIR on Unix. It has to be set before the form picks a name for the result.
        qputenv("TMPDIR", temp_.toUtf8());
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(folder_.Path());
        form_.SrcImagePath = WriteSource(temp_ + u"/source pic.png"_s);
    }
    void TearDown() override
    {
        // The process steps out of folder_ here, because the fixture's members, folder_ among
        // them, are destroyed only after TearDown.
        QDir::setCurrent(previousDir_);
        qputenv("TMPDIR", previousTemp_);
    }

    // A folder holding a stand-in rembg module of the given source, for PYTHONPATH.
    QString StubRembg(const QString& name, const QByteArray& source)
    {
        const QString folder = folder_.File(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        // The file is flushed and closed when this object goes out of scope on return, so the
        // module is complete before a caller starts Python.
        QFile module(folder + u"/rembg.py"_s);
        EXPECT_TRUE(module.open(QIODevice::WriteOnly));
        module.write(source);
        return folder;
    }

    // A red disc on a plain, lightly noisy pale background.
    static QString WriteSource(const QString& path)
    {
        QImage picture(200, 160, QImage::Format_RGB888);
        // The fixed seed makes the same picture on each run. The noise n lies between -6 and 6 and
        // is added to all three channels alike, so red stays within 219 to 231 and the background
        // never comes near the disc's red.
        QRandomGenerator noise(7);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const int n = noise.bounded(-6, 7);
                picture.setPixel(x, y, qRgb(225 + n, 230 + n, 235 + n));
            }
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(200, 30, 20));
        painter.setPen(Qt::NoPen);
        // The disc covers about x 55 to 145 and y 35 to 125. The tests can therefore take the
        // corners as background and (100, 80) as the object.
        painter.drawEllipse(QPoint(100, 80), 45, 45);
        painter.end();
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    // Presses 背景除去 on the shown form, recording the start, the boxes and the wait panel.
    void Run(testing_support::ScriptedBoxes& boxes, const QString& pathVariable = {})
    {
        // The wait panel is replaced by a record of its calls. A panel asked for over a widget
        // other than the form is noted as "?", which fails the comparison with show and hide.
        ScopedSeam links(Tavrel::SetImagingLinks, Tavrel::ImagingLinks{[this](QWidget* over) { panel_ << (over == &form_ ? u"show"_s : u"?"_s); },
                                                                       [this] { panel_ << u"hide"_s; }});
        // The request is recorded as the form made it and then really run. For a missing
        // interpreter only the copy gets a path that does not exist, so started_ still tells what
        // the form asked for.
        ScopedSeam starter(shell::SetProgramStarter, [this](const shell::StartRequest& request) {
            started_.push_back(request);
            shell::StartRequest run = request;
            if (interpreterMissing_)
                run.program = folder_.File(u"no/python3"_s);
            return shell::StartProgramWithQProcess(run);
        });
        const QByteArray previousPath = qgetenv("PATH");
        if (!pathVariable.isNull())
            qputenv("PATH", pathVariable.toUtf8());
        testing_support::ScriptedModal modal;
        modal.On<TremoveBackgroundForm>([&](TremoveBackgroundForm& f) {
            EXPECT_FALSE(f.ApplyBtn->isEnabled());
            // The timer has to be set before the press, because click() returns only when the run
            // is over. It fires 300 ms later from the event loop that the form keeps turning while
            // the tool works.
            if (whileRunning_)
                QTimer::singleShot(300, &f, [&f, this] { whileRunning_(f); });
            f.removeBackgroundBtn->click();
            // The outcome is read before Apply is pressed, while the dialog is still up. The
            // picture is loaded into memory here, so later checks do not depend on the file.
            applied_ = f.ApplyBtn->isEnabled();
            result_ = f.DstImagePath;
            resultImage_ = QImageReader(f.DstImagePath).read();
            if (applied_)
                f.ApplyBtn->click();
        });
        result = form_.ShowModal();
        qputenv("PATH", previousPath);
        static_cast<void>(boxes);
    }

    // Declared first, so it is built before the other members and destroyed after them.
    testing_support::TempFolder folder_;
    QString temp_;
    QByteArray previousTemp_;
    QString previousDir_;
    TremoveBackgroundForm form_;
    QStringList panel_;
    // Grows with each Run of a test and is not emptied between them, so a test that runs twice has
    // to count both starts.
    std::vector<shell::StartRequest> started_;
    bool interpreterMissing_ = false;
    std::function<void(TremoveBackgroundForm&)> whileRunning_;
    bool applied_ = false;
    QString result_;
    QImage resultImage_;
    int result = mrNone;
};

TEST_F(RemoveBackground, TheScriptGetsThreeArgumentsAndLeavesAFourChannelPng)
{
    testing_support::ScriptedBoxes boxes;
    // Debian's interpreter by its path, whose OpenCV the install step provides: a Python of
    // the user's own standing first on PATH is not the one run.
    Run(boxes);
    // An assertion that stops the test, since the lines below index the first request and its
    // three arguments.
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].program, u"/usr/bin/python3"_s);
    ASSERT_EQ(started_[0].arguments.size(), 3);
    // The working folder was moved away in SetUp, so a relative script path would not be found by
    // the child process.
    EXPECT_TRUE(QDir::isAbsolutePath(started_[0].arguments[0]));
    EXPECT_TRUE(QFile::exists(started_[0].arguments[0]));
    EXPECT_EQ(started_[0].arguments[1], form_.SrcImagePath);
    EXPECT_EQ(started_[0].arguments[2], result_);
    EXPECT_TRUE(started_[0].wait);
    EXPECT_TRUE(result_.startsWith(temp_ + u"/TV"_s) && result_.endsWith(u".png"_s)) << result_.toStdString();
    EXPECT_EQ(panel_, (QStringList{u"show"_s, u"hide"_s}));
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_TRUE(applied_);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(form_.DstImagePath, result_) << "left for the caller";
    ASSERT_TRUE(resultImage_.hasAlphaChannel());
    ASSERT_EQ(resultImage_.size(), QSize(200, 160));
    // The points lie one pixel inside the edges, well away from the disc, so the cut has to make
    // them fully transparent.
    for (const QPoint corner : {QPoint(1, 1), QPoint(198, 1), QPoint(1, 158), QPoint(198, 158)})
        EXPECT_EQ(qAlpha(resultImage_.pixel(corner)), 0) << corner.x() << "," << corner.y();
    EXPECT_EQ(qAlpha(resultImage_.pixel(100, 80)), 255) << "the object is kept";
}

TEST_F(RemoveBackground, AnImportableRembgIsUsed)
{
    // This remove() ignores the picture it is given and returns the bytes of marker.png, found
    // beside the module itself.
    const QString stub = StubRembg(u"stub"_s, "import os\ndef remove(data):\n    return open(os.path.join(os.path.dirname(__file__), 'marker.png'), 'rb').read()\n");
    QImage marker(7, 5, QImage::Format_ARGB32);
    marker.fill(qRgba(1, 2, 3, 4));
    ASSERT_TRUE(marker.save(stub + u"/marker.png"_s));
    const QByteArray previous = qgetenv("PYTHONPATH");
    qputenv("PYTHONPATH", stub.toUtf8());
    testing_support::ScriptedBoxes boxes;
    Run(boxes);
    qputenv("PYTHONPATH", previous);
    ASSERT_TRUE(applied_);
    // The source is 200 by 160, so a result of 7 by 5 can only be the marker, which proves that
    // the module was used and not GrabCut.
    EXPECT_EQ(resultImage_.size(), QSize(7, 5));
}

// Tells two failures apart by their boxes: a tool that cannot be started, and one that starts but
// leaves no result. The details must carry the cause, which for the second is the Python error
// text.
TEST_F(RemoveBackground, NoInterpreterOrNoResultGivesItsBoxAndKeepsTheSource)
{
    const QString broken = StubRembg(u"broken"_s, "def remove(data):\n    raise RuntimeError('no model')\n");
    const struct {
        const char* name;
        bool missing;       // the interpreter cannot be started
        QString pythonPath; // PYTHONPATH
        QString box;
        QString reason;     // a part of the box's details
    } cases[] = {
        {"no python3", true, {}, u"rembgの使用中にエラーが発生しました、\npython、rembgが正しくインストールされているか確認して下さい。"_s, u"を起動できません"_s},
        {"rembg fails", false, broken, u"rembgから実行結果が出力されていませんでした、\npython、rembgが正しくインストールされているか確認して下さい。"_s, u"RuntimeError: no model"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray previous = qgetenv("PYTHONPATH");
        // An empty path leaves PYTHONPATH as it was, since the first case never gets as far as
        // Python.
        if (!c.pythonPath.isEmpty())
            qputenv("PYTHONPATH", c.pythonPath.toUtf8());
        testing_support::ScriptedBoxes boxes;
        // The box is shown once the wait panel has gone, not under it.
        QStringList panelWhileBoxShown;
        // The callback runs when the box comes up and copies the panel's record at that moment. If
        // the form showed the box before hiding the panel, the copy would hold only "show".
        boxes.AnswerAfter([&] { panelWhileBoxShown = panel_; }, vcl::IDOK);
        // Both cases use the same fixture, so without this the second would find four entries
        // instead of two.
        panel_.clear();
        interpreterMissing_ = c.missing;
        Run(boxes);
        qputenv("PYTHONPATH", previous);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Last().text, c.box);
        EXPECT_TRUE(boxes.Last().details.contains(c.reason)) << boxes.Last().details.toStdString();
        EXPECT_FALSE(applied_);
        EXPECT_EQ(result, mrCancel);
        EXPECT_EQ(panel_, (QStringList{u"show"_s, u"hide"_s}));
        EXPECT_EQ(panelWhileBoxShown, (QStringList{u"show"_s, u"hide"_s}));
    }
}

// The tool takes its time and fails: 閉じる ends it at once and closes the dialog with no box;
// left to fail, the box gives the tool's own reason.
TEST_F(RemoveBackground, ASlowFailingToolCanBeClosedAndOtherwiseTellsItsReason)
{
    // Three seconds of sleep leave ample time for a press at 300 ms to fall within the run, and
    // the error afterwards gives the second block a reason to look for.
    const QString slow = StubRembg(u"slow"_s, "import time\ndef remove(data):\n    time.sleep(3)\n    raise RuntimeError('model missing')\n");
    const QByteArray previous = qgetenv("PYTHONPATH");
    qputenv("PYTHONPATH", slow.toUtf8());
    {
        SCOPED_TRACE("closed");
        testing_support::ScriptedBoxes boxes;
        QElapsedTimer clock;
        clock.start();
        whileRunning_ = [](TremoveBackgroundForm& f) { QTest::mouseClick(f.closeBtn, Qt::LeftButton); };
        Run(boxes);
        // The tool alone would take more than 3 seconds, so staying below 2.5 shows that the form
        // did not wait for it to finish.
        EXPECT_LT(clock.elapsed(), 2500);
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_FALSE(applied_);
        EXPECT_EQ(result, mrCancel);
    }
    {
        SCOPED_TRACE("other presses during the run");
        testing_support::ScriptedBoxes boxes;
        boxes.Answer(vcl::IDOK);
        whileRunning_ = [](TremoveBackgroundForm& f) { QTest::mouseClick(f.removeBackgroundBtn, Qt::LeftButton); };
        Run(boxes);
        // One start comes from the closed run above and one from this run. A third would mean that
        // the press during the run had started the tool again.
        EXPECT_EQ(started_.size(), 2u) << "the second press started nothing";
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_TRUE(boxes.Last().details.contains(u"RuntimeError: model missing"_s)) << boxes.Last().details.toStdString();
        EXPECT_FALSE(applied_);
    }
    qputenv("PYTHONPATH", previous);
}

// GrabCut takes 8-bit pictures only: a 16-bit PNG is brought down first.
TEST_F(RemoveBackground, ASixteenBitPictureIsFreedOfItsBackgroundToo)
{
    // This format holds four channels of 16 bits, 64 bits a pixel, and is saved as a 16-bit PNG.
    QImage deep = QImage(form_.SrcImagePath).convertToFormat(QImage::Format_RGBX64);
    const QString source = temp_ + u"/deep.png"_s;
    ASSERT_TRUE(deep.save(source));
    // Makes sure the depth survived saving and reading back. With an 8-bit file the test would
    // pass without touching the conversion.
    ASSERT_EQ(QImageReader(source).read().depth(), 64);
    form_.SrcImagePath = source;
    testing_support::ScriptedBoxes boxes;
    Run(boxes);
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_TRUE(applied_);
    EXPECT_EQ(qAlpha(resultImage_.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(resultImage_.pixel(100, 80)), 255);
}

TEST_F(RemoveBackground, ResetShowsTheSourceAgainAndDeletesTheResult)
{
    // No process is started: the starter writes a small transparent picture to the third argument,
    // where the tool would leave its result, and returns whether that worked.
    ScopedSeam starter(shell::SetProgramStarter, [](const shell::StartRequest& request) {
        QImage done(10, 10, QImage::Format_ARGB32);
        done.fill(Qt::transparent);
        return done.save(request.arguments.value(2), "PNG");
    });
    testing_support::ScriptedModal modal;
    QString resultFile;
    modal.On<TremoveBackgroundForm>([&](TremoveBackgroundForm& f) {
        f.removeBackgroundBtn->click();
        // The path is kept before the reset, which empties DstImagePath; otherwise there would be
        // no name left to look for.
        resultFile = f.DstImagePath;
        EXPECT_TRUE(f.ApplyBtn->isEnabled());
        f.resetBtn->click();
        EXPECT_FALSE(QFile::exists(resultFile));
        EXPECT_TRUE(f.DstImagePath.isEmpty());
        EXPECT_FALSE(f.ApplyBtn->isEnabled());
        EXPECT_FALSE(f.resetBtn->isEnabled());
        // The 200 by 160 source is centred on a canvas of 797 by 522, so it starts at (298, 181)
        // and its middle (100, 80) lands at (398, 261).
        EXPECT_EQ(f.SrcPanel->Canvas.pixel(398, 261), qRgb(200, 30, 20)) << "the source's object in the middle";
        f.closeBtn->click();
    });
    EXPECT_EQ(form_.ShowModal(), mrCancel);
    // Guards the check on the deleted file above, which an empty name would also satisfy.
    EXPECT_FALSE(resultFile.isEmpty());

    form_.SrcImagePath = folder_.File(u"missing.png"_s);
    testing_support::ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    // The handler presses nothing, so the box has to come from showing the form with a source it
    // cannot read.
    modal.On<TremoveBackgroundForm>([](TremoveBackgroundForm&) {});
    EXPECT_EQ(form_.ShowModal(), mrCancel);
    EXPECT_EQ(boxes.Last().text, u"画像の取り込みに失敗しました。\n処理を中止します。"_s);
}

} // namespace

// The image and movie dialog pressed through its buttons: what OK stores and hands back for
// each way of filling the slot, the clipboard's cases, a failed movie copy, the view-only
// mode, the editor menu and a stand-in editor, a scan, a camera picture and a background
// removal.
#include "imaging/ImageFrm.h"
#include "imaging/ImageSettingFrm.h"
#include "imaging/RemoveBackgroundFrm.h"

#include "model/AnkenData.h"
#include "model/Globals.h"
#include "model/StartSettings.h"
#include "model/imaging/ImagePaths.h"
#include "platform/capture/FrameSource.h"
#include "platform/registry/RegistryStore.h"
#include "platform/shell/FilePicker.h"
#include "platform/shell/ProgramStart.h"
#include "platform/twain/DsmEntry.h"
#include "platform/twain/SourceDialog.h"
#include "tests/platform/twain/SaneTestBackend.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TempFolder.h"
#include "tests/support/media/SampleMedia.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::ScopedSeam;
using testing_support::ScriptedBoxes;

namespace {

// Runs the image dialog modally with its outside world replaced: each test scripts the button
// presses, and scoped seams stand in for the file picker, the program starter, the camera or the
// scanner chooser. Pictures and movies are real files in a temporary project, so a test can look
// at what OK left on disk. What the dialog hands back lands as text in calls_, and the size of the
// full-size viewer in viewed_. Answers for message boxes must be queued before the press that
// raises them.
class ImageDialog : public ::testing::Test {
protected:
    // Builds the project the dialog stores into. The project folder is set first because the image
    // root is derived from it; the tests rely on that root being project/IMAGE when they place
    // stored files by hand.
    void SetUp() override
    {
        anken_.symbol = u"ABC"_s;
        anken_.DIR = folder_.File(u"project"_s);
        // Folder 000 exists from the start, so tests can write stored files into it and list it. A
        // failure here ends the test before the dialog is touched.
        ASSERT_TRUE(QDir().mkpath(Tavrel::GetImageRootPath() + u"/000"_s));
        // Both callbacks write one line per call, such as "intake 1 000\kept.jpg" or "release 1".
        // Tests compare these lines whole, and IntakeRef cuts the reference out of them, so the
        // wording and the single spaces matter.
        form_.PhotographIntake = [this](int slot, const UnicodeString& ref) { calls_ << u"intake %1 %2"_s.arg(slot).arg(ref); };
        form_.PhotographRelease = [this](int slot) { calls_ << u"release %1"_s.arg(slot); };
        form_.PhotoIndex = 1;
        form_.EditEnable = true;
        // The viewer and the background removal form are reached through globals. They point at
        // members of this fixture, which is why TearDown clears them before those members are
        // destroyed.
        ImageForm = &viewer_;
        removeBackgroundForm = &remover_;
    }
    void TearDown() override
    {
        ImageForm = nullptr;
        removeBackgroundForm = nullptr;
    }

    // Shows the dialog for the slot's reference and plays the person; the result.
    int Show(const QString& ref, const std::function<void(TImageSettingForm&)>& script)
    {
        // The reference must be set before the form is shown; an empty one means an empty slot.
        // The script runs while the dialog is open, so whatever it reads from the form is the live
        // state, while checks on calls_ and viewed_ can wait until Show returns.
        form_.PhotoRefPath = ref;
        testing_support::ScriptedModal modal;
        modal.On<TImageSettingForm>([&](TImageSettingForm& f) { script(f); });
        // Answers the full-size viewer, which opens as a second modal form when a script presses
        // ViewBtn. Without ViewBtn it does not run and viewed_ keeps its earlier value.
        modal.On<TImageForm>([this](TImageForm& viewer) {
            // A movie's size comes from its player once it plays.
            if (!viewer.MediaPlayer->FileName().isEmpty()) {
                // Waits up to ten seconds for the viewer to take on the movie's size; reading it
                // straight away could record the size from before the player had answered. A
                // picture has no file name in the player and skips the wait.
                EXPECT_TRUE(QTest::qWaitFor([&] { return viewer.size() == viewer.MediaPlayer->VideoSize(); }, 10000));
            }
            viewed_ = viewer.size();
        });
        return form_.ShowModal();
    }
    QString Stored(const QString& ref) const { return Tavrel::GetImageFullPath(ref); }
    // The name may carry folders below the temporary one: "project/IMAGE/000/kept.jpg" puts the
    // picture straight into the store, where the dialog finds it as 000\kept.jpg, while a bare
    // name gives a file outside the project to pick or paste.
    QString Picture(const QString& name, const QColor& colour, int width = 80, int height = 60) const
    {
        const QString path = folder_.File(name);
        testing_support::WriteSamplePicture(path, width, height, colour);
        return path;
    }
    // A sample movie of the name, which the open dialog answers with while the seam lives.
    QString Movie(const QString& name) const
    {
        const QString path = folder_.File(name);
        testing_support::WriteSampleMovie(path);
        return path;
    }
    // Lets the open dialog answer with one fixed file. The path is captured by value, so it does
    // not depend on the caller's string; the returned seam has to be kept in a variable, as the
    // replacement lasts only as long as that object.
    static ScopedSeam<shell::FilePicker> Picking(const QString& file)
    {
        return ScopedSeam<shell::FilePicker>(shell::SetFilePicker, [file](const shell::FilePickRequest&) -> std::optional<QString> { return file; });
    }
    // An executable shell script of the given text.
    QString Script(const QString& name, const QByteArray& text) const
    {
        const QString path = folder_.File(name);
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(text);
        // Closed before it is made executable and run: the text has to be flushed to disk, and
        // Linux refuses to execute a file that is still open for writing.
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    // Every program start recorded in started_ and run for real, while it lives.
    ScopedSeam<shell::ProgramStarter> RecordedStarts()
    {
        // The request is noted before the program runs, so it is on record whatever the run
        // returns. The real start is needed where a test depends on what the script does to the
        // file it is given.
        return ScopedSeam<shell::ProgramStarter>(shell::SetProgramStarter, [this](const shell::StartRequest& r) {
            started_.push_back(r);
            return shell::StartProgramWithQProcess(r);
        });
    }
    // The reference handed back by the last intake.
    QString IntakeRef() const { return calls_.isEmpty() ? QString() : calls_.last().section(u' ', 2); }

    // The order of these members counts. The folder comes first because the settings file lies in
    // it, and the project data comes before the global that points to it. Destruction runs
    // backwards, so the forms go before the global is restored, and the folder goes last.
    testing_support::TempFolder folder_;
    registry::ScopedStoreFile store_{folder_.File(u"settings.reg"_s)};
    ClsAnkenData anken_;
    testing_support::ScopedGlobal<ClsAnkenData*> selectAnken_{SelectAnken, &anken_};
    TImageForm viewer_;
    TremoveBackgroundForm remover_;
    TImageSettingForm form_;
    QStringList calls_;
    QSize viewed_;
    std::vector<shell::StartRequest> started_;
};

// Runs one table of ways to fill the slot through the same steps: show, fill, OK. Content that was
// already stored must come back under its old reference, an empty slot must be released, and new
// content must appear as a file in folder 000 with the expected extension.
TEST_F(ImageDialog, OkStoresEachKindOfContentInItsFormatAndHandsItBack)
{
    // Written directly into the store, so the rows using 000\kept.jpg start with a slot that is
    // already filled.
    const QString kept = Picture(u"project/IMAGE/000/kept.jpg"_s, Qt::green);
    const QString movie = folder_.File(u"clip.AVI"_s);
    testing_support::WriteSampleMovie(movie);
    // A format Qt reads that is none of the three (as GIF or TIFF would be).
    const QString other = folder_.File(u"scan.ppm"_s);
    QImage otherPicture(30, 20, QImage::Format_RGB32);
    otherPicture.fill(Qt::blue);
    ASSERT_TRUE(otherPicture.save(other));
    const QString jpeg = Picture(u"photo.jpg"_s, Qt::red);

    std::optional<QString> picked;
    // Captures picked by reference, so each row can set its own answer just before pressing the
    // open button.
    ScopedSeam picker(shell::SetFilePicker, [&](const shell::FilePickRequest&) { return picked; });
    const struct {
        const char* name;
        QString ref;
        std::function<void(TImageSettingForm&)> fill;
        QString call;      // "release 1", "intake 1 <ref>", or the stored extension when new
        // Expected pixel width of the stored picture; 0 skips the check, for movies and for rows
        // that store nothing new.
        int width;
    } cases[] = {
        {"the kept file", u"000\\kept.jpg"_s, [](TImageSettingForm&) {}, u"intake 1 000\\kept.jpg"_s, 0},
        {"an empty slot", {}, [](TImageSettingForm&) {}, u"release 1"_s, 0},
        {"the slot emptied", u"000\\kept.jpg"_s, [](TImageSettingForm& f) { f.ImgReleaseBtn->click(); }, u"release 1"_s, 0},
        {"a pasted bitmap", {}, [](TImageSettingForm& f) {
             // Plain pixels with no file behind them, which the dialog stores as .bmp. The width
             // of 40 differs from the other rows, so a picture left over from another row would
             // not pass.
             QImage bitmap(40, 30, QImage::Format_RGB32);
             bitmap.fill(Qt::yellow);
             QApplication::clipboard()->setImage(bitmap);
             f.PasteBtn->click();
         }, u".bmp"_s, 40},
        {"a pasted JPEG file", {}, [&](TImageSettingForm& f) {
             // The clipboard takes ownership of the mime data, so it is not deleted here. It
             // carries a file address instead of pixels, and the stored file therefore keeps the
             // .jpg extension and the sample's default width of 80.
             auto* data = new QMimeData;
             data->setUrls({QUrl::fromLocalFile(jpeg)});
             QApplication::clipboard()->setMimeData(data);
             f.PasteBtn->click();
         }, u".jpg"_s, 80},
        {"another format opened", {}, [&](TImageSettingForm& f) {
             picked = other;
             f.ImgSettingBtn->click();
         }, u".png"_s, 30},
        {"a movie opened", {}, [&](TImageSettingForm& f) {
             // The movie keeps its extension as written: the comparison with ".AVI" is
             // case-sensitive, so a stored name ending in ".avi" would fail.
             picked = movie;
             f.ImgSettingBtn->click();
         }, u".AVI"_s, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls_.clear();
        const int result = Show(c.ref, [&](TImageSettingForm& f) {
            c.fill(f);
            f.OkBtn->click();
        });
        EXPECT_EQ(result, mrOk);
        // Exactly one callback for each OK. This is an ASSERT because the lines below index
        // calls_[0].
        ASSERT_EQ(calls_.size(), 1);
        // A leading dot marks new content. The name given to a new file is not known beforehand,
        // so only the folder and the extension are compared; the other rows compare the whole
        // line, as in "intake 1 000\kept.jpg".
        if (c.call.startsWith(u'.')) {
            EXPECT_TRUE(calls_[0].startsWith(u"intake 1 000\\"_s)) << calls_[0].toStdString();
            EXPECT_TRUE(IntakeRef().endsWith(c.call)) << IntakeRef().toStdString();
            ASSERT_TRUE(QFile::exists(Stored(IntakeRef())));
            if (c.width > 0) {
                EXPECT_EQ(QImageReader(Stored(IntakeRef())).size().width(), c.width);
            }
        } else {
            EXPECT_EQ(calls_[0], c.call);
        }
    }
    EXPECT_TRUE(QFile::exists(movie)) << "copied, not moved";
    EXPECT_TRUE(QFile::exists(kept));
}

// Presses paste with a clipboard the dialog cannot use and expects the matching box, a slot still
// labelled as unset, and no callback, since OK is not pressed.
TEST_F(ImageDialog, ClipboardWithoutOnePictureGivesItsBox)
{
    const struct {
        const char* name;
        std::function<void()> fill;
        QString box;
    } cases[] = {
        {"two files", [this] {
             auto* data = new QMimeData;
             // Two picture files, each usable by itself, so the refusal can come only from their
             // number.
             data->setUrls({QUrl::fromLocalFile(Picture(u"a.png"_s, Qt::red)), QUrl::fromLocalFile(Picture(u"b.png"_s, Qt::blue))});
             QApplication::clipboard()->setMimeData(data);
         }, u"コピーする画像ファイルは一つにしてください"_s},
        {"text only", [] { QApplication::clipboard()->setText(u"no picture"_s); }, u"画像がクリップボードに存在しません"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fill();
        ScriptedBoxes boxes;
        boxes.Answer(vcl::IDOK);
        Show({}, [](TImageSettingForm& f) {
            f.PasteBtn->click();
            EXPECT_EQ(f.ImagePanel->Caption(), u"画像/動画未設定"_s);
        });
        EXPECT_EQ(boxes.Last().text, c.box);
        EXPECT_TRUE(calls_.isEmpty());
    }
    QApplication::clipboard()->setText(u"usable"_s);
    EXPECT_EQ(QApplication::clipboard()->text(), u"usable"_s) << "the clipboard stays usable";
}

// Removes the chosen movie between opening it and pressing OK, so the copy into the store is what
// fails. The dialog must then stay open, hand nothing back and leave nothing in the folder.
TEST_F(ImageDialog, AFailedMovieCopyKeepsTheDialogOpenWithNothingHandedBack)
{
    const QString movie = Movie(u"gone.avi"_s);
    const auto picker = Picking(movie);
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    Show({}, [&](TImageSettingForm& f) {
        f.ImgSettingBtn->click();
        // Inside the script an ASSERT leaves only the lambda, not the test, so the checks after
        // Show still run if the removal fails.
        ASSERT_TRUE(QFile::remove(movie)); // gone before OK, as a removed stick would be
        f.OkBtn->click();
        EXPECT_EQ(f.ModalResult(), mrNone) << "stays open";
    });
    EXPECT_EQ(boxes.Last().text, u"動画の保存に失敗しました"_s);
    EXPECT_TRUE(calls_.isEmpty());
    EXPECT_TRUE(QDir(Tavrel::GetImageRootPath() + u"/000"_s).entryList(QDir::Files).isEmpty()) << "no partial file";
}

// Breaks the store in two ways and expects a different box for each. The row that fills the folder
// comes last, because its files and the blocking file stay in place afterwards.
TEST_F(ImageDialog, AStorageFailureShowsItsReasonsBoxAndKeepsTheDialogOpen)
{
    const QString movie = folder_.File(u"m.avi"_s);
    testing_support::WriteSampleMovie(movie);
    const QString picture = Picture(u"p.png"_s, Qt::red);
    const struct {
        const char* name;
        QString chosen;
        // Called just before the dialog is shown, so the project is whole while the sample files
        // are made.
        std::function<void()> breakStore;
        QString box;
    } cases[] = {
        {"a picture without a project folder", picture, [this] { anken_.DIR.clear(); },
         u"画像を保存する初期フォルダの作成に失敗しました。"_s},
        {"a movie when the full folder has no next one", movie, [this] {
             const QString root = Tavrel::GetImageRootPath();
             // Creates f0.png to f255.png, 256 files, which makes folder 000 count as full and
             // forces the dialog to ask for folder 001. An ordinary file already has that name, so
             // the folder cannot be made.
             for (int i = 0; i < 256; ++i) {
                 QFile entry(root + u"/000/f%1.png"_s.arg(i));
                 ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
             }
             QFile blocker(root + u"/001"_s); // a file where the next folder would go
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
         }, u"動画を保存するフォルダの新規作成に失敗しました。"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakStore();
        ScopedSeam picker(shell::SetFilePicker, [&](const shell::FilePickRequest&) -> std::optional<QString> { return c.chosen; });
        ScriptedBoxes boxes;
        boxes.Answer(vcl::IDOK);
        Show({}, [](TImageSettingForm& f) {
            f.ImgSettingBtn->click();
            f.OkBtn->click();
            EXPECT_EQ(f.ModalResult(), mrNone) << "stays open";
        });
        EXPECT_EQ(boxes.Last().text, c.box);
        EXPECT_TRUE(calls_.isEmpty());
        // The first row cleared the project folder, and the next one needs it to find the image
        // root.
        anken_.DIR = folder_.File(u"project"_s);
    }
}

// Opens a stored picture with editing turned off. Looking at it, reading its path and copying that
// path must still work, while the buttons that would change the slot are disabled and OK is
// hidden.
TEST_F(ImageDialog, ViewOnlyDisablesTheContentButtonsAndHidesOk)
{
    // Larger than the usual 80 by 60 sample, so the viewer size checked below can only come from
    // this picture.
    Picture(u"project/IMAGE/000/v.png"_s, Qt::cyan, 1024, 768);
    form_.EditEnable = false;
    Show(u"000\\v.png"_s, [](TImageSettingForm& f) {
        for (TButton* b : {f.ImgSettingBtn, f.ImgReleaseBtn, f.PasteBtn, f.ScanerBtn, f.WEBCameraBtn, f.removeBackgroundBtn})
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        EXPECT_FALSE(f.OkBtn->isVisible());
        EXPECT_TRUE(f.ViewBtn->isEnabled());
        EXPECT_EQ(f.ImagePathEdit->Text(), Tavrel::GetImageFullPath(u"000\\v.png"_s));
        // Copied while the dialog is open and checked after it has closed, so the path has to
        // remain on the clipboard.
        f.CopyPathBtn->click();
        f.ViewBtn->click();
    });
    EXPECT_EQ(viewed_, QSize(1024, 768)) << "the viewer at the picture's size";
    EXPECT_EQ(QApplication::clipboard()->text(), Tavrel::GetImageFullPath(u"000\\v.png"_s));
}

TEST_F(ImageDialog, TheFullSizeViewOpensAtTheMoviesOwnSize)
{
    Movie(u"project/IMAGE/000/stored.avi"_s);
    const auto picker = Picking(Movie(u"opened.avi"_s));
    const struct {
        const char* name;
        QString ref;
        bool open;
    } cases[] = {{"a stored movie", u"000\\stored.avi"_s, false}, {"a movie opened", {}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each row; otherwise the 64 by 48 recorded by the first row would let the
        // second pass without a viewer ever opening.
        viewed_ = {};
        Show(c.ref, [&](TImageSettingForm& f) {
            if (c.open)
                f.ImgSettingBtn->click();
            f.ViewBtn->click();
            // Leaves with Cancel: the opened movie is viewed before anything has been stored.
            f.CancelBtn->click();
        });
        EXPECT_EQ(viewed_, QSize(64, 48)) << "the sample movie's own size";
    }
}

// Covers the editor entry from the setting to the stored result: hidden without a program path,
// shown with one, and after a run the dialog holds what the editor wrote, which OK then saves.
TEST_F(ImageDialog, TheEditorMenuNeedsBothValuesAndAStandInEditorsEditIsShown)
{
    // The stand-in editor paints the picture it is given blue and ends.
    const QString blue = Picture(u"blue.jpg"_s, Qt::blue);
    // The %1 is filled with the path of the blue picture, while "$1" is the temporary file the
    // dialog passes to the editor. The script overwrites that file and ends, which is all the
    // dialog sees of an edit.
    const QString editor = Script(u"editor.sh"_s, u"#!/bin/sh\ncp '%1' \"$1\"\n"_s.arg(blue).toUtf8());
    const auto starter = RecordedStarts();
    const std::vector<shell::StartRequest>& started = started_;
    const QString red = Picture(u"red.png"_s, Qt::red);
    ScopedSeam picker(shell::SetFilePicker, [&](const shell::FilePickRequest&) -> std::optional<QString> { return red; });

    Tavrel::SaveImgEdit(u"ペイント"_s, QString());
    Show({}, [&](TImageSettingForm& f) {
        f.ImgSettingBtn->click();
        // The menu entries are worked out when the menu pops up, so this has to be called again
        // after each settings change before the entry's state or text is read.
        f.PopupMenuPopup();
        EXPECT_FALSE(f.EditImageMenu->isVisible()) << "no path";
        Tavrel::SaveImgEdit(u"ペイント"_s, editor);
        f.PopupMenuPopup();
        EXPECT_TRUE(f.EditImageMenu->isVisible());
        EXPECT_EQ(f.EditImageMenu->text(), u"「ペイント」で編集(&E)"_s);
        f.EditImageMenu->trigger();
        const QImage& shown = f.Image->Picture().BitmapView();
        // The picture has been through JPEG, which does not keep exact values, so the pixel is
        // tested against limits. The point (40, 30) is the middle of the 80 by 60 sample.
        EXPECT_GT(qBlue(shown.pixel(40, 30)), 200);
        EXPECT_LT(qRed(shown.pixel(40, 30)), 60);
        // Type 2 goes with the .jpg reference checked after OK. The camera test sees the other two
        // values: 1 while the picture came from the camera and 3 once the slot is stored as .png.
        EXPECT_EQ(f.ImageType, 2);
        f.OkBtn->click();
    });
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, editor);
    ASSERT_EQ(started[0].arguments.size(), 1);
    EXPECT_TRUE(started[0].wait);
    EXPECT_FALSE(QFile::exists(started[0].arguments[0])) << "the temporary copy is gone";
    EXPECT_TRUE(IntakeRef().endsWith(u".jpg"_s));
}

// An editor that hands the file to another process and returns at once: the temporary picture
// stays while the dialog is open (that process still has it), and goes when the dialog closes.
// An editor that ends badly is told, with its own words.
TEST_F(ImageDialog, TheEditorsTemporaryPictureStaysWhileTheDialogIsOpenAndAFailedEditorIsTold)
{
    // The background part opens the file and holds it for two seconds while the script itself
    // returns 0 at once. Its output goes to /dev/null, so it does not keep the dialog's output
    // pipes open after the script has ended.
    const QString handOff = Script(u"handoff.sh"_s, "#!/bin/sh\n( exec 3<\"$1\"; sleep 2 ) >/dev/null 2>&1 &\nexit 0\n");
    // Writes its reason to the error stream and ends with code 3; both must turn up in the details
    // of the failure box.
    const QString failing = Script(u"failing.sh"_s, "#!/bin/sh\necho 'cannot open display' >&2\nexit 3\n");
    const auto starter = RecordedStarts();
    const std::vector<shell::StartRequest>& started = started_;
    const QString red = Picture(u"red.png"_s, Qt::red);
    ScopedSeam picker(shell::SetFilePicker, [&](const shell::FilePickRequest&) -> std::optional<QString> { return red; });
    testing_support::ScriptedBoxes boxes;
    // One answer is enough: the hand-off run must show no box, which is checked before the failing
    // editor is started.
    boxes.Answer(vcl::IDOK);
    Show({}, [&](TImageSettingForm& f) {
        f.ImgSettingBtn->click();
        Tavrel::SaveImgEdit(u"ペイント"_s, handOff);
        f.PopupMenuPopup();
        f.EditImageMenu->trigger();
        ASSERT_EQ(started.size(), 1u);
        // The editor has already returned here, so its end alone must not remove the file.
        // value(0) gives an empty string if no argument was passed, which fails the check instead
        // of reading past the list.
        EXPECT_TRUE(QFile::exists(started[0].arguments.value(0))) << "kept while the dialog is open";
        EXPECT_TRUE(boxes.Shown().empty());
        Tavrel::SaveImgEdit(u"ペイント"_s, failing);
        f.PopupMenuPopup();
        f.EditImageMenu->trigger();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Last().text, u"画像編集ソフトの実行に失敗しました。"_s);
        EXPECT_TRUE(boxes.Last().details.contains(u"終了コード3"_s)) << boxes.Last().details.toStdString();
        EXPECT_TRUE(boxes.Last().details.contains(u"cannot open display"_s));
        EXPECT_GT(qRed(f.Image->Picture().BitmapView().pixel(40, 30)), 200) << "the picture as it was";
        f.CancelBtn->click();
    });
    ASSERT_EQ(started.size(), 2u);
    // Covers both runs, including the file the sleeping process may still hold; an open file can
    // be removed on Linux.
    for (const shell::StartRequest& request : started)
        EXPECT_FALSE(QFile::exists(request.arguments.value(0))) << "gone with the dialog";
}

// Covers two menu entries. The paint entry appears only if mtpaint is found on PATH, and saving
// adds a missing extension, asks first, and reports a target that cannot be written.
TEST_F(ImageDialog, ThePaintItemFollowsPathAndSavingWritesAJpegOrSaysItFailed)
{
    const QString tools = folder_.File(u"bin"_s);
    ASSERT_TRUE(QDir().mkpath(tools));
    QFile paint(tools + u"/mtpaint"_s);
    ASSERT_TRUE(paint.open(QIODevice::WriteOnly));
    paint.write("#!/bin/sh\nexit 0\n");
    paint.close();
    paint.setPermissions(paint.permissions() | QFileDevice::ExeOwner);
    const QString red = Picture(u"red.png"_s, Qt::red);
    std::vector<shell::StartRequest> started;
    // Only records and reports success, so the mtpaint file is there to be found and its contents
    // are not run.
    ScopedSeam starter(shell::SetProgramStarter, [&](const shell::StartRequest& r) {
        started.push_back(r);
        return true;
    });
    ScopedSeam picker(shell::SetFilePicker, [&](const shell::FilePickRequest&) -> std::optional<QString> { return red; });
    std::optional<QString> saveAs;
    ScopedSeam savePicker(shell::SetSaveFilePicker, [&](const shell::SaveFilePickRequest& r) {
        EXPECT_EQ(r.filter, u"JPEG イメージファイル (*.jpg)|*.jpg"_s);
        return saveAs;
    });
    // PATH belongs to the whole process. It is kept here and put back inside the script, so later
    // tests find it unchanged.
    const QByteArray path = qgetenv("PATH");
    ScriptedBoxes boxes;
    Show({}, [&](TImageSettingForm& f) {
        f.ImgSettingBtn->click();
        const struct {
            const char* name;
            QString path;
            bool shown;
        } cases[] = {{"no paint program", folder_.File(u"none"_s), false}, {"mtpaint on PATH", tools, true}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Replaces PATH entirely instead of adding to it, so a paint program installed on the
            // machine cannot make the first row fail. The second row leaves mtpaint findable for
            // the trigger that follows.
            qputenv("PATH", c.path.toUtf8());
            f.PopupMenuPopup();
            EXPECT_EQ(f.MspaintEditMenu->isVisible(), c.shown);
        }
        f.MspaintEditMenu->trigger();
        qputenv("PATH", path);

        // A name without an extension; the file is looked for as saved.jpg afterwards.
        saveAs = folder_.File(u"saved"_s);
        boxes.Answer(vcl::IDYES);
        f.SaveToFileMenu->trigger();
        saveAs = folder_.File(u"no such folder/saved.jpg"_s);
        // This save goes wrong after the question, so it needs two answers: Yes to the question
        // and OK to the failure box. With the single question of the first save that makes the
        // three boxes counted below.
        boxes.Answer(vcl::IDYES).Answer(vcl::IDOK);
        f.SaveToFileMenu->trigger();
    });
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, tools + u"/mtpaint"_s);
    EXPECT_TRUE(started[0].wait);
    EXPECT_EQ(QImageReader(folder_.File(u"saved.jpg"_s)).format(), "jpeg") << "\".jpg\" added to a bare name";
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].text, u"画像をJpegファイルに保存します、よろしいですか"_s);
    EXPECT_EQ(boxes.Last().text, u"画像の保存に失敗しました"_s);
    EXPECT_FALSE(boxes.Last().details.isEmpty()) << "the reason behind the details button";
}

// Chains two sources in one dialog: a frame from the camera becomes the slot's picture, and the
// background removal then takes it as input and replaces it. The temporary files of that step must
// be gone at the end.
TEST_F(ImageDialog, ACameraPictureAndABackgroundRemovalFillTheSlot)
{
    const QString movie = folder_.File(u"camera.avi"_s);
    testing_support::WriteSampleMovie(movie);
    ScopedSeam camera(capture::SetCameraOpener, [&] { return capture::OpenMovieCamera(movie); });
    // Plays the removal program: it writes an opaque green picture to the path in the third
    // argument and reports whether the save worked. PNG loses nothing, so the green value of 200
    // can be compared exactly later.
    ScopedSeam starter(shell::SetProgramStarter, [](const shell::StartRequest& r) {
        QImage done(64, 48, QImage::Format_ARGB32);
        done.fill(qRgba(10, 200, 10, 255));
        return done.save(r.arguments.value(2), "PNG");
    });
    ScriptedBoxes boxes;
    // One Yes for each of the camera's two questions, taking the current frame and then using it
    // for the slot.
    boxes.Answer(vcl::IDYES).Answer(vcl::IDYES);
    QString source;
    Show({}, [&](TImageSettingForm& f) {
        f.WEBCameraBtn->click();
        EXPECT_EQ(f.ImageType, 1);
        EXPECT_EQ(f.Image->Picture().Width(), 64);
        // Must exist before the button is pressed, because the press does not return until the
        // inner form has closed.
        testing_support::ScriptedModal remover;
        remover.On<TremoveBackgroundForm>([&](TremoveBackgroundForm& r) {
            // The path is noted while the form is open, to check afterwards that the file was
            // removed.
            source = r.SrcImagePath;
            r.removeBackgroundBtn->click();
            r.ApplyBtn->click();
        });
        f.removeBackgroundBtn->click();
        EXPECT_EQ(f.ImageType, 3);
        EXPECT_EQ(qGreen(f.Image->Picture().BitmapView().pixel(5, 5)), 200);
        f.OkBtn->click();
    });
    // Also proves that the inner script ran: an empty path would pass the check that the file no
    // longer exists.
    EXPECT_TRUE(source.endsWith(u".bmp"_s));
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_FALSE(QFile::exists(remover_.DstImagePath));
    EXPECT_TRUE(IntakeRef().endsWith(u".png"_s));
}

// Scans over a stored picture with SANE's test backend. A good scan must replace the reference
// with a new .bmp, while a jam or a missing scanner must show its box and hand the old reference
// back on OK.
TEST_F(ImageDialog, AScanReplacesTheStoredPictureOrAFailureGivesItsBox)
{
    // Picks the first source in the list without showing a selection.
    ScopedSeam chooser(twain::SetSourceChooser, [](const QStringList&) { return 0; });
    Picture(u"project/IMAGE/000/old.jpg"_s, Qt::green);
    const struct {
        const char* name;
        QByteArray conf;
        QString devices; // the SANE backends to load
        QString box;
    } cases[] = {
        {"colour scan", "mode Color\nresolution 50\nbr_x 40\nbr_y 30\nread-status-code \"Default\"\n", u"test"_s, {}},
        {"paper jam", "read-status-code \"SANE_STATUS_JAMMED\"\n", u"test"_s, u"スキャナーから取り込み中にエラーが発生しました、処理を中止します。"_s},
        {"no scanner", {}, u"# none"_s, u"スキャナーの初期化に失敗しました。スキャナーが使用出来ない可能性があります。"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so the settings of one row do not reach the next.
        const twain_testing::TestBackend sane(QString::fromUtf8(c.conf), c.devices);
        calls_.clear();
        ScriptedBoxes boxes;
        if (!c.box.isEmpty())
            boxes.Answer(vcl::IDOK);
        // Queued before the dialog opens because the press on ScanerBtn blocks while the source
        // dialog is up; the timer fires inside that wait and presses Scan. In the row without a
        // scanner it finds no source dialog and does nothing.
        QTimer::singleShot(300, [] {
            if (twain::SourceDialog* d = twain::CurrentSourceDialog())
                d->ScanBtn->click();
        });
        Show(u"000\\old.jpg"_s, [&](TImageSettingForm& f) {
            f.ScanerBtn->click();
            EXPECT_TRUE(f.Image->Picture().HasGraphic()) << "the scan, or the stored picture after a failure";
            f.OkBtn->click();
        });
        if (c.box.isEmpty()) {
            EXPECT_TRUE(boxes.Shown().empty());
            EXPECT_TRUE(IntakeRef().endsWith(u".bmp"_s)) << "replaces the stored one";
            EXPECT_TRUE(QImageReader(Stored(IntakeRef())).size().width() > 0);
        } else {
            EXPECT_EQ(boxes.Last().text, c.box);
            EXPECT_EQ(calls_, QStringList{u"intake 1 000\\old.jpg"_s}) << "the stored file stays";
        }
    }
}

// A source that gives no picture leaves the dialog's picture as it was, shown and for OK: a
// stored picture stays the slot's, a new one not yet saved is saved.
TEST_F(ImageDialog, ASourceThatGivesNoPictureKeepsThePictureShownAndForOk)
{
    Picture(u"project/IMAGE/000/kept.jpg"_s, Qt::green);
    // Sized 50 by 40 instead of the usual 80 by 60, so the size of the stored file shows that it
    // is this picture.
    const QString fresh = Picture(u"fresh.png"_s, Qt::red, 50, 40);
    const QString cameraMovie = Movie(u"camera.avi"_s);
    bool cameraConnected = true;
    ScopedSeam camera(capture::SetCameraOpener, [&]() -> std::unique_ptr<capture::FrameSource> {
        return cameraConnected ? capture::OpenMovieCamera(cameraMovie) : nullptr;
    });
    const twain_testing::TestBackend sane({});
    // An index of -1 stands for a selection that was cancelled.
    ScopedSeam chooser(twain::SetSourceChooser, [](const QStringList&) { return -1; });
    std::optional<QString> picked;
    ScopedSeam picker(shell::SetFilePicker, [&](const shell::FilePickRequest&) { return picked; });

    const struct {
        const char* name;
        std::function<void(TImageSettingForm&, ScriptedBoxes&)> press;
        QStringList boxes;
    } sources[] = {
        {"no camera", [&](TImageSettingForm& f, ScriptedBoxes& boxes) {
             cameraConnected = false;
             boxes.Answer(vcl::IDOK);
             f.WEBCameraBtn->click();
             // Connected again at once, because the rows after this one need a camera that opens.
             cameraConnected = true;
         }, {u"ＷＥＢカメラの接続を確認する事が出来ませんでした。"_s}},
        {"the camera's first question answered No", [](TImageSettingForm& f, ScriptedBoxes& boxes) {
             boxes.Answer(vcl::IDNO);
             f.WEBCameraBtn->click();
         }, {u"現在の画像を取得しますか？"_s}},
        {"the camera's second question answered Cancel", [](TImageSettingForm& f, ScriptedBoxes& boxes) {
             boxes.Answer(vcl::IDYES).Answer(vcl::IDCANCEL);
             f.WEBCameraBtn->click();
         }, {u"現在の画像を取得しますか？"_s, u"現在の画像で登録しますか？"_s}},
        {"the scanner selection cancelled", [](TImageSettingForm& f, ScriptedBoxes&) { f.ScanerBtn->click(); }, {}},
        {"an empty clipboard", [](TImageSettingForm& f, ScriptedBoxes& boxes) {
             QApplication::clipboard()->clear();
             boxes.Answer(vcl::IDOK);
             f.PasteBtn->click();
         }, {u"画像がクリップボードに存在しません"_s}},
    };
    const struct {
        const char* name;
        QString ref;
        QString opened; // the picture opened first, none for the stored one
    } contents[] = {
        {"a stored picture", u"000\\kept.jpg"_s, {}},
        {"a new picture", {}, fresh},
    };
    for (const auto& source : sources)
        for (const auto& content : contents) {
            SCOPED_TRACE(std::string(source.name) + ", " + content.name);
            calls_.clear();
            ScriptedBoxes boxes;
            Show(content.ref, [&](TImageSettingForm& f) {
                if (!content.opened.isEmpty()) {
                    picked = content.opened;
                    f.ImgSettingBtn->click();
                }
                // Kept as a value, not a reference, so it still holds the old pixels if the press
                // were to change the dialog's picture.
                const QImage shown = f.Image->Picture().BitmapView();
                const QString path = f.ImagePathEdit->Text();
                ASSERT_FALSE(shown.isNull());
                source.press(f, boxes);
                EXPECT_EQ(f.Image->Picture().BitmapView(), shown);
                EXPECT_EQ(f.ImagePathEdit->Text(), path);
                EXPECT_TRUE(f.ImagePanel->Caption().isEmpty());
                f.OkBtn->click();
            });
            QStringList texts;
            for (const testing_support::RecordedBox& box : boxes.Shown())
                texts << box.text;
            // Compares the whole list in order, so a missing, extra or swapped box fails as well
            // as a wrong text.
            EXPECT_EQ(texts, source.boxes);
            ASSERT_EQ(calls_.size(), 1);
            if (content.opened.isEmpty()) {
                EXPECT_EQ(calls_[0], u"intake 1 000\\kept.jpg"_s) << "the slot keeps its picture";
                // The remaining checks concern a newly written file, which a slot that keeps its
                // stored picture does not have.
                continue;
            }
            EXPECT_TRUE(IntakeRef().endsWith(u".png"_s)) << calls_[0].toStdString();
            const QImage stored(Stored(IntakeRef()));
            EXPECT_EQ(stored.size(), QSize(50, 40));
            EXPECT_GT(qRed(stored.pixel(25, 20)), 200);
        }
}

// A suite of its own: under the leak checker, each movie GStreamer plays in a process may
// leave a block behind that only a slow stack walk can name, and the suite above plays enough.
class ImageDialogMovie : public ImageDialog {};

// Presses paste with nothing on the clipboard while a newly opened movie is playing. The player
// must keep both its file and its place in the panel, and OK must still store the movie.
TEST_F(ImageDialogMovie, AnEmptyClipboardKeepsTheNewMoviePlayingAndOkSavesIt)
{
    const QString movie = Movie(u"clip.avi"_s);
    const auto picker = Picking(movie);
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    Show({}, [&](TImageSettingForm& f) {
        f.ImgSettingBtn->click();
        QApplication::clipboard()->clear();
        f.PasteBtn->click();
        EXPECT_EQ(f.MediaPlayer->FileName(), movie);
        EXPECT_EQ(f.MediaPlayer->Display(), f.ImagePanel) << "still shown in the panel";
        EXPECT_TRUE(f.ImagePanel->Caption().isEmpty());
        f.OkBtn->click();
    });
    EXPECT_EQ(boxes.Last().text, u"画像がクリップボードに存在しません"_s);
    EXPECT_TRUE(IntakeRef().endsWith(u".avi"_s)) << calls_.join(u'|').toStdString();
}

// A movie the player cannot play is told and never stored: a chosen file that is no movie
// gives the open's failure box and OK keeps the slot as it was; a stored movie whose file is
// gone, or is no movie, is named in a box instead of a black panel. The controls: a movie
// chosen plays and OK stores it; a stored movie plays without a word.
TEST_F(ImageDialogMovie, AMovieThatCannotBePlayedIsToldAndOkStoresNothingOfIt)
{
    Picture(u"project/IMAGE/000/kept.jpg"_s, Qt::green);
    Movie(u"project/IMAGE/000/stored.avi"_s);
    const QString noMovie = folder_.File(u"letter.avi"_s);
    // The same text under two .avi names: one outside the project to be chosen, one placed in the
    // store as if it were a stored movie.
    for (const QString& path : {noMovie, Stored(u"000\\broken.avi"_s)}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("This is a letter, not a movie.\n");
    }
    const QString movie = Movie(u"clip.avi"_s);
    const struct {
        const char* name;
        QString ref;    // the slot's stored reference
        QString chosen; // the file opened, none: nothing opened
        QString box;    // the box shown, none: no box
        QString call;   // what OK hands back; ".avi": a new movie stored
    } cases[] = {
        {"no movie chosen for an empty slot", {}, noMovie, u"動画の取り込みに失敗しました"_s, u"release 1"_s},
        {"no movie chosen over a stored picture", u"000\\kept.jpg"_s, noMovie, u"動画の取り込みに失敗しました"_s,
         u"intake 1 000\\kept.jpg"_s},
        {"a stored movie whose file is gone", u"000\\gone.avi"_s, {},
         u"動画ファイル[%1]が見つかりません。"_s.arg(Stored(u"000\\gone.avi"_s)), u"intake 1 000\\gone.avi"_s},
        {"a stored file that is no movie", u"000\\broken.avi"_s, {},
         u"動画ファイル[%1]を再生できません。"_s.arg(Stored(u"000\\broken.avi"_s)), u"intake 1 000\\broken.avi"_s},
        {"a movie chosen", {}, movie, {}, u".avi"_s},
        {"a stored movie", u"000\\stored.avi"_s, {}, {}, u"intake 1 000\\stored.avi"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls_.clear();
        // For rows that open nothing this holds an empty path, which is not asked for because the
        // open button is not pressed.
        const auto picker = Picking(c.chosen);
        // Listed anew for each row, since the row that stores a movie adds a file and changes the
        // starting point for the next one.
        const QStringList before = QDir(Tavrel::GetImageRootPath() + u"/000"_s).entryList(QDir::Files);
        ScriptedBoxes boxes;
        if (!c.box.isEmpty())
            boxes.Answer(vcl::IDOK);
        Show(c.ref, [&](TImageSettingForm& f) {
            if (!c.chosen.isEmpty())
                f.ImgSettingBtn->click();
            // A stored movie is told once its player has answered.
            if (!c.box.isEmpty()) {
                // Waiting runs the event loop, which lets the player report its failure; the limit
                // is ten seconds.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.Shown().empty(); }, 10000));
            }
            if (c.box.isEmpty()) {
                // A valid video size is the sign that the player has really opened the movie; the
                // absence of a box alone could just mean that it had not answered yet.
                EXPECT_TRUE(QTest::qWaitFor([&] { return f.MediaPlayer->VideoSize().isValid(); }, 10000)) << "the movie shows";
                EXPECT_TRUE(f.ImagePanel->Caption().isEmpty());
            } else {
                EXPECT_TRUE(f.MediaPlayer->FileName().isEmpty()) << "nothing left to play";
                EXPECT_EQ(f.ImagePanel->Caption(), u"画像/動画未設定"_s);
            }
            f.OkBtn->click();
        });
        EXPECT_EQ(boxes.Shown().size(), c.box.isEmpty() ? 0u : 1u);
        if (!c.box.isEmpty() && !boxes.Shown().empty()) {
            EXPECT_EQ(boxes.Last().text, c.box);
        }
        EXPECT_EQ(calls_.size(), 1);
        // Skips to the next row instead of ending the test, so one bad row does not hide the
        // results of the others.
        if (calls_.size() != 1)
            continue;
        const QStringList after = QDir(Tavrel::GetImageRootPath() + u"/000"_s).entryList(QDir::Files);
        if (c.call.startsWith(u'.')) {
            EXPECT_TRUE(IntakeRef().endsWith(c.call)) << calls_[0].toStdString();
            // One more file than before: the movie was copied in once.
            EXPECT_EQ(after.size(), before.size() + 1);
            continue;
        }
        // The reference comes back unchanged even for the stored movie whose file is gone, so a
        // movie that cannot be played does not empty the slot.
        EXPECT_EQ(calls_[0], c.call);
        EXPECT_EQ(after, before) << "nothing stored";
    }
}

} // namespace

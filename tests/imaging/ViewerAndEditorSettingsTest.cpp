// The full-size viewer and the external editor's settings, pressed through their controls.
#include "imaging/ImageEditSettingFrm.h"
#include "imaging/ImageFrm.h"

#include "model/RegistryKeys.h"
#include "model/StartSettings.h"
#include "platform/registry/RegistryStore.h"
#include "platform/shell/FilePicker.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TempFolder.h"
#include "tests/support/media/SampleMedia.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Presses through the viewer and the editor settings dialog by their own keys, menus and buttons.
// The viewer is given either a picture or a movie name before it is shown, sets itself up on
// showing and lets go of its content on closing, so one form can be shown again. The settings
// tests run the dialog through a scripted modal handler, then read the values back with
// LoadImgEdit from a store file of their own. What the dialog loads when it is shown matters
// there, because OK compares with it to find what the person changed.
TEST(ImageViewer, APictureOpensTheViewerAtItsSizeAndEscapeClosesIt)
{
    TImageForm form;
    const struct {
        QSize picture;
    } cases[] = {{{1024, 768}}, {{200, 900}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture.width());
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // An empty movie name makes the viewer show the picture. PictureChanged has to follow the
        // assignment, as the bitmap is replaced through a reference.
        form.MovieFileName.clear();
        form.Image->Picture().Bitmap() = picture;
        form.Image->PictureChanged();
        form.show();
        EXPECT_EQ(form.size(), c.picture) << "the client area";
        EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        form.CopyToClipboardMenu->trigger();
        EXPECT_EQ(QApplication::clipboard()->image().size(), c.picture);
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
        // The same form serves the next case, so a picture left behind would still be held when
        // the viewer opens again.
        EXPECT_FALSE(form.Image->Picture().HasGraphic()) << "closing clears the picture";
    }
}

TEST(ImageViewer, AMovieLoopsMutedUntilTheViewerCloses)
{
    testing_support::TempFolder folder;
    const QString movie = folder.File(u"m.avi"_s);
    testing_support::WriteSampleMovie(movie);
    TImageForm form;
    // The name has to be set before show(), which is what opens the movie.
    form.MovieFileName = movie;
    form.show();
    media::TMoviePlayer& player = *form.MediaPlayer;
    EXPECT_EQ(player.FileName(), movie);
    EXPECT_EQ(player.Volume(), 0);
    // The one-second movie passes its end and plays on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.Position() > 300; }, 5000));
    // Playback has already begun, so 1.5 seconds more carry a one-second movie past its end. A
    // player that does not loop would have stopped by now.
    QTest::qWait(1500);
    EXPECT_TRUE(player.IsPlaying()) << "loops";
    form.CloseMenu->trigger();
    EXPECT_FALSE(form.isVisible());
    // Closing must also let go of the file, not just hide the window.
    EXPECT_FALSE(player.IsOpen());
    EXPECT_TRUE(player.FileName().isEmpty());
}

class EditorSettings : public ::testing::Test {
protected:
    testing_support::TempFolder folder_;
    // Built after folder_, whose path it needs, and destroyed before it. The tests thus read and
    // write their own settings file.
    registry::ScopedStoreFile store_{folder_.File(u"settings.reg"_s)};
};

TEST_F(EditorSettings, OkStoresBothTrimmedOrNamesTheMissingOne)
{
    // The order of the cases matters: the first stores ペイント and its path, and the two refused ones
    // expect to find exactly those values still stored. A name of blanks alone is trimmed to
    // nothing and counts as missing.
    const struct {
        const char* name;
        QString typedName, typedPath;
        QString box; // empty: stored and closed
        QString storedName, storedPath;
    } cases[] = {
        {"both, with blanks", u"  ペイント  "_s, u" /usr/bin/mtpaint "_s, {}, u"ペイント"_s, u"/usr/bin/mtpaint"_s},
        {"no name", u"   "_s, u"/usr/bin/gimp"_s, u"画像編集ソフトの名称が入力されていません。"_s, u"ペイント"_s, u"/usr/bin/mtpaint"_s},
        {"no path", u"GIMP"_s, {}, u"画像編集ソフトのプログラムのパスが入力されていません。"_s, u"ペイント"_s, u"/usr/bin/mtpaint"_s},
    };
    TImageEditSettingForm form;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedModal modal;
        testing_support::ScriptedBoxes boxes;
        if (!c.box.isEmpty())
            boxes.Answer(vcl::IDOK);
        int result = mrNone;
        modal.On<TImageEditSettingForm>([&](TImageEditSettingForm& f) {
            f.ImgEditAppNameEdit->SetText(c.typedName);
            f.ImgEditAppPathEdit->SetText(c.typedPath);
            f.OkBtn->click();
            // Read inside the handler, right after the press. mrNone here shows that OK was
            // refused, which the value returned by ShowModal after the dialog has ended would not
            // tell.
            result = f.ModalResult();
            if (!c.box.isEmpty()) {
                EXPECT_TRUE(f.isVisible()) << "stays open";
            }
        });
        form.ShowModal();
        EXPECT_EQ(result, c.box.isEmpty() ? mrOk : mrNone);
        // With no box shown this compares an empty text with the empty box of the case, so an
        // unexpected box fails too.
        EXPECT_EQ(boxes.Shown().empty() ? QString() : boxes.Last().text, c.box);
        UnicodeString name, path;
        Tavrel::LoadImgEdit(name, path);
        EXPECT_EQ(name, c.storedName);
        EXPECT_EQ(path, c.storedPath);
    }
}

TEST_F(EditorSettings, ShowLoadsTheStoredValuesTheBrowseButtonFillsThePathAndCancelStoresNothing)
{
    Tavrel::SaveImgEdit(u"GIMP"_s, u"/usr/bin/gimp"_s);
    // Stands in for the file dialog and returns a fixed path at once, so the press on RefBtn below
    // does not wait for a person.
    testing_support::ScopedSeam picker(shell::SetFilePicker, [](const shell::FilePickRequest&) -> std::optional<QString> {
        return u"/opt/pinta/pinta"_s;
    });
    TImageEditSettingForm form;
    testing_support::ScriptedModal modal;
    modal.On<TImageEditSettingForm>([](TImageEditSettingForm& f) {
        EXPECT_EQ(f.ImgEditAppNameEdit->Text(), u"GIMP"_s);
        EXPECT_EQ(f.ImgEditAppPathEdit->Text(), u"/usr/bin/gimp"_s);
        f.RefBtn->click();
        EXPECT_EQ(f.ImgEditAppPathEdit->Text(), u"/opt/pinta/pinta"_s);
        f.CancelBtn->click();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    UnicodeString name, path;
    Tavrel::LoadImgEdit(name, path);
    // The field held the picked path when Cancel was pressed, so finding the old one shows that
    // picking alone stores nothing.
    EXPECT_EQ(path, u"/usr/bin/gimp"_s);
}

// Another copy stores the editor while the dialog is open: OK writes only what the person
// changed here, in one change; a value both changed takes this later save.
TEST_F(EditorSettings, OkWritesOnlyWhatThePersonChangedOntoWhatAnotherCopyStored)
{
    // The tests write under this key directly, so it has to be the one that LoadImgEdit reads.
    const QString key = QString::fromUtf16(INI_REG_ROOT) + u'\\' + QString::fromUtf16(INI_DEF_STANDARD);
    const struct {
        const char* name;
        std::optional<QString> otherName, otherPath; // what the other copy stores
        QString storedName, storedPath;
    } cases[] = {
        {"the other copy's name stays", u"ペイント"_s, std::nullopt, u"ペイント"_s, u"/usr/bin/pinta"_s},
        {"both change the path: this save wins", std::nullopt, u"/usr/bin/krita"_s, u"GIMP"_s, u"/usr/bin/pinta"_s},
        {"alone", std::nullopt, std::nullopt, u"GIMP"_s, u"/usr/bin/pinta"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same stored pair, since the one before it has left its own
        // values in the store.
        Tavrel::SaveImgEdit(u"GIMP"_s, u"/usr/bin/gimp"_s);
        TImageEditSettingForm form;
        testing_support::ScriptedModal modal;
        modal.On<TImageEditSettingForm>([&](TImageEditSettingForm& f) {
            // A second store object on the same file plays the other copy. It writes from inside
            // the handler, after the dialog has loaded GIMP and its path. In the first case the
            // person changes only the path, so the result is the other copy's name with this
            // dialog's path.
            registry::RegistryStore other(registry::CurrentStore().FilePath());
            if (c.otherName)
                other.WriteValue(key, u"IMGEDIT_NAME"_s, registry::RegValue::String(*c.otherName));
            if (c.otherPath)
                other.WriteValue(key, u"IMGEDIT_PATH"_s, registry::RegValue::String(*c.otherPath));
            f.ImgEditAppPathEdit->SetText(u"/usr/bin/pinta"_s);
            f.OkBtn->click();
        });
        EXPECT_EQ(form.ShowModal(), mrOk);
        UnicodeString name, path;
        Tavrel::LoadImgEdit(name, path);
        EXPECT_EQ(name, c.storedName);
        EXPECT_EQ(path, c.storedPath);
    }
}

} // namespace

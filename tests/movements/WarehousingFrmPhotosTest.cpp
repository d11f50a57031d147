// The photo slots of the warehousing form and the photo thread: what a row's slots show,
// quick row changes, closing during a round, the slot menus, the viewer and the movies.
#include "tests/movements/WarehousingProject.h"

#include "controls/XnsSrchItemEdit.h"
#include "imaging/ImageFrm.h"
#include "imaging/ImageSettingFrm.h"
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "model/imaging/Thumbnail.h"
#include "imaging/ClickImage.h"
#include "imaging/PhotoSlots.h"
#include "movements/WarehousingPhotoThread.h"
#include "platform/media/MoviePlayer.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Placement.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/media/SampleMedia.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace warehousing_testing {
namespace {

class WarehousingFormPhotos : public WarehousingProject {
protected:
    void SetUp() override
    {
        WarehousingProject::SetUp();
        imageSetting_ = std::make_unique<TImageSettingForm>();
        image_ = std::make_unique<TImageForm>();
        ImageSettingForm = imageSetting_.get();
        ImageForm = image_.get();
        QDir().mkpath(Tavrel::GetImageRootPath() + u"/000"_s);
    }
    void TearDown() override
    {
        ImageSettingForm = nullptr;
        ImageForm = nullptr;
        WarehousingProject::TearDown();
    }

    static QString Full(const QString& ref) { return Tavrel::GetImageFullPath(ref); }

    // A one-colour picture stored under the reference.
    static QString Picture(const QString& ref, int width, int height, const QColor& colour = QColor(200, 90, 30))
    {
        testing_support::WriteSamplePicture(Full(ref), width, height, colour);
        return ref;
    }
    // A short movie stored under the reference.
    static QString Movie(const QString& ref)
    {
        testing_support::WriteSampleMovie(Full(ref));
        return ref;
    }

    void AddPhotoStock(const QString& goods, const QStringList& photos)
    {
        AddStock(goods, u"写真付き"_s);
        Exec(u"UPDATE 在庫データ SET 写真１ = '%1', 写真２ = '%2', 写真３ = '%3' WHERE 品番 = '%4'"_s.arg(photos.value(0), photos.value(1),
                                                                                                       photos.value(2), goods));
        ReloadStock();
    }

    // Shows the row and waits until its round has shown all three slots.
    void ShowRow(const QString& goods)
    {
        ASSERT_TRUE(form_->SetControlDataFromDesignatedGoodsTurn(goods));
        Settle();
    }
    void Settle()
    {
        ASSERT_NE(form_->pPhotoThread, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !form_->pPhotoThread->Requested && form_->pPhotoThread->SlotIndex == 2; }, 15000));
        QTest::qWait(30);
    }

    bool HasPicture(int slot) const { return form_->PhotoSlots->Images[static_cast<size_t>(slot)]->Picture().HasGraphic(); }
    bool ShowsEmpty(int slot) const { return form_->PhotoSlots->UnsetLabels[static_cast<size_t>(slot)]->isVisible(); }
    QRgb Colour(int slot) const
    {
        const QImage& image = form_->PhotoSlots->Images[static_cast<size_t>(slot)]->Picture().BitmapView();
        return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF;
    }

    // Opens a slot's menu as a right press does; the menu closed again.
    QMenu* OpenMenu(int slot)
    {
        TClickImage* image = form_->PhotoSlots->Images[static_cast<size_t>(slot)];
        QTest::mousePress(image, Qt::RightButton, {}, QPoint(10, 10));
        QMenu* menu = form_->PhotoPopupMenu->isVisible() ? form_->PhotoPopupMenu : form_->MoviePopupMenu;
        EXPECT_TRUE(menu->isVisible());
        menu->hide();
        return menu;
    }

    std::unique_ptr<TImageSettingForm> imageSetting_;
    std::unique_ptr<TImageForm> image_;
};

TEST_F(WarehousingFormPhotos, APictureAMissingMovieAndAMovieShowAsWritten)
{
    AddPhotoStock(u"P1"_s, {Picture(u"000\\a.jpg"_s, 120, 80), u"000\\gone.avi"_s, Movie(u"000\\m.avi"_s)});
    ShowRow(u"P1"_s);

    EXPECT_TRUE(HasPicture(0));
    EXPECT_FALSE(ShowsEmpty(0));
    EXPECT_EQ(form_->PhotoSlots->Images[0]->Picture().Width(), Tavrel::kThumbnailSide) << "the thumbnail";
    EXPECT_TRUE(QFile::exists(Tavrel::GetDisplaySmallImageFullPath(u"000\\a.jpg"_s)));

    EXPECT_TRUE(ShowsEmpty(1)) << "the missing movie";
    EXPECT_EQ(form_->PhotoPaths[1], u"000\\gone.avi"_s) << "shown empty, but its reference stays";
    EXPECT_TRUE(form_->PhotoSlots->Players[1]->FileName().isEmpty());

    EXPECT_FALSE(ShowsEmpty(2));
    EXPECT_FALSE(HasPicture(2));
    EXPECT_EQ(form_->PhotoSlots->Players[2]->FileName(), Full(u"000\\m.avi"_s));
    EXPECT_EQ(form_->PhotoSlots->Players[2]->Volume(), 0) << "muted";
    EXPECT_EQ(form_->PhotoSlots->Players[2]->Display(), static_cast<QWidget*>(form_->PhotoSlots->Panels[2]));
    EXPECT_EQ(form_->PhotoPaths, (std::array<UnicodeString, 3>{u"000\\a.jpg"_s, u"000\\gone.avi"_s, u"000\\m.avi"_s}));
}

// A slot whose stored file cannot be shown (gone, or of a type no slot shows) is shown empty,
// yet a stock change that leaves it alone stores what was stored, in the stock row and, with
// the option that updates the goods master, there too. Control: the person releases the slot.
TEST_F(WarehousingFormPhotos, AStockChangeKeepsTheReferenceOfASlotThatCouldNotBeShown)
{
    const struct {
        const char* name;
        QString ref;
        bool released;
        QString stored;
    } cases[] = {
        {"a photo whose file is gone", u"000\\gone.jpg"_s, false, u"000\\gone.jpg"_s},
        {"a picture of a type no slot shows", u"000\\anim.gif"_s, false, u"000\\anim.gif"_s},
        {"control: the person releases the slot", u"000\\gone.jpg"_s, true, {}},
    };
    const QScopedValueRollback masterUpdated(RateInf.ISUPDATEGOODSMASTER, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 在庫データ"_s);
        Exec(u"DELETE FROM 商品マスタ"_s);
        {
            QFile gif(Full(u"000\\anim.gif"_s));
            ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
            gif.write("GIF89a");
        }
        AddGoodsMaster(u"G-1"_s, u"皿"_s);
        Exec(u"UPDATE 商品マスタ SET 写真１='%1'"_s.arg(c.ref));
        AddPhotoStock(u"P1"_s, {c.ref});
        Exec(u"UPDATE 在庫データ SET 商品ID='G-1'"_s);
        ReloadStock();
        form_->StockChangeManagement(u"P1"_s);
        Settle();
        EXPECT_TRUE(ShowsEmpty(0));
        if (c.released) {
            form_->PhotoSlots->PopupSlot = 0;
            form_->ReleaseImageMenu->trigger();
        }
        Type(form_->NoteEdit, u"note"_s);
        boxes_->Answer(vcl::IDYES);
        form_->ChangeStockBtn->click();
        EXPECT_EQ(Rows(u"SELECT 写真１, 備考 FROM 在庫データ"_s), (std::vector<QStringList>{{c.stored, u"note"_s}}));
        EXPECT_EQ(Rows(u"SELECT 写真１ FROM 商品マスタ"_s), (std::vector<QStringList>{{c.stored}}));
    }
}

TEST_F(WarehousingFormPhotos, AGoodsIdTakenFromTheMasterShowsItsPhotosInTheNewStock)
{
    // Two goods master rows taken in turn into a new stock: the first fills the three slots, the
    // second has a picture in its first slot alone and so empties the other two.
    const QColor red(Qt::red), blue(Qt::blue);
    struct Case {
        QString goodsID;
        QStringList photos;
        QColor colour;
    } const cases[] = {
        {u"PH-1"_s, {Picture(u"000\\r1.png"_s, 120, 80, red), Picture(u"000\\r2.png"_s, 90, 90, red), Movie(u"000\\m.avi"_s)}, red},
        {u"PH-2"_s, {Picture(u"000\\b.png"_s, 100, 60, blue), QString(), QString()}, blue},
    };
    for (const Case& c : cases)
        Exec(u"INSERT INTO 商品マスタ (商品ID, 商品名, 写真１, 写真２, 写真３) VALUES ('%1', '%1の品', '%2', '%3', '%4')"_s.arg(
            c.goodsID, c.photos.value(0), c.photos.value(1), c.photos.value(2)));
    form_->WarehousingManagementBtn->click();
    ASSERT_EQ(form_->ManageMode, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goodsID.toStdString());
        form_->GoodsIDEdit->clear();
        Type(form_->GoodsIDEdit, c.goodsID);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form_->BarTimer.isActive(); }, 2000));
        Press(form_->GoodsIDEdit, Qt::Key_Return);
        ASSERT_EQ(form_->TradeNameEdit->GetText(), c.goodsID + u"の品"_s);
        // The round the new stock began with has shown its empty slots by now.
        Settle();
        for (int slot = 0; slot < Tavrel::TPhotoSlots::kCount; ++slot) {
            SCOPED_TRACE(slot);
            const QString& ref = c.photos.at(slot);
            EXPECT_EQ(form_->PhotoPaths[static_cast<size_t>(slot)], ref);
            EXPECT_EQ(ShowsEmpty(slot), ref.isEmpty()) << "画像/動画無";
            const QString movie = form_->PhotoSlots->Players[static_cast<size_t>(slot)]->FileName();
            if (ref.endsWith(u".avi"_s)) {
                EXPECT_EQ(movie, Full(ref));
                EXPECT_FALSE(HasPicture(slot));
            } else {
                EXPECT_TRUE(movie.isEmpty());
                EXPECT_EQ(HasPicture(slot), !ref.isEmpty());
                if (!ref.isEmpty()) {
                    EXPECT_EQ(Colour(slot), c.colour.rgb() & 0xFFFFFF);
                }
            }
        }
    }
}

TEST_F(WarehousingFormPhotos, QuickRowChangesShowOnlyTheLastRowsSlots)
{
    const QColor blue(Qt::blue), red(Qt::red);
    Picture(u"000\\blue.png"_s, 60, 60, blue);
    Picture(u"000\\red.png"_s, 60, 60, red);
    for (int i = 0; i < 20; ++i)
        AddPhotoStock(u"Q%1"_s.arg(i, 2, 10, QChar(u'0')),
                      i == 19 ? QStringList{u"000\\red.png"_s, QString(), u"000\\red.png"_s}
                              : QStringList{u"000\\blue.png"_s, u"000\\blue.png"_s, QString()});
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(form_->SetControlDataFromDesignatedGoodsTurn(u"Q%1"_s.arg(i, 2, 10, QChar(u'0'))));
    Settle();
    EXPECT_EQ(Colour(0), 0xFF0000u);
    EXPECT_TRUE(ShowsEmpty(1));
    EXPECT_FALSE(HasPicture(1));
    EXPECT_EQ(Colour(2), 0xFF0000u);
    EXPECT_EQ(form_->PhotoPaths, (std::array<UnicodeString, 3>{u"000\\red.png"_s, QString(), u"000\\red.png"_s}));
}

TEST_F(WarehousingFormPhotos, ClosingDuringARoundEndsTheThreadAndNoStepRunsAfterIt)
{
    AddPhotoStock(u"P1"_s, {Picture(u"000\\a.jpg"_s, 120, 80), Picture(u"000\\b.jpg"_s, 120, 80), Picture(u"000\\c.jpg"_s, 120, 80)});
    ShowRow(u"P1"_s);
    AddPhotoStock(u"P2"_s, {});
    ASSERT_TRUE(form_->SetControlDataFromDesignatedGoodsTurn(u"P2"_s));
    // The round for P2 is under way (at most its first step ran); closing stops it.
    QElapsedTimer clock;
    clock.start();
    form_->Close();
    EXPECT_LT(clock.elapsed(), 1000) << "the close waits for no step";
    EXPECT_EQ(form_->pPhotoThread, nullptr);
    const bool empty[3] = {ShowsEmpty(0), ShowsEmpty(1), ShowsEmpty(2)};
    QTest::qWait(50);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(ShowsEmpty(slot), empty[slot]) << "no step after the close, slot " << slot;

    // A show starts one thread; a second show starts no second one.
    form_->show();
    TDispPhotoThread* running = form_->pPhotoThread.get();
    ASSERT_NE(running, nullptr);
    form_->hide();
    form_->show();
    EXPECT_EQ(form_->pPhotoThread.get(), running);
}

TEST_F(WarehousingFormPhotos, TheSlotMenusEnableTheirItemsByModeAndContent)
{
    AddPhotoStock(u"P1"_s, {Picture(u"000\\a.jpg"_s, 120, 80), Movie(u"000\\m.avi"_s), QString()});
    ShowRow(u"P1"_s);
    const struct {
        int mode;
        // picture slot: copy and views, setting, release
        bool picView, picSetting, picRelease;
        // movie slot: copy and view, setting, release
        bool movView, movSetting, movRelease;
        // empty slot (photo menu): copy and views, setting, release
        bool emptyView, emptySetting, emptyRelease;
    } cases[] = {
        {1, true, true, false, true, true, false, false, false, false},
        {2, true, true, true, true, true, true, false, true, true},
        {3, true, true, true, true, true, true, false, true, true},
        {4, true, true, false, true, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        form_->ManageMode = c.mode;
        ASSERT_EQ(OpenMenu(0), form_->PhotoPopupMenu);
        for (QAction* item : {form_->ImagePathCopyMenu, form_->ViewActualSizeMenu, form_->View640Menu, form_->View800Menu, form_->View1024Menu})
            EXPECT_EQ(item->isEnabled(), c.picView) << item->text().toStdString();
        EXPECT_EQ(form_->PhotoSettingMenu->isEnabled(), c.picSetting);
        EXPECT_EQ(form_->ReleaseImageMenu->isEnabled(), c.picRelease);

        ASSERT_EQ(OpenMenu(1), form_->MoviePopupMenu);
        EXPECT_EQ(form_->MoviePathCopyMenu->isEnabled(), c.movView);
        EXPECT_EQ(form_->ViewMovieMenu->isEnabled(), c.movView);
        EXPECT_EQ(form_->MovieSettingMenu->isEnabled(), c.movSetting);
        EXPECT_EQ(form_->ReleaseMovieMenu->isEnabled(), c.movRelease);

        ASSERT_EQ(OpenMenu(2), form_->PhotoPopupMenu);
        EXPECT_EQ(form_->ImagePathCopyMenu->isEnabled(), c.emptyView);
        EXPECT_EQ(form_->PhotoSettingMenu->isEnabled(), c.emptySetting);
        EXPECT_EQ(form_->ReleaseImageMenu->isEnabled(), c.emptyRelease);
    }
    form_->ManageMode = 1;
    OpenMenu(0);
    form_->ImagePathCopyMenu->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), Full(u"000\\a.jpg"_s)) << "the full path";
    OpenMenu(1);
    form_->MoviePathCopyMenu->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), Full(u"000\\m.avi"_s));
}

TEST_F(WarehousingFormPhotos, TheViewerShowsAPictureWithinTheChosenBox)
{
    const struct {
        QString ref;
        int width, height;
        QSize shown;
    } cases[] = {
        {u"000\\square.png"_s, 1000, 1000, {480, 480}},
        {u"000\\wide.png"_s, 2000, 1000, {640, 320}},
        {u"000\\small.png"_s, 600, 400, {600, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref.toStdString());
        form_->PhotographIntake(0, Picture(c.ref, c.width, c.height));
        OpenMenu(0);
        form_->View640Menu->trigger();
        EXPECT_EQ(ImageForm->Image->Picture().BitmapView().size(), c.shown);
        EXPECT_TRUE(ImageForm->isVisible()) << "shown without waiting";
        ImageForm->hide();
        form_->ViewActualSizeMenu->trigger();
        EXPECT_EQ(ImageForm->Image->Picture().BitmapView().size(), QSize(c.width, c.height));
        ImageForm->hide();
    }
}

TEST_F(WarehousingFormPhotos, ADoubleClickShowsTheSlotsPictureAndAnEmptySlotShowsNothing)
{
    AddPhotoStock(u"P1"_s, {Picture(u"000\\a.png"_s, 120, 80, QColor(0, 0, 255)), QString(), QString()});
    ShowRow(u"P1"_s);
    testing_support::ScriptedModal modal;
    QRgb shown = 0;
    modal.On<TImageForm>([&](TImageForm& viewer) {
        const QImage& picture = viewer.Image->Picture().BitmapView();
        shown = picture.isNull() ? 0 : picture.pixel(picture.width() / 2, picture.height() / 2) & 0xFFFFFF;
        viewer.Close();
    });
    // The click of the double click opens the image dialog first, as a click does.
    modal.Cancels<TImageSettingForm>();
    const auto viewers = [&modal] { return std::ranges::count(modal.Shown(), u"TImageForm"_s); };
    QTest::mouseDClick(form_->PhotoSlots->Images[1], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(viewers(), 0) << "no viewer for an empty slot";
    QTest::mouseDClick(form_->PhotoSlots->Images[0], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(viewers(), 1);
    EXPECT_EQ(modal.Shown().back(), u"TImageForm"_s);
    EXPECT_EQ(shown, 0x0000FFu);
}

TEST_F(WarehousingFormPhotos, MoviesLoopMutedAndPlayAgainAfterTheDialogOrTheViewer)
{
    AddPhotoStock(u"P1"_s, {Movie(u"000\\m.avi"_s), QString(), QString()});
    ShowRow(u"P1"_s);
    media::TMoviePlayer& player = *form_->PhotoSlots->Players[0];
    ASSERT_EQ(player.FileName(), Full(u"000\\m.avi"_s));
    // The one-second movie plays through and starts again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.IsPlaying() && player.Position() > 0; }, 5000));
    qint64 highest = 0;
    bool wrapped = false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 4000 && !wrapped) {
        QTest::qWait(20);
        wrapped = highest > 300 && player.Position() < highest - 200;
        highest = std::max(highest, player.Position());
    }
    EXPECT_TRUE(wrapped) << "loops";
    EXPECT_EQ(player.Volume(), 0);

    testing_support::ScriptedModal modal;
    modal.Cancels<TImageSettingForm>();
    modal.Cancels<TImageForm>();
    form_->ManageMode = 3;
    QTest::mouseClick(form_->PhotoSlots->Images[0], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(ImageSettingForm->PhotoRefPath, u"000\\m.avi"_s);
    EXPECT_TRUE(ImageSettingForm->EditEnable);
    EXPECT_EQ(player.FileName(), Full(u"000\\m.avi"_s)) << "opened again after the cancel";
    EXPECT_TRUE(player.IsOpen());
    EXPECT_EQ(player.Volume(), 0);

    OpenMenu(0);
    form_->ViewMovieMenu->trigger();
    EXPECT_EQ(modal.Shown(), (std::vector<QString>{u"TImageSettingForm"_s, u"TImageForm"_s}));
    EXPECT_TRUE(player.IsOpen()) << "playing on the slot again";
    EXPECT_EQ(player.Volume(), 0);
}

TEST_F(WarehousingFormPhotos, AnUnplayableMovieIntakeReturnsWithinTheBound)
{
    QFile bad(Full(u"000\\bad.wmv"_s));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("this is no movie");
    bad.close();
    // The media system's first start (its sound server looked for) is no part of the wait.
    form_->PhotographIntake(0, Movie(u"000\\m.avi"_s));
    QElapsedTimer clock;
    clock.start();
    form_->PhotographIntake(1, u"000\\bad.wmv"_s);
    // The bound is 3 s; a little more for the last events the wait lets through.
    EXPECT_LT(clock.elapsed(), 3600);
    EXPECT_EQ(form_->PhotoPaths[1], u"000\\bad.wmv"_s);
    EXPECT_FALSE(ShowsEmpty(1));
}

// A suite of its own: under the leak checker each movie GStreamer plays may leave a block
// that only a slow stack walk can name, and the suite above plays enough.
class WarehousingFormMovieViewer : public WarehousingFormPhotos {};

// A person clicks a slot's movie, views it at full size, closes the viewer and the image dialog,
// and at once does the same again: each time the viewer takes the movie's size within the
// screen's free area and plays it, and the dialog's preview plays again after it.
TEST_F(WarehousingFormMovieViewer, TwoViewsOfAStoredMovieInARowEachShowItPlaying)
{
    const QSize movie(1600, 800); // wider than the test screen, and in another proportion than a screen
    testing_support::WriteSampleMovie(Full(u"000\\big.avi"_s), movie);
    AddPhotoStock(u"P1"_s, {u"000\\big.avi"_s, QString(), QString()});
    ShowRow(u"P1"_s);
    const media::TMoviePlayer& slot = *form_->PhotoSlots->Players[0];
    ASSERT_TRUE(QTest::qWaitFor([&] { return slot.IsPlaying(); }, 10000));
    const auto plays = [](const media::TMoviePlayer& player) {
        return QTest::qWaitFor([&] { return player.IsPlaying() && player.VideoSize().isValid(); }, 10000);
    };
    for (const char* view : {"first view", "second view at once"}) {
        SCOPED_TRACE(view);
        testing_support::ScriptedModal modal;
        modal.On<TImageSettingForm>([&](TImageSettingForm& dialog) {
            dialog.ViewBtn->click();
            EXPECT_TRUE(plays(*dialog.MediaPlayer)) << "the dialog's preview plays again";
            dialog.CancelBtn->click();
        });
        modal.On<TImageForm>([&](TImageForm& viewer) {
            const media::TMoviePlayer& player = *viewer.MediaPlayer;
            ASSERT_TRUE(plays(player)) << player.IsPlaying() << " " << player.Position() << " " << player.VideoSize().width() << " " << player.Failed();
            EXPECT_EQ(player.VideoSize(), movie);
            // Sized when the player told the size: whole, within the free area, in proportion.
            EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(viewer.width() * movie.height() - viewer.height() * movie.width()) <= movie.width(); }, 5000))
                << viewer.width() << "x" << viewer.height();
            EXPECT_TRUE(vcl::WorkArea(&viewer).contains(viewer.frameGeometry()))
                << viewer.frameGeometry().x() << "," << viewer.frameGeometry().y() << " " << viewer.frameGeometry().width() << "x"
                << viewer.frameGeometry().height();
            const qint64 at = player.Position();
            EXPECT_TRUE(QTest::qWaitFor([&] { return player.Position() != at; }, 5000)) << "plays on";
        });
        QTest::mouseClick(form_->PhotoSlots->Images[0], Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(modal.Shown(), (std::vector<QString>{u"TImageSettingForm"_s, u"TImageForm"_s}));
    }
}

} // namespace
} // namespace warehousing_testing

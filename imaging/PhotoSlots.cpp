/*
 * Builds a row of photo slots, each with a panel, picture, caption and movie player, and moves
 * them between empty, picture and movie. One index selects a slot's entry in each of the parallel
 * arrays, including the stored references in Paths. User input goes out through the OnClick,
 * OnDblClick and OnRightDown callbacks, while a player's notice comes back to LoopMovie, which
 * restarts an ended movie. ShowDialog closes the slot's movie before the shared dialog runs and
 * brings it back if the dialog is cancelled.
 */
#include "imaging/PhotoSlots.h"

#include "imaging/ClickImage.h"
#include "imaging/ImageSettingFrm.h"
#include "model/imaging/ImagePaths.h"
#include "model/imaging/Thumbnail.h"
#include "platform/media/MoviePlayer.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Wait.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

// The position (in milliseconds) at which a movie taken in counts as playing.
constexpr qint64 kPlayingPosition = 100;

} // namespace

QImage ReadSlotPicture(const UnicodeString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.read();
}

void ShowSlotPicture(TImage& image, const QImage& picture)
{
    image.Picture().Bitmap() = picture;
    image.PictureChanged();
}

TPhotoSlots::TPhotoSlots(QWidget* parent, const PhotoSlotsLook& look, std::array<UnicodeString, kCount>& paths)
    : QWidget(parent), Paths(paths)
{
    setObjectName(u"PhotoSlots"_s);
    const QPoint last = look.FirstPanel.topLeft() + look.Step * (kCount - 1);
    // The widget spans from the first panel to the last, and the 1s are there because this QRect
    // takes its bottom right corner as inclusive. With three 100 x 80 panels from (10, 20) and a
    // step of (110, 0), the last begins at (230, 20), the corner is (329, 99) and the width is
    // 320.
    setGeometry(QRect(look.FirstPanel.topLeft(), last + QPoint(look.FirstPanel.width() - 1, look.FirstPanel.height() - 1)));
    const QSize panel = look.FirstPanel.size();
    for (int slot = 0; slot < kCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        // Panel positions are relative to this widget, so slot 0 lies at (0, 0) whatever
        // FirstPanel's own position is.
        const QPoint at = look.Step * slot;
        Panels[i] = vcl::Place<TPanel>(this, {at.x(), at.y(), panel.width(), panel.height()});
        Panels[i]->setObjectName(u"ImagePanel%1"_s.arg(slot + 1));
        // The picture leaves one pixel of the panel free on each side: a 100 x 80 panel holds a 98
        // x 78 picture.
        Images[i] = vcl::Place<TClickImage>(Panels[i], {1, 1, panel.width() - 2, panel.height() - 2});
        Images[i]->setObjectName(u"PhotoImage%1"_s.arg(slot + 1));
        Images[i]->SetStretch(true);
        // The callback is tested at the click, not here, so it may be set or replaced after
        // construction.
        Images[i]->OnClick = [this, slot] {
            if (OnClick)
                OnClick(slot);
        };
        Images[i]->OnDblClick = [this, slot] {
            if (OnDblClick)
                OnDblClick(slot);
        };
        Images[i]->OnRightDown = [this, slot](const QPoint& globalPos) {
            // Recorded before the callback runs and even when none is set, so a handler already
            // finds the slot that was clicked.
            PopupSlot = slot;
            if (OnRightDown)
                OnRightDown(slot, globalPos);
        };
        // The caption lies on the empty picture; clicks go through it to the picture.
        UnsetLabels[i] = vcl::Place<TLabel>(
            Images[i], {look.Caption.x(), look.Caption.y(), look.Caption.width(), look.Caption.height()}, look.CaptionText);
        UnsetLabels[i]->setObjectName(u"ImageUnSetupLabel%1"_s.arg(slot + 1));
        if (look.CentreCaption)
            UnsetLabels[i]->SetAlignment(taCenter);
        UnsetLabels[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        Players[i] = new media::TMoviePlayer(this);
        Players[i]->setObjectName(u"MediaPlayer%1"_s.arg(slot + 1));
        Players[i]->OnNotify = [this, slot] { LoopMovie(slot); };
    }
}

TPhotoSlots::~TPhotoSlots() = default;

bool TPhotoSlots::HasPicture(int slot) const
{
    return Images[static_cast<std::size_t>(slot)]->Picture().HasGraphic();
}

UnicodeString TPhotoSlots::MovieFile(int slot) const
{
    return Players[static_cast<std::size_t>(slot)]->FileName();
}

void TPhotoSlots::ShowPicture(int slot, const QImage& picture)
{
    ShowSlotPicture(*Images[static_cast<std::size_t>(slot)], picture);
}

void TPhotoSlots::ClearPicture(int slot)
{
    TImage& image = *Images[static_cast<std::size_t>(slot)];
    image.Picture().Clear();
    image.PictureChanged();
}

void TPhotoSlots::ShowThumbnail(int slot, const UnicodeString& fullPath)
{
    const UnicodeString thumbnail = GetSmallImageFullPath(fullPath);
    static_cast<void>(MakeSmallImageFullPath(thumbnail, fullPath)); // a missing one shows no picture below
    ShowPicture(slot, thumbnail.isEmpty() ? QImage() : ReadSlotPicture(thumbnail));
}

// Reads the file behind the stored reference on every call, not the thumbnail on show; a file that
// cannot be read gives a null image.
QImage TPhotoSlots::FullPicture(int slot) const
{
    return ReadSlotPicture(GetImageFullPath(Paths[static_cast<std::size_t>(slot)]));
}

void TPhotoSlots::ShowMovieOnPanel(int slot)
{
    const auto i = static_cast<std::size_t>(slot);
    Players[i]->SetDisplayRect(QRect(0, 0, Panels[i]->width() - 1, Panels[i]->height() - 1));
    Players[i]->SetDisplay(Panels[i]);
}

void TPhotoSlots::PlayMovie(int slot, const UnicodeString& fullPath)
{
    media::TMoviePlayer& player = *Players[static_cast<std::size_t>(slot)];
    player.Notify = true;
    player.SetFileName(fullPath);
    player.Open();
    ShowMovieOnPanel(slot);
    player.Play();
    player.SetVolume(0);
}

// Starts the movie and waits until it has really begun, failed or run out of time. On false the
// player is not closed here, so that is left to the caller.
bool TPhotoSlots::PlayMovieTakenIn(int slot, const UnicodeString& fullPath, int waitMs)
{
    ClearPicture(slot);
    // The bound counts from here: opening a player is part of the wait.
    const QDeadlineTimer deadline(waitMs);
    vcl::Wait wait;
    PlayMovie(slot, fullPath);
    const media::TMoviePlayer& player = *Players[static_cast<std::size_t>(slot)];
    // The end counts as started too: a movie shorter than kPlayingPosition never reaches that
    // position.
    const auto started = [&player] { return player.Position() >= kPlayingPosition || player.AtEnd(); };
    // Only what is left of the bound is waited for: with 3000 ms given and 800 ms spent on
    // opening, 2200 ms remain.
    static_cast<void>(wait.Until( // the player's state below answers
        [&] { return started() || player.Failed(); }, static_cast<int>(deadline.remainingTime())));
    return started();
}

void TPhotoSlots::CloseMovie(int slot)
{
    if (!IsSlot(slot))
        return;
    media::TMoviePlayer& player = *Players[static_cast<std::size_t>(slot)];
    // The file name is emptied as well, so MovieFile no longer reports a movie for this slot.
    player.Close();
    player.SetFileName({});
    player.Notify = false;
    if (QWidget* display = player.Display()) {
        player.SetDisplay(nullptr);
        display->update();
    }
}

void TPhotoSlots::LoopMovie(int slot)
{
    media::TMoviePlayer& player = *Players[static_cast<std::size_t>(slot)];
    if (player.AtEnd()) {
        player.Rewind();
        player.Play();
        player.SetVolume(0);
    }
    // Notices stay on for the next end of the movie, but stop once the player has failed.
    player.Notify = !player.Failed();
}

// Only records the reference and hides the caption; showing the picture or movie is a separate
// call.
void TPhotoSlots::Keep(int slot, const UnicodeString& ref)
{
    Paths[static_cast<std::size_t>(slot)] = ref;
    UnsetLabels[static_cast<std::size_t>(slot)]->SetVisible(false);
}

void TPhotoSlots::Release(int slot)
{
    if (!IsSlot(slot))
        return;
    CloseMovie(slot);
    ClearPicture(slot);
    Paths[static_cast<std::size_t>(slot)].clear();
    UnsetLabels[static_cast<std::size_t>(slot)]->SetVisible(true);
}

bool TPhotoSlots::ShowDialog(int slot, QWidget* callForm, bool editEnable,
                             const std::function<void(int slot, const UnicodeString& ref)>& intake,
                             const std::function<void(int slot)>& release)
{
    if (!IsSlot(slot) || !ImageSettingForm)
        return false;
    const auto i = static_cast<std::size_t>(slot);
    // Must be read before CloseMovie, which empties the name; otherwise a cancelled dialog could
    // not bring the movie back.
    const UnicodeString movieFile = MovieFile(slot);
    // The dialog may replace the file the player holds open.
    CloseMovie(slot);
    ImageSettingForm->EditEnable = editEnable;
    ImageSettingForm->PhotoRefPath = Paths[i];
    ImageSettingForm->PhotoIndex = slot;
    ImageSettingForm->CallForm = callForm;
    ImageSettingForm->PhotographIntake = intake;
    ImageSettingForm->PhotographRelease = release;
    const bool ok = ImageSettingForm->ShowModal() == mrOk;
    // After OK the two callbacks have already dealt with the slot, and a slot without a reference
    // has nothing to restore.
    if (ok || Paths[i].isEmpty())
        return ok;
    if (!movieFile.isEmpty()) {
        // A cancelled dialog leaves the slot as it was, so the movie is opened again and plays
        // from its beginning.
        ClearPicture(slot);
        PlayMovie(slot, movieFile);
    } else {
        // Made again the next time the slot is shown.
        QFile::remove(GetSmallImageFullPath(GetImageFullPath(Paths[i])));
    }
    return false;
}

void TPhotoSlots::CopyPath(int slot) const
{
    // The full path is copied, not the stored reference; an empty slot leaves the clipboard
    // untouched.
    const UnicodeString& path = Paths[static_cast<std::size_t>(slot)];
    if (!path.isEmpty())
        QApplication::clipboard()->setText(GetImageFullPath(path));
}

} // namespace Tavrel

// The photo slots of the warehousing form: showing a stored picture or movie in a slot,
// taking one from the image dialog, releasing one, the slot menus and the viewer.
#include "foundation/nsLib.h"
#include "imaging/ImageFrm.h"
#include "imaging/ImageSettingFrm.h"
#include "imaging/PhotoSlot.h"
#include "model/imaging/ImagePaths.h"
#include "model/imaging/MediaType.h"
#include "model/imaging/Thumbnail.h"
#include "movements/MovementsLinks.h"
#include "movements/PhotoSlotImage.h"
#include "movements/WarehousingFrm.h"
#include "movements/WarehousingPhotoThread.h"
#include "platform/media/MoviePlayer.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Wait.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QMenu>
#include <QPainter>

namespace {

// How long an intake waits at most for a movie to start playing.
constexpr int kIntakeWaitMs = 3000;
// The position (in milliseconds) at which an intake counts a movie as playing.
constexpr qint64 kIntakePlayingPosition = 100;

bool IsSlot(int slot)
{
    return slot >= 0 && slot < 3;
}

Tavrel::PhotoSlotParts PartsOf(TWarehousingForm& form, std::size_t i)
{
    return {*form.ImagePanels[i], *form.PhotoImages[i], *form.ImageUnSetupLabels[i], *form.MediaPlayers[i],
            form.PhotoPaths[i]};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The thread's requests and steps

void TWarehousingForm::DispPhoto()
{
    std::array<UnicodeString, 3> paths;
    const auto& selected = Tavrel::GetMovementsLinks().GetSelStockInfo;
    ClsStockData* record = selected ? selected() : CurrentStock;
    if (record && selected) {
        CurrentStock = record;
        CurrentGoodsTurn = record->品番;
    }
    if (record)
        paths = {record->写真１, record->写真２, record->写真３};
    RequestPhotos(paths);
}

void TWarehousingForm::RequestPhotos(const std::array<UnicodeString, 3>& paths)
{
    requestedPhotos_ = paths;
    if (!pPhotoThread)
        return; // the round runs when the form shows
    pPhotoThread->PhotoPaths = paths;
    pPhotoThread->Request();
}

void TWarehousingForm::StartPhotoThread()
{
    // A show while the thread runs starts no second one.
    if (pPhotoThread)
        return;
    pPhotoThread = std::make_unique<TDispPhotoThread>(this, requestedPhotos_);
    pPhotoThread->start();
}

void TWarehousingForm::StopPhotoThread()
{
    if (!pPhotoThread)
        return;
    pPhotoThread->Stop();
    pPhotoThread.reset();
}

void TWarehousingForm::DispPhotoUnit(int slot, const UnicodeString& relativePath)
{
    if (!IsSlot(slot))
        return;
    const size_t i = static_cast<size_t>(slot);
    if (relativePath.isEmpty()) {
        errMovie(slot);
        return;
    }
    const UnicodeString full = Tavrel::GetImageFullPath(relativePath);
    switch (Tavrel::GetMediaType(Tavrel::ExtractFileExt(full))) {
    case Tavrel::mtMovie:
        ImageUnSetupLabels[i]->SetVisible(false);
        if (full.isEmpty() || !QFile::exists(full)) {
            errMovie(slot);
            return;
        }
        PhotoPaths[i] = relativePath;
        OpenMovie(slot, full);
        return;
    case Tavrel::mtImage: {
        CloseMovie(slot);
        const UnicodeString thumbnail = Tavrel::GetSmallImageFullPath(full);
        static_cast<void>(Tavrel::MakeSmallImageFullPath(thumbnail, full)); // a missing one shows empty below
        ImageUnSetupLabels[i]->SetVisible(false);
        if (full.isEmpty() || !QFile::exists(full)) {
            errMovie(slot);
            return;
        }
        Tavrel::ShowSlotPicture(*PhotoImages[i], Tavrel::ReadSlotPicture(thumbnail));
        PhotoPaths[i] = relativePath;
        return;
    }
    default:
        errMovie(slot);
        return;
    }
}

void TWarehousingForm::errMovie(int slot)
{
    // A movie that cannot play leaves its slot as a release does: empty, the label shown.
    PhotographRelease(slot);
}

void TWarehousingForm::EmptyPhotoSlots()
{
    for (int slot = 0; slot < 3; ++slot)
        errMovie(slot);
    RequestPhotos({});
}

// ---------------------------------------------------------------------------------------------
// Movies

void TWarehousingForm::OpenMovie(int slot, const UnicodeString& fullPath)
{
    const size_t i = static_cast<size_t>(slot);
    Tavrel::ClearSlotPicture(*PhotoImages[i]);
    media::TMoviePlayer& player = *MediaPlayers[i];
    player.SetFileName(fullPath);
    player.Open();
    ShowMovieOnPanel(slot);
    player.Notify = true;
    player.Play();
}

void TWarehousingForm::ShowMovieOnPanel(int slot)
{
    const size_t i = static_cast<size_t>(slot);
    Tavrel::ShowMovieOnPanel(*MediaPlayers[i], *ImagePanels[i]);
}

void TWarehousingForm::MuteMovie(media::TMoviePlayer& player)
{
    player.SetVolume(0);
}

void TWarehousingForm::CloseMovie(int slot)
{
    if (!IsSlot(slot))
        return;
    Tavrel::CloseSlotMovie(*MediaPlayers[static_cast<size_t>(slot)]);
}

void TWarehousingForm::MediaPlayerNotify(int slot)
{
    Tavrel::LoopSlotMovie(*MediaPlayers[static_cast<size_t>(slot)]);
}

// ---------------------------------------------------------------------------------------------
// Intake and release

void TWarehousingForm::PhotographIntake(int slot, const UnicodeString& relativePath)
{
    if (!IsSlot(slot))
        return;
    const size_t i = static_cast<size_t>(slot);
    const UnicodeString full = Tavrel::GetImageFullPath(relativePath);
    if (Tavrel::GetMediaType(Tavrel::ExtractFileExt(relativePath)) == Tavrel::mtImage) {
        Tavrel::ShowSlotPicture(*PhotoImages[i], Tavrel::ReadSlotPicture(full));
        PhotoPaths[i] = relativePath;
        CloseMovie(slot);
    } else {
        Tavrel::ClearSlotPicture(*PhotoImages[i]);
        // The bound counts from here: opening a player is part of the wait.
        const QDeadlineTimer deadline(kIntakeWaitMs);
        vcl::Wait wait;
        media::TMoviePlayer& player = *MediaPlayers[i];
        Tavrel::PlaySlotMovie(player, *ImagePanels[i], full);
        // Until the movie plays; a movie that ends, fails or never starts ends the wait too.
        static_cast<void>(wait.Until( // the player's state below answers
            [&player] { return player.Position() >= kIntakePlayingPosition || player.Failed() || player.AtEnd(); },
            static_cast<int>(deadline.remainingTime())));
        // A file the player cannot play has no frame to take either.
        if (!player.Failed())
            static_cast<void>(Tavrel::MakeSmallImageFullPath(Tavrel::GetSmallImageFullPath(full), full)); // the list makes it again when missing
        PhotoPaths[i] = relativePath;
    }
    ImageUnSetupLabels[i]->SetVisible(false);
}

void TWarehousingForm::PhotographRelease(int slot)
{
    if (!IsSlot(slot))
        return;
    Tavrel::ReleasePhotoSlot(PartsOf(*this, static_cast<size_t>(slot)));
}

// ---------------------------------------------------------------------------------------------
// Clicks and menus

void TWarehousingForm::PhotoImageClick(int slot)
{
    if (!IsSlot(slot) || !ImageSettingForm)
        return;
    const size_t i = static_cast<size_t>(slot);
    const bool movie = !MediaPlayers[i]->FileName().isEmpty();
    const UnicodeString movieFile = MediaPlayers[i]->FileName();
    // The dialog may replace the file the player holds open.
    if (movie)
        MediaPlayers[i]->Close();
    else
        CloseMovie(slot);
    const bool ok = Tavrel::ShowPhotoSlotDialog(
        {.CallForm = this,
         .Slot = slot,
         .Path = PhotoPaths[i],
         .EditEnable = ManageMode == 2 || ManageMode == 3,
         .Intake = [this](int s, const UnicodeString& path) { PhotographIntake(s, path); },
         .Release = [this](int s) { PhotographRelease(s); }});
    if (ok || PhotoPaths[i].isEmpty())
        return;
    if (movie) {
        OpenMovie(slot, movieFile);
        MuteMovie(*MediaPlayers[i]);
    } else {
        // Made again the next time the slot is shown.
        QFile::remove(Tavrel::GetSmallImageFullPath(Tavrel::GetImageFullPath(PhotoPaths[i])));
    }
}

void TWarehousingForm::PhotoActualSizeDblClick(int slot)
{
    if (!IsSlot(slot) || !ImageForm)
        return;
    const TPicture& picture = PhotoImages[static_cast<size_t>(slot)]->Picture();
    if (!picture.HasGraphic())
        return;
    ImageForm->Image->Picture() = picture;
    ImageForm->Image->PictureChanged();
    ImageForm->ShowModal();
}

void TWarehousingForm::PhotoImageMouseDown(int slot, const QPoint& globalPos)
{
    if (!IsSlot(slot))
        return;
    popupSlot_ = slot;
    const size_t i = static_cast<size_t>(slot);
    if (!PhotoImages[i]->Picture().HasGraphic() && !PhotoPaths[i].isEmpty())
        MoviePopupMenu->popup(globalPos);
    else
        PhotoPopupMenu->popup(globalPos);
}

void TWarehousingForm::PhotoPopupMenuPopup()
{
    const bool pic = PhotoImages[static_cast<size_t>(popupSlot_)]->Picture().HasGraphic();
    const bool edit = ManageMode == 2 || ManageMode == 3;
    for (QAction* item : {ImagePathCopyMenu, ViewActualSizeMenu, View640Menu, View800Menu, View1024Menu})
        item->setEnabled(pic);
    PhotoSettingMenu->setEnabled(pic || edit);
    ReleaseImageMenu->setEnabled(edit);
}

void TWarehousingForm::MoviePopupMenuPopup()
{
    const bool movie = !MediaPlayers[static_cast<size_t>(popupSlot_)]->FileName().isEmpty();
    const bool edit = ManageMode == 2 || ManageMode == 3;
    MoviePathCopyMenu->setEnabled(movie);
    ViewMovieMenu->setEnabled(movie);
    MovieSettingMenu->setEnabled(movie || edit);
    ReleaseMovieMenu->setEnabled(edit && movie);
}

void TWarehousingForm::StockImageSettingMenuClick()
{
    PhotoImageClick(popupSlot_);
}

void TWarehousingForm::ImagePathCopyMenuClick()
{
    const UnicodeString& path = PhotoPaths[static_cast<size_t>(popupSlot_)];
    if (!path.isEmpty())
        QApplication::clipboard()->setText(Tavrel::GetImageFullPath(path));
}

void TWarehousingForm::ReleaseImageMenuClick()
{
    PhotographRelease(popupSlot_);
}

QSize TWarehousingForm::ViewBoxSize(const QSize& picture, const QSize& box)
{
    if (picture.width() <= box.width() && picture.height() <= box.height())
        return picture;
    // The one factor that brings both sides within the box, in whole pixels.
    if (static_cast<qint64>(picture.width()) * box.height() >= static_cast<qint64>(picture.height()) * box.width())
        return {box.width(), static_cast<int>(static_cast<qint64>(picture.height()) * box.width() / picture.width())};
    return {static_cast<int>(static_cast<qint64>(picture.width()) * box.height() / picture.height()), box.height()};
}

void TWarehousingForm::ViewImageMenuClick(const QSize& box)
{
    if (!ImageForm)
        return;
    ImageForm->MovieFileName.clear();
    const size_t i = static_cast<size_t>(popupSlot_);
    if (!PhotoImages[i]->Picture().HasGraphic())
        return;
    const QImage full = Tavrel::ReadSlotPicture(Tavrel::GetImageFullPath(PhotoPaths[i]));
    QImage shown = full;
    if (box.isValid()) {
        const QSize size = ViewBoxSize(full.size(), box);
        if (size != full.size()) {
            shown = QImage(size, QImage::Format_RGB32);
            QPainter painter(&shown);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(QPoint(0, 0), size), full);
        }
    }
    Tavrel::ShowSlotPicture(*ImageForm->Image, shown);
    ImageForm->hide();
    if (ImageForm->x() < 0)
        ImageForm->move(0, ImageForm->y());
    ImageForm->show();
}

void TWarehousingForm::ViewMovieMenuClick()
{
    if (!ImageForm)
        return;
    const size_t i = static_cast<size_t>(popupSlot_);
    media::TMoviePlayer& slotPlayer = *MediaPlayers[i];
    const UnicodeString file = slotPlayer.FileName();
    slotPlayer.Close();
    ImageForm->MovieFileName = file;
    ImageForm->ShowModal();
    ImageForm->MovieFileName.clear();
    Tavrel::ClearSlotPicture(*PhotoImages[i]);
    slotPlayer.Open();
    ShowMovieOnPanel(popupSlot_);
    slotPlayer.Play();
    MuteMovie(slotPlayer);
    slotPlayer.Notify = true;
}

// The photo slots of the warehousing form: showing a stored picture or movie in a slot,
// taking one from the image dialog, releasing one, the slot menus and the viewer.
#include "foundation/nsLib.h"
#include "imaging/ImageFrm.h"
#include "imaging/PhotoSlots.h"
#include "model/imaging/ImagePaths.h"
#include "model/imaging/MediaType.h"
#include "model/imaging/Thumbnail.h"
#include "movements/MovementsLinks.h"
#include "movements/WarehousingFrm.h"
#include "movements/WarehousingPhotoThread.h"
#include "platform/media/MoviePlayer.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPainter>

namespace {

// How long an intake waits at most for a movie to start playing.
constexpr int kIntakeWaitMs = 3000;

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

void TWarehousingForm::TakeGoodsMasterPhoto(int slot, const UnicodeString& relativePath)
{
    if (!Tavrel::TPhotoSlots::IsSlot(slot))
        return;
    // A round of the last row change not yet through its slots (it may run while a movie
    // taken in starts) shows this file, not that row's.
    const size_t i = static_cast<size_t>(slot);
    requestedPhotos_[i] = relativePath;
    if (pPhotoThread)
        pPhotoThread->PhotoPaths[i] = relativePath;
    if (relativePath.isEmpty())
        PhotographRelease(slot);
    else
        PhotographIntake(slot, relativePath);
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
    if (!Tavrel::TPhotoSlots::IsSlot(slot))
        return;
    const size_t i = static_cast<size_t>(slot);
    if (relativePath.isEmpty()) {
        errMovie(slot);
        return;
    }
    const UnicodeString full = Tavrel::GetImageFullPath(relativePath);
    switch (Tavrel::GetMediaType(Tavrel::ExtractFileExt(full))) {
    case Tavrel::mtMovie:
        PhotoSlots->UnsetLabels[i]->SetVisible(false);
        if (full.isEmpty() || !QFile::exists(full)) {
            ShowUnshownPhoto(slot, relativePath);
            return;
        }
        PhotoPaths[i] = relativePath;
        OpenMovie(slot, full);
        return;
    case Tavrel::mtImage:
        CloseMovie(slot);
        PhotoSlots->UnsetLabels[i]->SetVisible(false);
        if (full.isEmpty() || !QFile::exists(full)) {
            ShowUnshownPhoto(slot, relativePath);
            return;
        }
        PhotoSlots->ShowThumbnail(slot, full);
        PhotoPaths[i] = relativePath;
        return;
    default:
        ShowUnshownPhoto(slot, relativePath);
        return;
    }
}

void TWarehousingForm::ShowUnshownPhoto(int slot, const UnicodeString& relativePath)
{
    // A stored file this slot cannot show (gone, or of a type no slot shows) leaves the slot
    // empty on screen, but its reference stays: only the person's release changes what a
    // commit stores.
    errMovie(slot);
    PhotoPaths[static_cast<size_t>(slot)] = relativePath;
}

void TWarehousingForm::errMovie(int slot)
{
    // A movie that cannot play leaves its slot as a release does: empty, the label shown.
    PhotographRelease(slot);
}

void TWarehousingForm::EmptyPhotoSlots()
{
    for (int slot = 0; slot < Tavrel::TPhotoSlots::kCount; ++slot)
        errMovie(slot);
    RequestPhotos({});
}

// ---------------------------------------------------------------------------------------------
// Movies

void TWarehousingForm::OpenMovie(int slot, const UnicodeString& fullPath)
{
    PhotoSlots->ClearPicture(slot);
    media::TMoviePlayer& player = *PhotoSlots->Players[static_cast<size_t>(slot)];
    player.SetFileName(fullPath);
    player.Open();
    PhotoSlots->ShowMovieOnPanel(slot);
    player.Notify = true;
    player.Play();
}

void TWarehousingForm::CloseMovie(int slot)
{
    PhotoSlots->CloseMovie(slot);
}

void TWarehousingForm::CloseMovies()
{
    for (int slot = 0; slot < Tavrel::TPhotoSlots::kCount; ++slot)
        CloseMovie(slot);
}

// ---------------------------------------------------------------------------------------------
// Intake and release

void TWarehousingForm::PhotographIntake(int slot, const UnicodeString& relativePath)
{
    if (!Tavrel::TPhotoSlots::IsSlot(slot))
        return;
    const UnicodeString full = Tavrel::GetImageFullPath(relativePath);
    if (Tavrel::GetMediaType(Tavrel::ExtractFileExt(relativePath)) == Tavrel::mtImage) {
        PhotoSlots->ShowPicture(slot, Tavrel::ReadSlotPicture(full));
        CloseMovie(slot);
    } else {
        static_cast<void>(PhotoSlots->PlayMovieTakenIn(slot, full, kIntakeWaitMs)); // a slow start keeps the movie too
        // A file the player cannot play has no frame to take either.
        if (!PhotoSlots->Players[static_cast<size_t>(slot)]->Failed())
            static_cast<void>(Tavrel::MakeSmallImageFullPath(Tavrel::GetSmallImageFullPath(full), full)); // the list makes it again when missing
    }
    PhotoSlots->Keep(slot, relativePath);
}

void TWarehousingForm::PhotographRelease(int slot)
{
    PhotoSlots->Release(slot);
}

// ---------------------------------------------------------------------------------------------
// Clicks and menus

void TWarehousingForm::PhotoImageClick(int slot)
{
    PhotoSlots->ShowDialog(
        slot, this, ManageMode == 2 || ManageMode == 3,
        [this](int s, const UnicodeString& path) { PhotographIntake(s, path); }, [this](int s) { PhotographRelease(s); });
}

void TWarehousingForm::PhotoActualSizeDblClick(int slot)
{
    if (!Tavrel::TPhotoSlots::IsSlot(slot) || !ImageForm)
        return;
    const TPicture& picture = PhotoSlots->Images[static_cast<size_t>(slot)]->Picture();
    if (!picture.HasGraphic())
        return;
    ImageForm->Image->Picture() = picture;
    ImageForm->Image->PictureChanged();
    ImageForm->ShowModal();
}

void TWarehousingForm::PhotoImageMouseDown(int slot, const QPoint& globalPos)
{
    if (!Tavrel::TPhotoSlots::IsSlot(slot))
        return;
    PhotoSlots->PopupSlot = slot;
    if (!PhotoSlots->HasPicture(slot) && !PhotoPaths[static_cast<size_t>(slot)].isEmpty())
        MoviePopupMenu->popup(globalPos);
    else
        PhotoPopupMenu->popup(globalPos);
}

int TWarehousingForm::PopupSlot() const
{
    return PhotoSlots->PopupSlot;
}

void TWarehousingForm::PhotoPopupMenuPopup()
{
    const bool pic = PhotoSlots->HasPicture(PopupSlot());
    const bool edit = ManageMode == 2 || ManageMode == 3;
    for (QAction* item : {ImagePathCopyMenu, ViewActualSizeMenu, View640Menu, View800Menu, View1024Menu})
        item->setEnabled(pic);
    PhotoSettingMenu->setEnabled(pic || edit);
    ReleaseImageMenu->setEnabled(edit);
}

void TWarehousingForm::MoviePopupMenuPopup()
{
    const bool movie = !PhotoSlots->MovieFile(PopupSlot()).isEmpty();
    const bool edit = ManageMode == 2 || ManageMode == 3;
    MoviePathCopyMenu->setEnabled(movie);
    ViewMovieMenu->setEnabled(movie);
    MovieSettingMenu->setEnabled(movie || edit);
    ReleaseMovieMenu->setEnabled(edit && movie);
}

void TWarehousingForm::StockImageSettingMenuClick()
{
    PhotoImageClick(PopupSlot());
}

void TWarehousingForm::ImagePathCopyMenuClick()
{
    PhotoSlots->CopyPath(PopupSlot());
}

void TWarehousingForm::ReleaseImageMenuClick()
{
    PhotographRelease(PopupSlot());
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
    if (!PhotoSlots->HasPicture(PopupSlot()))
        return;
    const QImage full = PhotoSlots->FullPicture(PopupSlot());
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
    const int slot = PopupSlot();
    media::TMoviePlayer& slotPlayer = *PhotoSlots->Players[static_cast<size_t>(slot)];
    const UnicodeString file = slotPlayer.FileName();
    slotPlayer.Close();
    ImageForm->MovieFileName = file;
    ImageForm->ShowModal();
    ImageForm->MovieFileName.clear();
    PhotoSlots->ClearPicture(slot);
    slotPlayer.Open();
    PhotoSlots->ShowMovieOnPanel(slot);
    slotPlayer.Play();
    slotPlayer.SetVolume(0);
    slotPlayer.Notify = true;
}

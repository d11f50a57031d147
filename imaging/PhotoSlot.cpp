/*
 * Works on one photo slot through the parts the caller passes in, and keeps no state here.
 * PlaySlotMovie turns the player's notices on, LoopSlotMovie keeps them on until the player fails,
 * and CloseSlotMovie turns them off. The dialog call hands its data over through the fields of the
 * shared ImageSettingForm.
 */
#include "imaging/PhotoSlot.h"

#include "imaging/ImageSettingFrm.h"
#include "platform/media/MoviePlayer.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/StdCtrls.h"

#include <QImageReader>

namespace Tavrel {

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

void ClearSlotPicture(TImage& image)
{
    image.Picture().Clear();
    image.PictureChanged();
}

void ShowMovieOnPanel(media::TMoviePlayer& player, TPanel& panel)
{
    player.SetDisplayRect(QRect(0, 0, panel.width() - 1, panel.height() - 1));
    player.SetDisplay(&panel);
}

void PlaySlotMovie(media::TMoviePlayer& player, TPanel& panel, const UnicodeString& fullPath)
{
    player.Notify = true;
    player.SetFileName(fullPath);
    player.Open();
    ShowMovieOnPanel(player, panel);
    player.Play();
    player.SetVolume(0);
}

void CloseSlotMovie(media::TMoviePlayer& player)
{
    player.Close();
    player.SetFileName({});
    player.Notify = false;
    // The display is fetched before it is unset, because the panel has to be repainted once the
    // player has let go of it.
    if (QWidget* display = player.Display()) {
        player.SetDisplay(nullptr);
        display->update();
    }
}

void LoopSlotMovie(media::TMoviePlayer& player)
{
    if (player.AtEnd()) {
        player.Rewind();
        player.Play();
        player.SetVolume(0);
    }
    // A failed player gets no further notices, so an unplayable movie is not tried again and
    // again.
    player.Notify = !player.Failed();
}

void ReleasePhotoSlot(const PhotoSlotParts& slot)
{
    CloseSlotMovie(slot.Player);
    ClearSlotPicture(slot.Image);
    slot.Path.clear();
    slot.UnsetLabel.SetVisible(true);
}

bool ShowPhotoSlotDialog(const PhotoSlotDialog& dialog)
{
    // The form is shared by all slots, so every field is set anew; one left out would keep the
    // previous slot's value. ImageSettingForm must exist by now.
    ImageSettingForm->EditEnable = dialog.EditEnable;
    ImageSettingForm->PhotoRefPath = dialog.Path;
    ImageSettingForm->PhotoIndex = dialog.Slot;
    ImageSettingForm->CallForm = dialog.CallForm;
    ImageSettingForm->PhotographIntake = dialog.Intake;
    ImageSettingForm->PhotographRelease = dialog.Release;
    return ImageSettingForm->ShowModal() == mrOk;
}

} // namespace Tavrel

#pragma once
// The photo and movie slots of the forms that show a record's three pictures: the steps every
// such form takes alike on one slot (its panel, picture, "not set" label, player and stored
// reference), and the image dialog opened for a slot.
#include "platform/vcl/UnicodeString.h"

#include <QImage>

#include <functional>

class QWidget;
class TImage;
class TLabel;
class TPanel;
namespace media {
class TMoviePlayer;
}

namespace Tavrel {

struct PhotoSlotParts {
    TPanel& Panel;
    TImage& Image;
    TLabel& UnsetLabel;
    media::TMoviePlayer& Player;
    UnicodeString& Path;
};

// The picture file as stored, without turning it by its orientation tag.
QImage ReadSlotPicture(const UnicodeString& path);

// Shows a picture in the slot's image, or none for a null one.
void ShowSlotPicture(TImage& image, const QImage& picture);
void ClearSlotPicture(TImage& image);

// Lets the player draw its movie over the whole panel.
void ShowMovieOnPanel(media::TMoviePlayer& player, TPanel& panel);

// Opens the movie and plays it muted over the panel, telling its end.
void PlaySlotMovie(media::TMoviePlayer& player, TPanel& panel, const UnicodeString& fullPath);

// Closes the movie and frees the panel it played on.
void CloseSlotMovie(media::TMoviePlayer& player);

// The player's notice: a movie at its end starts again, muted; an unplayable one is left.
void LoopSlotMovie(media::TMoviePlayer& player);

// Empties the slot: no movie, no picture, no reference, the "not set" label shown.
void ReleasePhotoSlot(const PhotoSlotParts& slot);

// The image dialog for one slot: what the slot holds, whether it may change it and where its
// answers go. True when the dialog was closed with OK.
struct PhotoSlotDialog {
    QWidget* CallForm = nullptr;
    int Slot = 0;
    UnicodeString Path;
    bool EditEnable = false;
    std::function<void(int slot, const UnicodeString& relativePath)> Intake;
    std::function<void(int slot)> Release;
};
bool ShowPhotoSlotDialog(const PhotoSlotDialog& dialog);

} // namespace Tavrel

#pragma once
// The three photo or movie slots of a record, as the forms that show a record's pictures lay
// them out: each a panel holding a clickable picture with its "not set" caption and a muted,
// looping movie player drawing over the panel. The slots keep the stored references in the
// form's own array; the steps every such form takes alike on a slot are here, and so is the
// image dialog opened for a slot.
#include "platform/vcl/UnicodeString.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>

class TClickImage;
class TImage;
class TLabel;
class TPanel;
namespace media {
class TMoviePlayer;
}

namespace Tavrel {

// Where the slots lie and what they say when empty.
struct PhotoSlotsLook {
    // The first slot's panel in the parent, and the step from one panel to the next.
    QRect FirstPanel;
    QPoint Step;
    // The "not set" caption on a slot's picture (a width of 0: the caption's own size).
    QRect Caption;
    UnicodeString CaptionText;
    bool CentreCaption = false;
};

// The picture file as stored, without turning it by its orientation tag.
QImage ReadSlotPicture(const UnicodeString& path);
// Shows a picture in an image control, or none for a null one.
void ShowSlotPicture(TImage& image, const QImage& picture);

class TPhotoSlots : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCount = 3;

    // `paths` is the form's array of the stored references, which the slots show and change.
    TPhotoSlots(QWidget* parent, const PhotoSlotsLook& look, std::array<UnicodeString, kCount>& paths);
    ~TPhotoSlots() override;

    std::array<TPanel*, kCount> Panels{};
    std::array<TClickImage*, kCount> Images{};
    std::array<TLabel*, kCount> UnsetLabels{};
    std::array<media::TMoviePlayer*, kCount> Players{}; // invisible, playing into Panels
    std::array<UnicodeString, kCount>& Paths;

    // A left click and a double click on a slot's picture; a right press, after PopupSlot
    // was set to the slot.
    std::function<void(int slot)> OnClick;
    std::function<void(int slot)> OnDblClick;
    std::function<void(int slot, const QPoint& globalPos)> OnRightDown;
    // The slot the last right press was on.
    int PopupSlot = 0;

    static bool IsSlot(int slot) { return slot >= 0 && slot < kCount; }
    bool HasPicture(int slot) const;
    // The movie file the slot's player holds, empty for none.
    UnicodeString MovieFile(int slot) const;

    void ShowPicture(int slot, const QImage& picture);
    void ClearPicture(int slot);
    // Makes the thumbnail of the stored picture at `fullPath` when it is missing and shows it.
    void ShowThumbnail(int slot, const UnicodeString& fullPath);
    // The stored picture of the slot, whole.
    QImage FullPicture(int slot) const;

    // Lets the slot's player draw its movie over the whole panel.
    void ShowMovieOnPanel(int slot);
    // Opens the movie and plays it muted over the panel, telling its end.
    void PlayMovie(int slot, const UnicodeString& fullPath);
    // Plays a movie taken in, as PlayMovie, and waits at most `waitMs` from its opening until it
    // plays, ends or fails. True when it played or ended.
    bool PlayMovieTakenIn(int slot, const UnicodeString& fullPath, int waitMs);
    // Closes the movie and frees the panel it played on.
    void CloseMovie(int slot);
    // The slot holds the stored file `ref` it shows: its "not set" caption goes.
    void Keep(int slot, const UnicodeString& ref);
    // Empties the slot: no movie, no picture, no reference, the "not set" caption shown.
    void Release(int slot);

    // The image dialog for a slot, its movie closed while the dialog may replace its file. A
    // cancel plays the movie again, or drops the picture's thumbnail to be made again when
    // next shown. True when the dialog was closed with OK.
    bool ShowDialog(int slot, QWidget* callForm, bool editEnable,
                    const std::function<void(int slot, const UnicodeString& ref)>& intake,
                    const std::function<void(int slot)>& release);

    // Puts the full path of the stored file of the slot on the clipboard.
    void CopyPath(int slot) const;

private:
    // A movie at its end starts again, muted; an unplayable one is left.
    void LoopMovie(int slot);
};

} // namespace Tavrel

#pragma once
// The viewer of a slot's picture at its full size, or of its movie playing in a loop; it
// stays on top. A caller shows a picture by setting Image (and emptying MovieFileName), a
// movie by setting MovieFileName.
#include "imaging/ClickImage.h"
#include "platform/media/MoviePlayer.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

#include <QAction>
#include <QMenu>

class TImageForm : public TForm {
    Q_OBJECT
public:
    explicit TImageForm(QWidget* parent = nullptr);

    TPanel* Panel = nullptr;
    TClickImage* Image = nullptr;
    media::TMoviePlayer* MediaPlayer = nullptr;
    // The movie file the viewer plays; empty for a picture.
    UnicodeString MovieFileName;
    QMenu* PopupMenu = nullptr;
    QAction* CopyToClipboardMenu = nullptr;
    QAction* CloseMenu = nullptr;

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void FormKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    void CopyToClipboardMenuClick();
    void CloseMenuClick();
    void MediaPlayerNotify();

    // A movie opens the viewer at this size, and the viewer takes the movie's own size (within
    // the screen's free area) as soon as the player tells it; a movie it cannot read keeps it.
    static constexpr QSize kMovieFallbackSize{640, 480};
    // Sizes the viewer to the movie the player shows, once the player knows its size.
    void FitToMovie();

protected:
    // The viewer has no control that takes keys: its own key events go to FormKeyDown.
    void keyPressEvent(QKeyEvent* event) override;
};

extern TImageForm* ImageForm;

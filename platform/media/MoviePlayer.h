#pragma once
// An invisible movie player that shows a movie on a panel of a form, as the media player
// control did: a file name, open, play, rewind, close, a display panel and a rectangle in
// it, the audio volume and a notification at the end of the movie or on an error.
#include "platform/vcl/UnicodeString.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

namespace media {

class MovieBackend;

class TMoviePlayer : public QObject {
    Q_OBJECT
public:
    explicit TMoviePlayer(QObject* parent = nullptr);
    ~TMoviePlayer() override;

    const UnicodeString& FileName() const { return fileName_; }
    void SetFileName(const UnicodeString& fileName) { fileName_ = fileName; }
    // The panel the movie shows on (none: not shown); the rectangle is in the panel.
    QWidget* Display() const { return display_; }
    void SetDisplay(QWidget* panel);
    void SetDisplayRect(const QRect& rect);

    // Opens FileName (the file stays open until Close); plays, rewinds, closes.
    void Open();
    void Play();
    void Rewind();
    void Close();
    bool IsOpen() const;
    bool IsPlaying() const;
    // Whether the movie could not be read or played.
    bool Failed() const;
    bool AtEnd() const;

    // In milliseconds.
    qint64 Position() const;
    qint64 Length() const;
    // The movie's own picture size once the open has read it, while a display is set;
    // invalid before.
    QSize VideoSize() const;

    // 0 to 1000 as the media control interface counts; 0 is silent.
    void SetVolume(int volume);
    int Volume() const { return volume_; }

    // Called once at the end of the movie or on an error while Notify is on; switched off
    // by each call, as the control's notification was.
    bool Notify = false;
    std::function<void()> OnNotify;
    // Called whenever VideoSize becomes known or changes while a movie is open.
    std::function<void()> OnVideoSize;

private:
    // Made at the first movie, from the movie module; false when the module cannot load.
    bool HasBackend();
    void Fire();

    UnicodeString fileName_;
    QPointer<QWidget> display_;
    QRect rect_;
    int volume_ = 1000;
    std::unique_ptr<MovieBackend> backend_;
    bool unplayable_ = false; // opened without the movie module
};

} // namespace media

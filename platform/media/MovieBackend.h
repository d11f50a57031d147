#pragma once
// What plays a movie: GStreamer behind a plain interface, made by the movie module that the
// player loads at the first movie, so that a start of the program maps none of GStreamer and
// the sound libraries behind it.
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;

namespace media {

class MovieBackend {
public:
    MovieBackend() = default;
    virtual ~MovieBackend() = default;
    MovieBackend(const MovieBackend&) = delete;
    MovieBackend& operator=(const MovieBackend&) = delete;

    // The movie shows in a child of the panel, in the rectangle (the whole panel when it is
    // null); no panel: not shown.
    virtual void SetDisplay(QWidget* panel, const QRect& rect) = 0;
    virtual void SetDisplayRect(const QRect& rect) = 0;
    // Opens the file (closing what was open); `ended` is called at the movie's end or on an
    // error, and `sized` on the panel's thread whenever VideoSize becomes known or changes (and
    // outside the streaming threads, so that it may ask VideoSize), until the close.
    virtual void Open(const QString& file, int volume, std::function<void()> ended, std::function<void()> sized) = 0;
    // Stops the movie, also one still starting, and lets go of its file at once.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual void Play() = 0;
    virtual void Rewind() = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool Failed() const = 0;
    virtual bool AtEnd() const = 0;
    virtual qint64 Position() const = 0;
    virtual qint64 Length() const = 0;
    // The movie's own picture size, known soon after the open while it is shown on a panel;
    // invalid before that, or when it is not shown.
    virtual QSize VideoSize() const = 0;
    // 0 to 1000; 0 is silent.
    virtual void SetVolume(int volume) = 0;
};

} // namespace media

// The movie module: Qt Multimedia's player behind the plain interface, loaded by
// MoviePlayer.cpp when the first movie is shown.
#include "platform/media/MovieBackend.h"

#include <QAudioOutput>
#include <QImage>
#include <QMediaPlayer>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVideoSink>
#include <QVideoFrame>
#include <QWidget>

#include <memory>
#include <utility>

namespace {

// Where a movie shows on a panel: the last frame, drawn whole in the middle on black. It draws
// what the backend's sink hands it, and holds no sink of its own, so it may be hidden, shown
// again or go with its panel while a movie plays.
class FrameView final : public QWidget {
public:
    explicit FrameView(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void ShowFrame(const QImage& frame)
    {
        frame_ = frame;
        update();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (frame_.isNull())
            return;
        QRect target(QPoint(0, 0), frame_.size().scaled(size(), Qt::KeepAspectRatio));
        target.moveCenter(rect().center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, frame_);
    }

private:
    QImage frame_;
};

// One player, one audio output and one video sink per backend, kept for its whole life: the
// movies it opens one after another play through the same player into the same sink, and the
// frames are drawn by a plain widget on the panel. A player made for each movie, or a sink that
// goes with a video widget (or changes its GStreamer element when that widget's window is hidden
// and shown again), leaves elements disposed before they were stopped, and a movie whose sink
// changes while it starts stays black.
class QtMovie final : public media::MovieBackend {
public:
    ~QtMovie() override
    {
        sized_ = nullptr;
        ended_ = nullptr;
        if (player_) {
            // Stopped and emptied before the sink goes: the elements go back to their null state.
            StopNow();
            player_->setVideoOutput(static_cast<QObject*>(nullptr));
            player_.reset();
        }
        delete view_.data();
    }

    void SetDisplay(QWidget* panel, const QRect& rect) override
    {
        rect_ = rect;
        if (view_ && view_->parentWidget() != panel) {
            if (panel) {
                delete view_.data();
            } else {
                view_->hide();
                view_->ShowFrame({});
            }
        }
        if (!panel)
            return;
        if (!view_)
            view_ = new FrameView(panel);
        view_->setGeometry(rect_.isNull() ? panel->rect() : rect_);
        view_->show();
    }

    void SetDisplayRect(const QRect& rect) override
    {
        rect_ = rect;
        if (view_ && view_->parentWidget())
            view_->setGeometry(rect.isNull() ? view_->parentWidget()->rect() : rect);
    }

    void Open(const QString& file, int volume, std::function<void()> ended, std::function<void()> sized) override
    {
        Close();
        if (closing_)
            StopNow(); // the movie still starting goes before the next one starts
        if (!player_)
            MakePlayer();
        sized_ = std::move(sized);
        ended_ = std::move(ended);
        sizeKnown_ = false;
        open_ = true;
        if (view_)
            view_->ShowFrame({});
        audio_->setMuted(false);
        audio_->setVolume(static_cast<float>(volume) / 1000.0F);
        player_->setSource(QUrl::fromLocalFile(file));
    }

    void Close() override
    {
        sized_ = nullptr;
        ended_ = nullptr;
        sizeKnown_ = false;
        if (!open_)
            return;
        open_ = false;
        // A movie still starting is stopped once its start is through (its report arrives
        // queued): stopping it now would hold this thread until its sink gives up waiting for
        // this thread. Meanwhile it goes on unheard and unseen.
        if (player_->mediaStatus() == QMediaPlayer::LoadingMedia) {
            closing_ = true;
            audio_->setMuted(true);
            return;
        }
        StopNow();
    }

    bool IsOpen() const override { return open_; }
    void Release() override
    {
        if (closing_)
            StopNow();
    }

    void Play() override
    {
        if (open_)
            player_->play();
    }

    void Rewind() override
    {
        if (open_)
            player_->setPosition(0);
    }

    bool IsPlaying() const override { return open_ && player_->playbackState() == QMediaPlayer::PlayingState; }

    bool Failed() const override
    {
        return open_
               && (player_->error() != QMediaPlayer::NoError || player_->mediaStatus() == QMediaPlayer::InvalidMedia);
    }

    bool AtEnd() const override { return open_ && player_->mediaStatus() == QMediaPlayer::EndOfMedia; }
    qint64 Position() const override { return open_ ? player_->position() : 0; }
    qint64 Length() const override { return open_ ? player_->duration() : 0; }
    // Known from the movie's first frame shown on a panel.
    QSize VideoSize() const override { return open_ && sizeKnown_ && view_ ? lastSize_ : QSize(); }

    void SetVolume(int volume) override
    {
        if (audio_)
            audio_->setVolume(static_cast<float>(volume) / 1000.0F);
    }

private:
    void MakePlayer()
    {
        player_ = std::make_unique<QMediaPlayer>();
        audio_ = std::make_unique<QAudioOutput>();
        player_->setAudioOutput(audio_.get());
        player_->setVideoSink(&sink_);
        // Queued: the player is never stopped or asked inside its own report.
        QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, &guard_,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (closing_) {
                                 if (status != QMediaPlayer::LoadingMedia)
                                     StopNow();
                                 return;
                             }
                             if (open_ && ended_
                                 && (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia))
                                 ended_();
                         },
                         Qt::QueuedConnection);
        QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, &guard_,
                         [this](QMediaPlayer::Error error, const QString&) {
                             if (closing_) {
                                 StopNow();
                                 return;
                             }
                             if (open_ && ended_ && error != QMediaPlayer::NoError)
                                 ended_();
                         },
                         Qt::QueuedConnection);
        // Queued to the guard: the frame is drawn and its size told on the panel's thread,
        // outside the sink's own call, and a frame still on its way when this backend goes is
        // dropped with the guard.
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &guard_,
                         [this](const QVideoFrame& frame) {
                             if (!open_ || !view_ || !frame.isValid())
                                 return;
                             view_->ShowFrame(frame.toImage());
                             if (sizeKnown_ && frame.size() == lastSize_)
                                 return;
                             sizeKnown_ = true;
                             lastSize_ = frame.size();
                             if (sized_)
                                 sized_();
                         },
                         Qt::QueuedConnection);
    }

    // Stops the movie and lets go of its file; the player and its sink stay for the next one.
    void StopNow()
    {
        closing_ = false;
        if (!player_)
            return;
        player_->stop();
        player_->setSource(QUrl());
    }

    QVideoSink sink_; // outlives the player that draws into it
    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> audio_;
    QPointer<FrameView> view_;
    QRect rect_;
    bool open_ = false;
    bool closing_ = false; // closed while starting: stopped when the start is through
    bool sizeKnown_ = false;
    QSize lastSize_;
    std::function<void()> ended_;
    std::function<void()> sized_;
    QObject guard_; // receives the player's and the sink's reports on the panel's thread
};

} // namespace

extern "C" {

__attribute__((visibility("default"))) media::MovieBackend* TavrelMovieCreate()
{
    return new QtMovie;
}

} // extern "C"

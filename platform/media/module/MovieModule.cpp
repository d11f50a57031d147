// The movie module: Qt Multimedia's player behind the plain interface, loaded by
// MoviePlayer.cpp when the first movie is shown.
#include "platform/media/MovieBackend.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <QVideoSink>
#include <QVideoWidget>

#include <memory>
#include <utility>

namespace {

// A player closed before its movie has started. Stopping it then would hold this thread until its
// video sink gives up waiting for this thread to start it (a second), and a movie that starts
// meanwhile elsewhere would never show a picture. So it goes on silent and unseen, with its own
// video widget, until its start is through, and is then stopped, lets go of its file and goes.
class RetiredMovie final : public QObject {
public:
    RetiredMovie(std::unique_ptr<QMediaPlayer> player, std::unique_ptr<QAudioOutput> audio, QVideoWidget* video)
        : player_(std::move(player)), audio_(std::move(audio)), video_(video)
    {
        audio_->setMuted(true);
        if (video_)
            video_->hide();
        // Queued: the player is not stopped inside its own report.
        connect(player_.get(), &QMediaPlayer::mediaStatusChanged, this,
                [this](QMediaPlayer::MediaStatus status) {
                    if (status != QMediaPlayer::LoadingMedia)
                        Finish();
                },
                Qt::QueuedConnection);
        connect(player_.get(), &QMediaPlayer::errorOccurred, this, [this] { Finish(); }, Qt::QueuedConnection);
    }
    ~RetiredMovie() override { Finish(); }
    RetiredMovie(const RetiredMovie&) = delete;
    RetiredMovie& operator=(const RetiredMovie&) = delete;

    // Stops the player and lets it go now, whether its start is through or not.
    void Finish()
    {
        if (!player_)
            return;
        disconnect(player_.get(), nullptr, this, nullptr);
        player_->stop();
        player_->setVideoOutput(static_cast<QObject*>(nullptr));
        player_->setSource(QUrl());
        player_.reset();
        audio_.reset();
        delete video_.data();
        deleteLater();
    }

private:
    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> audio_;
    QPointer<QVideoWidget> video_;
};

class QtMovie final : public media::MovieBackend {
public:
    // The video widget is the panel's child and goes with it.
    ~QtMovie() override
    {
        panel_ = nullptr; // no new video widget for a movie still starting
        Close();
        Release();
    }

    void SetDisplay(QWidget* panel, const QRect& rect) override
    {
        delete video_.data();
        video_ = nullptr;
        panel_ = panel;
        rect_ = rect;
        if (panel)
            ShowOn(*panel);
    }

    void SetDisplayRect(const QRect& rect) override
    {
        rect_ = rect;
        if (video_)
            video_->setGeometry(rect);
    }

    void Open(const QString& file, int volume, std::function<void()> ended, std::function<void()> sized) override
    {
        Close();
        sized_ = std::move(sized);
        player_ = std::make_unique<QMediaPlayer>();
        audio_ = std::make_unique<QAudioOutput>();
        audio_->setVolume(static_cast<float>(volume) / 1000.0F);
        player_->setAudioOutput(audio_.get());
        if (video_)
            player_->setVideoOutput(video_.data());
        statusChanged_ = QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, player_.get(),
                         [ended](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                                 ended();
                         });
        errorOccurred_ = QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, player_.get(),
                         [ended](QMediaPlayer::Error error, const QString&) {
                             if (error != QMediaPlayer::NoError)
                                 ended();
                         });
        player_->setSource(QUrl::fromLocalFile(file));
    }

    void Close() override
    {
        sized_ = nullptr;
        if (!player_)
            return;
        // Disconnected first: a closed player reports nothing more.
        QObject::disconnect(statusChanged_);
        QObject::disconnect(errorOccurred_);
        if (player_->mediaStatus() == QMediaPlayer::LoadingMedia) {
            retired_ = new RetiredMovie(std::move(player_), std::move(audio_), video_.data()); // deletes itself
            video_ = nullptr;
            if (panel_)
                ShowOn(*panel_);
            return;
        }
        player_->stop();
        player_->setVideoOutput(static_cast<QObject*>(nullptr));
        player_->setSource(QUrl());
        player_.reset();
        audio_.reset();
    }

    bool IsOpen() const override { return player_ != nullptr; }
    void Release() override
    {
        if (retired_)
            retired_->Finish();
    }

    void Play() override
    {
        if (player_)
            player_->play();
    }

    void Rewind() override
    {
        if (player_)
            player_->setPosition(0);
    }

    bool IsPlaying() const override { return player_ && player_->playbackState() == QMediaPlayer::PlayingState; }

    bool Failed() const override
    {
        return player_ && (player_->error() != QMediaPlayer::NoError || player_->mediaStatus() == QMediaPlayer::InvalidMedia);
    }

    bool AtEnd() const override { return player_ && player_->mediaStatus() == QMediaPlayer::EndOfMedia; }
    qint64 Position() const override { return player_ ? player_->position() : 0; }
    qint64 Length() const override { return player_ ? player_->duration() : 0; }
    // Asked, never read inside the sink's videoSizeChanged: the sink sends that holding the
    // lock its videoSize() takes.
    QSize VideoSize() const override { return player_ && video_ ? video_->videoSink()->videoSize() : QSize(); }

    void SetVolume(int volume) override
    {
        if (audio_)
            audio_->setVolume(static_cast<float>(volume) / 1000.0F);
    }

private:
    // A video widget of its own on the panel, which reports the movie's size.
    void ShowOn(QWidget& panel)
    {
        auto* video = new QVideoWidget(&panel);
        video->setAspectRatioMode(Qt::KeepAspectRatio);
        video->setAttribute(Qt::WA_TransparentForMouseEvents);
        video->setGeometry(rect_.isNull() ? panel.rect() : rect_);
        video->show();
        video_ = video;
        // Queued to the guard: the size is asked outside the sink's call, and a report still
        // on its way when this backend goes is dropped with the guard.
        QObject::connect(video->videoSink(), &QVideoSink::videoSizeChanged, &guard_,
                         [this] {
                             if (sized_)
                                 sized_();
                         },
                         Qt::QueuedConnection);
        if (player_)
            player_->setVideoOutput(video_.data());
    }

    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> audio_;
    QPointer<QVideoWidget> video_;
    QMetaObject::Connection statusChanged_;
    QMetaObject::Connection errorOccurred_;
    QPointer<QWidget> panel_;
    QRect rect_;
    QPointer<RetiredMovie> retired_; // the last movie closed while starting
    std::function<void()> sized_;
    QObject guard_; // receives the size reports on the panel's thread
};

} // namespace

extern "C" {

__attribute__((visibility("default"))) media::MovieBackend* TavrelMovieCreate()
{
    return new QtMovie;
}

} // extern "C"

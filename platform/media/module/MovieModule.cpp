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

class QtMovie final : public media::MovieBackend {
public:
    // The video widget is the panel's child and goes with it.
    ~QtMovie() override { Close(); }

    void SetDisplay(QWidget* panel, const QRect& rect) override
    {
        delete video_.data();
        video_ = nullptr;
        if (!panel)
            return;
        auto* video = new QVideoWidget(panel);
        video->setAspectRatioMode(Qt::KeepAspectRatio);
        video->setAttribute(Qt::WA_TransparentForMouseEvents);
        video->setGeometry(rect.isNull() ? panel->rect() : rect);
        video->show();
        video_ = video;
        if (player_)
            player_->setVideoOutput(video_.data());
    }

    void SetDisplayRect(const QRect& rect) override
    {
        if (video_)
            video_->setGeometry(rect);
    }

    void Open(const QString& file, int volume, std::function<void()> ended) override
    {
        Close();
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
        if (!player_)
            return;
        // Disconnected first: a closed player reports nothing more.
        QObject::disconnect(statusChanged_);
        QObject::disconnect(errorOccurred_);
        player_->stop();
        player_->setVideoOutput(static_cast<QObject*>(nullptr));
        player_->setSource(QUrl());
        player_.reset();
        audio_.reset();
    }

    bool IsOpen() const override { return player_ != nullptr; }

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
    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> audio_;
    QPointer<QVideoWidget> video_;
    QMetaObject::Connection statusChanged_;
    QMetaObject::Connection errorOccurred_;
};

} // namespace

extern "C" {

__attribute__((visibility("default"))) media::MovieBackend* TavrelMovieCreate()
{
    return new QtMovie;
}

} // extern "C"

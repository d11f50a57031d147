#include "platform/media/MoviePlayer.h"
#include "platform/vcl/EventBoundary.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

namespace media {

TMoviePlayer::TMoviePlayer(QObject* parent) : QObject(parent) {}

TMoviePlayer::~TMoviePlayer()
{
    Close();
}

void TMoviePlayer::SetDisplay(QWidget* panel)
{
    if (display_ == panel)
        return;
    display_ = panel;
    if (video_) {
        delete video_.data();
        video_ = nullptr;
    }
    if (!panel)
        return;
    auto* video = new QVideoWidget(panel);
    video->setAspectRatioMode(Qt::KeepAspectRatio);
    video->setAttribute(Qt::WA_TransparentForMouseEvents);
    video->setGeometry(rect_.isNull() ? panel->rect() : rect_);
    video->show();
    video_ = video;
    if (player_)
        player_->setVideoOutput(video_.data());
}

void TMoviePlayer::SetDisplayRect(const QRect& rect)
{
    rect_ = rect;
    if (video_)
        video_->setGeometry(rect);
}

void TMoviePlayer::Open()
{
    Close();
    player_ = std::make_unique<QMediaPlayer>();
    audio_ = std::make_unique<QAudioOutput>();
    audio_->setVolume(static_cast<float>(volume_) / 1000.0F);
    player_->setAudioOutput(audio_.get());
    if (video_)
        player_->setVideoOutput(video_.data());
    vcl::ConnectHandler(player_.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
            Fire();
    });
    vcl::ConnectHandler(player_.get(), &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString&) {
        if (error != QMediaPlayer::NoError)
            Fire();
    });
    player_->setSource(QUrl::fromLocalFile(fileName_));
}

void TMoviePlayer::Play()
{
    if (player_)
        player_->play();
}

void TMoviePlayer::Rewind()
{
    if (player_)
        player_->setPosition(0);
}

void TMoviePlayer::Close()
{
    if (!player_)
        return;
    // Disconnected first: a closed player reports nothing more.
    player_->disconnect(this);
    player_->stop();
    player_->setVideoOutput(static_cast<QObject*>(nullptr));
    player_->setSource(QUrl());
    player_.reset();
    audio_.reset();
}

bool TMoviePlayer::IsPlaying() const
{
    return player_ && player_->playbackState() == QMediaPlayer::PlayingState;
}

bool TMoviePlayer::Failed() const
{
    return player_ && (player_->error() != QMediaPlayer::NoError || player_->mediaStatus() == QMediaPlayer::InvalidMedia);
}

bool TMoviePlayer::AtEnd() const
{
    return player_ && player_->mediaStatus() == QMediaPlayer::EndOfMedia;
}

qint64 TMoviePlayer::Position() const
{
    return player_ ? player_->position() : 0;
}

qint64 TMoviePlayer::Length() const
{
    return player_ ? player_->duration() : 0;
}

void TMoviePlayer::SetVolume(int volume)
{
    volume_ = volume;
    if (audio_)
        audio_->setVolume(static_cast<float>(volume) / 1000.0F);
}

void TMoviePlayer::Fire()
{
    if (!Notify)
        return;
    Notify = false;
    if (OnNotify)
        OnNotify();
}

} // namespace media

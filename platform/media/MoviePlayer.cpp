/*
 * Plays movies by passing each request on to a backend that a separately loaded module creates.
 * The module is loaded when a panel is first set or a movie first opened; until then the queries
 * answer zero, false or an invalid size, and the file name, volume and rectangle wait in the
 * fields here. Open hands over the file name and volume with two callbacks, which come back
 * through vcl::CallFromQt to Fire and OnVideoSize.
 */
#include "platform/media/MoviePlayer.h"

#include "platform/media/MovieBackend.h"
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/ModuleLoad.h"

#include <QLibrary>

#include <mutex>

using namespace Qt::StringLiterals;

namespace media {

namespace {

using CreateEntry = MovieBackend* (*)();

CreateEntry MovieModule()
{
    static CreateEntry create = nullptr;
    static std::once_flag loaded;
    // A load that fails leaves `create` null and is not tried again, so each later Open finds no
    // backend either.
    std::call_once(loaded, [] {
        const QString built = QStringLiteral(TAVREL_MOVIE_MODULE);
        static_cast<void>(vcl::LoadModule(u"tavrel_movie.so"_s, built, [](QLibrary& library) {
            create = reinterpret_cast<CreateEntry>(library.resolve("TavrelMovieCreate"));
            return create != nullptr;
        })); // without the module no movie plays: Open reports it
    });
    return create;
}

} // namespace

TMoviePlayer::TMoviePlayer(QObject* parent) : QObject(parent) {}

TMoviePlayer::~TMoviePlayer()
{
    Close();
}

bool TMoviePlayer::HasBackend()
{
    if (!backend_)
        if (const CreateEntry create = MovieModule())
            backend_.reset(create());
    return backend_ != nullptr;
}

void TMoviePlayer::SetDisplay(QWidget* panel)
{
    if (display_ == panel)
        return;
    display_ = panel;
    // Taking the panel away is passed to an existing backend but does not load the module.
    if (backend_ || (panel && HasBackend()))
        backend_->SetDisplay(panel, rect_);
}

void TMoviePlayer::SetDisplayRect(const QRect& rect)
{
    rect_ = rect;
    if (backend_)
        backend_->SetDisplayRect(rect);
}

void TMoviePlayer::Open()
{
    Close();
    if (!HasBackend()) {
        // No movie can be played: reported as a movie that could not be read.
        unplayable_ = true;
        // Fires inside Open itself, so with Notify on the handler runs before Open returns.
        Fire();
        return;
    }
    backend_->Open(fileName_, volume_, [this] { vcl::CallFromQt([this] { Fire(); }); }, [this] {
        if (OnVideoSize)
            vcl::CallFromQt([this] { OnVideoSize(); });
    });
}

void TMoviePlayer::Play()
{
    if (backend_)
        backend_->Play();
}

void TMoviePlayer::Rewind()
{
    if (backend_)
        backend_->Rewind();
}

void TMoviePlayer::Close()
{
    unplayable_ = false;
    if (backend_)
        backend_->Close();
}

bool TMoviePlayer::IsOpen() const
{
    return backend_ && backend_->IsOpen();
}

bool TMoviePlayer::IsPlaying() const
{
    return backend_ && backend_->IsPlaying();
}

bool TMoviePlayer::Failed() const
{
    return unplayable_ || (backend_ && backend_->Failed());
}

bool TMoviePlayer::AtEnd() const
{
    return backend_ && backend_->AtEnd();
}

qint64 TMoviePlayer::Position() const
{
    return backend_ ? backend_->Position() : 0;
}

qint64 TMoviePlayer::Length() const
{
    return backend_ ? backend_->Length() : 0;
}

QSize TMoviePlayer::VideoSize() const
{
    return backend_ ? backend_->VideoSize() : QSize();
}

void TMoviePlayer::SetVolume(int volume)
{
    // Kept for the next Open too, as the volume may be set before there is a backend.
    volume_ = volume;
    if (backend_)
        backend_->SetVolume(volume);
}

void TMoviePlayer::Fire()
{
    if (!Notify)
        return;
    // Switched off before the call, so that OnNotify can switch it on again for the next movie.
    Notify = false;
    if (OnNotify)
        OnNotify();
}

} // namespace media

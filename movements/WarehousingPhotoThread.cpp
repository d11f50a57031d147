#include "movements/WarehousingPhotoThread.h"

#include "imaging/PhotoSlots.h"
#include "movements/WarehousingFrm.h"
#include "platform/media/MoviePlayer.h"
#include "platform/vcl/EventBoundary.h"

#include <QMetaObject>
#include <QPointer>

TDispPhotoThread::TDispPhotoThread(TWarehousingForm* form, const std::array<UnicodeString, 3>& paths)
    : PhotoPaths(paths), form_(form)
{
}

TDispPhotoThread::~TDispPhotoThread()
{
    Stop();
}

void TDispPhotoThread::Wake(std::atomic<bool>& flag)
{
    {
        const std::scoped_lock lock(mutex_);
        flag = true;
    }
    wake_.notify_all();
}

void TDispPhotoThread::Request()
{
    Wake(Requested);
}

void TDispPhotoThread::Stop()
{
    // The loop wakes at once, also while a step is queued: it does not wait for the UI
    // thread, which is the one waiting here.
    Wake(stopping_);
    wait();
}

void TDispPhotoThread::run()
{
    constexpr int kSlots = 3;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return Requested || stopping_; });
        if (stopping_)
            return;
        Requested = false;
        for (int slot = 0; slot < kSlots; ++slot) {
            SlotIndex = slot;
            stepDone_ = false;
            // The form is the context: a step queued for a form that is gone never runs,
            // and one that finds the thread gone does nothing.
            QMetaObject::invokeMethod(
                form_, [thread = QPointer<TDispPhotoThread>(this)] {
                    if (thread)
                        thread->RunStep();
                },
                Qt::QueuedConnection);
            wake_.wait(lock, [this] { return stepDone_ || stopping_; });
            if (Requested || stopping_)
                break;
        }
    }
}

void TDispPhotoThread::RunStep()
{
    // The step is queued by the thread, which waits for it however it ends.
    if (!stopping_)
        vcl::CallFromQt([this] { DispPhoto(); });
    Wake(stepDone_);
}

void TDispPhotoThread::DispPhoto()
{
    const int slot = SlotIndex;
    if (slot < 0 || slot >= static_cast<int>(PhotoPaths.size()))
        return;
    form_->DispPhotoUnit(slot, PhotoPaths[static_cast<size_t>(slot)]);
    media::TMoviePlayer& player = *form_->PhotoSlots->Players[static_cast<size_t>(slot)];
    if (player.FileName().isEmpty())
        return;
    // A movie was opened: shown on its panel, muted and played unless a new row came.
    // The step returns to the event loop, which plays it; it processes no events itself.
    if (Requested)
        return;
    form_->PhotoSlots->ShowMovieOnPanel(slot);
    if (Requested)
        return;
    player.SetVolume(0);
    if (Requested)
        return;
    player.Play();
}

#pragma once
// The photo thread of the warehousing form: after each row change it paces the showing of
// the three photo slots, one slot after the other, so that a row change returns at once
// and a further row change abandons the slots not yet shown. The thread touches no
// control, player or path: each slot is shown by a step that runs on the UI thread.
#include "platform/vcl/UnicodeString.h"

#include <QThread>

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>

class TWarehousingForm;

class TDispPhotoThread : public QThread {
    Q_OBJECT
public:
    // Not started; Requested is raised with the given paths, so the first round shows them.
    TDispPhotoThread(TWarehousingForm* form, const std::array<UnicodeString, 3>& paths);
    // Stops the thread first.
    ~TDispPhotoThread() override;

    // Raised by the UI thread for a new round (through Request), taken (lowered) by the photo thread.
    std::atomic<bool> Requested{true};
    // The slot the next step shows; counted by the photo thread.
    std::atomic<int> SlotIndex{0};
    // The paths of the row to show; written and read on the UI thread only.
    std::array<UnicodeString, 3> PhotoPaths;

    // A new round, from the UI thread: raises Requested and wakes the thread.
    void Request();
    // The step, on the UI thread: shows slot SlotIndex and starts its movie.
    void DispPhoto();
    // Asks the thread to end and waits for it. The thread never waits for the UI thread
    // in a way that cannot be left, so this returns within a few milliseconds.
    void Stop();

protected:
    // The loop of Execute: sleeps until a round is requested or a step is done.
    void run() override;

private:
    // Runs DispPhoto unless the thread was told to stop, then lets the thread go on.
    void RunStep();

    // Wakes the thread for a request, a step done or the stop; guarded by mutex_.
    void Wake(std::atomic<bool>& flag);

    TWarehousingForm* form_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stepDone_{false};
    std::atomic<bool> stopping_{false};
};

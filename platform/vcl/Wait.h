#pragma once
// The one way the program waits: for work on a worker thread, for a child program, for a
// device or a player to reach a state, or for work on the UI thread that reports progress in
// steps. While a Wait lives, the windows keep painting and the timers keep running, but every
// window on show when the wait began takes no user input (clicks, keys, wheel, shortcuts, close)
// except the one cancel control given; what was pressed meanwhile is dropped, not replayed
// afterwards. A window opened during the wait (a box the work shows) takes input as usual.
// Waits nest: an input reaches a control only when every wait under way lets it through.
//
//     vcl::Wait wait(CancelBtn);                        // the window takes only its cancel
//     wait.OnProgress = [this](int p) { Bar->SetPosition(p); };
//     const bool done = wait.Run([&] { return CopyFolder(from, to); }); // on a worker thread
//     wait.Until([&] { return player.Playing(); }, 5000); // a state reached, or the time out
//     wait.ForProcess(process);                          // a child program, killed on cancel
//     wait.Progress(percent);                            // from work on the UI thread, in steps
//
// Run returns what the work returned, or throws what it threw, on the UI thread.
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

class QAbstractButton;
class QProcess;
class QTimer;

namespace vcl {

class Wait {
public:
    // The input of every window on show now closes for the wait's length, except `cancel` (and what
    // lies inside it): pressing it marks the wait cancelled and ends Until and ForProcess.
    explicit Wait(QAbstractButton* cancel = nullptr);
    ~Wait();
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;

    // Shows the progress where there is a progress window: called by Progress before it paints.
    std::function<void(int percent)> OnProgress;

    // Whether the cancel was pressed (or Cancel called). Safe to ask from the worker thread.
    bool Cancelled() const { return cancelled_.load(); }
    void Cancel();

    // For work on the UI thread: shows `percent` through OnProgress, then lets the windows paint
    // and the timers run (at most every few tens of milliseconds, and whenever percent changes).
    void Progress(int percent);

    // Runs the loop until `done` answers true (asked every `pollMs`), the cancel is pressed or
    // `timeoutMs` passed (negative: no limit). Answers whether `done` came true.
    bool Until(const std::function<bool()>& done, int timeoutMs = -1, int pollMs = 10);

    // Has the running Until ask `done` again at once instead of at its next poll: for a thread
    // that has just changed what `done` looks at. Safe from any thread; nothing when no Until runs.
    void Recheck();

    // Runs the loop until the started process ends; the cancel kills it. Answers whether the
    // process ended by itself (its exit status and code are then the process's to read). With a
    // time limit (not negative), a process still running then is left running and the answer
    // is true: its state tells.
    bool ForProcess(QProcess& process, int timeoutMs = -1);

    // Runs `work` on a worker thread while the loop runs; returns its result or throws its
    // exception here. The cancel does not stop the work: the work asks Cancelled() itself.
    template <class Work>
    std::invoke_result_t<Work&> Run(Work&& work)
    {
        using Result = std::invoke_result_t<Work&>;
        std::packaged_task<Result()> task(std::forward<Work>(work));
        std::future<Result> result = task.get_future();
        RunOnWorker([&task] { task(); });
        return result.get();
    }

private:
    class InputGate;

    void RunOnWorker(const std::function<void()>& job);

    QPointer<QAbstractButton> cancel_;
    std::unique_ptr<InputGate> gate_;
    std::atomic<bool> cancelled_{false};
    int lastPercent_ = -1;
    QElapsedTimer sincePaint_;
    std::mutex recheckMutex_;
    QTimer* poll_ = nullptr; // the running Until's poll, under recheckMutex_
};

// The desktop's wait for a child program (ProcessWait.h): Wait::ForProcess with its cancel button.
bool WaitWithClosedInput(QProcess& process, QAbstractButton* cancel, int timeoutMs);

} // namespace vcl

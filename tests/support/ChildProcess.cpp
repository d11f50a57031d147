/*
 * Forks a child that runs the given function, and keeps in ended_ and signaled_ what waitpid told
 * about its end. Kill, Wait and WaitWhileRunning collect that end through Reap, while Stop reads
 * it in its own loop. Once ended_ is set, no signal or wait goes to the pid again, since the
 * system may give the number to another process. KillAtFirstSaveNaming drives such a child through
 * the lock of the settings store.
 */
#include "tests/support/ChildProcess.h"

#include "platform/registry/RegistryStore.h"
#include "platform/registry/StoreLock.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// A child that could not be made counts as ended: a kill of pid -1 would reach every process
// the test may signal.
ChildProcess::ChildProcess(const std::function<void()>& work) : pid_(fork()), ended_(pid_ < 0)
{
    if (pid_ == 0) {
        // An exception must not unwind into the test's own frames, and _exit skips the exit
        // handlers and stream buffers copied from the parent.
        try {
            work();
        } catch (...) {
        }
        ::_exit(0);
    }
}

ChildProcess::~ChildProcess()
{
    Kill();
}

bool ChildProcess::Kill()
{
    // A child that exited unnoticed is still waiting to be reaped, so the signal changes nothing
    // and Reap reports its normal exit: the result is false.
    if (!ended_) {
        ::kill(pid_, SIGKILL);
        Reap(0);
    }
    return signaled_;
}

bool ChildProcess::Wait()
{
    if (!ended_)
        Reap(0);
    return signaled_;
}

bool ChildProcess::Stop()
{
    if (ended_ || ::kill(pid_, SIGSTOP) != 0)
        return false;
    for (;;) {
        int status = 0;
        // WUNTRACED makes the call return for a stop as well as for an end. A stop leaves ended_
        // false, so Kill and GoOn still reach the child.
        const pid_t got = ::waitpid(pid_, &status, WUNTRACED);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != pid_)
            return false;
        if (WIFSTOPPED(status))
            return true;
        ended_ = true;
        signaled_ = WIFSIGNALED(status);
        return false;
    }
}

void ChildProcess::GoOn()
{
    if (!ended_)
        ::kill(pid_, SIGCONT);
}

bool ChildProcess::WaitWhileRunning(const std::function<bool()>& ready)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < limit) {
        if (ready())
            return true;
        // With WNOHANG, waitpid gives 0 while the child runs, which is not pid_, so Reap returns
        // false and the polling goes on.
        if (ended_ || Reap(WNOHANG))
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

bool ChildProcess::Reap(int options)
{
    int status = 0;
    if (pid_ <= 0 || ::waitpid(pid_, &status, options) != pid_)
        return false;
    ended_ = true;
    signaled_ = WIFSIGNALED(status);
    return true;
}

bool KillAtFirstSaveNaming(ChildProcess& child, const QString& symbol)
{
    const QString store = registry::CurrentStore().FilePath();
    // The closing bracket keeps a longer name from matching: for ABC the text sought is
    // \Items\ABC], which a section of ABCD does not contain.
    const QString section = QStringLiteral("\\Items\\") + symbol + u']';
    const auto named = [&] {
        QFile file(store);
        return file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(section, Qt::CaseInsensitive);
    };
    // Held most of the time, so that the child waits for each turn; let go for a moment in
    // which a waiting child, trying every millisecond at most, takes its turn.
    constexpr auto kHeld = std::chrono::milliseconds(20);
    constexpr auto kLetGo = std::chrono::microseconds(1500);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < limit) {
        {
            const registry::StoreLock lock(store + QStringLiteral(".lock"), 10000);
            if (!lock.Held())
                break;
            if (named()) {
                child.Kill();
                return true;
            }
            const auto until = std::chrono::steady_clock::now() + kHeld;
            // The condition is only a clock: true after 20 ms with the child alive. False means
            // the child ended, and the file is read once more for a save made just before.
            if (!child.WaitWhileRunning([until] { return std::chrono::steady_clock::now() >= until; }))
                return named(); // it ended by itself
        }
        std::this_thread::sleep_for(kLetGo);
    }
    child.Kill();
    return false;
}

} // namespace testing_support

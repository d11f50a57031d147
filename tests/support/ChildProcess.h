#pragma once
// Work run in a child process (fork) for tests that kill the program at a chosen moment, as a
// kill -9 or a machine switched off would end it.
#include <QString>

#include <functional>

#include <sys/types.h>

namespace testing_support {

// A child process running `work`; killed and waited for, at the latest, when it goes.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<void()>& work);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Kills it and waits for its end; false when it had ended by itself or could not be made.
    bool Kill();
    // Waits for its end; whether it was killed.
    bool Wait();
    // Stops it where it is (SIGSTOP) and waits until it has stopped: what it holds (its files,
    // its locks) stays held, and nothing changes until it goes on or is killed. False when it
    // had ended.
    bool Stop();
    // A stopped child goes on.
    void GoOn();
    // Waits until `ready` holds (true) or the child ends (false), checking every 200 µs, for
    // a minute at most.
    bool WaitWhileRunning(const std::function<bool()>& ready);

private:
    bool Reap(int options);

    pid_t pid_;
    bool ended_ = false;
    bool signaled_ = false;
};

// Kills the child right after the first save of the settings that names the project `symbol`:
// the test holds the settings store's lock and lets it go for one save at a time (a program
// that had to wait for the lock pauses before its next turn), reading the file under the lock
// after each save. True once the file named the project (the child may have ended by itself
// just before).
bool KillAtFirstSaveNaming(ChildProcess& child, const QString& symbol);

} // namespace testing_support

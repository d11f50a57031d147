/*
 * Ends a test program whose current test runs past a limit, after printing the stacks of its
 * threads. gtest's start and end calls set and clear a deadline under a mutex, and a watcher
 * thread sleeps on a condition variable until that deadline passes or changes. When it passes, the
 * watcher names the test, lets gdb print the stacks and aborts the process.
 */
#include "tests/support/HangWatch.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace testing_support {

namespace {

// Every thread's stack, from gdb attached to this process, onto the standard error; nothing
// more than a line where gdb cannot be started.
void PrintEveryStack()
{
    const std::string pid = std::to_string(::getpid());
    // The kernel may let only a process's ancestors trace it: gdb is its child.
    static_cast<void>(::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0));
    // gdb writes straight to the descriptor, so what the streams still hold has to go out first to
    // appear before the stacks, and abort need not flush it later.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        ::execlp("gdb", "gdb", "-p", pid.c_str(), "-batch", "-nx", "-ex", "thread apply all bt", static_cast<char*>(nullptr));
        // Reached only when execlp fails. The child of a threaded process may hold copies of
        // locked mutexes, so it keeps to plain write and _exit.
        constexpr char kNoGdb[] = "hang watch: gdb could not be started\n";
        static_cast<void>(::write(STDERR_FILENO, kNoGdb, sizeof kNoGdb - 1));
        ::_exit(127);
    }
    if (child > 0) {
        int status = 0;
        ::waitpid(child, &status, 0);
    }
}

class HangWatch final : public ::testing::EmptyTestEventListener {
public:
    explicit HangWatch(std::chrono::seconds limit) : limit_(limit), watcher_([this] { Watch(); }) {}

    ~HangWatch() override
    {
        {
            // Set under the mutex, so that the change cannot fall between the watcher's look at
            // stopping_ and its wait, where the notification would be lost.
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        watcher_.join();
    }

    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;

    void OnTestStart(const ::testing::TestInfo& test) override
    {
        {
            const std::lock_guard lock(mutex_);
            running_ = std::string(test.test_suite_name()) + "." + test.name();
            deadline_ = std::chrono::steady_clock::now() + limit_;
        }
        changed_.notify_all();
    }

    void OnTestEnd(const ::testing::TestInfo& /*test*/) override
    {
        {
            const std::lock_guard lock(mutex_);
            deadline_.reset();
        }
        changed_.notify_all();
    }

private:
    void Watch()
    {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            // Between tests there is no deadline, and the watcher sleeps until a start or the
            // destructor wakes it.
            if (!deadline_) {
                changed_.wait(lock);
                continue;
            }
            const auto deadline = *deadline_;
            // Only a timeout with the same deadline still in place counts as a hang. The wait
            // takes the mutex again before it returns, and a test may have ended or the next one
            // begun by then.
            if (changed_.wait_until(lock, deadline) == std::cv_status::no_timeout || !deadline_ || *deadline_ != deadline)
                continue;
            std::fprintf(stderr, "\nhang watch: %s still runs after %lld s; every thread's stack follows\n",
                         running_.c_str(), static_cast<long long>(limit_.count()));
            PrintEveryStack();
            std::abort();
        }
    }

    const std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    std::string running_;
    bool stopping_ = false;
    std::thread watcher_; // last: it reads the members above from its start
};

} // namespace

std::chrono::seconds HangLimit(std::chrono::seconds fallback)
{
    if (const char* given = std::getenv("TAVREL_TEST_HANG_SECONDS")) {
        char* end = nullptr;
        // The whole text has to be a positive number: 90 gives 90 seconds, while 90s, 0 or -5
        // leaves the fallback.
        const long seconds = std::strtol(given, &end, 10);
        if (end != given && *end == '\0' && seconds > 0)
            return std::chrono::seconds(seconds);
    }
    return fallback;
}

::testing::TestEventListener* NewHangWatch(std::chrono::seconds limit)
{
    return new HangWatch(limit);
}

} // namespace testing_support

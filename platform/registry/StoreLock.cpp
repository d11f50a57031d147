#include "platform/registry/StoreLock.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace registry {

namespace {

// True when the descriptor still names the file at `path`: the holder before us removes the
// lock file before letting go, so a lock on a removed file is no lock.
bool StillNamed(int fd, const QByteArray& path)
{
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || ::stat(path.constData(), &named) != 0)
        return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

using Clock = std::chrono::steady_clock;

// Whether this program had to wait the last time, and when it last let go: a program that
// writes again at once would otherwise win every time against those still asleep.
struct Courtesy {
    bool contended = false;
    Clock::time_point released{};
};

Courtesy& LastTurn()
{
    static thread_local Courtesy courtesy;
    return courtesy;
}

constexpr auto kCourtesyPause = std::chrono::milliseconds(2);
constexpr auto kLongestPause = std::chrono::microseconds(1000);

} // namespace

StoreLock::StoreLock(const QString& lockPath, int waitMs) : path_(QFile::encodeName(lockPath))
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    Courtesy& turn = LastTurn();
    if (turn.contended) {
        // Others were waiting: let one of them have the next turn.
        const auto since = Clock::now() - turn.released;
        if (since < kCourtesyPause)
            std::this_thread::sleep_for(kCourtesyPause - since);
    }
    turn.contended = false;
    auto pause = std::chrono::microseconds(100);
    for (;;) {
        const int fd = ::open(path_.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, path_)) {
                fd_ = fd;
                return;
            }
            error_ = QStringLiteral("他のプログラムがロックしています。");
            ::close(fd);
        } else {
            error_ = QString::fromLocal8Bit(std::strerror(errno));
        }
        turn.contended = true;
        if (Clock::now() >= deadline)
            return;
        // Short pauses: a write takes milliseconds, and a long sleep would let others go first.
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kLongestPause);
    }
}

StoreLock::~StoreLock()
{
    if (fd_ < 0)
        return;
    ::unlink(path_.constData());
    ::close(fd_);
    LastTurn().released = Clock::now();
}

} // namespace registry

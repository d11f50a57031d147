#include "platform/registry/StoreLock.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <utility>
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

// Which holder's file a try met. Every holder's turn has a lock file of its own (the holder
// before removes its file before letting go, and the next opening makes a new one), so
// another file means that the lock changed hands. The change time tells a new file apart
// from a removed one whose number the system gave again.
struct HolderFile {
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec changed {};

    bool operator==(const HolderFile& other) const
    {
        return device == other.device && inode == other.inode && changed.tv_sec == other.changed.tv_sec &&
               changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<HolderFile> HolderFileOf(int fd)
{
    struct stat held {};
    if (::fstat(fd, &held) != 0)
        return std::nullopt;
    return HolderFile{held.st_dev, held.st_ino, held.st_ctim};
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

LockTryWatch& TryWatch()
{
    static LockTryWatch watch;
    return watch;
}

constexpr auto kCourtesyPause = std::chrono::milliseconds(2);
constexpr auto kLongestPause = std::chrono::microseconds(1000);

} // namespace

StoreLock::StoreLock(const QString& lockPath, int waitMs) : path_(QFile::encodeName(lockPath))
{
    const auto patience = std::chrono::milliseconds(waitMs);
    Clock::time_point deadline = Clock::now() + patience;
    std::optional<HolderFile> holder;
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
            // Another holder's file: the one before let go, and the wait starts again.
            if (const std::optional<HolderFile> met = HolderFileOf(fd); met && met != holder) {
                holder = met;
                deadline = Clock::now() + patience;
            }
            ::close(fd);
        } else {
            error_ = QString::fromLocal8Bit(std::strerror(errno));
        }
        turn.contended = true;
        if (const LockTryWatch& watch = TryWatch())
            watch();
        if (Clock::now() >= deadline)
            return;
        // Short pauses: a write takes milliseconds, and a long sleep would let others go first.
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kLongestPause);
    }
}

LockTryWatch SetLockTryWatch(LockTryWatch watch)
{
    return std::exchange(TryWatch(), std::move(watch));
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

#include "platform/dao/LockFile.h"

#include "platform/vcl/Exception.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao {

namespace {

// True when the descriptor still names the file at `path` (it was not deleted meanwhile).
bool StillThere(int fd, const QByteArray& path)
{
    struct stat held {};
    struct stat named {};
    if (fstat(fd, &held) != 0 || stat(path.constData(), &named) != 0)
        return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Every taker locks the whole file with an open-file-description lock: a read lock shared,
// a write lock exclusive. A change from one to the other that another holder refuses leaves
// the lock held as it was, and the system lets go only when the file is closed.
bool LockWhole(int fd, short type)
{
    struct flock whole {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET; // from the start, l_len 0: to the end
    while (fcntl(fd, F_OFD_SETLK, &whole) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// How often a taker that may wait looks again.
constexpr auto kLookAgainEvery = std::chrono::milliseconds(1);

} // namespace

LockFile::LockFile(int fd, UnicodeString path, bool exclusive) : fd_(fd), path_(std::move(path)), exclusive_(exclusive)
{
}

LockFile::~LockFile()
{
    // The last copy to close removes the file, as the engine on Windows does.
    if (LockWhole(fd_, F_WRLCK) && StillThere(fd_, QFile::encodeName(path_)))
        unlink(QFile::encodeName(path_).constData());
    close(fd_);
}

UnicodeString LockFile::PathFor(const UnicodeString& databasePath)
{
    const QFileInfo info(databasePath);
    const QString suffix = info.suffix();
    if (suffix.isEmpty() || info.fileName() == u'.' + suffix)
        return databasePath + QStringLiteral(".ldb");
    return databasePath.left(databasePath.size() - suffix.size()) + QStringLiteral("ldb");
}

std::unique_ptr<LockFile> LockFile::Acquire(const UnicodeString& databasePath, bool exclusive,
                                            std::chrono::milliseconds wait)
{
    const UnicodeString path = PathFor(databasePath);
    const QByteArray native = QFile::encodeName(path);
    const auto until = std::chrono::steady_clock::now() + wait;
    // A copy that closes may delete the file between our open and our lock: try again then.
    for (int attempt = 0; attempt < 5;) {
        const int fd = open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            throw Exception(QStringLiteral("ロックファイル[%1]を作成できません: %2").arg(path, qt_error_string(errno)));
        if (!LockWhole(fd, exclusive ? F_WRLCK : F_RDLCK)) {
            const int error = errno;
            close(fd);
            if ((error == EAGAIN || error == EACCES) && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(kLookAgainEvery);
                continue;
            }
            throw Exception(QStringLiteral("データベースは他で使用中です。"));
        }
        if (StillThere(fd, native))
            return std::unique_ptr<LockFile>(new LockFile(fd, path, exclusive));
        close(fd);
        ++attempt;
    }
    throw Exception(QStringLiteral("ロックファイル[%1]を保持できません。").arg(path));
}

bool LockFile::WhileAlone(const std::function<void()>& work)
{
    // Refused, the request leaves the shared lock as it was: this copy never lets go of it.
    if (!exclusive_ && !LockWhole(fd_, F_WRLCK))
        return false;
    struct ShareAgain {
        int fd;
        bool exclusive;
        ~ShareAgain()
        {
            // Back from the write lock to the read lock in one step, which nobody can refuse.
            if (!exclusive)
                static_cast<void>(LockWhole(fd, F_RDLCK));
        }
    } const share{fd_, exclusive_};
    work();
    return true;
}

bool DeleteLockFile(const UnicodeString& lockPath)
{
    const QByteArray native = QFile::encodeName(lockPath);
    const int fd = open(native.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    bool deleted = false;
    if (LockWhole(fd, F_WRLCK))
        deleted = unlink(native.constData()) == 0;
    close(fd);
    return deleted;
}

std::unique_ptr<LockFileClaim> LockFileClaim::Take(const UnicodeString& lockPath)
{
    // Open for writing: only a writer may take the write lock.
    const int fd = open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (!LockWhole(fd, F_WRLCK)) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<LockFileClaim>(new LockFileClaim(fd));
}

LockFileClaim::~LockFileClaim()
{
    close(fd_);
}

} // namespace dao

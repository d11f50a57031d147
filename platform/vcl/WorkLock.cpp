#include "platform/vcl/WorkLock.h"

#include "platform/vcl/WholeFile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcl {

namespace {

struct flock WholeFileLock(short type)
{
    struct flock whole {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET; // from the start, l_len 0: to the end, however the file grows
    return whole;
}

// Whether the open file is still the one the path names: its holder removes it before it lets
// go, so a lock taken on a file removed meanwhile is a lock on nothing.
bool StillNamedBy(int fd, const QByteArray& path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

} // namespace

std::unique_ptr<WorkLock> WorkLock::Take(const QString& path, bool* heldElsewhere, QString* reason)
{
    if (heldElsewhere)
        *heldElsewhere = false;
    const QByteArray name = QFile::encodeName(path);
    // A file removed by its holder between the opening and the lock is made again.
    for (int tries = 0; tries < 100; ++tries) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (reason)
                *reason = SystemErrorText(errno);
            return nullptr;
        }
        struct flock lock = WholeFileLock(F_WRLCK);
        if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            // A lock held elsewhere is told as EAGAIN or EACCES, as the file system has it.
            const int error = errno;
            ::close(fd);
            if (error == EACCES || error == EAGAIN) {
                if (heldElsewhere)
                    *heldElsewhere = true;
            } else if (reason) {
                *reason = SystemErrorText(error);
            }
            return nullptr;
        }
        if (StillNamedBy(fd, name))
            return std::unique_ptr<WorkLock>(new WorkLock(path, fd));
        ::close(fd);
    }
    if (reason)
        *reason = SystemErrorText(EAGAIN);
    return nullptr;
}

WorkLock::~WorkLock()
{
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

bool IsWorkLockHeld(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false; // no lock file: no work has begun there, or a killed one's is unreadable
    struct flock probe = WholeFileLock(F_WRLCK);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

} // namespace vcl

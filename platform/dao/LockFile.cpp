#include "platform/dao/LockFile.h"

#include "platform/vcl/Exception.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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

} // namespace

LockFile::LockFile(int fd, UnicodeString path, bool exclusive) : fd_(fd), path_(std::move(path)), exclusive_(exclusive)
{
}

LockFile::~LockFile()
{
    // The last copy to close removes the file, as the engine on Windows does.
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0 && StillThere(fd_, QFile::encodeName(path_)))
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

std::unique_ptr<LockFile> LockFile::Acquire(const UnicodeString& databasePath, bool exclusive)
{
    const UnicodeString path = PathFor(databasePath);
    const QByteArray native = QFile::encodeName(path);
    // A copy that closes may delete the file between our open and our lock: try again then.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            throw Exception(QStringLiteral("ロックファイル[%1]を作成できません: %2").arg(path, qt_error_string(errno)));
        if (flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            close(fd);
            throw Exception(QStringLiteral("データベースは他で使用中です。"));
        }
        if (StillThere(fd, native))
            return std::unique_ptr<LockFile>(new LockFile(fd, path, exclusive));
        close(fd);
    }
    throw Exception(QStringLiteral("ロックファイル[%1]を保持できません。").arg(path));
}

bool LockFile::WhileAlone(const std::function<void()>& work)
{
    if (!exclusive_ && flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // A conversion refused drops the shared lock it started from: take it again (waiting
        // only while a copy that was alone for a moment holds it whole).
        while (flock(fd_, LOCK_SH) != 0 && errno == EINTR) {
        }
        return false;
    }
    struct ShareAgain {
        int fd;
        bool exclusive;
        ~ShareAgain()
        {
            if (!exclusive)
                flock(fd, LOCK_SH);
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
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        deleted = unlink(native.constData()) == 0;
    close(fd);
    return deleted;
}

std::unique_ptr<LockFileClaim> LockFileClaim::Take(const UnicodeString& lockPath)
{
    const int fd = open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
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

#include "foundation/backup/StagedBackup.h"

#include "platform/vcl/Exception.h"
#include "platform/vcl/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace backup {

namespace {

// ".<name>.partial": hidden, and no backup's name (those begin with their date).
const QString kWorkSuffix = u".partial"_s;
const QString kLockSuffix = u".lock"_s;

QString SystemReason()
{
    return vcl::SystemErrorText(errno);
}

// The lock of a working folder is a write lock on the whole of its lock file, held by the open
// file (an open-file-description lock of fcntl). The system lets go when the file is closed or
// the program dies, as with flock(); unlike flock(), another program can ask whether it is
// held without taking it (LockHeld).
struct flock WholeFileLock(short type)
{
    struct flock whole {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET; // from the start, l_len 0: to the end, however the file grows
    return whole;
}

// The lock of a working folder, taken when no program holds it: -1 when one does (errno
// EWOULDBLOCK) or the file cannot be made (errno says why).
int TakeLock(const QString& work)
{
    const int fd = ::open(QFile::encodeName(work + kLockSuffix).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct flock lock = WholeFileLock(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        // A lock held elsewhere is told as EAGAIN or EACCES, as the file system has it.
        const int error = errno == EACCES || errno == EAGAIN ? EWOULDBLOCK : errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Whether a running program holds the lock of a working folder, asked without taking the lock
// (a backup beginning at this moment finds it free) and without making or removing its file.
bool LockHeld(const QString& work)
{
    const int fd = ::open(QFile::encodeName(work + kLockSuffix).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false; // no lock file: no backup has begun there, or a killed one's is unreadable
    struct flock probe = WholeFileLock(F_WRLCK);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// Lets go of a lock taken here, its file removed first so that no later look finds it.
void DropLock(const QString& work, int fd)
{
    ::unlink(QFile::encodeName(work + kLockSuffix).constData());
    ::close(fd);
}

} // namespace

QString StagedBackupFolder(const UnicodeString& target)
{
    const QFileInfo info(target);
    return info.absoluteDir().filePath(u'.' + info.fileName() + kWorkSuffix);
}

void RemoveKilledBackups(const UnicodeString& backupDir)
{
    const QDir dir(backupDir);
    QSet<QString> works;
    for (const QString& name : dir.entryList({u".*"_s + kWorkSuffix}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        works.insert(dir.filePath(name));
    // A lock file alone: the backup was killed as it began or as it ended.
    for (const QString& name : dir.entryList({u".*"_s + kWorkSuffix + kLockSuffix}, QDir::Files | QDir::Hidden))
        works.insert(dir.filePath(name).chopped(kLockSuffix.size()));
    for (const QString& work : works) {
        const int lock = TakeLock(work);
        if (lock < 0)
            continue; // a backup still running
        QDir(work).removeRecursively();
        DropLock(work, lock);
    }
}

QStringList BackupsUnderWay(const UnicodeString& backupDir)
{
    const QDir dir(backupDir);
    QStringList names;
    // Only looked at: what a killed backup left is cleared by the next backup into the folder.
    for (const QString& name : dir.entryList({u".*"_s + kWorkSuffix}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (LockHeld(dir.filePath(name)))
            names.append(name.mid(1).chopped(kWorkSuffix.size()));
    }
    return names;
}

StagedBackup::StagedBackup(const UnicodeString& target) : target_(target), work_(StagedBackupFolder(target))
{
    const QString parent = QFileInfo(work_).absolutePath();
    if (!QDir().mkpath(parent))
        throw Exception(u"バックアップ先[%1]を作成できません: %2"_s.arg(parent, SystemReason()));
    lock_ = TakeLock(work_);
    if (lock_ < 0) {
        if (errno == EWOULDBLOCK)
            throw Exception(u"バックアップ[%1]は別のバックアップが作成中です。"_s.arg(target));
        throw Exception(u"バックアップ先[%1]にロックファイルを作成できません: %2"_s.arg(parent, SystemReason()));
    }
    try {
        RemoveKilledBackups(parent); // ours is held and stays
        if (QFileInfo(work_).isDir() && QDir(work_).isEmpty())
            return; // made by the caller to see that the backup can be made
        QDir(work_).removeRecursively();
        // rename() moves only an empty folder over another; a backup already there stays.
        if (QFileInfo(target_).isDir()) {
            if (!QDir(target_).isEmpty())
                throw Exception(u"バックアップ[%1]は既にあります。"_s.arg(target_));
            if (std::rename(QFile::encodeName(target_).constData(), QFile::encodeName(work_).constData()) != 0)
                throw Exception(u"バックアップ先[%1]を使えません: %2"_s.arg(target_, SystemReason()));
        } else if (!QDir().mkdir(work_)) {
            throw Exception(u"バックアップ先[%1]を作成できません: %2"_s.arg(work_, SystemReason()));
        }
    } catch (...) {
        DropLock(work_, lock_);
        throw;
    }
}

QString StagedBackup::LockFile() const
{
    return work_ + kLockSuffix;
}

StagedBackup::~StagedBackup()
{
    if (!completed_)
        QDir(work_).removeRecursively();
    DropLock(work_, lock_);
}

void StagedBackup::Complete()
{
    if (QFileInfo(target_).exists() && !QDir(target_).isEmpty())
        throw Exception(u"バックアップ[%1]は既にあります。"_s.arg(target_));
    if (std::rename(QFile::encodeName(work_).constData(), QFile::encodeName(target_).constData()) != 0)
        throw Exception(u"バックアップ[%1]に名前を付けられません: %2"_s.arg(target_, SystemReason()));
    completed_ = true;
}

} // namespace backup

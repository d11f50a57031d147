#include "platform/vcl/WholeFile.h"

#include "platform/vcl/FailureReasons.h"

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcl {

namespace {

bool Fail(const QString& path, const QString& why, QString* reason)
{
    const QString text = QStringLiteral("ファイル[%1]を書き込めません: %2").arg(path, why);
    ReportFailure(text);
    if (reason)
        *reason = text;
    return false;
}

// The file's own error names the system's cause; a writer's words come when the file has none.
// A write the system cut short after some bytes (a disk that filled up half-way) leaves no
// error on the file: one more byte, which the failed file never keeps, meets the cause again.
QString Cause(QFileDevice& file, const QString& why)
{
    if (file.error() == QFileDevice::NoError && why.isEmpty()) {
        static_cast<void>(file.write("", 1));
        static_cast<void>(file.flush()); // answered by the error it leaves
    }
    return file.error() != QFileDevice::NoError || why.isEmpty() ? file.errorString() : why;
}

// A device or a pipe cannot be replaced by rename (nor should it be): it is written as it is.
bool IsSpecialFile(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

bool WriteSpecialFile(const QString& path, const DeviceWriter& write, QString* reason)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(path, file.errorString(), reason);
    QString why;
    if (!write(file, why) || !file.flush() || file.error() != QFileDevice::NoError)
        return Fail(path, Cause(file, why), reason);
    return true;
}

// The letters of a temporary file's name after the mark.
constexpr qsizetype kWholeWriteLetters = 6;

// Whether the descriptor still names the file at `path`: a clean-up may have removed it.
bool StillNamedBy(int fd, const QString& path)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

QString WholeWriteLetters()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString letters;
    for (qsizetype i = 0; i < kWholeWriteLetters; ++i)
        letters += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kLetters - 1))]);
    return letters;
}

// The file a write to `path` replaces: through a link, the file it leads to, so that the link
// stays a link. A link that leads round in circles is replaced itself.
QString FinalTarget(const QString& path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth) {
        file.setFile(file.symLinkTarget());
        if (!file.isSymLink())
            return file.filePath();
    }
    return path;
}

// Creates the temporary file of a whole write of `target` beside it and locks it, so that the
// next start's clean-up leaves it to this writer. False, with the reason in `why`, when no
// file can be created there.
bool OpenTemporary(QFile& file, const QString& target, QFileDevice::Permissions permissions, QString& why)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.setFileName(target + QString::fromUtf16(kWholeWriteMark) + WholeWriteLetters());
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions)) {
            if (QFileInfo(file.fileName()).exists())
                continue; // the name is taken: another one
            why = file.errorString();
            return false;
        }
        const int fd = file.handle();
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            file.close(); // a clean-up holds it to remove it
            continue;
        }
        // Where the system takes no lock the file is written unlocked, and a clean-up leaves it.
        if (StillNamedBy(fd, file.fileName()))
            return true;
        file.close(); // removed by a clean-up between its creation and the lock
    }
    why = SystemErrorText(EEXIST);
    return false;
}

// The temporary file goes, and its lock with it.
void Discard(QFile& file)
{
    ::unlink(QFile::encodeName(file.fileName()).constData());
    file.close();
}

} // namespace

QString SystemErrorText(int error)
{
    return qt_error_string(error);
}

NameClaim ClaimNewFile(const QString& path, QString* reason)
{
    // Opened for reading: the claim only creates the entry, exclusively, as the system's
    // O_EXCL does it even on a shared folder; no byte of the file is written here.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::close(fd);
        return NameClaim::Claimed;
    }
    const int error = errno;
    if (error == EEXIST)
        return NameClaim::Taken;
    const QString text = QStringLiteral("ファイル[%1]を作成できません: %2").arg(path, SystemErrorText(error));
    ReportFailure(text);
    if (reason)
        *reason = text;
    return NameClaim::Failed;
}

bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* reason)
{
    return WriteFileWhole(
        path, [&bytes](QIODevice& device, QString& /*why*/) { return device.write(bytes) == bytes.size(); }, reason);
}

bool WriteFileWhole(const QString& path, const DeviceWriter& write, QString* reason)
{
    if (IsSpecialFile(path))
        return WriteSpecialFile(path, write, reason);
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isWritable())
        return Fail(path, SystemErrorText(EACCES), reason);
    const QString target = FinalTarget(path);
    // A file replaced keeps its permissions; until it has them, the new one is the owner's alone.
    const QFileDevice::Permissions mode =
        existing.exists() ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                          : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    QFile file;
    QString why;
    if (!OpenTemporary(file, target, mode, why))
        return Fail(path, why, reason);
    if (existing.exists())
        static_cast<void>(file.setPermissions(QFileInfo(target).permissions())); // as far as we may give them
    // The file buffers: a full disk often shows only when the buffer goes out, at the flush.
    // A writer that does not look at its writes (an image or SVG writer) leaves the error on
    // the file.
    if (!write(file, why) || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString cause = Cause(file, why);
        Discard(file);
        return Fail(path, cause, reason);
    }
    // On the disk before it takes the target's name: a machine switched off keeps the earlier
    // file or the whole new one. Renamed while still locked, so that no clean-up takes it first.
    if (::fsync(file.handle()) != 0 ||
        ::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        Discard(file);
        return Fail(path, SystemErrorText(error), reason);
    }
    file.close();
    return true;
}

bool CopyFileWhole(const QString& source, const QString& target, QString* reason)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        const QString text = QStringLiteral("ファイル[%1]を読み込めません: %2").arg(source, in.errorString());
        ReportFailure(text);
        if (reason)
            *reason = text;
        return false;
    }
    return WriteFileWhole(
        target,
        [&in](QIODevice& device, QString& why) {
            // In pieces: a movie need not be held whole.
            QByteArray piece(256 * 1024, Qt::Uninitialized);
            for (;;) {
                const qint64 got = in.read(piece.data(), piece.size());
                if (got < 0) {
                    why = in.errorString();
                    return false;
                }
                if (got == 0)
                    return true;
                if (device.write(piece.constData(), got) != got)
                    return false;
            }
        },
        reason);
}

bool IsWholeWriteTemporary(QStringView name)
{
    const QStringView mark(kWholeWriteMark);
    const qsizetype at = name.size() - kWholeWriteLetters - mark.size();
    if (at < 1 || name.mid(at, mark.size()) != mark)
        return false;
    for (const QChar c : name.last(kWholeWriteLetters))
        if (!(c.unicode() < 0x80 && c.isLetterOrNumber()))
            return false;
    return true;
}

QStringList RemoveCutOffTemporaries(const QString& folder, bool below)
{
    QStringList removed;
    QDirIterator it(folder, {QStringLiteral("*") + QString::fromUtf16(kWholeWriteMark) + QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::System,
                    below ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!IsWholeWriteTemporary(it.fileName()))
            continue;
        const QByteArray native = QFile::encodeName(path);
        // Not through a link, and never waiting on a pipe named so. Open for writing: where the
        // lock is a lock of the file's bytes (a network share), only a writer may take it.
        const int fd = ::open(native.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue; // gone meanwhile, or another user's that we may not look at
        // A lock taken: no program is writing it. Refused: its writer runs, or the system
        // takes no locks here and nothing tells.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamedBy(fd, path)) {
            if (::unlink(native.constData()) == 0)
                removed.append(path);
            else
                ReportFailure(QStringLiteral("[%1]を削除できません: %2").arg(path, SystemErrorText(errno)));
        }
        ::close(fd);
    }
    return removed;
}

} // namespace vcl

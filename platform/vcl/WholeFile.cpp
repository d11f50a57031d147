#include "platform/vcl/WholeFile.h"

#include "platform/vcl/FailureReasons.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(path, file.errorString(), reason);
    QString why;
    // QSaveFile buffers: a full disk often shows only when the buffer goes out, at the flush.
    // A writer that does not look at its writes (an image or SVG writer) leaves the error on
    // the file. The reason is taken now: commit() would close the file and forget it, leaving
    // only "Unknown error".
    if (!write(file, why) || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString cause = Cause(file, why);
        file.cancelWriting();
        return Fail(path, cause, reason);
    }
    // The commit flushes the new file to the disk before it takes the target's name.
    if (!file.commit())
        return Fail(path, file.errorString(), reason);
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

} // namespace vcl

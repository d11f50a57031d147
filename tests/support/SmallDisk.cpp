#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <fcntl.h>
#include <unistd.h>

namespace testing_support {

namespace {

QString RunForFailure(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return program + QStringLiteral(" did not end");
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return {};
}

} // namespace

SmallDisk::SmallDisk(const QString& size)
{
    if (::geteuid() != 0) {
        why_ = QStringLiteral("mounting a tmpfs needs root");
        return;
    }
    why_ = RunForFailure(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                         QStringLiteral("size=") + size, QStringLiteral("tmpfs"), dir_.path()});
    mounted_ = why_.isEmpty();
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        static_cast<void>(RunForFailure(QStringLiteral("umount"), {dir_.path()})); // the folder goes with the temporary dir either way
}

ReadOnlyMount::ReadOnlyMount(const QString& folder) : folder_(folder)
{
    if (::geteuid() != 0) {
        why_ = QStringLiteral("mounting needs root");
        return;
    }
    why_ = RunForFailure(QStringLiteral("mount"), {QStringLiteral("--bind"), folder_, folder_});
    if (!why_.isEmpty())
        return;
    why_ = RunForFailure(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), folder_});
    mounted_ = why_.isEmpty();
    if (!mounted_)
        static_cast<void>(RunForFailure(QStringLiteral("umount"), {folder_})); // the bind alone changes nothing
}

ReadOnlyMount::~ReadOnlyMount()
{
    if (mounted_)
        static_cast<void>(RunForFailure(QStringLiteral("umount"), {folder_})); // nothing more to do when it fails
}

QString SmallDisk::File(const QString& name) const
{
    return QDir(dir_.path()).filePath(name);
}

void SmallDisk::Fill(qint64 room) const
{
    // The room is held by a file of its own while the rest fills, then given back.
    const QString held = File(QStringLiteral(".room"));
    if (room > 0) {
        QFile file(held);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(static_cast<qsizetype>(room), 'r')) != room)
            return;
    }
    const int fd = ::open(QFile::encodeName(File(QStringLiteral(".filler"))).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) {
        }
        // Down to single bytes, so that not even a small file fits.
        while (::write(fd, "f", 1) == 1) {
        }
        ::close(fd);
    }
    if (room > 0)
        QFile::remove(held);
}

void SmallDisk::Empty() const
{
    QFile::remove(File(QStringLiteral(".filler")));
}

} // namespace testing_support

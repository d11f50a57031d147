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

bool TestMount::Mount(const QStringList& arguments)
{
    if (::geteuid() != 0) {
        why_ = QStringLiteral("mounting needs root");
        return false;
    }
    why_ = RunForFailure(QStringLiteral("mount"), arguments);
    return why_.isEmpty();
}

void TestMount::Unmount(const QString& point) const
{
    static_cast<void>(RunForFailure(QStringLiteral("umount"), {point})); // nothing more to do when it fails
}

SmallDisk::SmallDisk(const QString& size)
{
    mounted_ = Mount({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=") + size,
                      QStringLiteral("tmpfs"), dir_.path()});
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        Unmount(dir_.path()); // the folder goes with the temporary dir either way
}

ReadOnlyMount::ReadOnlyMount(const QString& folder) : folder_(folder)
{
    if (!Mount({QStringLiteral("--bind"), folder_, folder_}))
        return;
    mounted_ = Mount({QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), folder_});
    if (!mounted_)
        Unmount(folder_); // the bind alone changes nothing
}

ReadOnlyMount::~ReadOnlyMount()
{
    if (mounted_)
        Unmount(folder_);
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

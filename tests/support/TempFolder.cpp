/*
 * Reads and writes a test's files, throwing on failure so that a broken set-up stops the test at
 * once.
 */
#include "tests/support/TempFolder.h"

#include <QFile>

#include <stdexcept>

namespace testing_support {

TempFolder::TempFolder()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString TempFolder::Write(const QString& name, const QByteArray& bytes) const
{
    const QString path = File(name);
    // The name may hold folders: "a/b.txt" makes the folder a first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

QByteArray TempFolder::Read(const QString& name) const
{
    QFile file(File(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + file.fileName().toStdString());
    return file.readAll();
}

// Unlike TempFolder::Read this does not throw, so an unreadable file looks the same as an empty
// one.
QString ReadUtf8Text(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace testing_support

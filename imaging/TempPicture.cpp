/*
 * Makes uniquely named files in the temporary folder and fills them with an encoded picture or a
 * copied file; a failed fill deletes the file, while a finished one is left for the caller to
 * remove.
 */
#include "imaging/TempPicture.h"

#include "platform/vcl/TickCount.h"
#include "platform/vcl/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryFile>

namespace Tavrel {

QString CreateTempPictureFile(const QString& extension)
{
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(
        QStringLiteral("TV%1-XXXXXX%2").arg(QString::number(vcl::GetTickCount(), 16).toUpper(), extension)));
    // Without this the file would be deleted when the local object is destroyed on return.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}

QString WriteTempPicture(const QImage& picture, const QString& extension)
{
    const QString path = CreateTempPictureFile(extension);
    if (path.isEmpty())
        return {};
    // The format name goes without its dot: ".png" gives "png".
    QImageWriter writer(path, extension.mid(1).toLatin1());
    if (!writer.write(picture)) {
        QFile::remove(path);
        return {};
    }
    return path;
}

QString CopyToTempPicture(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    const QString copy = CreateTempPictureFile(suffix.isEmpty() ? QString() : u'.' + suffix);
    if (copy.isEmpty())
        return {};
    if (!vcl::CopyFileWhole(path, copy)) {
        QFile::remove(copy);
        return {};
    }
    return copy;
}

} // namespace Tavrel

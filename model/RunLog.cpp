#include "model/RunLog.h"

#include "model/Globals.h"
#include "platform/vcl/NarrowText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace Tavrel {

UnicodeString GetTimpFilePath()
{
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("TMPXXXXXXXX.$$$")));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}

bool AddLogString(const UnicodeString& text)
{
    if (LogTempFile.isEmpty())
        return false;
    QFile file(LogTempFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // Written as a text file on the system the log is read on: each line feed a CR LF.
    QByteArray bytes = QByteArray::fromStdString(ToNarrowString(text));
    bytes.replace("\n", "\r\n");
    return file.write(bytes) == bytes.size();
}

vcl::FailureLog RunLogFailureLog()
{
    return [](const QString& reason) {
        // A log that cannot be written stops nothing, as with every other line of it.
        static_cast<void>(AddLogString(reason + u'\n'));
    };
}

void DeleteLogFile()
{
    if (!LogTempFile.isEmpty())
        QFile::remove(LogTempFile);
    LogTempFile.clear();
}

} // namespace Tavrel

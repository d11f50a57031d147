/*
 * Finds the case folders under the compiled-in path TAVREL_EXCHANGE_CASES and turns their files
 * into values a test can compare. CopyTree gets its files from FilesUnder, ReadFields decodes its
 * values with Unescaped, and Lines reads through FileBytes, while IconvAccepts leaves its
 * judgement to an external process. The functions share no state. A file that cannot be opened is
 * not reported: it is left out or reads as empty.
 */
#include "tests/exchange/CaseFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace exchange_cases {

QStringList CaseNames(const QString& prefix)
{
    QStringList names = QDir(QStringLiteral(TAVREL_EXCHANGE_CASES)).entryList({prefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

QString CaseFolder(const QString& name)
{
    return QDir(QStringLiteral(TAVREL_EXCHANGE_CASES)).filePath(name);
}

std::map<QString, QByteArray> FilesUnder(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files[QDir(folder).relativeFilePath(path)] = file.readAll();
    }
    return files;
}

void CopyTree(const QString& source, const QString& target)
{
    // Folders come into being only through the files in them, so an empty source folder is not
    // copied.
    for (const auto& [relative, bytes] : FilesUnder(source)) {
        const QString path = QDir(target).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
}

QString Unescaped(const QString& raw)
{
    QString value;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // The character after a backslash is consumed with it, so two backslashes and an n give a
        // backslash and the letter n, not a line feed. A backslash at the very end stays as it is.
        if (raw[i] == u'\\' && i + 1 < raw.size()) {
            const QChar next = raw[++i];
            value += next == u'r' ? QChar(u'\r') : next == u'n' ? QChar(u'\n') : next;
        } else {
            value += raw[i];
        }
    }
    return value;
}

std::map<QString, QString> ReadFields(const QString& path)
{
    std::map<QString, QString> fields;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fields;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines without a key. Only the first "=" divides, so "a=b=c" gives the value "b=c";
        // a repeated key keeps its last value.
        if (eq <= 0)
            continue;
        fields[line.left(eq)] = Unescaped(line.mid(eq + 1));
    }
    return fields;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Lines(const QString& path)
{
    QStringList lines = QString::fromUtf8(FileBytes(path)).split(u'\n');
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.pop_back();
    return lines;
}

bool IconvAccepts(const QString& charset, const QByteArray& bytes)
{
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), charset, QStringLiteral("-t"), QStringLiteral("UTF-8")});
    if (!iconv.waitForStarted())
        return false;
    iconv.write(bytes);
    // iconv reads until its input ends; without this it would keep waiting and waitForFinished
    // would run into its timeout.
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    return iconv.exitStatus() == QProcess::NormalExit && iconv.exitCode() == 0;
}

} // namespace exchange_cases

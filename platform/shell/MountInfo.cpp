/*
 * Finds the mount that holds a path by scanning a mountinfo text the caller passes in, so one
 * reading can serve several lookups. ReadMountInfo supplies that text from an installed source or
 * else from the kernel. The path is made absolute and cleaned, but symbolic links are not
 * followed.
 */
#include "platform/shell/MountInfo.h"

#include "platform/shell/PathInside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace shell {

namespace {

// mountinfo writes blanks and some other characters as \ooo.
QString UnescapeMountField(const QString& field)
{
    QString result;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash: \040 is octal 40, decimal 32, and becomes a
        // blank. Anything else is copied as it stands.
        if (field[i] == u'\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                result += QChar(code);
                i += 3;
                continue;
            }
        }
        result += field[i];
    }
    return result;
}

MountInfoSource& Source()
{
    static MountInfoSource source;
    return source;
}

} // namespace

std::optional<MountEntry> MountHolding(const QString& mountInfo, const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    std::optional<MountEntry> best;
    const QStringList lines = mountInfo.split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        // id parent major:minor root mount-point options [optional fields] - type source super-options
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        const qsizetype separator = fields.indexOf(QStringLiteral("-"));
        // Optional fields vary in number, so type and source are counted from the lone dash, not
        // from the start.
        if (fields.size() < 5 || separator < 5 || separator + 2 >= fields.size())
            continue;
        const QString mountPoint = UnescapeMountField(fields[4]);
        // The longest mount point wins, /home over / for /home/a; between equal ones the later
        // line does.
        if (!IsInsideFolder(absolute, mountPoint) || (best && mountPoint.size() < best->mountPoint.size()))
            continue;
        best = MountEntry{mountPoint, fields[separator + 1], UnescapeMountField(fields[separator + 2])};
    }
    return best;
}

QString ReadMountInfo()
{
    if (Source())
        return Source()();
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(mounts.readAll());
}

MountInfoSource SetMountInfoSource(MountInfoSource source)
{
    MountInfoSource previous = std::move(Source());
    Source() = std::move(source);
    return previous;
}

} // namespace shell

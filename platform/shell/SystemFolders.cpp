/*
 * Decides whether a folder belongs to the system or to the running program by comparing path texts
 * with a list of roots. IsSystemFolder runs the comparison twice, on the path as spelled and on
 * the path with its links resolved, and either match is enough.
 */
#include "platform/shell/SystemFolders.h"

#include "platform/shell/KnownFolders.h"
#include "platform/shell/PathInside.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace shell {

namespace {

bool IsSystemPath(const QString& absolute)
{
    static constexpr std::array roots{u"/usr", u"/etc", u"/bin", u"/sbin", u"/boot",
                                      u"/proc", u"/sys", u"/dev", u"/run"};
    for (const char16_t* root : roots) {
        if (IsInsideFolder(absolute, QString::fromUtf16(root)))
            return true;
    }
    // /lib, /lib32, /lib64, /libx32 ...
    const QString first = absolute.section(u'/', 1, 1);
    // Section 0 is the empty text before the leading slash, so "/lib64/x" gives "lib64" here.
    if (first.startsWith(u"lib"))
        return true;
    const QString program = QDir::cleanPath(ProgramFolder());
    if (IsInsideFolder(absolute, program))
        return true;
    // A resolved path can only match the program's folder in its resolved form. If that folder
    // cannot be resolved the text is empty, which IsInsideFolder answers with false.
    const QString programTarget = QFileInfo(program).canonicalFilePath();
    return IsInsideFolder(absolute, programTarget);
}

} // namespace

bool IsSystemFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // Cleaning comes first because IsInsideFolder compares plain text: "/home/../etc" must become
    // "/etc" to match.
    if (IsSystemPath(QDir::cleanPath(info.absoluteFilePath())))
        return true;
    const QString target = info.canonicalFilePath(); // empty when the path does not exist
    return !target.isEmpty() && IsSystemPath(target);
}

} // namespace shell

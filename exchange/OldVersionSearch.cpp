#include "exchange/OldVersionSearch.h"

#include "platform/vcl/Trim.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

bool NamesFreeEdition(const UnicodeString& name)
{
    return name.contains(u"TVFREE"_s, Qt::CaseInsensitive) || name.contains(u"Tavrel Freeware Edition"_s);
}

// The folder of a command line's last argument: after the last double quote when the
// text ends with one, else after the last space; a text with neither is taken whole.
UnicodeString FolderOfCommandLine(UnicodeString text)
{
    if (text.endsWith(u'"')) {
        text.chop(1);
        text = text.mid(text.lastIndexOf(u'"') + 1);
    } else {
        text = text.mid(text.lastIndexOf(u' ') + 1);
    }
    text = vcl::Trim(WindowsFileDir(text));
    if (text.startsWith(u"-c"_s))
        text = vcl::Trim(text.mid(2));
    return text;
}

} // namespace

UnicodeString WindowsFileDir(const UnicodeString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u':'));
    if (cut < 0)
        return {};
    // A root keeps its separator ("C:\"), as does a drive alone ("C:").
    if (path[cut] == u'\\' && cut > 0 && path[cut - 1] != u':' && path[cut - 1] != u'\\')
        return path.left(cut);
    return path.left(cut + 1);
}

UnicodeString OldFolderFromUninstallEntries(const std::vector<UninstallEntry>& entries)
{
    std::vector<UnicodeString> names;
    for (const UninstallEntry& entry : entries)
        if (NamesFreeEdition(entry.Name))
            names.push_back(entry.Name);
    if (names.empty())
        return {};
    std::sort(names.begin(), names.end(), std::greater<>());
    const auto valueOf = [&entries](const UnicodeString& name) {
        for (const UninstallEntry& entry : entries)
            if (entry.Name.compare(name, Qt::CaseInsensitive) == 0)
                return entry.UninstallString;
        return UnicodeString();
    };
    if (names.front().contains(u"_is"_s))
        return vcl::Trim(WindowsFileDir(valueOf(names.front())));
    const UnicodeString line = vcl::Trim(WindowsFileDir(valueOf(u"Tavrel"_s)));
    return line.isEmpty() ? line : FolderOfCommandLine(line);
}

UnicodeString WinePrefix()
{
    const QString set = qEnvironmentVariable("WINEPREFIX");
    return set.isEmpty() ? QDir::home().filePath(u".wine"_s) : set;
}

UnicodeString PathInWinePrefix(const UnicodeString& prefix, const UnicodeString& windowsPath)
{
    if (windowsPath.size() < 2 || windowsPath[1] != u':' || !windowsPath[0].isLetter())
        return {};
    UnicodeString rest = windowsPath.mid(2);
    rest.replace(u'\\', u'/');
    const UnicodeString drive = windowsPath.left(1).toLower() + u':';
    return QDir::cleanPath(prefix + u"/dosdevices/"_s + drive + u'/' + rest);
}

UnicodeString FindFixedOldFolder(const UnicodeString& prefix)
{
    static const UnicodeString fixed[] = {u"C:\\Program Files\\tvfree"_s, u"C:\\Program Files (x86)\\tvfree"_s,
                                          u"D:\\Program Files\\tvfree"_s, u"D:\\Program Files (x86)\\tvfree"_s};
    for (const UnicodeString& folder : fixed) {
        const UnicodeString path = PathInWinePrefix(prefix, folder);
        if (QFileInfo(path).isDir())
            return path;
    }
    return {};
}

} // namespace Tavrel

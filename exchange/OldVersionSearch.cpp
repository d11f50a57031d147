#include "exchange/OldVersionSearch.h"

#include "platform/vcl/Trim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>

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

// Wine's escapes in a key name or a string: a backslash before a quote, a bracket or itself,
// the C letters, \x with up to four hex digits and up to three octal digits. `end` is where
// the text stops: the first unescaped character of `stops`, or the line's end.
QString Unescape(QStringView line, qsizetype from, QStringView stops, qsizetype* end)
{
    QString out;
    qsizetype i = from;
    for (; i < line.size(); ++i) {
        const QChar c = line[i];
        if (stops.contains(c))
            break;
        if (c != u'\\' || i + 1 == line.size()) {
            out += c;
            continue;
        }
        const QChar e = line[++i];
        static const QString letters = u"abefnrtv"_s;
        static const QString codes = u"\a\b\x1b\f\n\r\t\v"_s;
        if (const qsizetype k = letters.indexOf(e); k >= 0) {
            out += codes[k];
        } else if (e == u'x') {
            qsizetype n = 0;
            char16_t code = 0;
            while (n < 4 && i + 1 < line.size() && isxdigit(line[i + 1].unicode()) != 0) {
                code = static_cast<char16_t>(code * 16 + QString(line[++i]).toUShort(nullptr, 16));
                ++n;
            }
            out += n > 0 ? QChar(code) : e;
        } else if (e >= u'0' && e <= u'7') {
            char16_t code = static_cast<char16_t>(e.unicode() - u'0');
            for (int n = 1; n < 3 && i + 1 < line.size() && line[i + 1] >= u'0' && line[i + 1] <= u'7'; ++n)
                code = static_cast<char16_t>(code * 8 + (line[++i].unicode() - u'0'));
            out += QChar(code);
        } else {
            out += e;
        }
    }
    if (end)
        *end = i;
    return out;
}

// The part of a section's key below the uninstall key, or empty.
QString BelowUninstallKey(const QString& key)
{
    static const QString views[] = {u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"_s,
                                    u"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"_s};
    for (const QString& view : views)
        if (key.startsWith(view, Qt::CaseInsensitive))
            return key.mid(view.size());
    return {};
}

// Adds or fills the entry `name`: a name met again takes a value only when it had none.
void AddEntry(std::vector<UninstallEntry>& entries, const QString& name, const QString& value)
{
    for (UninstallEntry& entry : entries) {
        if (entry.Name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (entry.UninstallString.isEmpty())
            entry.UninstallString = value;
        return;
    }
    entries.push_back({name, value});
}

} // namespace

std::vector<UninstallEntry> UninstallEntriesFromWineRegistry(const QString& text)
{
    std::vector<UninstallEntry> entries;
    QString subkey;      // the uninstall subkey of the section read now, or empty
    bool direct = false; // the section is that subkey itself, not one below it
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u'[')) {
            const QString below = BelowUninstallKey(Unescape(line, 1, u"]", nullptr));
            subkey = below.section(u'\\', 0, 0);
            direct = !below.contains(u'\\');
            if (!subkey.isEmpty())
                AddEntry(entries, subkey, {});
            continue;
        }
        if (subkey.isEmpty() || !direct || !line.startsWith(u'"'))
            continue;
        qsizetype end = 0;
        const QString name = Unescape(line, 1, u"\"", &end);
        if (name.compare(u"UninstallString"_s, Qt::CaseInsensitive) != 0 || end + 1 >= line.size() || line[end + 1] != u'=')
            continue;
        QStringView value = line.mid(end + 2);
        // A plain string, or an expandable one ("str(2):").
        if (value.startsWith(u"str(2):"_s))
            value = value.mid(7);
        if (!value.startsWith(u'"'))
            continue;
        AddEntry(entries, subkey, Unescape(value, 1, u"\"", nullptr));
    }
    return entries;
}

std::vector<UninstallEntry> ReadWineUninstallEntries(const UnicodeString& prefix)
{
    std::vector<UninstallEntry> entries;
    for (const QString& name : {u"system.reg"_s, u"user.reg"_s}) {
        QFile file(QDir(prefix).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const UninstallEntry& entry : UninstallEntriesFromWineRegistry(QString::fromUtf8(file.readAll())))
            AddEntry(entries, entry.Name, entry.UninstallString);
    }
    return entries;
}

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

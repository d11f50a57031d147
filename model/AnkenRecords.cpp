#include "model/AnkenRecords.h"

#include "foundation/TSDirectoryCL.h"
#include "foundation/TextConversions.h"
#include "model/BackupSettings.h"
#include "model/NewProjectFolder.h"
#include "model/TVRegIni.h"
#include "model/TavrelSettings.h"
#include "platform/shell/PathInside.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace Tavrel {

namespace {

constexpr QStringView kName = u"NAME";
constexpr QStringView kDir = u"DIR";
constexpr QStringView kFolderSet = u"SELECT_FOLDERSET";
constexpr QStringView kFolder = u"SELECT_FOLDER";
constexpr QStringView kGoodsTurn = u"SELECT_GOODSTURN";
constexpr QStringView kLastBackup = u"LAST_BKTIME";
constexpr const char16_t* kSelected = u"使用案件";

AnkenTemplateSource& TemplateSource()
{
    static AnkenTemplateSource source = [] { return GetMyFolderPath() + QStringLiteral("/ORG"); };
    return source;
}

// The values ModifyAnken writes, in their stored form and in its order.
std::vector<std::pair<QString, QString>> WrittenAnkenValues(const ClsAnkenData& rec)
{
    return {{kName.toString(), rec.NAME},
            {kFolderSet.toString(), rec.SELECT_FOLDERSET},
            {kFolder.toString(), rec.SELECT_FOLDER.ToStr()},
            {kGoodsTurn.toString(), rec.SELECT_GOODSTURN},
            {kLastBackup.toString(), ChangeDoubleToString(rec.LAST_BKTIME)}};
}

// The record of rec.symbol as the section holds it now, kept as this copy's last reading.
void ReadAnkenRecord(const TVRegItems& items, ClsAnkenData& rec)
{
    const UnicodeString& symbol = rec.symbol;
    rec.NAME = items.ReadString(symbol, kName, u"");
    rec.DIR = items.ReadString(symbol, kDir, u"");
    rec.SELECT_FOLDERSET = items.ReadString(symbol, kFolderSet, u"STANDARD");
    rec.SELECT_FOLDER = ParseSelectFolder(items.ReadString(symbol, kFolder, u"0"));
    rec.SELECT_GOODSTURN = items.ReadString(symbol, kGoodsTurn, u"");
    rec.LAST_BKTIME = ChangeStringToDouble(items.ReadString(symbol, kLastBackup, u""));
    rec.storedValues_ = WrittenAnkenValues(rec);
}

bool IsRegistered(const UnicodeString& symbol)
{
    const TVRegItems items;
    QStringList sections;
    items.ReadSections(sections);
    return sections.contains(symbol, Qt::CaseInsensitive);
}

// A registration is one save of the settings file: a project listed without its folder
// would be taken for none, and the start's clean-up would clear the folder it names nowhere.
// Whether the symbol is free is decided on the file under the store's lock, in the same
// change: of two copies registering one symbol at once, the later one is refused, and no
// project is left pointing at the other's folder. False when the symbol is registered.
bool WriteRegistration(const UnicodeString& symbol, const std::vector<std::pair<QString, QString>>& values)
{
    bool registered = false;
    TVRegItems items;
    items.ChangeSection({}, [&](registry::RegKey& root) {
        if (root.FindSubKey(symbol)) // names match without regard to case
            return false;
        registry::RegKey& key = root.SubKeyOrCreate(symbol);
        for (const auto& [name, text] : values)
            key.SetValue(name, registry::RegValue::String(text));
        registered = true;
        return true;
    });
    return registered;
}

} // namespace

// A folder as the file system finds it, step by step as the system walks a path: a link is
// resolved before the ".." after it, which then leaves the folder the link points to. From
// the first step that does not exist on, the rest as written.
QString ResolvedProjectFolder(const QString& dir)
{
    const QString absolute = QDir::isAbsolutePath(dir) ? dir : QDir::currentPath() + u'/' + dir;
    const QStringList steps = absolute.split(u'/', Qt::SkipEmptyParts);
    QString path = QStringLiteral("/"); // resolved: no link, no "." or ".."
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (steps[i] == u".")
            continue;
        if (steps[i] == u"..") {
            path = QFileInfo(path).path();
            continue;
        }
        const QString next = QDir(path).filePath(steps[i]);
        const QString real = QFileInfo(next).canonicalFilePath();
        if (real.isEmpty())
            return QDir::cleanPath(QStringList{next, steps.mid(i + 1).join(u'/')}.join(u'/'));
        path = real;
    }
    return path;
}

namespace {

// Whether `inner` lies inside `outer` (not the folder itself); both resolved.
bool LiesInsideFolder(const QString& inner, const QString& outer)
{
    return inner != outer && shell::IsInsideFolder(inner, outer);
}

// The first text `describe` gives for a project of `list` that has a folder, given with the
// folder as the file system finds it; empty when it gives none.
UnicodeString FirstAnkenFolderText(const std::vector<ClsAnkenData>& list,
                                   const std::function<UnicodeString(const ClsAnkenData&, const QString&)>& describe)
{
    for (const ClsAnkenData& rec : list) {
        if (rec.DIR.isEmpty())
            continue;
        if (UnicodeString text = describe(rec, ResolvedProjectFolder(rec.DIR)); !text.isEmpty())
            return text;
    }
    return {};
}

} // namespace

UnicodeString NestedAnkenFolderText(const std::vector<ClsAnkenData>& list, const UnicodeString& dir)
{
    const QString folder = ResolvedProjectFolder(dir);
    return FirstAnkenFolderText(list, [&](const ClsAnkenData& rec, const QString& other) -> UnicodeString {
        if (LiesInsideFolder(folder, other))
            return QStringLiteral("在庫案件データ格納ディレクトリ[%1]は、在庫案件[%2]のディレクトリ[%3]の中にあります。\n"
                                  "他の在庫案件のディレクトリの外にあるディレクトリを指定してください。")
                .arg(dir, rec.symbol, rec.DIR);
        if (LiesInsideFolder(other, folder))
            return QStringLiteral("在庫案件データ格納ディレクトリ[%1]は、在庫案件[%2]のディレクトリ[%3]を含んでいます。\n"
                                  "他の在庫案件のディレクトリを含まないディレクトリを指定してください。")
                .arg(dir, rec.symbol, rec.DIR);
        return {};
    });
}

UnicodeString NewAnkenFolderText(const std::vector<ClsAnkenData>& list, const UnicodeString& dir)
{
    if (UnicodeString nested = NestedAnkenFolderText(list, dir); !nested.isEmpty())
        return nested;
    const UnicodeString backupDir = LoadBackupDir();
    const QString backup = ResolvedProjectFolder(backupDir);
    const QString folder = ResolvedProjectFolder(dir);
    if (backupDir.isEmpty())
        return {};
    // A project inside the backup folder would be copied into its own backups, and a restore
    // of the backup folder's contents would reach it.
    if (LiesInsideFolder(folder, backup))
        return QStringLiteral("在庫案件データ格納ディレクトリ[%1]は、バックアップフォルダ[%2]の中にあります。\n"
                              "バックアップフォルダの外にあるディレクトリを指定してください。")
            .arg(dir, backupDir);
    if (!shell::IsInsideFolder(backup, folder))
        return {};
    return (backup == folder ? QStringLiteral("在庫案件データ格納ディレクトリ[%1]は、バックアップフォルダ[%2]です。\n")
                             : QStringLiteral("在庫案件データ格納ディレクトリ[%1]は、バックアップフォルダ[%2]を含んでいます。\n"))
               .arg(dir, backupDir) +
           QStringLiteral("バックアップフォルダを含まないディレクトリを指定してください。");
}

bool IsWithinAnkenOrBackupFolder(const std::vector<ClsAnkenData>& list, const UnicodeString& dir)
{
    const QString folder = ResolvedProjectFolder(dir);
    const UnicodeString backupDir = LoadBackupDir();
    if (!backupDir.isEmpty() && shell::IsInsideFolder(folder, ResolvedProjectFolder(backupDir)))
        return true;
    return !FirstAnkenFolderText(list, [&](const ClsAnkenData& rec, const QString& project) -> UnicodeString {
                return shell::IsInsideFolder(folder, project) ? rec.symbol : UnicodeString();
            }).isEmpty();
}

UnicodeString BackupFolderInAnkenText(const std::vector<ClsAnkenData>& list, const UnicodeString& backupDir)
{
    const QString folder = ResolvedProjectFolder(backupDir);
    return FirstAnkenFolderText(list, [&](const ClsAnkenData& rec, const QString& project) -> UnicodeString {
        if (!shell::IsInsideFolder(folder, project))
            return {};
        return (folder == project ? QStringLiteral("バックアップフォルダ[%1]は、在庫案件[%2]のディレクトリ[%3]です。\n")
                                  : QStringLiteral("バックアップフォルダ[%1]は、在庫案件[%2]のディレクトリ[%3]の中にあります。\n"))
                   .arg(backupDir, rec.symbol, rec.DIR) +
               QStringLiteral("バックアップフォルダを在庫案件のディレクトリの外に設定してください。");
    });
}

bool IsValidAnkenSymbol(const UnicodeString& symbol)
{
    if (symbol.isEmpty() || symbol.size() > 32)
        return false;
    for (const QChar c : symbol) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                        u == u'-' || u == u'_';
        if (!ok)
            return false;
    }
    return true;
}


bool IsRegisteredAnkenSymbol(const std::vector<ClsAnkenData>& list, const UnicodeString& symbol)
{
    for (const ClsAnkenData& rec : list)
        if (rec.symbol.compare(symbol, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

nsLong ParseSelectFolder(const UnicodeString& text)
{
    nsLong result;
    if (text.isEmpty() || text.size() > 32)
        return result;
    bool negative = false;
    int64_t value = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u',')
            continue;
        if (c == u'-' && i == 0) {
            negative = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return result;
        value = value * 10 + (c - u'0');
        // A number past 32 bits names no folder.
        if (value > INT32_MAX)
            return result;
    }
    result = static_cast<int32_t>(negative ? -value : value);
    return result;
}

bool GetAnkenList(std::vector<ClsAnkenData>& list)
{
    list.clear();
    const TVRegItems items;
    QStringList sections;
    items.ReadSections(sections);
    for (const QString& symbol : sections) {
        ClsAnkenData rec;
        rec.symbol = symbol;
        ReadAnkenRecord(items, rec);
        list.push_back(rec);
    }
    return true;
}

UnicodeString GetSelAnken()
{
    return GetINIValue(kSelected, u"");
}

void SetSelAnken(const UnicodeString& symbol)
{
    SetINIValue(kSelected, symbol);
}

bool AddAnken(ClsAnkenData* rec)
{
    if (!rec || IsRegistered(rec->symbol))
        return false;
    NewProjectFolder folder(rec->DIR);
    return folder.Make() && folder.Register(*rec);
}

bool RegisterAnken(const ClsAnkenData& rec)
{
    return WriteRegistration(rec.symbol, {{kName.toString(), rec.NAME},
                                    {kDir.toString(), rec.DIR},
                                    {kFolderSet.toString(), rec.SELECT_FOLDERSET},
                                    {kFolder.toString(), rec.SELECT_FOLDER.ToStr()},
                                    {kGoodsTurn.toString(), rec.SELECT_GOODSTURN},
                                    {kLastBackup.toString(), ChangeDoubleToString(rec.LAST_BKTIME)}});
}

bool RefAnken(ClsAnkenData* rec)
{
    return rec && WriteRegistration(rec->symbol, {{kName.toString(), rec->NAME},
                                                  {kDir.toString(), rec->DIR},
                                                  {kFolderSet.toString(), QStringLiteral("STANDARD")},
                                                  {kFolder.toString(), QString()},
                                                  {kLastBackup.toString(), ChangeDoubleToString(rec->LAST_BKTIME)}});
}

bool DeleteAnken(ClsAnkenData* rec, bool deleteFolder)
{
    if (!rec || !IsRegistered(rec->symbol))
        return false;
    if (deleteFolder && QFileInfo(rec->DIR).isDir()) {
        TSDirectoryCL dirs;
        dirs.DeleteDirectory(rec->DIR);
    }
    // Found as the store spells it, whatever the case of the record's symbol; false when
    // another copy erased it meanwhile.
    return TVRegItems().EraseSection(rec->symbol);
}

bool ModifyAnken(ClsAnkenData* rec)
{
    if (!rec)
        return false;
    const std::vector<std::pair<QString, QString>> now = WrittenAnkenValues(*rec);
    const bool known = rec->storedValues_.size() == now.size();
    std::vector<registry::NamedValue> changed;
    QStringList mine;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!known || now[i] != rec->storedValues_[i]) {
            changed.push_back({now[i].first, registry::RegValue::String(now[i].second)});
            mine << now[i].first;
        }
    TVRegItems items;
    // Onto the section as stored now: what another copy stored meanwhile stays. A project
    // another copy unregistered meanwhile is written nothing.
    bool registered = false;
    items.ChangeSection(rec->symbol, [&](registry::RegKey& key) {
        registered = true;
        return registry::ValueChanges{changed, {}, {}}.ApplyTo(key);
    });
    if (!registered)
        return false;

    // The record takes what is stored for every value this copy did not change.
    ClsAnkenData stored;
    stored.symbol = rec->symbol;
    ReadAnkenRecord(items, stored);
    const auto take = [&](QStringView name, auto member) {
        if (!mine.contains(name.toString()))
            rec->*member = stored.*member;
    };
    take(kName, &ClsAnkenData::NAME);
    take(kFolderSet, &ClsAnkenData::SELECT_FOLDERSET);
    take(kFolder, &ClsAnkenData::SELECT_FOLDER);
    take(kGoodsTurn, &ClsAnkenData::SELECT_GOODSTURN);
    take(kLastBackup, &ClsAnkenData::LAST_BKTIME);
    rec->storedValues_ = WrittenAnkenValues(*rec);
    return true;
}

AnkenTemplateSource SetAnkenTemplateSource(AnkenTemplateSource source)
{
    AnkenTemplateSource previous = std::move(TemplateSource());
    TemplateSource() = std::move(source);
    return previous;
}

UnicodeString GetAnkenTemplateFolder()
{
    return TemplateSource() ? TemplateSource()() : UnicodeString();
}

} // namespace Tavrel

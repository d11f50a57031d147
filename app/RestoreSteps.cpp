#include "app/RestoreSteps.h"

#include "app/ItemBackup.h"
#include "foundation/TSDirectoryCL.h"
#include "model/RegistryKeys.h"
#include "platform/dao/LockFile.h"
#include "platform/registry/RegText.h"
#include "platform/registry/RegistryStore.h"
#include "platform/vcl/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

constexpr int kStampLength = 14;
constexpr char16_t kLockFile[] = u"tvpro.ldb";

// The key path's parts below `root`, when the path is `root` or lies under it.
std::optional<std::vector<QString>> PartsBelow(const QString& path, const std::vector<QString>& root)
{
    const std::vector<QString> parts = registry::SplitKeyPath(path);
    if (parts.size() < root.size())
        return std::nullopt;
    for (size_t i = 0; i < root.size(); ++i)
        if (registry::FoldName(parts[i]) != registry::FoldName(root[i]))
            return std::nullopt;
    return std::vector<QString>(parts.begin() + static_cast<std::ptrdiff_t>(root.size()), parts.end());
}

QString Joined(const std::vector<QString>& parts)
{
    QString path;
    for (const QString& part : parts)
        path += (path.isEmpty() ? QString() : u"\\"_s) + part;
    return path;
}

} // namespace

std::optional<BackupEntry> ParseBackupName(const UnicodeString& name)
{
    if (name.size() <= kStampLength || name.at(kStampLength) != u'_')
        return std::nullopt;
    for (int i = 0; i < kStampLength; ++i)
        if (name.at(i) < u'0' || name.at(i) > u'9')
            return std::nullopt;
    BackupEntry entry;
    entry.Name = name;
    entry.Symbol = name.mid(kStampLength + 1);
    entry.Date = name.mid(0, 4) + u'/' + name.mid(4, 2) + u'/' + name.mid(6, 2);
    entry.Time = name.mid(8, 2) + u':' + name.mid(10, 2) + u':' + name.mid(12, 2);
    return entry;
}

int CompareBackupEntries(const BackupEntry& a, const BackupEntry& b)
{
    if (a.LastWrite == b.LastWrite)
        return 0;
    return a.LastWrite > b.LastWrite ? -1 : 1;
}

std::vector<BackupEntry> ListBackupEntries(const UnicodeString& backupDir)
{
    std::vector<BackupEntry> entries;
    const QFileInfoList folders = QDir(backupDir).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& folder : folders) {
        std::optional<BackupEntry> entry = ParseBackupName(folder.fileName());
        if (!entry)
            continue;
        entry->LastWrite = folder.lastModified();
        entries.push_back(std::move(*entry));
    }
    // Equal times are no order of their own: the names' order stays.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const BackupEntry& a, const BackupEntry& b) { return CompareBackupEntries(a, b) < 0; });
    return entries;
}

bool IsProjectLocked(const UnicodeString& projectDir, bool* lockFileFound)
{
    const QString lock = QDir(projectDir).filePath(QString::fromUtf16(kLockFile));
    const bool found = QFileInfo::exists(lock);
    if (lockFileFound)
        *lockFileFound = found;
    return found && !dao::DeleteLockFile(lock);
}

bool RewriteItemDat(const UnicodeString& file, const UnicodeString& backupSymbol, const UnicodeString& newSymbol,
                    const std::optional<UnicodeString>& newName, const UnicodeString& newDir, UnicodeString* reason)
{
    const auto fail = [&](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    const std::optional<QString> text = registry::DecodeRegText(in.readAll());
    in.close();
    if (!text)
        return fail(u"[%1]は設定ファイルではありません。"_s.arg(file));
    const registry::ParsedRegText parsed = registry::ParseRegText(*text);
    if (!parsed.ok)
        return fail(u"[%1]の%2行目が読めません。"_s.arg(file).arg(parsed.errorLine));

    std::vector<QString> own = registry::SplitKeyPath(QString::fromUtf16(INI_ITEMS_ROOT));
    own.push_back(backupSymbol);
    registry::RegKey project;
    for (const registry::RegEdit& edit : parsed.edits) {
        const std::optional<std::vector<QString>> rest = PartsBelow(edit.keyPath, own);
        if (!rest)
            continue; // another project's or the program's keys are not the backup's to bring
        const QString path = Joined(*rest);
        registry::RegKey& key = path.isEmpty() ? project : project.PathOrCreate(path);
        switch (edit.kind) {
        case registry::RegEdit::Kind::CreateKey:
            break;
        case registry::RegEdit::Kind::SetValue:
            if (path.isEmpty() && registry::FoldName(edit.name) == registry::FoldName(u"NAME") && newName)
                key.SetValue(edit.name, registry::RegValue::String(*newName));
            else if (path.isEmpty() && registry::FoldName(edit.name) == registry::FoldName(u"DIR"))
                key.SetValue(edit.name, registry::RegValue::String(newDir));
            else
                key.SetValue(edit.name, edit.value);
            break;
        case registry::RegEdit::Kind::DeleteKey:
        case registry::RegEdit::Kind::DeleteValue:
            break; // a restore adds the backup's settings; it takes none away
        }
    }
    const QString ownPath = QString::fromUtf16(INI_ITEMS_ROOT) + u'\\' + newSymbol;
    const QByteArray bytes = registry::WriteRegText(project, ownPath).toUtf8();
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail(out.errorString());
    return true;
}

RestoreResult RestoreBackupInto(const UnicodeString& source, const UnicodeString& projectDir,
                                const UnicodeString& backupSymbol, const UnicodeString& newSymbol,
                                const std::optional<UnicodeString>& newName, UnicodeString* reason)
{
    TSDirectoryCL dirs;
    if (!dirs.DirectoryCopy(source, projectDir)) {
        if (reason)
            *reason = u"[%1]を[%2]にコピーできません。"_s.arg(source, projectDir);
        return RestoreResult::CopyFailed;
    }
    if (IsProjectLocked(projectDir))
        return RestoreResult::Locked;
    const QString dat = QDir(projectDir).filePath(QString::fromUtf16(kItemBackupFile));
    // A backup made without its settings brings the files alone.
    if (!QFileInfo(dat).isFile())
        return QFileInfo::exists(dat) ? RestoreResult::ImportRefused : RestoreResult::Done;
    if (!RewriteItemDat(dat, backupSymbol, newSymbol, newName, projectDir, reason))
        return RestoreResult::ImportRefused;
    try {
        if (!registry::CurrentStore().ImportFile(dat)) {
            if (reason)
                *reason = u"[%1]を取り込めません。"_s.arg(dat);
            return RestoreResult::ImportRefused;
        }
    } catch (const Exception& e) {
        if (reason)
            *reason = e.Message;
        return RestoreResult::ImportRefused;
    }
    return RestoreResult::Done;
}

} // namespace Tavrel

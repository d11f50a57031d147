#include "app/RestoreSteps.h"

#include "app/BackupTimes.h"

#include "app/ItemBackup.h"
#include "foundation/TSDirectoryCL.h"
#include "foundation/dao/ProjectPassword.h"
#include "model/AnkenData.h"
#include "model/NewProjectFolder.h"
#include "model/RegistryKeys.h"
#include "platform/dao/Connection.h"
#include "platform/dao/CutOffWork.h"
#include "platform/dao/LockFile.h"
#include "platform/dao/Statement.h"
#include "platform/registry/RegText.h"
#include "platform/registry/RegistryStore.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/WholeFile.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

constexpr int kStampLength = 14;
constexpr char16_t kLockFile[] = u"tvpro.ldb";
constexpr char16_t kDataBaseFile[] = u"tvpro.mdb";
constexpr char16_t kImageFolder[] = u"IMAGE";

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
    QString why;
    if (!vcl::WriteFileWhole(file, registry::WriteRegText(project, ownPath).toUtf8(), &why))
        return fail(why);
    return true;
}

UnicodeString CheckProjectData(const UnicodeString& dir, const UnicodeString& imagesFrom)
{
    const QString db = QDir(dir).filePath(QString::fromUtf16(kDataBaseFile));
    if (!QFileInfo(db).isFile())
        return u"データベース[%1]がありません。"_s.arg(db);
    try {
        const dao::ConnectionPtr connection = dao::OpenConnection(db, true, ToNarrowString(GetProjectDBPassword()));
        const dao::StatementPtr check = dao::PrepareSingle(connection.get(), u"PRAGMA quick_check"_s);
        QStringList problems;
        while (sqlite3_step(check.get()) == SQLITE_ROW)
            problems.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))));
        if (problems != QStringList{u"ok"_s})
            return u"データベース[%1]は壊れています: %2"_s.arg(db, problems.join(u"; "_s));
    } catch (const Exception& e) {
        return u"データベース[%1]を在庫案件のパスワードで開けません: %2"_s.arg(db, e.Message);
    }
    const QString images = QDir(dir).filePath(QString::fromUtf16(kImageFolder));
    if (!QFileInfo(images).isDir())
        return u"画像フォルダ[%1]がありません。"_s.arg(images);
    if (imagesFrom.isEmpty())
        return {};
    const QDir from(QDir(imagesFrom).filePath(QString::fromUtf16(kImageFolder)));
    QDirIterator files(from.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo source(files.next());
        const QFileInfo copy(QDir(images).filePath(from.relativeFilePath(source.filePath())));
        if (!copy.isFile() || copy.size() != source.size())
            return u"画像ファイル[%1]が復帰されていません。"_s.arg(copy.filePath());
    }
    return {};
}

namespace {

// Whether the backup folder holds a whole project: nothing is copied from one that does not.
RestoreResult CheckBackup(const UnicodeString& source, UnicodeString* reason)
{
    const UnicodeString problem = CheckProjectData(source);
    if (problem.isEmpty())
        return RestoreResult::Done;
    if (reason)
        *reason = u"バックアップ[%1]は在庫案件のデータを持っていません。\n%2"_s.arg(source, problem);
    return RestoreResult::CheckFailed;
}

// The backup's files over the folder `projectDir`; the copy counts only when it holds the
// whole project.
RestoreResult CopyAndCheck(const UnicodeString& source, const UnicodeString& projectDir, UnicodeString* reason)
{
    const auto fail = [&](RestoreResult result, const QString& why) {
        if (reason)
            *reason = why;
        return result;
    };
    TSDirectoryCL dirs;
    if (!dirs.DirectoryCopy(source, projectDir))
        return fail(RestoreResult::CopyFailed, u"[%1]を[%2]にコピーできません。"_s.arg(source, projectDir));
    if (IsProjectLocked(projectDir))
        return RestoreResult::Locked;
    if (const UnicodeString problem = CheckProjectData(projectDir, source); !problem.isEmpty())
        return fail(RestoreResult::CheckFailed, u"[%1]へのコピーが不完全です。\n%2"_s.arg(projectDir, problem));
    return RestoreResult::Done;
}

// The backup's files over the new project's folder, each side checked; the folder notes what
// the copy adds before it begins, so that a copy cut off leaves nothing the folder cannot tell.
RestoreResult CopyCheckedBackup(const UnicodeString& source, NewProjectFolder& folder, UnicodeString* reason)
{
    const RestoreResult checked = CheckBackup(source, reason);
    if (checked != RestoreResult::Done)
        return checked;
    if (!folder.NoteCopy(source, {}, reason))
        return RestoreResult::CopyFailed;
    return CopyAndCheck(source, folder.Dir(), reason);
}

// A folder beside the project folder, hidden, named after it.
QString BesideProject(const UnicodeString& projectDir, const QString& suffix)
{
    const QFileInfo info(QDir::cleanPath(projectDir));
    return info.absoluteDir().filePath(u'.' + info.fileName() + suffix);
}

bool RenameFolder(const QString& from, const QString& to, QString* why)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *why = u"[%1]を[%2]にできません: %3"_s.arg(from, to, vcl::SystemErrorText(errno));
    return false;
}

// The staged copy takes the project folder's place: the project goes aside first and comes
// back when the staged copy cannot take its name.
bool SwapIntoProject(const QString& staged, const UnicodeString& projectDir, UnicodeString* reason)
{
    const QString previous = PreviousProjectFolder(projectDir);
    QDir(previous).removeRecursively();
    QString why;
    if (!RenameFolder(projectDir, previous, &why)) {
        if (reason)
            *reason = why;
        return false;
    }
    if (!RenameFolder(staged, projectDir, &why)) {
        QString back;
        static_cast<void>(RenameFolder(previous, projectDir, &back)); // left for the next start when it fails too
        if (reason)
            *reason = back.isEmpty() ? why : why + u'\n' + back;
        return false;
    }
    QDir(previous).removeRecursively();
    return true;
}

// The backup's settings ("item.dat" as copied) brought under `newSymbol`.
RestoreResult ImportBackupSettings(const UnicodeString& projectDir, const UnicodeString& backupSymbol,
                                   const UnicodeString& newSymbol, const std::optional<UnicodeString>& newName,
                                   UnicodeString* reason)
{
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

// The settings, then the time of the backup the project's data now comes from: the settings
// bring the time the backed-up project had recorded, older than the backup itself.
RestoreResult ImportSettingsAndBackupTime(const UnicodeString& source, const UnicodeString& projectDir,
                                          const UnicodeString& backupSymbol, const UnicodeString& newSymbol,
                                          const std::optional<UnicodeString>& newName, UnicodeString* reason)
{
    const RestoreResult imported = ImportBackupSettings(projectDir, backupSymbol, newSymbol, newName, reason);
    // Only the project list's date depends on it; the restore itself is complete.
    static_cast<void>(RecordRestoredBackupTime(newSymbol, QFileInfo(source).fileName()));
    return imported;
}

} // namespace

QString StagedRestoreFolder(const UnicodeString& projectDir)
{
    return BesideProject(projectDir, u".restoring"_s);
}

QString PreviousProjectFolder(const UnicodeString& projectDir)
{
    return BesideProject(projectDir, u".previous"_s);
}

void RecoverCutOffRestore(const UnicodeString& projectDir)
{
    if (projectDir.isEmpty())
        return;
    QDir(StagedRestoreFolder(projectDir)).removeRecursively();
    const QString previous = PreviousProjectFolder(projectDir);
    if (!QFileInfo(previous).isDir())
        return;
    // Cut off between the two renames: the project comes back; after them, its old files go.
    if (!QFileInfo::exists(projectDir)) {
        QString why;
        if (!RenameFolder(previous, projectDir, &why))
            vcl::ReportFailure(why);
        return;
    }
    QDir(previous).removeRecursively();
}

RestoreResult RestoreBackupInto(const UnicodeString& source, const UnicodeString& projectDir,
                                const UnicodeString& backupSymbol, const UnicodeString& newSymbol,
                                const std::optional<UnicodeString>& newName, UnicodeString* reason,
                                const RestoreStepRunner& runCopy)
{
    const RestoreResult checked = CheckBackup(source, reason);
    if (checked != RestoreResult::Done)
        return checked;
    // The project stays as it is until a whole, checked copy of it with the backup over it
    // stands beside it.
    const QString staged = StagedRestoreFolder(projectDir);
    QDir(staged).removeRecursively();
    const RestoreStep copy = [&]() {
        // A journal that a cut-off write left belongs to the project's database: copied beside
        // the backup's, it would be played back into it, or keep the copy from being read.
        try {
            dao::RecoverJournal(QDir(projectDir).filePath(QString::fromUtf16(kDataBaseFile)),
                                ToNarrowString(GetProjectDBPassword()));
        } catch (const Exception& e) {
            if (reason)
                *reason = e.Message;
            return RestoreResult::CopyFailed;
        }
        TSDirectoryCL dirs;
        if (!dirs.DirectoryCopy(projectDir, staged)) {
            if (reason)
                *reason = u"[%1]を[%2]にコピーできません。"_s.arg(projectDir, staged);
            return RestoreResult::CopyFailed;
        }
        return CopyAndCheck(source, staged, reason);
    };
    const RestoreResult copied = runCopy ? runCopy(copy) : copy();
    if (copied != RestoreResult::Done || !SwapIntoProject(staged, projectDir, reason)) {
        QDir(staged).removeRecursively();
        return copied != RestoreResult::Done ? copied : RestoreResult::CopyFailed;
    }
    return ImportSettingsAndBackupTime(source, projectDir, backupSymbol, newSymbol, newName, reason);
}

RestoreResult RestoreBackupAsNewProject(const UnicodeString& source, ClsAnkenData& rec, const UnicodeString& backupSymbol,
                                        UnicodeString* reason, const RestoreStepRunner& runCopy)
{
    NewProjectFolder folder(rec.DIR);
    if (!folder.Make(reason))
        return RestoreResult::AddFailed;
    const RestoreStep copy = [&] { return CopyCheckedBackup(source, folder, reason); };
    const RestoreResult copied = runCopy ? runCopy(copy) : copy();
    if (copied != RestoreResult::Done)
        return copied; // the folder takes back what was copied
    if (!folder.Register(rec)) {
        if (reason)
            *reason = u"在庫案件記号[%1]を登録できません。"_s.arg(rec.symbol);
        return RestoreResult::AddFailed;
    }
    return ImportSettingsAndBackupTime(source, rec.DIR, backupSymbol, rec.symbol, rec.NAME, reason);
}

} // namespace Tavrel

#include "model/NewProjectFolder.h"

#include "foundation/TSDirectoryCL.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/ProjectPassword.h"
#include "model/AnkenData.h"
#include "model/AnkenRecords.h"
#include "model/MadeFingerprint.h"
#include "model/TVRegIni.h"
#include "platform/dao/Connection.h"
#include "platform/dao/CutOffWork.h"
#include "platform/dao/Engine.h"
#include "platform/dao/LockFile.h"
#include "platform/dao/Statement.h"
#include "platform/registry/RegistryStore.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/WholeFile.h"
#include "platform/vcl/WorkLock.h"

#include <sqlcipher/sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

const QString kDataBaseFile = u"tvpro.mdb"_s;
// What the engine makes beside the database while it is open or written.
const QString kLockFileName = u"tvpro.ldb"_s;
const QString kJournalName = u"tvpro.mdb-journal"_s;

// A note that cannot be read: nothing can be told apart, so everything stays.
const QString kUnreadableNoteText =
    u"作成途中で中断された在庫案件フォルダ[%1]の記録が読めないため、フォルダの中身は削除せずに残しました: %2"_s;

// A folder listed as being made whose make lock cannot be had or made: nothing is known of it.
const QString kUncheckedFolderText =
    u"作成中として記録された在庫案件フォルダ[%1]は、作成が続いているか確かめられないため、残しました: %2"_s;

QString NotePath(const QString& dir)
{
    return QDir(dir).filePath(QString::fromUtf16(kUnfinishedProjectNote));
}

// Beside the note, once the template is in: the fingerprint of the database as the make left
// it, taken again once a first opening has brought the template to the current schema. A
// database that differs from it holds what a restore or a take-over put there; without it the
// make was cut off before anything but the template could come in.
QString MadePath(const QString& dir)
{
    return QDir(dir).filePath(QString::fromUtf16(kUnfinishedProjectNote) + u".made"_s);
}

QString DataBasePath(const QString& dir)
{
    return QDir(dir).filePath(kDataBaseFile);
}

// Writes the fingerprint of the folder's database as it stands. False, with `reason` set.
bool WriteMadeFingerprint(const QString& dir, QString* reason)
{
    try {
        return vcl::WriteFileWhole(MadePath(dir), MadeFingerprint(DataBasePath(dir), ToNarrowString(GetProjectDBPassword())),
                                   reason);
    } catch (const Exception& e) {
        if (reason)
            *reason = e.Message;
        return false;
    }
}

// Whether the folder's database holds what a restore or a take-over brought, opens with a
// project key and passes the engine's quick check: it may be the only copy of what was brought.
// Opening it plays back a journal that a cut-off write left (the engine does it at the first
// read) before it is compared: until then the file may hold half a transaction that the
// journal takes back.
bool HoldsBroughtData(const QString& dir)
{
    const QString path = DataBasePath(dir);
    QFile made(MadePath(dir));
    if (!QFileInfo(path).isFile() || !made.open(QIODevice::ReadOnly))
        return false; // cut off before anything but the template came in
    const QByteArray fingerprint = made.readAll();
    QStringList keys{GetProjectDBPassword()};
    if (!keys.contains(DefaultProjectDBPassword()))
        keys.append(DefaultProjectDBPassword());
    for (const QString& key : keys) {
        try {
            const dao::ConnectionPtr db = dao::OpenConnection(path, false, ToNarrowString(key));
            const dao::StatementPtr check = dao::PrepareSingle(db.get(), u"PRAGMA quick_check"_s);
            return sqlite3_step(check.get()) == SQLITE_ROW &&
                   QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) == "ok" &&
                   DiffersFromMade(path, db.get(), fingerprint);
        } catch (const Exception&) {
            // not this key, or no database
        }
    }
    return false;
}

QStringList EntriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Whether an entry is there, a link that leads nowhere included.
bool IsPresentEntry(const QString& path)
{
    const QFileInfo info(path);
    return info.isSymLink() || info.exists();
}

// The note: which entries of the folder the make adds (relative paths, each noted before it
// comes in) and whether the folder itself counts as the make's (absent or empty before).
struct MadeNote {
    bool folderMade = false;
    QStringList added;
};

// An earlier version's note listed what the folder held before, one name a line.
constexpr int kMadeNoteVersion = 2;

QByteArray EncodeMadeNote(const MadeNote& note)
{
    QJsonObject root;
    root.insert(u"version"_s, kMadeNoteVersion);
    root.insert(u"folderMade"_s, note.folderMade);
    root.insert(u"added"_s, QJsonArray::fromStringList(note.added));
    return QJsonDocument(root).toJson();
}

// A relative path that stays inside the folder.
bool IsNotedEntryInside(const QString& entry)
{
    return !entry.isEmpty() && !QDir::isAbsolutePath(entry) && QDir::cleanPath(entry) == entry &&
           !entry.split(u'/').contains(u".."_s);
}

// The note of a cut-off make; nothing, with `why`, when it cannot be read or is not a note
// of this version.
std::optional<MadeNote> ReadMadeNote(const QString& dir, QString& why)
{
    QFile file(NotePath(dir));
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (file.error() != QFileDevice::NoError) {
        why = file.errorString();
        return std::nullopt;
    }
    if (document.isNull()) {
        why = error.errorString();
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    const QJsonValue added = root.value(u"added"_s);
    why = u"記録の形式が違います。"_s;
    if (root.value(u"version"_s).toInt() != kMadeNoteVersion || !root.value(u"folderMade"_s).isBool() || !added.isArray())
        return std::nullopt;
    MadeNote note;
    note.folderMade = root.value(u"folderMade"_s).toBool();
    for (const QJsonValue& entry : added.toArray()) {
        if (!entry.isString() || !IsNotedEntryInside(entry.toString()))
            return std::nullopt;
        note.added.append(entry.toString());
    }
    why.clear();
    return note;
}

// Whether a folder on the way from `dir` to its entry is a link: what lies behind it is not
// the folder's, whatever the note says.
bool HasLinkOnTheWay(const QString& dir, const QString& entry)
{
    QString path = dir;
    const QStringList parts = entry.split(u'/');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        path = QDir(path).filePath(parts[i]);
        if (QFileInfo(path).isSymLink())
            return true;
    }
    return false;
}

// Removes the entries the make added, deepest first: a file or a link goes, a folder only
// when it is empty, so that a folder holding anything the make did not write stays with it.
void RemoveMadeEntries(const QString& dir, QStringList added)
{
    if (added.contains(kDataBaseFile))
        static_cast<void>(dao::RemoveFilesLeftBeside(DataBasePath(dir))); // the engine's new files beside it
    std::stable_sort(added.begin(), added.end(),
                     [](const QString& a, const QString& b) { return a.count(u'/') > b.count(u'/'); });
    for (const QString& entry : added) {
        if (HasLinkOnTheWay(dir, entry))
            continue;
        const QString path = QDir(dir).filePath(entry);
        const QFileInfo info(path);
        if (!info.isSymLink() && info.isDir())
            QDir(dir).rmdir(entry);
        else if (entry == kLockFileName)
            static_cast<void>(dao::DeleteLockFile(path)); // stays while a copy holds it
        else if (IsPresentEntry(path))
            QFile::remove(path);
    }
}

// The entries below `source` (links not followed), relative to it.
QStringList CopiedTreeOf(const QString& source)
{
    QStringList entries;
    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(QDir(source).relativeFilePath(it.next()));
    return entries;
}

// Adds to `added` the folder `into` with its parents and the entries `below` it, each one
// the folder does not hold yet: an entry already there is not the make's, whatever the make
// writes over it.
void NoteAbsent(const QString& dir, const QString& into, const QStringList& below, QStringList& added)
{
    const auto note = [&](const QString& entry) {
        if (!added.contains(entry) && !IsPresentEntry(QDir(dir).filePath(entry)))
            added.append(entry);
    };
    QString path;
    for (const QString& part : into.split(u'/', Qt::SkipEmptyParts)) {
        path = path.isEmpty() ? part : path + u'/' + part;
        note(path);
    }
    for (const QString& entry : below)
        note(path.isEmpty() ? entry : path + u'/' + entry);
}

// The project's from now on, or nothing the make wrote is left: the make's notes go.
void DropNotes(const QString& dir)
{
    QFile::remove(NotePath(dir));
    QFile::remove(MadePath(dir));
}

// What a make noted goes, then its notes, then the folder when it was the make's and nothing
// else is left in it.
void ClearMadeFolder(const QString& dir, const MadeNote& note)
{
    RemoveMadeEntries(dir, note.added);
    DropNotes(dir);
    if (note.folderMade)
        QDir().rmdir(dir);
}

// The folders being made are listed in the settings, so that the next start finds those a
// cut-off make left wherever they lie. Each under a name of its own made from its path.
constexpr char16_t kMakingSection[] = u"MAKING_PROJECT_FOLDERS";

QString MakingName(const QString& dir)
{
    return QString::fromLatin1(QCryptographicHash::hash(QDir::cleanPath(dir).toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The lock a make holds for as long as it runs: a file beside the settings, which every copy of
// the program that shares the project list sees, named after the folder. The system lets go of
// it when the program dies, so the clean-up at start tells a make another copy (or this one)
// is running from one that was cut off: it takes the lock before it touches the folder. Named
// after the folder as the file system finds it, so that a make of the same folder through a
// link meets the same lock.
QString MakingLockPath(const QString& dir)
{
    return QFileInfo(registry::CurrentStore().FilePath()).absoluteDir().filePath(u"making-"_s + MakingName(ResolvedProjectFolder(dir)) + u".lock"_s);
}

std::unique_ptr<vcl::WorkLock> TakeMakingLock(const QString& dir, bool* heldElsewhere, QString* reason)
{
    const QString path = MakingLockPath(dir);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (heldElsewhere)
            *heldElsewhere = false;
        if (reason)
            *reason = u"[%1]を作成できません。"_s.arg(QFileInfo(path).absolutePath());
        return nullptr;
    }
    QString why;
    std::unique_ptr<vcl::WorkLock> lock = vcl::WorkLock::Take(path, heldElsewhere, &why);
    if (!lock && reason)
        *reason = u"[%1]をロックできません: %2"_s.arg(path, why);
    return lock;
}

// A list that cannot be written costs only the clean-up at start: the next try at the same
// folder clears it as well.
void ListMaking(const QString& dir, bool making)
{
    try {
        TVRegIni ini;
        if (making)
            ini.WriteString(kMakingSection, MakingName(dir), QDir::cleanPath(dir));
        else
            ini.DeleteKey(kMakingSection, MakingName(dir));
    } catch (const Exception& e) {
        vcl::ReportFailure(e.Message);
    }
}

// The template is keyed with the default project password; a project password set to
// another value is given to the copy before the project is registered.
bool KeyCopiedDataBase(const QString& path)
{
    const UnicodeString wanted = GetProjectDBPassword();
    const UnicodeString built = DefaultProjectDBPassword();
    if (wanted == built)
        return true;
    try {
        const auto engine = dao::CreateEngine();
        const auto db = engine->OpenDatabase(path, true, false, ToNarrowString(built));
        db->NewPassword(ToNarrowString(built), ToNarrowString(wanted));
        db->Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool IsUnfinishedProjectFolder(const UnicodeString& dir)
{
    return !dir.isEmpty() && QFileInfo(NotePath(dir)).isFile();
}

NewProjectFolder::NewProjectFolder(UnicodeString dir) : dir_(std::move(dir)) {}

NewProjectFolder::~NewProjectFolder()
{
    if (making_ && !registered_)
        Discard();
}

bool NewProjectFolder::WriteNote(UnicodeString* reason) const
{
    QString why;
    if (vcl::WriteFileWhole(NotePath(dir_), EncodeMadeNote({folderMade_, added_}), &why))
        return true;
    if (reason)
        *reason = why;
    return false;
}

bool NewProjectFolder::Make(UnicodeString* reason)
{
    const auto fail = [&](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (dir_.isEmpty())
        return fail(u"在庫案件フォルダが指定されていません。"_s);
    if (making_ || registered_)
        return fail(u"[%1]は既に作成されています。"_s.arg(dir_));
    // Held until the make ends, before anything in the folder is touched: a start of another
    // copy meanwhile leaves the folder to this make, and a second make of the same folder is
    // refused instead of clearing this one's files as a cut-off make's.
    bool held = false;
    QString why;
    lock_ = TakeMakingLock(dir_, &held, &why);
    if (!lock_)
        return fail(held ? u"[%1]には別の在庫案件を作成中です。"_s.arg(dir_) : why);
    const bool made = MakeLocked(reason);
    if (!made && !making_)
        lock_.reset();
    return made;
}

bool NewProjectFolder::MakeLocked(UnicodeString* reason)
{
    const auto fail = [&](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    folderMade_ = !IsPresentEntry(dir_) || EntriesOf(dir_).isEmpty();
    added_.clear();
    if (IsUnfinishedProjectFolder(dir_)) {
        // A make that was cut off: what it wrote goes, and what could not go (a folder holding
        // a file of the person's) stays the make's. Its note stays until the new one replaces
        // it, so that a make cut off again is still seen.
        QString why;
        if (const std::optional<MadeNote> note = ReadMadeNote(dir_, why)) {
            RemoveMadeEntries(dir_, note->added);
            folderMade_ = note->folderMade;
            for (const QString& entry : note->added)
                if (IsPresentEntry(QDir(dir_).filePath(entry)))
                    added_.append(entry);
        } else {
            folderMade_ = false;
            vcl::ReportFailure(kUnreadableNoteText.arg(dir_, why));
        }
    }
    // Copying over an existing project would replace its data with the empty template.
    if (QFileInfo::exists(DataBasePath(dir_)))
        return fail(u"[%1]には既に在庫案件のデータベースがあります。"_s.arg(dir_));
    const QString from = GetAnkenTemplateFolder();
    if (!QFileInfo(from).isDir())
        return fail(u"在庫案件のひな形[%1]がありません。"_s.arg(from));
    ListMaking(dir_, true);
    if (!QDir().mkpath(dir_)) {
        ListMaking(dir_, false);
        return fail(u"[%1]を作成できません。"_s.arg(dir_));
    }
    // The template's entries, and the files the engine makes beside the database.
    NoteAbsent(dir_, {}, CopiedTreeOf(from) + QStringList{kLockFileName, kJournalName}, added_);
    if (!WriteNote(reason)) {
        if (folderMade_)
            QDir().rmdir(dir_);
        ListMaking(dir_, false);
        return false;
    }
    making_ = true;
    TSDirectoryCL dirs;
    if (!dirs.DirectoryCopy(from, dir_)) {
        Discard();
        return fail(u"在庫案件のひな形[%1]を[%2]にコピーできません。"_s.arg(from, dir_));
    }
    if (!KeyCopiedDataBase(DataBasePath(dir_))) {
        Discard();
        return fail(u"[%1]にパスワードを設定できません。"_s.arg(DataBasePath(dir_)));
    }
    QString why;
    if (!WriteMadeFingerprint(dir_, &why)) {
        Discard();
        return fail(why);
    }
    return true;
}

bool NewProjectFolder::OpenToFill(UnicodeString* reason)
{
    const auto fail = [&](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (!making_ || registered_)
        return fail(u"[%1]は作成中の在庫案件フォルダではありません。"_s.arg(dir_));
    // The first opening writes the template's new schema: a make cut off in it has brought
    // nothing but the template yet, which the fingerprint's absence says.
    QFile made(MadePath(dir_));
    if (made.exists() && !made.remove())
        return fail(made.errorString());
    const vcl::FailureWatch watch;
    if (!OpenDataBase(DataBasePath(dir_)))
        return fail(watch.Reason());
    QString why;
    if (!WriteMadeFingerprint(dir_, &why)) {
        static_cast<void>(CloseDataBase()); // the caller drops the folder; a close that raised loses nothing
        return fail(why);
    }
    return true;
}

bool NewProjectFolder::NoteCopy(const UnicodeString& source, const UnicodeString& into, UnicodeString* reason)
{
    if (!making_ || registered_) {
        if (reason)
            *reason = u"[%1]は作成中の在庫案件フォルダではありません。"_s.arg(dir_);
        return false;
    }
    NoteAbsent(dir_, QDir::cleanPath(into) == u"."_s ? QString() : QDir::cleanPath(into), CopiedTreeOf(source), added_);
    return WriteNote(reason);
}

bool NewProjectFolder::Register(ClsAnkenData& rec)
{
    if (!making_ || registered_ || !RegisterAnken(rec))
        return false;
    registered_ = true;
    // Notes left by a kill here are dropped by the next start's clean-up.
    DropNotes(dir_);
    ListMaking(dir_, false);
    lock_.reset();
    return true;
}

void NewProjectFolder::Discard()
{
    if (!making_ || registered_)
        return;
    ClearMadeFolder(dir_, {folderMade_, added_});
    ListMaking(dir_, false);
    making_ = false;
    lock_.reset();
}

void ClearCutOffProjectFolders()
{
    std::vector<ClsAnkenData> projects;
    static_cast<void>(GetAnkenList(projects)); // the projects that could be read are spared
    const auto registered = [&projects](const QString& dir) {
        return std::any_of(projects.begin(), projects.end(),
                           [&dir](const ClsAnkenData& rec) { return QDir::cleanPath(rec.DIR) == QDir::cleanPath(dir); });
    };
    try {
        TVRegIni ini;
        QStringList names;
        ini.ReadSection(kMakingSection, names);
        for (const QString& name : names) {
            const QString dir = ini.ReadString(kMakingSection, name, u"");
            // A make still running, in another copy or in this one, holds its lock: its folder
            // and its entry stay. The lock is held while the folder is cleared, so that no make
            // begins in it meanwhile.
            bool held = false;
            QString lockWhy;
            const std::unique_ptr<vcl::WorkLock> lock = TakeMakingLock(dir, &held, &lockWhy);
            if (!lock) {
                if (!held)
                    vcl::ReportFailure(kUncheckedFolderText.arg(dir, lockWhy));
                continue;
            }
            // A note or a fingerprint cut off as it was written (its temporary file) goes
            // first, whatever the folder turns out to be: a folder the make made goes only empty.
            if (QFileInfo(dir).isDir())
                static_cast<void>(vcl::RemoveCutOffTemporaries(dir, true)); // what stays is reported
            // A folder still holding its note was left by a make that was cut off: what the
            // note names goes. A folder registered since is a project, and so is one whose
            // database holds more than the template and opens: it may be the only copy of what
            // a restore or a take-over brought, and it can be registered as it stands.
            if (IsUnfinishedProjectFolder(dir)) {
                QString why;
                if (registered(dir)) {
                    DropNotes(dir);
                } else if (HoldsBroughtData(dir)) {
                    DropNotes(dir);
                    vcl::ReportFailure(u"登録が済まなかった在庫案件フォルダ[%1]は、データベースを持つため残しました。"_s.arg(dir));
                } else if (const std::optional<MadeNote> note = ReadMadeNote(dir, why)) {
                    ClearMadeFolder(dir, *note);
                } else {
                    vcl::ReportFailure(kUnreadableNoteText.arg(dir, why));
                }
            }
            ini.DeleteKey(kMakingSection, name);
        }
        // The lock of a make killed before it was listed, or after it left the list.
        ini.ReadSection(kMakingSection, names);
        const QDir locks = QFileInfo(MakingLockPath(u"/"_s)).absoluteDir();
        for (const QString& file : locks.entryList({u"making-*.lock"_s}, QDir::Files | QDir::Hidden)) {
            const QString name = file.mid(7).chopped(5);
            if (!names.contains(name, Qt::CaseInsensitive))
                static_cast<void>(vcl::WorkLock::Take(locks.filePath(file))); // gone unless a make holds it
        }
    } catch (const Exception& e) {
        vcl::ReportFailure(e.Message);
    }
}

} // namespace Tavrel

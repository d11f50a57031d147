#include "model/NewProjectFolder.h"

#include "foundation/TSDirectoryCL.h"
#include "foundation/dao/ProjectPassword.h"
#include "model/AnkenData.h"
#include "model/AnkenRecords.h"
#include "model/TVRegIni.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Statement.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/WholeFile.h"

#include <sqlcipher/sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <exception>
#include <vector>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

const QString kDataBaseFile = u"tvpro.mdb"_s;

QString NotePath(const QString& dir)
{
    return QDir(dir).filePath(QString::fromUtf16(kUnfinishedProjectNote));
}

// Beside the note, once the template is in: the fingerprint of the database as the make left
// it. A database that differs from it holds what a restore or a take-over put there; without
// it the make was cut off before anything but the template could come in.
QString MadePath(const QString& dir)
{
    return QDir(dir).filePath(QString::fromUtf16(kUnfinishedProjectNote) + u".made"_s);
}

QString DataBasePath(const QString& dir)
{
    return QDir(dir).filePath(kDataBaseFile);
}

// Empty when the file cannot be read.
QByteArray Fingerprint(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

// Whether the folder's database has changed since the make left it holding the template.
bool HoldsMoreThanTheTemplate(const QString& dir)
{
    QFile made(MadePath(dir));
    if (!made.open(QIODevice::ReadOnly))
        return false;
    const QByteArray expected = made.readAll().trimmed();
    return !expected.isEmpty() && Fingerprint(DataBasePath(dir)) != expected;
}

// Whether the folder's database opens with a project key and passes the engine's quick check
// (a journal that a cut-off write left is played back first). Such a database may be the only
// copy of a restored backup or of taken-over data.
bool HoldsAProjectDataBase(const QString& dir)
{
    const QString path = DataBasePath(dir);
    if (!QFileInfo(path).isFile())
        return false;
    QStringList keys{GetProjectDBPassword()};
    if (!keys.contains(DefaultProjectDBPassword()))
        keys.append(DefaultProjectDBPassword());
    for (const QString& key : keys) {
        try {
            const dao::ConnectionPtr db = dao::OpenConnection(path, false, ToNarrowString(key));
            const dao::StatementPtr check = dao::PrepareSingle(db.get(), u"PRAGMA quick_check"_s);
            return sqlite3_step(check.get()) == SQLITE_ROW &&
                   QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) == "ok";
        } catch (const Exception&) {
            // not this key, or no database
        }
    }
    return false;
}

// The project's from now on: the make's notes go.
void DropNotes(const QString& dir)
{
    QFile::remove(NotePath(dir));
    QFile::remove(MadePath(dir));
}

QStringList EntriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The entries the folder held before the cut-off make began, as its note lists them.
QStringList ReadNote(const QString& dir)
{
    QFile note(NotePath(dir));
    if (!note.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(note.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

bool WriteNote(const QString& dir, const QStringList& before, UnicodeString* reason)
{
    QString why;
    if (vcl::WriteFileWhole(NotePath(dir), before.join(u'\n').toUtf8(), &why))
        return true;
    if (reason)
        *reason = why;
    return false;
}

// The folders being made are listed in the settings, so that the next start finds those a
// cut-off make left wherever they lie. Each under a name of its own made from its path.
constexpr char16_t kMakingSection[] = u"MAKING_PROJECT_FOLDERS";

QString MakingName(const QString& dir)
{
    return QString::fromLatin1(QCryptographicHash::hash(QDir::cleanPath(dir).toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The folders this program is making now: the clean-up leaves them to their make, which may
// be waiting behind a progress window while the clean-up's timer runs.
QSet<QString>& MakingNow()
{
    static QSet<QString> folders;
    return folders;
}

// A list that cannot be written costs only the clean-up at start: the next try at the same
// folder clears it as well.
void ListMaking(const QString& dir, bool making)
{
    if (making)
        MakingNow().insert(QDir::cleanPath(dir));
    else
        MakingNow().remove(QDir::cleanPath(dir));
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

void RemoveAddedEntries(const QString& folder, const QStringList& before)
{
    if (before.isEmpty()) {
        QDir(folder).removeRecursively();
        return;
    }
    for (const QString& entry : EntriesOf(folder)) {
        if (before.contains(entry))
            continue;
        const QString path = QDir(folder).filePath(entry);
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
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
    if (made_ && !registered_)
        Discard();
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
    if (IsUnfinishedProjectFolder(dir_)) {
        // A make that was cut off: what it added goes, what was there before stays. Its note
        // stays until the new one replaces it, so that a make cut off again is still seen.
        before_ = ReadNote(dir_);
        RemoveAddedEntries(dir_, before_ + QStringList{QString::fromUtf16(kUnfinishedProjectNote)});
    } else {
        before_ = EntriesOf(dir_);
    }
    // Copying over an existing project would replace its data with the empty template.
    if (QFileInfo::exists(QDir(dir_).filePath(kDataBaseFile)))
        return fail(u"[%1]には既に在庫案件のデータベースがあります。"_s.arg(dir_));
    const QString from = GetAnkenTemplateFolder();
    if (!QFileInfo(from).isDir())
        return fail(u"在庫案件のひな形[%1]がありません。"_s.arg(from));
    ListMaking(dir_, true);
    if (!QDir().mkpath(dir_)) {
        ListMaking(dir_, false);
        return fail(u"[%1]を作成できません。"_s.arg(dir_));
    }
    if (!WriteNote(dir_, before_, reason)) {
        ListMaking(dir_, false);
        return false;
    }
    made_ = true;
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
    if (!vcl::WriteFileWhole(MadePath(dir_), Fingerprint(DataBasePath(dir_)), &why)) {
        Discard();
        return fail(why);
    }
    return true;
}

bool NewProjectFolder::Register(ClsAnkenData& rec)
{
    if (!made_ || registered_ || !RegisterAnken(rec))
        return false;
    registered_ = true;
    // Notes left by a kill here are dropped by the next start's clean-up.
    DropNotes(dir_);
    ListMaking(dir_, false);
    return true;
}

void NewProjectFolder::Discard()
{
    if (registered_)
        return;
    RemoveAddedEntries(dir_, before_);
    ListMaking(dir_, false);
    made_ = false;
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
            if (MakingNow().contains(QDir::cleanPath(dir)))
                continue;
            // A folder still holding its note was left by a make that was cut off: what it
            // added goes, what the folder held before stays. A folder registered since is a
            // project, and so is one whose database holds more than the template and opens:
            // it may be the only copy of what a restore or a take-over brought, and it can be
            // registered as it stands.
            if (IsUnfinishedProjectFolder(dir)) {
                if (registered(dir)) {
                    DropNotes(dir);
                } else if (HoldsMoreThanTheTemplate(dir) && HoldsAProjectDataBase(dir)) {
                    DropNotes(dir);
                    vcl::ReportFailure(u"登録が済まなかった在庫案件フォルダ[%1]は、データベースを持つため残しました。"_s.arg(dir));
                } else {
                    RemoveAddedEntries(dir, ReadNote(dir));
                    DropNotes(dir);
                }
            }
            ini.DeleteKey(kMakingSection, name);
        }
    } catch (const Exception& e) {
        vcl::ReportFailure(e.Message);
    }
}

} // namespace Tavrel

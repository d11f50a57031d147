#include "model/NewProjectFolder.h"

#include "foundation/TSDirectoryCL.h"
#include "foundation/dao/ProjectPassword.h"
#include "model/AnkenData.h"
#include "model/AnkenRecords.h"
#include "platform/dao/Engine.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

const QString kDataBaseFile = u"tvpro.mdb"_s;

QString NotePath(const QString& dir)
{
    return QDir(dir).filePath(QString::fromUtf16(kUnfinishedProjectNote));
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
        // A make that was cut off: what it added goes, what was there before stays.
        before_ = ReadNote(dir_);
        RemoveAddedEntries(dir_, before_ + QStringList{QString::fromUtf16(kUnfinishedProjectNote)});
        QFile::remove(NotePath(dir_));
    } else {
        before_ = EntriesOf(dir_);
    }
    // Copying over an existing project would replace its data with the empty template.
    if (QFileInfo::exists(QDir(dir_).filePath(kDataBaseFile)))
        return fail(u"[%1]には既に在庫案件のデータベースがあります。"_s.arg(dir_));
    const QString from = GetAnkenTemplateFolder();
    if (!QFileInfo(from).isDir())
        return fail(u"在庫案件のひな形[%1]がありません。"_s.arg(from));
    if (!QDir().mkpath(dir_))
        return fail(u"[%1]を作成できません。"_s.arg(dir_));
    if (!WriteNote(dir_, before_, reason))
        return false;
    made_ = true;
    TSDirectoryCL dirs;
    if (!dirs.DirectoryCopy(from, dir_)) {
        Discard();
        return fail(u"在庫案件のひな形[%1]を[%2]にコピーできません。"_s.arg(from, dir_));
    }
    if (!KeyCopiedDataBase(QDir(dir_).filePath(kDataBaseFile))) {
        Discard();
        return fail(u"[%1]にパスワードを設定できません。"_s.arg(QDir(dir_).filePath(kDataBaseFile)));
    }
    return true;
}

bool NewProjectFolder::Register(ClsAnkenData& rec)
{
    if (!made_ || registered_ || !RegisterAnken(rec))
        return false;
    registered_ = true;
    // A note that stays is harmless: the project is registered and the note is never read again.
    QFile::remove(NotePath(dir_));
    return true;
}

void NewProjectFolder::Discard()
{
    if (registered_)
        return;
    RemoveAddedEntries(dir_, before_);
    made_ = false;
}

} // namespace Tavrel

#include "platform/dao/CutOffWork.h"

#include "platform/dao/Connection.h"
#include "platform/dao/LockFile.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/FailureReasons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace dao {

namespace {

// QTemporaryFile puts six letters or digits in place of "XXXXXX".
constexpr qsizetype kTemporaryLetters = 6;
constexpr QStringView kJournalSuffix = u"-journal";

QString JournalOf(const UnicodeString& databasePath)
{
    return databasePath + kJournalSuffix.toString();
}

} // namespace

bool HasJournal(const UnicodeString& databasePath)
{
    return QFileInfo::exists(JournalOf(databasePath));
}

void RecoverJournal(const UnicodeString& databasePath, const std::optional<AnsiString>& password)
{
    if (!HasJournal(databasePath))
        return;
    try {
        OpenConnection(databasePath, false, password).reset();
    } catch (const Exception& e) {
        throw Exception(u"データベース[%1]の中断された書き込み(%2)を元に戻せません: %3"_s.arg(
            databasePath, QFileInfo(JournalOf(databasePath)).fileName(), e.Message));
    }
}

bool IsFileMadeBeside(const QString& name, const QString& of)
{
    QStringView rest(name);
    if (!rest.startsWith(QString(of + u'.')))
        return false;
    rest = rest.mid(of.size() + 1);
    if (rest.endsWith(kJournalSuffix))
        rest.chop(kJournalSuffix.size());
    if (rest.size() != kTemporaryLetters)
        return false;
    for (const QChar c : rest)
        if (!(c.isDigit() || (c.unicode() < 0x80 && c.isLetter())))
            return false;
    return true;
}

QStringList RemoveFilesLeftBeside(const UnicodeString& databasePath)
{
    const QFileInfo database(databasePath);
    QDir folder = database.absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    QStringList left;
    for (const QString& name : names)
        if (IsFileMadeBeside(name, database.fileName()))
            left.append(name);
    if (left.isEmpty())
        return {};
    std::unique_ptr<LockFile> lock;
    try {
        // Held for the removal: no copy can begin a compaction meanwhile.
        lock = LockFile::Acquire(databasePath, true);
    } catch (const Exception&) {
        return {}; // open in another copy, or a folder that takes no lock file: left as they are
    }
    QStringList removed;
    for (const QString& name : left) {
        QFile file(folder.filePath(name));
        if (file.remove())
            removed.append(name);
        else
            vcl::ReportFailure(u"[%1]を削除できません: %2"_s.arg(file.fileName(), file.errorString()));
    }
    return removed;
}

} // namespace dao

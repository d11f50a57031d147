/*
 * Finds and clears up what an interrupted write, compaction or re-key left beside a database. A
 * journal is played back by opening the database once for writing. Leftover new files are
 * recognised by name, and in the older form also by their size or journal, and are deleted only
 * while the database's lock is held.
 */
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
// SQLite adds this to the whole file name, extension included: tvpro.mdb has tvpro.mdb-journal.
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
        // Opened for writing, since a read-only connection could not play the journal back.
        // OpenConnection itself does the first read, so the connection can be closed at once.
        OpenConnection(databasePath, false, password).reset();
    } catch (const Exception& e) {
        throw Exception(u"データベース[%1]の中断された書き込み(%2)を元に戻せません: %3"_s.arg(
            databasePath, QFileInfo(JournalOf(databasePath)).fileName(), e.Message));
    }
}

bool IsFileMadeBeside(const QFileInfo& file, const QString& of)
{
    const QString name = file.fileName();
    if (!name.startsWith(of + u'.'))
        return false;
    // Keeps the dot, because the mark begins with one: ".tavrel-new-Ab12Cd" is left of the full
    // name.
    QStringView rest = QStringView(name).mid(of.size());
    const bool journal = rest.endsWith(kJournalSuffix);
    if (journal)
        rest.chop(kJournalSuffix.size());
    const auto random = [](QStringView letters) {
        if (letters.size() != kTemporaryLetters)
            return false;
        for (const QChar c : letters)
            if (!(c.isDigit() || (c.unicode() < 0x80 && c.isLetter())))
                return false;
        return true;
    };
    // With the mark the name alone decides, whatever the file holds.
    const QStringView mark(kNewFileMark);
    if (rest.startsWith(mark))
        return random(rest.mid(mark.size()));
    // Skips the dot. ".backup" passes too, having six letters, so the next test must look beyond
    // the name.
    if (!random(rest.mid(1)))
        return false;
    return journal || file.size() == 0 || QFileInfo::exists(file.filePath() + kJournalSuffix.toString());
}

QStringList RemoveFilesLeftBeside(const UnicodeString& databasePath)
{
    const QFileInfo database(databasePath);
    QDir folder = database.absoluteDir();
    // The list is complete before anything is deleted: a file with an older name may count only
    // through its journal, which must still exist when asked.
    QStringList left;
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (IsFileMadeBeside(file, database.fileName()))
            left.append(file.fileName());
    // With nothing to remove, the lock is not even tried.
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
    // One file that cannot be removed does not keep the others from being tried.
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

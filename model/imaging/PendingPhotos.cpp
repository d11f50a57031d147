#include "model/imaging/PendingPhotos.h"

#include "foundation/dao/ProjectPassword.h"
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "model/imaging/PhotoFiles.h"
#include "platform/dao/Connection.h"
#include "platform/dao/LockFile.h"
#include "platform/dao/Statement.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/WholeFile.h"
#include "platform/vcl/WorkLock.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <exception>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

QString NoteIn(const QString& projectDir, const char16_t* name = kPendingPhotosNote)
{
    return projectDir.isEmpty() ? QString() : QDir(projectDir).filePath(QString::fromUtf16(name));
}

bool Named(sqlite3* db, const QString& ref)
{
    const dao::StatementPtr count = dao::PrepareSingle(db, PhotoNamesQuery(u"?1"_s));
    dao::Bind(count.get(), 1, Variant(ref));
    if (sqlite3_step(count.get()) != SQLITE_ROW)
        dao::Check(db, sqlite3_errcode(db), "SQL");
    return sqlite3_column_int(count.get(), 0) > 0;
}

// The notes' bytes, one after the other; false, reported, when one cannot be read.
bool ReadNotes(const QStringList& notes, QByteArray& bytes)
{
    for (const QString& notePath : notes) {
        QFile note(notePath);
        if (!note.exists())
            continue;
        if (!note.open(QIODevice::ReadOnly)) {
            vcl::ReportFailure(u"[%1]を読めません: %2"_s.arg(notePath, note.errorString()));
            return false;
        }
        bytes += note.readAll() + '\n';
    }
    return true;
}

// How long a copy waits for another that notes left photos at the same moment.
constexpr auto kNoteLockWait = std::chrono::seconds(10);

// The lock of the note at `notePath`, beside it; nothing, with the reason, when it cannot be had.
std::unique_ptr<vcl::WorkLock> TakeNoteLock(const QString& notePath, QString& why)
{
    const auto until = std::chrono::steady_clock::now() + kNoteLockWait;
    for (;;) {
        bool held = false;
        if (std::unique_ptr<vcl::WorkLock> lock = vcl::WorkLock::Take(notePath + u".lock"_s, &held, &why))
            return lock;
        if (!held)
            return nullptr;
        if (std::chrono::steady_clock::now() >= until) {
            why = vcl::SystemErrorText(EAGAIN);
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

PendingPhotos::PendingPhotos()
    : path_(SelectAnken ? NoteIn(SelectAnken->DIR) : QString()), exceptions_(std::uncaught_exceptions())
{
}

PendingPhotos::~PendingPhotos()
{
    if (!path_.isEmpty() && std::uncaught_exceptions() == exceptions_)
        QFile::remove(path_);
}

bool PendingPhotos::Note(const UnicodeString& ref, UnicodeString& why)
{
    if (path_.isEmpty()) {
        why = u"在庫案件が選択されていません。"_s;
        return false;
    }
    // The note is written whole each time, so that a full disk leaves the last whole note and
    // never a cut line the start would take for a reference.
    noted_ += ref.toUtf8() + '\n';
    QString reason;
    if (!vcl::WriteFileWhole(path_, noted_, &reason)) {
        noted_.chop(ref.toUtf8().size() + 1);
        why = reason;
        return false;
    }
    return true;
}

void NoteLeftPhotos(const std::vector<UnicodeString>& refs)
{
    const QString path = SelectAnken ? NoteIn(SelectAnken->DIR, kLeftPhotosNote) : QString();
    if (path.isEmpty() || refs.empty())
        return;
    // Another copy noting at the same moment reads and writes the note under the same lock, so
    // that neither writes over what the other added.
    QString why;
    const std::unique_ptr<vcl::WorkLock> lock = TakeNoteLock(path, why);
    if (!lock) {
        vcl::ReportFailure(u"[%1]を書けません: %2"_s.arg(path, why));
        return;
    }
    QByteArray noted;
    if (QFile note(path); note.exists()) {
        if (!note.open(QIODevice::ReadOnly)) {
            vcl::ReportFailure(u"[%1]を読めません: %2"_s.arg(path, note.errorString()));
            return;
        }
        noted = note.readAll();
        if (!noted.isEmpty() && !noted.endsWith('\n'))
            noted += '\n';
    }
    for (const UnicodeString& ref : refs)
        noted += ref.toUtf8() + '\n';
    if (QString reason; !vcl::WriteFileWhole(path, noted, &reason))
        vcl::ReportFailure(u"[%1]を書けません: %2"_s.arg(path, reason));
}

void ClearPendingPhotos(const UnicodeString& projectDir)
{
    QStringList notes;
    for (const char16_t* name : {kPendingPhotosNote, kLeftPhotosNote})
        if (const QString path = NoteIn(projectDir, name); !path.isEmpty() && QFile::exists(path))
            notes.append(path);
    if (notes.isEmpty())
        return;
    const QString database = QDir(projectDir).filePath(u"tvpro.mdb"_s);
    std::unique_ptr<dao::LockFile> lock;
    try {
        lock = dao::LockFile::Acquire(database, false);
    } catch (const Exception&) {
        return;
    }
    // An import of another copy may be storing photos now, a form of it hold one, or a backup
    // be copying the project: nothing is read then. The rows are read under the shared lock,
    // the exclusive hold only the last look and the removal, as RemovePhotoFiles does.
    if (!lock->WhileAlone([] {}))
        return;
    QByteArray read;
    if (!ReadNotes(notes, read))
        return;
    QStringList refs = QString::fromUtf8(read).split(u'\n', Qt::SkipEmptyParts);
    refs.removeDuplicates();
    try {
        const dao::ConnectionPtr db = dao::OpenConnection(database, false, ToNarrowString(GetProjectDBPassword()));
        const long long before = dao::DataVersion(db.get());
        const DocumentFiles documents;
        QStringList unnamed;
        for (const QString& ref : refs) {
            const QString file = GetImageFullPathIn(projectDir, ref);
            if (!file.isEmpty() && QFile::exists(file) && !documents.Names(file) && !Named(db.get(), ref))
                unnamed.append(file);
        }
        // A copy that opened meanwhile and has closed again may have named one of them, or
        // noted more.
        static_cast<void>(lock->WhileAlone([&] {
            QByteArray now;
            if (dao::DataVersion(db.get()) != before || !ReadNotes(notes, now) || now != read)
                return;
            for (const QString& file : unnamed)
                RemovePhotoWithThumbnail(file);
            for (const QString& notePath : notes)
                QFile::remove(notePath);
        })); // a copy holding the project now: the notes stay for a later start
    } catch (const Exception& e) {
        vcl::ReportFailure(u"取り込みが中断された写真を確かめられません: "_s + e.Message);
    }
}

} // namespace Tavrel

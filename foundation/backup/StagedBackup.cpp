#include "foundation/backup/StagedBackup.h"

#include "platform/vcl/Exception.h"
#include "platform/vcl/WholeFile.h"
#include "platform/vcl/WorkLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace backup {

namespace {

// ".<name>.partial": hidden, and no backup's name (those begin with their date).
const QString kWorkSuffix = u".partial"_s;
const QString kLockSuffix = u".lock"_s;

QString SystemReason()
{
    return vcl::SystemErrorText(errno);
}

// The lock of a working folder: the lock file beside it, held while the backup is made.
QString LockPathOf(const QString& work)
{
    return work + kLockSuffix;
}

} // namespace

QString StagedBackupFolder(const UnicodeString& target)
{
    const QFileInfo info(target);
    return info.absoluteDir().filePath(u'.' + info.fileName() + kWorkSuffix);
}

void RemoveKilledBackups(const UnicodeString& backupDir)
{
    const QDir dir(backupDir);
    QSet<QString> works;
    for (const QString& name : dir.entryList({u".*"_s + kWorkSuffix}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        works.insert(dir.filePath(name));
    // A lock file alone: the backup was killed as it began or as it ended.
    for (const QString& name : dir.entryList({u".*"_s + kWorkSuffix + kLockSuffix}, QDir::Files | QDir::Hidden))
        works.insert(dir.filePath(name).chopped(kLockSuffix.size()));
    for (const QString& work : works) {
        const std::unique_ptr<vcl::WorkLock> lock = vcl::WorkLock::Take(LockPathOf(work));
        if (!lock)
            continue; // a backup still running
        QDir(work).removeRecursively();
    }
}

QStringList BackupsUnderWay(const UnicodeString& backupDir)
{
    const QDir dir(backupDir);
    QStringList names;
    // Only looked at: what a killed backup left is cleared by the next backup into the folder.
    for (const QString& name : dir.entryList({u".*"_s + kWorkSuffix}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (vcl::IsWorkLockHeld(LockPathOf(dir.filePath(name))))
            names.append(name.mid(1).chopped(kWorkSuffix.size()));
    }
    return names;
}

StagedBackup::StagedBackup(const UnicodeString& target) : target_(target), work_(StagedBackupFolder(target))
{
    const QString parent = QFileInfo(work_).absolutePath();
    if (!QDir().mkpath(parent))
        throw Exception(u"バックアップ先[%1]を作成できません: %2"_s.arg(parent, SystemReason()));
    bool held = false;
    QString why;
    lock_ = vcl::WorkLock::Take(LockPathOf(work_), &held, &why);
    if (!lock_) {
        if (held)
            throw Exception(u"バックアップ[%1]は別のバックアップが作成中です。"_s.arg(target));
        throw Exception(u"バックアップ先[%1]にロックファイルを作成できません: %2"_s.arg(parent, why));
    }
    try {
        RemoveKilledBackups(parent); // ours is held and stays
        if (QFileInfo(work_).isDir() && QDir(work_).isEmpty())
            return; // made by the caller to see that the backup can be made
        QDir(work_).removeRecursively();
        // rename() moves only an empty folder over another; a backup already there stays.
        if (QFileInfo(target_).isDir()) {
            if (!QDir(target_).isEmpty())
                throw Exception(u"バックアップ[%1]は既にあります。"_s.arg(target_));
            if (std::rename(QFile::encodeName(target_).constData(), QFile::encodeName(work_).constData()) != 0)
                throw Exception(u"バックアップ先[%1]を使えません: %2"_s.arg(target_, SystemReason()));
        } else if (!QDir().mkdir(work_)) {
            throw Exception(u"バックアップ先[%1]を作成できません: %2"_s.arg(work_, SystemReason()));
        }
    } catch (...) {
        lock_.reset();
        throw;
    }
}

QString StagedBackup::LockFile() const
{
    return LockPathOf(work_);
}

StagedBackup::~StagedBackup()
{
    if (!completed_)
        QDir(work_).removeRecursively();
    lock_.reset();
}

void StagedBackup::Complete()
{
    if (QFileInfo(target_).exists() && !QDir(target_).isEmpty())
        throw Exception(u"バックアップ[%1]は既にあります。"_s.arg(target_));
    if (std::rename(QFile::encodeName(work_).constData(), QFile::encodeName(target_).constData()) != 0)
        throw Exception(u"バックアップ[%1]に名前を付けられません: %2"_s.arg(target_, SystemReason()));
    completed_ = true;
}

} // namespace backup

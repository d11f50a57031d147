#include "platform/dao/Connection.h"

#include "platform/dao/AccessText.h"
#include "platform/dao/DecimalSum.h"
#include "platform/dao/Statement.h"
#include "platform/vcl/Exception.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace dao {

void ConnectionCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

ConnectionPtr OpenConnection(const UnicodeString& path, bool readOnly, const std::optional<AnsiString>& password)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw Exception(QStringLiteral("ファイル[%1]がありません。").arg(path));
    // An empty file would silently become a new database; it is no database of ours.
    if (info.size() == 0)
        throw Exception(QStringLiteral("ファイル[%1]はデータベースではありません。").arg(path));

    sqlite3* raw = nullptr;
    // A connection is only ever used by the thread that opened it (the program's database
    // work all runs on its UI thread): it goes without the lock the engine would otherwise
    // take around every call, each value read or bound.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    ConnectionPtr db(raw);
    Check(db.get(), rc, "open");
    if (password && !password->empty())
        Check(db.get(), sqlite3_key(db.get(), password->data(), static_cast<int>(password->size())), "key");
    sqlite3_busy_timeout(db.get(), kDefaultBusyTimeoutMs);
    sqlite3_extended_result_codes(db.get(), 1);
    RunOwn(db.get(), QByteArray("PRAGMA cache_size=-" + QByteArray::number(kPageCacheKiB)).constData());
    RunOwn(db.get(), "PRAGMA temp_store=MEMORY");
    // A wrong key or a file that is not a database only shows at the first read.
    RunOwn(db.get(), "SELECT count(*) FROM sqlite_master");
    if (!readOnly) {
        // Projects may lie on a network share, where a write-ahead log cannot work.
        RunOwn(db.get(), "PRAGMA journal_mode=DELETE");
    }
    if (!RegisterAccessText(db.get()) || !RegisterDecimalSum(db.get()))
        throw Exception(QStringLiteral("SQL: 比較規則と集計を登録できません。"));
    return db;
}

void ExportTo(sqlite3* db, const UnicodeString& targetPath, const AnsiString& password)
{
    {
        const StatementPtr attach = PrepareSingle(db, QStringLiteral("ATTACH DATABASE ?1 AS tv_export KEY ?2"));
        const QByteArray target = QFile::encodeName(targetPath);
        sqlite3_bind_text(attach.get(), 1, target.constData(), static_cast<int>(target.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(attach.get(), 2, password.data(), static_cast<int>(password.size()), SQLITE_TRANSIENT);
        StepToEnd(db, attach.get());
    }
    try {
        RunOwn(db, "SELECT sqlcipher_export('tv_export')");
    } catch (...) {
        sqlite3_exec(db, "DETACH DATABASE tv_export", nullptr, nullptr, nullptr);
        throw;
    }
    RunOwn(db, "DETACH DATABASE tv_export");
}

std::unique_ptr<QTemporaryFile> NewFileBeside(const UnicodeString& path)
{
    const QFileInfo info(path);
    auto file = std::make_unique<QTemporaryFile>(
        info.absoluteDir().filePath(info.fileName() + QString::fromUtf16(kNewFileMark) + QStringLiteral("XXXXXX")));
    if (!file->open())
        throw Exception(QStringLiteral("一時ファイルを作成できません: %1").arg(file->errorString()));
    file->close(); // the engine writes it through its own descriptor
    return file;
}

void ReplaceByRename(QTemporaryFile& newFile, const UnicodeString& path, const UnicodeString& modeFrom)
{
    // The temporary file is made for its owner alone; left so, a project folder shared by a
    // group would lose its database for everyone else without a word.
    const QByteArray newName = QFile::encodeName(newFile.fileName());
    struct stat model {};
    if (::stat(QFile::encodeName(modeFrom.isEmpty() ? path : modeFrom).constData(), &model) == 0) {
        // Only a member of the group may give the file to it; otherwise it keeps ours, and
        // the mode is all that can be kept. The group goes first: changing it may clear bits
        // of the mode.
        if (::chown(newName.constData(), static_cast<uid_t>(-1), model.st_gid) != 0) {
        }
        if (::chmod(newName.constData(), model.st_mode & 07777) != 0)
            throw Exception(QStringLiteral("ファイル[%1]の属性を設定できません: %2")
                                .arg(newFile.fileName(), QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (std::rename(newName.constData(), QFile::encodeName(path).constData()) != 0)
        throw Exception(QStringLiteral("ファイル[%1]を置き換えられません。").arg(path));
    newFile.setAutoRemove(false); // it has become the file at `path`
}

} // namespace dao

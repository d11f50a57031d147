#include "platform/dao/Engine.h"

#include "platform/dao/Connection.h"
#include "platform/dao/LockFile.h"
#include "platform/dao/Statement.h"
#include "platform/vcl/Exception.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace dao {

namespace {

EngineFactory& Factory()
{
    static EngineFactory factory;
    return factory;
}

EngineLibraryCheck& CheckInPlace()
{
    static EngineLibraryCheck check;
    return check;
}

// Every connection of the program is used from one thread at a time; the engine itself
// must still be the SQLCipher build, never a plain SQLite that cannot read our files.
std::optional<EngineFault> CheckLinkedEngine()
{
    if (const int rc = sqlite3_initialize(); rc != SQLITE_OK)
        return EngineFault{EngineFault::Check::Start, rc, QString::fromUtf8(sqlite3_errstr(rc))};
    if (!sqlite3_compileoption_used("HAS_CODEC"))
        return EngineFault{EngineFault::Check::Encryption, 0, QString::fromUtf8(sqlite3_libversion())};
    return std::nullopt;
}

QString FaultReason(const EngineFault& fault)
{
    if (fault.failed == EngineFault::Check::Start)
        return u"データベース エンジンを開始できません(sqlite3_initialize: %1 %2)。"_s.arg(QString::number(fault.code), fault.engineText);
    return u"リンクされたデータベース エンジン(SQLite %1)は暗号化に対応していません。"_s.arg(fault.engineText);
}

} // namespace

std::optional<EngineFault> CheckEngineLibrary()
{
    return CheckInPlace() ? CheckInPlace()() : CheckLinkedEngine();
}

EngineLibraryCheck SetEngineLibraryCheck(EngineLibraryCheck check)
{
    return std::exchange(CheckInPlace(), std::move(check));
}

std::shared_ptr<Database> DBEngine::OpenDatabase(const UnicodeString& path, bool exclusive, bool readOnly,
                                                 const std::optional<AnsiString>& password)
{
    if (!QFileInfo(path).isFile())
        throw Exception(QStringLiteral("ファイル[%1]がありません。").arg(path));
    std::unique_ptr<LockFile> lock = LockFile::Acquire(path, exclusive);
    ConnectionPtr connection = OpenConnection(path, readOnly, password);
    return std::make_shared<Database>(std::move(connection), path, password, readOnly, std::move(lock));
}

void DBEngine::CreateDatabase(const UnicodeString& path, const AnsiString& password)
{
    if (QFileInfo::exists(path))
        throw Exception(u"ファイル[%1]は既にあります。"_s.arg(path));
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    ConnectionPtr db(raw);
    Check(db.get(), rc, "create");
    if (!password.empty())
        Check(db.get(), sqlite3_key(db.get(), password.data(), static_cast<int>(password.size())), "key");
    // The file gets its header (and its encryption) with its first written page.
    RunOwn(db.get(), "PRAGMA journal_mode=DELETE");
    RunOwn(db.get(), "CREATE TABLE tv_new(x)");
    RunOwn(db.get(), "DROP TABLE tv_new");
}

void DBEngine::CompactDatabase(const UnicodeString& source, const UnicodeString& target,
                               const AnsiString& targetPassword, const AnsiString& sourcePassword)
{
    const bool inPlace = QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath();
    if (!inPlace && QFileInfo::exists(target))
        throw Exception(QStringLiteral("ファイル[%1]は既にあります。").arg(target));
    // Nobody may have the file open: a copy holding it would go on writing the old file.
    const std::unique_ptr<LockFile> lock = LockFile::Acquire(source, true);
    ConnectionPtr connection = OpenConnection(source, false, sourcePassword);

    const std::unique_ptr<QTemporaryFile> compacted = NewFileBeside(target);
    ExportTo(connection.get(), compacted->fileName(), targetPassword);
    connection.reset();
    // The new file must open with its password before it may replace anything.
    OpenConnection(compacted->fileName(), true, targetPassword).reset();
    // Compacted into a new name, the file keeps the permissions of the one it came from.
    ReplaceByRename(*compacted, target, source);
}

std::shared_ptr<DBEngine> CreateEngine()
{
    if (Factory())
        return Factory()();
    if (const std::optional<EngineFault> fault = CheckEngineLibrary())
        throw Exception(FaultReason(*fault));
    return std::make_shared<DBEngine>();
}

EngineFactory SetEngineFactory(EngineFactory factory)
{
    return std::exchange(Factory(), std::move(factory));
}

} // namespace dao

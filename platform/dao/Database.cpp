#include "platform/dao/Database.h"

#include "platform/dao/LockFile.h"
#include "platform/vcl/Exception.h"

namespace dao {

Database::Database(sqlite3* connection, UnicodeString path, std::optional<AnsiString> password, bool exclusive,
                   bool readOnly, std::unique_ptr<LockFile> lock)
    : db_(connection), path_(std::move(path)), password_(std::move(password)), exclusive_(exclusive),
      readOnly_(readOnly), lock_(std::move(lock))
{
}

Database::~Database() = default;
long long Database::Execute(const UnicodeString&) { throw Exception(QStringLiteral("not ready")); }
std::shared_ptr<Recordset> Database::OpenRecordset(const UnicodeString&) { throw Exception(QStringLiteral("not ready")); }
void Database::BeginTrans() {}
void Database::CommitTrans() {}
void Database::Rollback() {}
std::optional<std::vector<FieldDef>> Database::TableFields(const UnicodeString&) { return std::nullopt; }
void Database::NewPassword(const AnsiString&, const AnsiString&) {}
void Database::Close() {}
void Database::InsertRow(const UnicodeString&, const std::vector<UnicodeString>&, const std::vector<Variant>&) {}

} // namespace dao

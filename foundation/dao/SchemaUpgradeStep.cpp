/*
 * Runs the SQL statements of one upgrade step and keeps count of those that failed instead of
 * throwing, so one failure does not keep the later statements from running. Schema changes get a
 * second look: when the engine refuses one, the database is asked whether the change is already
 * there. RunStep makes a runner for each step and records the new version only if the runner
 * reports itself done.
 */
#include "foundation/dao/SchemaUpgradeStep.h"

#include "foundation/dao/nsDAO.h"
#include "foundation/nsLib.h"
#include "platform/dao/Database.h"
#include "platform/vcl/Exception.h"

#include <QRegularExpression>

namespace Tavrel {

namespace {

dao::Database& EngineOf(nsDAODataBase& db)
{
    dao::Database* engine = db.GetDataBase();
    if (engine == nullptr)
        throw Exception(QStringLiteral("No database is open."));
    return *engine;
}

} // namespace

// EngineOf throws when no database is open, so no runner exists without an engine.
UpgradeStepRunner::UpgradeStepRunner(nsDAODataBase& db) : db_(db), engine_(EngineOf(db)) {}

void UpgradeStepRunner::Run(const UnicodeString& sql)
{
    try {
        engine_.Execute(sql);
    } catch (const Exception& e) {
        if (!ChangeInPlace(sql))
            Fail(sql, e.Message);
    }
}

void UpgradeStepRunner::Run(std::initializer_list<const char16_t*> statements)
{
    for (const char16_t* sql : statements)
        Run(QString::fromUtf16(sql));
}

// For statements whose failure must not hold the step back: it is logged but not counted.
void UpgradeStepRunner::RunIgnoringResult(const UnicodeString& sql)
{
    try {
        engine_.Execute(sql);
    } catch (const Exception& e) {
        nsDebug::sprintf(u"upgrade: ignored [%s]: %s", sql, e.Message);
    }
}

// Stricter than Run: adding no row is a failure too, and an error is not excused by what the
// database already holds.
void UpgradeStepRunner::Insert(const UnicodeString& sql)
{
    try {
        if (engine_.Execute(sql) < 1)
            Fail(sql, QStringLiteral("no row added"));
    } catch (const Exception& e) {
        Fail(sql, e.Message);
    }
}

bool UpgradeStepRunner::TableExists(const UnicodeString& table)
{
    return engine_.TableFields(table).has_value();
}

bool UpgradeStepRunner::ColumnExists(const UnicodeString& table, const UnicodeString& column)
{
    const auto fields = engine_.TableFields(table);
    if (!fields)
        return false;
    for (const dao::FieldDef& field : *fields)
        if (field.Name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Whether a failed schema statement failed only because the database has its change:
// such statements are repeated by later steps for databases that went another way.
bool UpgradeStepRunner::ChangeInPlace(const UnicodeString& sql)
{
    // The patterns are case-sensitive and read names up to the next space. ALTER TABLE 販売データ ADD
    // COLUMN 種別 INTEGER yields 販売データ and 種別; a bracketed column name would keep its brackets and
    // match no field.
    static const QRegularExpression columnChange(
        QStringLiteral(R"(^ALTER TABLE (\S+) (?:ADD|ALTER) COLUMN\s+(\S+))"));
    static const QRegularExpression createTable(QStringLiteral(R"(^CREATE TABLE (\S+))"));
    static const QRegularExpression dropTable(QStringLiteral(R"(^DROP TABLE (\S+))"));

    // The engine keeps a column's type, so changing it is done once the column is there.
    if (const auto m = columnChange.match(sql); m.hasMatch())
        return ColumnExists(m.captured(1), m.captured(2));
    if (const auto m = createTable.match(sql); m.hasMatch())
        return TableExists(m.captured(1));
    if (const auto m = dropTable.match(sql); m.hasMatch())
        return !TableExists(m.captured(1));
    // Any other statement that fails, such as an UPDATE, counts as a real failure.
    return false;
}

void UpgradeStepRunner::Fail(const UnicodeString& sql, const UnicodeString& why)
{
    ++failures_;
    nsDebug::sprintf(u"upgrade: failed [%s]: %s", sql, why);
}

} // namespace Tavrel

/*
 * Keeps one process-wide set of replaceable functions for the schema upgrade, filling empty
 * members with defaults whenever the set is made or replaced, so callers can call them without
 * checking.
 */
#include "foundation/dao/SchemaUpgradeServices.h"

#include "foundation/dao/ProjectSchema.h"

#include <QStringList>

#include <utility>

namespace Tavrel {

namespace {

SchemaUpgradeServices WithDefaults(SchemaUpgradeServices services)
{
    if (!services.CreateSrchTableSQL)
        services.CreateSrchTableSQL = DefaultCreateSrchTableSQL;
    if (!services.GetFolderSetList)
        services.GetFolderSetList = [] { return true; };
    return services;
}

// Built on first use, so the defaults are there even before anything is set.
SchemaUpgradeServices& Current()
{
    static SchemaUpgradeServices services = WithDefaults({});
    return services;
}

} // namespace

SchemaUpgradeServices SetSchemaUpgradeServices(SchemaUpgradeServices services)
{
    return std::exchange(Current(), WithDefaults(std::move(services)));
}

const SchemaUpgradeServices& GetSchemaUpgradeServices()
{
    return Current();
}

UnicodeString DefaultCreateSrchTableSQL()
{
    QStringList columns;
    // Names go in without brackets, so they must be valid as bare SQL names.
    for (const UnicodeString& name : ProjectSchema::SearchConditionColumns())
        columns << name + QStringLiteral(" VarChar(255)");
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(QStringLiteral("検索条件マスタ"), columns.join(u','));
}

} // namespace Tavrel

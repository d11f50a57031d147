#pragma once
// What the schema upgrade needs of the search and folder code, which is built above this
// library: app/Wiring.cpp sets these at start. Until it does (as in the tests of this
// library), the search table's statement is made from the schema and no folder-set list
// is loaded.
#include "platform/vcl/UnicodeString.h"

#include <functional>

namespace Tavrel {

struct SchemaUpgradeServices {
    // The statement that creates the table of saved search conditions.
    std::function<UnicodeString()> CreateSrchTableSQL;
    // Loads the folder-set list again; its result is not used by the upgrade.
    std::function<bool()> GetFolderSetList;
};

// Replaces the services (an empty member keeps its default); returns those in place before.
SchemaUpgradeServices SetSchemaUpgradeServices(SchemaUpgradeServices services);
const SchemaUpgradeServices& GetSchemaUpgradeServices();

// The default statement: "CREATE TABLE 検索条件マスタ (...)", each column VarChar(255).
UnicodeString DefaultCreateSrchTableSQL();

} // namespace Tavrel

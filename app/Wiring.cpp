#include "app/Wiring.h"

#include "app/ManageFrm.h"
#include "foundation/dao/SchemaUpgradeServices.h"
#include "model/FolderSetData.h"
#include "model/SrchCondTable.h"
#include "model/WindowPosLinks.h"

#include <utility>

namespace Tavrel {

namespace {

// One function per folder whose links are set here, in the folders' order.

void WireFoundationLinks()
{
    SchemaUpgradeServices upgrade;
    // The search code's table statement and the folder-set loader.
    upgrade.CreateSrchTableSQL = CreateSrchTableSQL;
    upgrade.GetFolderSetList = GetFolderSetList;
    SetSchemaUpgradeServices(std::move(upgrade));
}

} // namespace

void WireLinks()
{
    WireFoundationLinks();
}

void WireFormLinks()
{
    WindowPosLinks places = GetWindowPosLinks();
    places.ManageForm = ManageForm;
    SetWindowPosLinks(std::move(places));
}

} // namespace Tavrel

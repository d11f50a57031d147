#pragma once
// What the master windows need of the other work forms and of the main window, set by app/.
// An unset link does nothing (answers 0 or false).
#include "foundation/ImportReader.h"
#include "platform/vcl/UnicodeString.h"

#include <functional>

namespace Tavrel {

struct MastersLinks {
    // The warehousing form's ManageMode (1: a stock row shown for reference).
    std::function<int()> WarehousingManageMode;
    // Shows the goods master import dialog on the table read from the CSV file at path.
    std::function<void(const UnicodeString& path, ImportTable table)> ShowGoodsMasterImport;
    // Shows the goods master export dialog.
    std::function<void()> ShowGoodsMasterExport;
    // Shows the dialog of which master fields a stock row takes.
    std::function<void()> ShowReflectSetting;
    // The storage-place candidates of the warehousing and search forms read the master again.
    std::function<void()> RefreshStockPlaceLists;
    // The person, supplier, unit and destination candidates of the warehousing, search and
    // shipment forms read the masters again.
    std::function<void()> RefreshMasterLists;
};

MastersLinks SetMastersLinks(MastersLinks links); // hands back the links in place before
const MastersLinks& GetMastersLinks();

} // namespace Tavrel

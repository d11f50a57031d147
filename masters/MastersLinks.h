#pragma once
// What the master windows need of the other work forms and of the main window, set by app/.
// An unset link does nothing (answers 0 or false).
#include "platform/vcl/UnicodeString.h"

#include <QByteArray>

#include <functional>

namespace Tavrel {

struct MastersLinks {
    // The warehousing form's ManageMode (1: a stock row shown for reference).
    std::function<int()> WarehousingManageMode;
    // Reads a CSV file's bytes into the goods master import dialog and shows it; the reason
    // when the file breaks the reader's limits (no dialog then), else the empty text.
    std::function<UnicodeString(const UnicodeString& path, const QByteArray& bytes)> ShowGoodsMasterImport;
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

#pragma once
// The one road from a picked CSV file to an import dialog's table, shared by the stock, the
// shipment and the goods master imports: the file chosen and read, the person asked before
// anything is shown when the bytes look like UTF-8 or a line ends inside a quoted cell.
#include "foundation/ImportReader.h"

class QWidget;

namespace Tavrel {

// Lets the person pick a CSV file and reads it into the table; false when the command ends
// there (nothing picked, the file not opened or read, or the person stops at a question).
// Every box names the file; path is the file picked.
[[nodiscard]] bool ReadImportCsvFile(QWidget* owner, ImportSource source, ImportTable& table, UnicodeString& path);

} // namespace Tavrel

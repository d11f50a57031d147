#pragma once
// Folder IDs are never given twice within a project. Another copy of the program may still
// show a folder this copy deleted, and its rename, delete or move into that folder would then
// land on whatever new folder bore the ID. So the highest ID ever given or deleted is kept in
// the project beside the folders, and a new folder is numbered past it.
#include "foundation/nsNumber.h"

namespace Tavrel {

// The highest folder ID given or deleted so far in the open project: the kept mark or the
// highest stored folder, whichever is higher (0 when there is neither); unset when it cannot
// be read.
nsLong HighestFolderIDEver();

// Raises the kept mark to `id` when it is lower, inside the caller's transaction. False when
// the database refused.
[[nodiscard]] bool RaiseFolderIDMark(int32_t id);

} // namespace Tavrel

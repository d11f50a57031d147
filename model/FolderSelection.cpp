/*
 * Keeps a flag beside the folder ID, because 0 is itself a valid selection: the root.
 */
#include "model/FolderSelection.h"

#include "model/StockFolderList.h"

void ClsFolderSelection::Set(const ClsStockFolderData* folder)
{
    selected_ = folder != nullptr;
    id_ = folder && !folder->ID.IsNull() ? folder->ID.value : 0;
}

ClsStockFolderData* ClsFolderSelection::Get() const
{
    return selected_ ? Tavrel::GetStockFolderDataFromID(id_) : nullptr;
}

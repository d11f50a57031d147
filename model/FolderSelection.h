#pragma once
// The selected folder, held by its folder ID so that it stays the same folder while
// StockFolderList grows or is loaded again; the entry is looked up when it is used.
#include "foundation/nsNumber.h"
#include "model/StockFolderData.h"

class ClsFolderSelection {
public:
    // Selects the folder of this entry (its ID; unset counts as the root); null selects none.
    void Set(const ClsStockFolderData* folder);
    void Clear() { selected_ = false; }
    // The entry of StockFolderList with the selected ID, or null when none is selected or
    // the list no longer holds it.
    ClsStockFolderData* Get() const;
    [[nodiscard]] bool IsSelected() const { return selected_; }
    int32_t ID() const { return id_; }

private:
    bool selected_ = false;
    int32_t id_ = 0;
};

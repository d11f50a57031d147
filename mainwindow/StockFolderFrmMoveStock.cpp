// Moving stock rows of the list into a folder of the selected set (the list's 在庫を移動).
#include "mainwindow/StockFolderFrm.h"

#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/MainListLinks.h"
#include "model/StockFolderList.h"
#include "model/StockRowGone.h"
#include "platform/vcl/FailureReasons.h"

namespace {

// The pictures of the main window's image list for the three kinds of item.
constexpr int kRootImage = 4;
constexpr int kFolderImage = 5;
constexpr int kTrashImage = 6;

bool IsTrash(const ClsStockFolderData& folder)
{
    return !folder.ID.IsNull() && folder.ID.value == kTrashFolderID;
}

} // namespace

std::vector<typMoveStockItem> TStockFolderForm::MoveStockItems()
{
    std::vector<typMoveStockItem> items;
    if (StockFolderList.empty())
        return items;
    items.push_back({0, SelectAnken ? SelectAnken->NAME : UnicodeString(), kRootImage});
    int trash = -1;
    for (size_t i = 1; i < StockFolderList.size(); ++i) {
        const ClsStockFolderData& folder = StockFolderList[i];
        if (IsTrash(folder))
            trash = static_cast<int>(i);
        else if (folder.VIRTUAL.isEmpty())
            items.push_back({static_cast<int>(i), folder.NAME, kFolderImage});
    }
    if (trash >= 0)
        items.push_back({trash, StockFolderList[static_cast<size_t>(trash)].NAME, kTrashImage});
    return items;
}

bool TStockFolderForm::MoveStockToFolder(const std::vector<UnicodeString>& goodsNumbers, int folderIndex)
{
    if (folderIndex < 0 || static_cast<size_t>(folderIndex) >= StockFolderList.size())
        return false;
    const nsLong id = StockFolderList[static_cast<size_t>(folderIndex)].ID;
    // The move is all or nothing: a refused one changed no row, and says so.
    const vcl::FailureWatch failure;
    std::vector<UnicodeString> gone;
    const int32_t folderID = id.IsNull() ? Tavrel::kRootFolderID : id.value;
    if (!Tavrel::UpdateStockFolderID(goodsNumbers, folderID, &gone)) {
        // A folder another copy deleted is the reason itself, told as such.
        if (const std::optional<UnicodeString> folderGone = Tavrel::ShowStoredFoldersIfGone(folderID))
            nsLib::ErrMsgBox(this, u"%s", *folderGone);
        else
            nsLib::FailureMsgBox(this, u"在庫の移動に失敗しました", failure.Reason());
        return false;
    }
    // The others are moved; a row another copy deleted or renamed meanwhile is named.
    for (const UnicodeString& goods : gone)
        nsLib::ErrMsgBox(this, u"%s", Tavrel::StockRowGoneText(goods));
    Tavrel::DispLatestInfo(false, false);
    return true;
}

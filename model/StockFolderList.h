#pragma once
// The folders of the open project's folder sets (在庫フォルダ) and the list StockFolderList
// of the selected set (model/Globals.h): loading and saving a set, new folder IDs,
// renaming and deleting folders, child folders, moving stock into a folder and emptying
// the trash box.
#include "foundation/nsNumber.h"
#include "model/StockFolderData.h"

#include <optional>
#include <vector>

namespace Tavrel {

inline constexpr int32_t kRootFolderID = 0;
// The ID of a folder made and not yet saved: the save draws its own.
inline constexpr int32_t kNewFolderID = -1;

// Empties StockFolderList and fills it with the root, the set's folders in RANK order and
// the trash box. False, the list empty, when the table cannot be read.
[[nodiscard]] bool GetStockFolderList(const UnicodeString& fsid);
// Stores what this copy changed in the folders of StockFolderList (not the root or the trash
// box) since it last loaded or saved the set, in one transaction: inserts the new folders,
// writes of the others only the columns that changed, onto the rows as stored now, and deletes
// those it no longer lists. What another copy stored meanwhile (a folder, a rename or move of
// another folder, a deletion) stays. A new folder (kNewFolderID, or an ID another copy stored
// meanwhile) gets its ID drawn inside the transaction; the list's entry holds it afterwards.
// All or nothing.
[[nodiscard]] bool SaveStockFolderList(const UnicodeString& fsid);
// Renames a folder; false when a folder of StockFolderList already has exactly this name
// (the root's empty one and "ごみ箱" included), another folder of the set is stored under it
// (read inside the write: another copy may have given it) or the database refused. The
// caller reloads.
[[nodiscard]] bool ChangeStockFolderName(const UnicodeString& fsid, nsLong folderID, const UnicodeString& name);
// Deletes the folder's row; a real folder's stock moves to the root, a virtual folder's
// condition is deleted after the commit. False, nothing changed, when the database refused.
[[nodiscard]] bool DeleteStockFolder(const UnicodeString& fsid, const ClsStockFolderData& folder);
// The query of the IDs of the virtual folders of the set `fsid` (of every set when empty).
UnicodeString VirtualFolderIDs(const UnicodeString& fsid);
// Moves the stock rows stored under a folder ID that is neither the root, the trash nor a
// real folder of any set (a virtual folder's, or a deleted folder's) to the root, where
// they are listed again. False when the database refused; nothing is moved then.
[[nodiscard]] bool MoveStrayStockToRoot();
// The ID for a new folder: the highest stored ID plus 1, or 1 when none is stored; unset
// when the table cannot be read (the caller then creates no folder).
nsLong MakeNewFolderID();
// Appends folderID and then, depth first in list order, the IDs of all its descendants.
void MakeChildFolders(int32_t folderID, std::vector<int32_t>& ids);
// The first entry of StockFolderList with this ID (unset counts as 0), or null.
ClsStockFolderData* GetStockFolderDataFromID(int32_t folderID);
// Whether StockFolderList holds a virtual folder of this ID. Such a folder lists stock by its
// condition and holds none: a row stored under its ID would be listed by no folder.
[[nodiscard]] bool IsVirtualFolderID(int32_t folderID);
// True, with the reason reported, when the ID is a virtual folder's: the caller then stores
// no stock row under it.
[[nodiscard]] bool RefuseVirtualFolder(int32_t folderID);
// Inside a write's transaction that puts a stock row into the folder: false, with the reason
// reported ("移動先のフォルダ[...]は他のTavrelによって削除されました。"), when it is a folder another
// copy deleted since this copy read the folders, or when that cannot be read; true for the
// root, the trash box and a folder still stored. Every write that sets a row's folder asks it.
[[nodiscard]] bool FolderStillStored(int32_t folderID);
// After a write refused for its folder: when the folder is one another copy deleted, the folder
// tree is read again and shows the folders stored, and the refusal's words are given back for
// the caller's box in place of its own; nothing when the write failed for another reason.
[[nodiscard]] std::optional<UnicodeString> ShowStoredFoldersIfGone(int32_t folderID);
// Moves the stock rows of these goods numbers into the folder; all or nothing. A virtual
// folder takes none, nor a folder another copy deleted (false, the reason reported). The
// goods numbers no row has any more (another copy deleted or renamed them), and those this
// copy read outside the trash that another copy moved into it since (`RowsTrashedSinceRead`),
// are left out of the move and, with `gone`, named there.
[[nodiscard]] bool UpdateStockFolderID(const std::vector<UnicodeString>& goodsNumbers, int32_t folderID,
                                       std::vector<UnicodeString>* gone = nullptr);
struct HeldComponent;

// Deletes every stock row of the folder for good, with its shipment and warehousing
// history, its set components and, once that is committed, the photo files no other row
// names. Emptying the trash box is this with 999999. Refused, nothing deleted and `held`
// naming the pair, while a set outside the folder names one of its items as a component.
[[nodiscard]] bool DeleteDataFromFolderID(nsLong folderID, HeldComponent* held = nullptr);

} // namespace Tavrel

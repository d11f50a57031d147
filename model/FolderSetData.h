#pragma once
// The folder sets of the open project: the record of one set and the functions that keep
// the table フォルダセット and the list FolderSetList (model/Globals.h) in step.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

class ClsFolderSetData {
public:
    UnicodeString FSID; // "STANDARD" for the standard set, a GUID text for the others
    UnicodeString NAME;
    nsLong RANK;        // tab position from 0
};

namespace Tavrel {

inline constexpr const char16_t* kStandardFolderSet = u"STANDARD";

// Empties FolderSetList and fills it from フォルダセット in RANK order; the standard set
// is appended (in memory only) when the table lacks it. False, with the list empty, when
// the table cannot be read.
[[nodiscard]] bool GetFolderSetList();

// Adds a set named `name` at the end; its new FSID, or an empty text (list unchanged)
// when it could not be stored (its transaction could not begin, the insert or the commit
// was refused): nothing is written then.
[[nodiscard]] UnicodeString AddFolderSet(const UnicodeString& name);
// Renames a set in the table; false when any set already has exactly this name, in the
// list or, read inside the write, in the table, or the engine refused (nothing written). The caller gives the list's entry its new name.
[[nodiscard]] bool ChangeFolderSetName(const UnicodeString& fsid, const UnicodeString& name);
// Whether stock lies in the real folders of the set, which deleting the set sends to the
// trash box; a set that cannot be read counts as holding stock.
[[nodiscard]] bool FolderSetHoldsStock(const UnicodeString& fsid);
// Deletes the set of this entry with its folders. Stock lying in those folders moves to
// the trash box, so that no item is left in a folder that no longer exists. The entry is
// removed from FolderSetList (pointers into the list become invalid). False, with table
// and list unchanged, when the change could not be stored.
[[nodiscard]] bool DeleteFolderSet(const ClsFolderSetData* set);
// Stores the ranks of FolderSetList that changed since this copy last loaded or saved the sets
// (and a set the table lacks, the standard one kept in memory), onto the rows as stored now,
// all or nothing: a set another copy added, renamed or deleted meanwhile stays as it stored it.
[[nodiscard]] bool SaveFolderSetList();

// The entry with this FSID; else the standard set (the last one when there are several);
// null when neither exists.
ClsFolderSetData* GetFolderSetDataFromID(const UnicodeString& fsid);
// The first entry with this FSID, or null.
ClsFolderSetData* GetFolderSetInfFromID(const UnicodeString& fsid);

} // namespace Tavrel

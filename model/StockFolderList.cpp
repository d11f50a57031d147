#include "model/StockFolderList.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "model/FolderIdMark.h"
#include "model/CellText.h"
#include "model/Globals.h"
#include "model/MainListLinks.h"
#include "model/SrchCondTable.h"
#include "model/StockRowGone.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/Trim.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace Tavrel {

namespace {

constexpr const char16_t* kFolderTable = u"在庫フォルダ";

int32_t IdOf(const nsLong& id)
{
    return id.IsNull() ? 0 : id.value;
}

// The stored rows of each set as this copy of the program last loaded or saved them: a save
// writes only where its list differs from these, so that what another copy stored meanwhile
// (a folder, a rename, a move, a deletion) stays.
std::map<UnicodeString, std::map<int32_t, ClsStockFolderData>>& KnownFolders()
{
    static std::map<UnicodeString, std::map<int32_t, ClsStockFolderData>> known;
    return known;
}

bool IsStoredFolder(int32_t id)
{
    return id != kRootFolderID && id != kTrashFolderID;
}

// Whether the folder table holds a folder of this ID now; nothing when it cannot be read.
std::optional<bool> FolderStored(int32_t id)
{
    TSLtabCL ltab;
    if (!ltab.ReadDAOSQL(DB, vcl::Format(u"SELECT COUNT(*) FROM %s WHERE フォルダＩＤ=%d", kFolderTable, id), true)
        || ltab.GetRowNum() < 1)
        return std::nullopt;
    const nsLong count = ltab.GetCellLong(1u, 1u);
    return !count.IsNull() && count.value > 0;
}

UnicodeString FolderGoneText(int32_t id)
{
    const ClsStockFolderData* folder = GetStockFolderDataFromID(id);
    return vcl::Format(u"移動先のフォルダ[%s]は他のTavrelによって削除されました。", folder ? folder->NAME : QString::number(id));
}

bool Changed(const UnicodeString& sql, long long atLeast)
{
    return DB.ExecuteCount(sql).value_or(-1) >= atLeast;
}

UnicodeString IdList(const std::set<int32_t>& ids)
{
    QStringList texts;
    for (const int32_t id : ids)
        texts << QString::number(id);
    return texts.join(u',');
}

} // namespace

bool GetStockFolderList(const UnicodeString& fsid)
{
    StockFolderList.clear();
    // Until the set is read again, this copy knows none of its folders and saves none.
    KnownFolders().erase(fsid);
    TSLtabCL ltab;
    if (!ltab.ReadDAOSQL(DB,
                         vcl::Format(u"SELECT * FROM %s WHERE FSID=%s ORDER BY RANK", kFolderTable, QuotedSqlText(fsid)),
                         true))
        return false;
    ClsStockFolderData root;
    root.ID = kRootFolderID;
    StockFolderList.push_back(root);
    std::map<int32_t, ClsStockFolderData> known;
    for (uint32_t row = 1; row <= static_cast<uint32_t>(ltab.GetRecordCount()); ++row) {
        ClsStockFolderData folder;
        folder.ID = WholeNumberFromCell(ltab.GetCell(row, u"フォルダＩＤ"_qs));
        folder.NAME = ToWideString(ltab.GetCell(row, u"名称"_qs));
        folder.PARENT = WholeNumberFromCell(ltab.GetCell(row, u"PARENT"_qs));
        folder.RANK = WholeNumberFromCell(ltab.GetCell(row, u"RANK"_qs));
        folder.OPEN = WholeNumberFromCell(ltab.GetCell(row, u"OPEN"_qs));
        folder.VIRTUAL = ToWideString(ltab.GetCell(row, u"VIRTUAL"_qs));
        folder.FSID = ToWideString(ltab.GetCell(row, u"FSID"_qs));
        known[IdOf(folder.ID)] = folder;
        StockFolderList.push_back(folder);
    }
    ClsStockFolderData trash;
    trash.ID = kTrashFolderID;
    trash.NAME = u"ごみ箱"_qs;
    StockFolderList.push_back(trash);
    KnownFolders()[fsid] = std::move(known);
    return true;
}

bool SaveStockFolderList(const UnicodeString& fsid)
{
    const UnicodeString quotedSet = QuotedSqlText(fsid);
    const auto knownSet = KnownFolders().find(fsid);
    const std::map<int32_t, ClsStockFolderData>* known = knownSet == KnownFolders().end() ? nullptr : &knownSet->second;
    std::set<int32_t> listed;
    for (const ClsStockFolderData& folder : StockFolderList)
        if (IsStoredFolder(IdOf(folder.ID)))
            listed.insert(IdOf(folder.ID));

    // A set whose reading failed holds nothing this copy knew: a save would take every stored
    // folder for one this copy deleted.
    if (!known) {
        vcl::ReportFailure(u"フォルダの一覧が読み込まれていないため保存できません。"_qs);
        return false;
    }
    // A new folder's ID is decided with the file held: the ID it was given when it was made
    // stays only when no folder ever bore it (another copy may have made and deleted one).
    std::map<int32_t, int32_t> renumbered;
    std::set<int32_t> gone;
    const auto stored = [&renumbered](const nsLong& id) {
        const auto found = renumbered.find(IdOf(id));
        return found == renumbered.end() ? IdOf(id) : found->second;
    };
    const auto writes = [&] {
        nsLong highest;
        nsLong next;
        for (const ClsStockFolderData& folder : StockFolderList) {
            const int32_t id = IdOf(folder.ID);
            if (id < 0 || (IsStoredFolder(id) && !known->count(id))) {
                if (highest.IsNull()) {
                    highest = HighestFolderIDEver();
                    if (highest.IsNull())
                        return false;
                }
                if (id > highest.value)
                    continue;
                if (next.IsNull()) {
                    next = highest.value + 1;
                    for (const int32_t other : listed)
                        next = std::max(next.value, other + 1);
                }
                renumbered[id] = next.value;
                next = next.value + 1;
            }
        }
        // Folders this copy deleted.
        for (const auto& [id, folder] : *known)
            if (!listed.count(id))
                gone.insert(id);
        int32_t top = 0;
        for (const ClsStockFolderData& folder : StockFolderList)
            if (IdOf(folder.ID) < 0 || (IsStoredFolder(IdOf(folder.ID)) && !known->count(IdOf(folder.ID))))
                top = std::max(top, stored(folder.ID));
        if (!gone.empty())
            top = std::max(top, *gone.rbegin());
        if (top > 0 && !RaiseFolderIDMark(top))
            return false;
        if (!gone.empty() &&
            !Changed(vcl::Format(u"DELETE FROM %s WHERE FSID=%s AND フォルダＩＤ IN (%s)", kFolderTable, quotedSet, IdList(gone)), 0))
            return false;
        for (const ClsStockFolderData& folder : StockFolderList) {
            const int32_t id = IdOf(folder.ID);
            if (!IsStoredFolder(id) && id >= 0)
                continue;
            const UnicodeString searchId = folder.VIRTUAL.isEmpty() ? u"NULL"_qs : QuotedSqlText(folder.VIRTUAL);
            const auto was = known->find(id);
            if (was == known->end() || renumbered.count(id)) {
                const UnicodeString sql = vcl::Format(
                    u"INSERT INTO %s (フォルダＩＤ,名称,PARENT,RANK,OPEN,VIRTUAL,FSID) VALUES(%d,%s,%d,%d,%d,%s,%s)", kFolderTable,
                    stored(folder.ID), QuotedSqlText(folder.NAME), stored(folder.PARENT), IdOf(folder.RANK), IdOf(folder.OPEN),
                    searchId, quotedSet);
                if (!Changed(sql, 1))
                    return false;
                continue;
            }
            // A folder this copy knew: only the columns it changed, onto the row as it is stored
            // now. A row another copy deleted meanwhile stays deleted.
            QStringList changes;
            if (folder.NAME != was->second.NAME)
                changes << vcl::Format(u"名称=%s", QuotedSqlText(folder.NAME));
            if (stored(folder.PARENT) != IdOf(was->second.PARENT))
                changes << vcl::Format(u"PARENT=%d", stored(folder.PARENT));
            if (IdOf(folder.RANK) != IdOf(was->second.RANK))
                changes << vcl::Format(u"RANK=%d", IdOf(folder.RANK));
            if (IdOf(folder.OPEN) != IdOf(was->second.OPEN))
                changes << vcl::Format(u"OPEN=%d", IdOf(folder.OPEN));
            if (folder.VIRTUAL != was->second.VIRTUAL)
                changes << u"VIRTUAL="_qs + searchId;
            if (!changes.isEmpty() &&
                !Changed(vcl::Format(u"UPDATE %s SET %s WHERE FSID=%s AND フォルダＩＤ=%d", kFolderTable, changes.join(u','),
                                     quotedSet, id),
                         0))
                return false;
        }
        return true;
    };
    if (!WriteInTransaction(DB, writes))
        return false;
    std::map<int32_t, ClsStockFolderData> saved;
    for (ClsStockFolderData& folder : StockFolderList) {
        if (!IsStoredFolder(IdOf(folder.ID)) && IdOf(folder.ID) >= 0)
            continue;
        folder.ID = stored(folder.ID);
        folder.PARENT = folder.PARENT.IsNull() ? folder.PARENT : nsLong(stored(folder.PARENT));
        folder.FSID = fsid;
        saved[IdOf(folder.ID)] = folder;
    }
    KnownFolders()[fsid] = saved;
    return true;
}

bool ChangeStockFolderName(const UnicodeString& fsid, nsLong folderID, const UnicodeString& name)
{
    if (std::any_of(StockFolderList.begin(), StockFolderList.end(),
                    [&name](const ClsStockFolderData& f) { return f.NAME == name; }))
        return false;
    return WriteInTransaction(DB, [&] {
        // Another copy may have given a folder of the set this name since the list was read:
        // the stored names decide. A read that fails tells nothing, and writes nothing either.
        TSLtabCL taken;
        // Exactly, as the list's check above: a name that differs in case or width is another name.
        if (!taken.ReadDAOSQL(DB, vcl::Format(u"SELECT フォルダＩＤ FROM %s WHERE FSID=%s AND %s AND フォルダＩＤ<>%d",
                                              kFolderTable, QuotedSqlText(fsid), ExactTextMatch(u"名称"_qs, name),
                                              IdOf(folderID)),
                              true) ||
            taken.GetRecordCount() > 0)
            return false;
        return Changed(vcl::Format(u"UPDATE %s SET 名称=%s WHERE FSID=%s AND フォルダＩＤ=%d", kFolderTable, QuotedSqlText(name),
                                   QuotedSqlText(fsid), IdOf(folderID)),
                       0);
    });
}

bool DeleteStockFolder(const UnicodeString& fsid, const ClsStockFolderData& folder)
{
    const UnicodeString searchId = vcl::Trim(folder.VIRTUAL);
    const int32_t id = IdOf(folder.ID);
    const bool deleted = WriteInTransaction(DB, [&] {
        return RaiseFolderIDMark(id) &&
               Changed(vcl::Format(u"DELETE FROM %s WHERE FSID=%s AND フォルダＩＤ=%d", kFolderTable, QuotedSqlText(fsid), id), 0) &&
               // A virtual folder holds no rows, but rows stored under its ID would be listed nowhere.
               Changed(vcl::Format(u"UPDATE 在庫データ SET フォルダＩＤ=%d WHERE フォルダＩＤ=%d", kRootFolderID, id), 0);
    });
    if (!deleted)
        return false;
    // The folder is gone for good; a saved condition left behind is never read again.
    if (!searchId.isEmpty())
        static_cast<void>(DeleteSrchCondTblFromDB(searchId));
    return true;
}

// A folder row is virtual when it names a search condition: the one test of the statements below.
constexpr const char16_t* kVirtualFolderRow = u"IFNULL(TRIM(VIRTUAL),'')<>''";

UnicodeString VirtualFolderIDs(const UnicodeString& fsid)
{
    const UnicodeString ofSet = fsid.isEmpty() ? UnicodeString() : vcl::Format(u" AND FSID=%s", QuotedSqlText(fsid));
    return vcl::Format(u"SELECT フォルダＩＤ FROM %s WHERE %s%s", kFolderTable, kVirtualFolderRow, ofSet);
}

bool MoveStrayStockToRoot()
{
    const UnicodeString realFolders = vcl::Format(
        u"SELECT フォルダＩＤ FROM %s WHERE フォルダＩＤ IS NOT NULL AND NOT (%s)", kFolderTable, kVirtualFolderRow);
    return WriteInTransaction(DB, [&] {
        return Changed(vcl::Format(u"UPDATE 在庫データ SET フォルダＩＤ=%d WHERE フォルダＩＤ<>%d AND フォルダＩＤ<>%d AND "
                                   u"フォルダＩＤ NOT IN (%s)",
                                   kRootFolderID, kRootFolderID, kTrashFolderID, realFolders),
                       0);
    });
}

nsLong MakeNewFolderID()
{
    const nsLong highest = HighestFolderIDEver();
    return highest.IsNull() ? highest : nsLong(highest.value + 1);
}

void MakeChildFolders(int32_t folderID, std::vector<int32_t>& ids)
{
    ids.push_back(folderID);
    for (const ClsStockFolderData& folder : StockFolderList) {
        const int32_t id = IdOf(folder.ID);
        // A folder already listed is not walked again, so parents that name each other
        // cannot send the walk round for ever.
        if (id != folderID && IdOf(folder.PARENT) == folderID && std::find(ids.begin(), ids.end(), id) == ids.end())
            MakeChildFolders(id, ids);
    }
}

ClsStockFolderData* GetStockFolderDataFromID(int32_t folderID)
{
    const auto found = std::find_if(StockFolderList.begin(), StockFolderList.end(),
                                    [folderID](const ClsStockFolderData& f) { return IdOf(f.ID) == folderID; });
    return found == StockFolderList.end() ? nullptr : &*found;
}

bool IsVirtualFolderID(int32_t folderID)
{
    const ClsStockFolderData* folder = GetStockFolderDataFromID(folderID);
    return folder && !folder->VIRTUAL.isEmpty();
}

bool RefuseVirtualFolder(int32_t folderID)
{
    if (!IsVirtualFolderID(folderID))
        return false;
    vcl::ReportFailure(u"仮想フォルダ[%1]には在庫を置けません。"_qs.arg(GetStockFolderDataFromID(folderID)->NAME));
    return true;
}

bool FolderStillStored(int32_t folderID)
{
    if (!IsStoredFolder(folderID))
        return true;
    const std::optional<bool> stored = FolderStored(folderID);
    if (!stored)
        return false;
    if (!*stored)
        vcl::ReportFailure(FolderGoneText(folderID));
    return *stored;
}

std::optional<UnicodeString> ShowStoredFoldersIfGone(int32_t folderID)
{
    if (!IsStoredFolder(folderID) || FolderStored(folderID) != false)
        return std::nullopt;
    // Named from the folders as this copy read them, before the tree reads them again.
    UnicodeString words = FolderGoneText(folderID);
    if (const auto& show = GetMainListLinks().ShowStoredFolders)
        show();
    return words;
}

bool UpdateStockFolderID(const std::vector<UnicodeString>& goodsNumbers, int32_t folderID,
                         std::vector<UnicodeString>* gone)
{
    if (gone)
        gone->clear();
    if (RefuseVirtualFolder(folderID))
        return false;
    std::vector<UnicodeString> missing;
    const bool moved = WriteInTransaction(DB, [&] {
        // A folder another copy deleted since the menu offered it would hold rows no list shows.
        if (!FolderStillStored(folderID))
            return false;
        // The rows this copy read outside the trash that another copy moved into it since are
        // left as they are, as rows gone.
        const std::optional<std::vector<UnicodeString>> trashed = RowsTrashedSinceRead(goodsNumbers);
        if (!trashed)
            return false;
        // The folder and the goods numbers of listed records are the program's own values: bound.
        for (const UnicodeString& goods : goodsNumbers) {
            if (std::find(trashed->begin(), trashed->end(), goods) != trashed->end()) {
                missing.push_back(goods);
                continue;
            }
            const long long rows =
                DB.ExecuteBound(QStringLiteral("UPDATE 在庫データ SET フォルダＩＤ=? WHERE 品番=?"), {folderID, goods})
                    .value_or(-1);
            if (rows < 0)
                return false;
            if (rows == 0)
                missing.push_back(goods); // another copy deleted or renamed it
        }
        return true;
    });
    if (!moved)
        return false;
    if (gone)
        *gone = std::move(missing);
    return true;
}

} // namespace Tavrel

#include "model/FolderSetData.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "model/FolderIdMark.h"
#include "model/CellText.h"
#include "model/Globals.h"
#include "model/StockFolderList.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"

#include <QUuid>

#include <algorithm>
#include <map>
#include <optional>

namespace Tavrel {

namespace {

constexpr const char16_t* kTable = u"フォルダセット";
constexpr int kTrashFolderID = 999999;

UnicodeString InsertSql(const UnicodeString& fsid, const UnicodeString& name, int rank)
{
    return vcl::Format(u"INSERT INTO %s (FSID,NAME,RANK) VALUES(%s,%s,%d)", kTable, QuotedSqlText(fsid),
                       QuotedSqlText(name), rank);
}

int RankOf(const nsLong& rank)
{
    return rank.IsNull() ? 0 : rank.value;
}

// The stored rank of each set as this copy of the program last loaded, added or saved it: a
// save writes only the ranks that differ, so that what another copy stored meanwhile stays.
std::map<UnicodeString, int>& KnownRanks()
{
    static std::map<UnicodeString, int> known;
    return known;
}

} // namespace

bool GetFolderSetList()
{
    FolderSetList.clear();
    TSLtabCL ltab;
    if (!ltab.ReadDAOSQL(DB, vcl::Format(u"SELECT * FROM %s ORDER BY RANK", kTable), true))
        return false;
    bool hasStandard = false;
    KnownRanks().clear();
    for (uint32_t row = 1; row <= static_cast<uint32_t>(ltab.GetRecordCount()); ++row) {
        ClsFolderSetData set;
        set.FSID = ToWideString(ltab.GetCell(row, "FSID"));
        set.NAME = ToWideString(ltab.GetCell(row, "NAME"));
        set.RANK = WholeNumberFromCell(ltab.GetCell(row, "RANK"));
        hasStandard = hasStandard || set.FSID == kStandardFolderSet;
        KnownRanks()[set.FSID] = RankOf(set.RANK);
        FolderSetList.push_back(set);
    }
    if (!hasStandard)
        FolderSetList.push_back({UnicodeString::fromUtf16(kStandardFolderSet), QStringLiteral("標準"), 0});
    return true;
}

UnicodeString AddFolderSet(const UnicodeString& name)
{
    const ClsFolderSetData set{QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), name,
                               static_cast<int32_t>(FolderSetList.size())};
    // Without its transaction the insert would stand on its own, and a set the caller is
    // told was not added would be in the file.
    const auto insert = [&set] { return DB.ExecuteCount(InsertSql(set.FSID, set.NAME, set.RANK.value)).value_or(-1) == 1; };
    if (!WriteInTransaction(DB, insert))
        return {};
    KnownRanks()[set.FSID] = set.RANK.value;
    FolderSetList.push_back(set);
    return set.FSID;
}

bool ChangeFolderSetName(const UnicodeString& fsid, const UnicodeString& name)
{
    if (std::any_of(FolderSetList.begin(), FolderSetList.end(), [&name](const ClsFolderSetData& s) { return s.NAME == name; }))
        return false;
    return WriteInTransaction(DB, [&] {
        // Another copy may have given a set this name since the list was read: the stored
        // names decide. A read that fails tells nothing, and writes nothing either.
        TSLtabCL taken;
        // Exactly, as the list's check above: a name that differs in case or width is another name.
        if (!taken.ReadDAOSQL(DB, vcl::Format(u"SELECT FSID FROM %s WHERE %s AND FSID<>%s", kTable,
                                              ExactTextMatch(u"NAME"_qs, name), QuotedSqlText(fsid)),
                              true) ||
            taken.GetRecordCount() > 0)
            return false;
        // A set that another copy deleted meanwhile matches no row; that is no failure.
        return DB.ExecuteCount(vcl::Format(u"UPDATE %s SET NAME=%s WHERE FSID=%s", kTable, QuotedSqlText(name),
                                           QuotedSqlText(fsid)))
                   .value_or(-1) >= 0;
    });
}

bool FolderSetHoldsStock(const UnicodeString& fsid)
{
    TSLtabCL table;
    const UnicodeString sql = vcl::Format(
        u"SELECT COUNT(*) FROM 在庫データ WHERE フォルダＩＤ IN (SELECT フォルダＩＤ FROM 在庫フォルダ WHERE FSID=%s) "
        u"AND フォルダＩＤ NOT IN (%s)",
        QuotedSqlText(fsid), VirtualFolderIDs(fsid));
    if (!table.ReadDAOSQL(DB, sql, true) || table.GetRowNum() < 1)
        return true;
    const nsDouble count = table.GetCellDouble(1u, 1u);
    return count.IsNull() || count.value > 0;
}

bool DeleteFolderSet(const ClsFolderSetData* set)
{
    if (!set)
        return false;
    const UnicodeString fsid = set->FSID;
    const UnicodeString quoted = QuotedSqlText(fsid);
    // Rows stored under a virtual folder's ID were in no folder: they go to the root.
    const UnicodeString toRoot = vcl::Format(u"UPDATE 在庫データ SET フォルダＩＤ=%d WHERE フォルダＩＤ IN (%s)", kRootFolderID,
                                             VirtualFolderIDs(fsid));
    const UnicodeString toTrash = vcl::Format(
        u"UPDATE 在庫データ SET フォルダＩＤ=%d WHERE フォルダＩＤ IN (SELECT フォルダＩＤ FROM 在庫フォルダ WHERE FSID=%s)",
        kTrashFolderID, quoted);
    const bool deleted = WriteInTransaction(DB, [&] {
        // The set's folder IDs are never given again.
        const nsLong highest = HighestFolderIDEver();
        return !highest.IsNull() && RaiseFolderIDMark(highest.value) && DB.ExecuteCount(toRoot).value_or(-1) >= 0 &&
               DB.ExecuteCount(toTrash).value_or(-1) >= 0 &&
               DB.ExecuteCount(vcl::Format(u"DELETE FROM %s WHERE FSID=%s", kTable, quoted)).value_or(-1) >= 0 &&
               DB.ExecuteCount(vcl::Format(u"DELETE FROM 在庫フォルダ WHERE FSID=%s", quoted)).value_or(-1) >= 0;
    });
    if (!deleted)
        return false;
    const auto entry = std::find_if(FolderSetList.begin(), FolderSetList.end(),
                                    [&fsid](const ClsFolderSetData& s) { return s.FSID == fsid; });
    if (entry != FolderSetList.end())
        FolderSetList.erase(entry);
    return true;
}

bool SaveFolderSetList()
{
    const bool written = WriteInTransaction(DB, [] {
        for (const ClsFolderSetData& set : FolderSetList) {
            const int rank = RankOf(set.RANK);
            const auto known = KnownRanks().find(set.FSID);
            if (known != KnownRanks().end() && known->second == rank)
                continue;
            // The rank alone, onto the row as stored now; a set another copy deleted meanwhile
            // stays deleted. A set the file does not hold yet (the standard set kept in memory
            // only) is stored.
            const std::optional<long long> updated =
                DB.ExecuteCount(vcl::Format(u"UPDATE %s SET RANK=%d WHERE FSID=%s", kTable, rank, QuotedSqlText(set.FSID)));
            if (!updated || *updated < 0)
                return false;
            if (*updated == 0 && known == KnownRanks().end() &&
                DB.ExecuteCount(InsertSql(set.FSID, set.NAME, rank)).value_or(-1) != 1)
                return false;
        }
        return true;
    });
    if (!written)
        return false;
    for (const ClsFolderSetData& set : FolderSetList)
        KnownRanks()[set.FSID] = RankOf(set.RANK);
    return true;
}

ClsFolderSetData* GetFolderSetDataFromID(const UnicodeString& fsid)
{
    if (ClsFolderSetData* found = GetFolderSetInfFromID(fsid))
        return found;
    const auto standard = std::find_if(FolderSetList.rbegin(), FolderSetList.rend(),
                                       [](const ClsFolderSetData& s) { return s.FSID == kStandardFolderSet; });
    return standard == FolderSetList.rend() ? nullptr : &*standard;
}

ClsFolderSetData* GetFolderSetInfFromID(const UnicodeString& fsid)
{
    const auto found = std::find_if(FolderSetList.begin(), FolderSetList.end(),
                                    [&fsid](const ClsFolderSetData& s) { return s.FSID == fsid; });
    return found == FolderSetList.end() ? nullptr : &*found;
}

} // namespace Tavrel

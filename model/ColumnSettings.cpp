#include "model/ColumnSettings.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/dao/nsDAO.h"
#include "model/ColumnOrder.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "platform/vcl/NarrowText.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

constexpr const char16_t* kItem = u"項目";
constexpr const char16_t* kDispName = u"表示名称";
constexpr const char16_t* kDisp = u"表示";
constexpr const char16_t* kRank = u"表示順位";
constexpr const char16_t* kWidth = u"表示幅";

struct SetsKind {
    std::vector<DFldStru>& sets;
    const DFldStru* master;
    int count;
    const char16_t* table;
    int (*layout)();
    int firstRank; // the rank of the first column: 1, or 0 for the goods master
    // The vector as this copy last read it from the table or wrote it there (empty when it
    // holds the defaults alone): a write stores only what differs from it.
    std::vector<DFldStru>& known;
};

std::vector<DFldStru> KnownDSets;
std::vector<DFldStru> KnownOSets;
std::vector<DFldStru> KnownGSets;

SetsKind StockKind() { return {DSets, DSetsMaster, kDSetsCount, u"表示設定", SetColFromDSets, 1, KnownDSets}; }
SetsKind HistoryKind() { return {OSets, OSetsMaster, kOSetsCount, u"出庫表示設定", SetColFromOSets, 1, KnownOSets}; }
SetsKind GoodsMasterKind()
{
    return {GSets, GSetsMaster, kGSetsCount, u"商品マスタ表示設定", SetColFromGSets, 0, KnownGSets};
}

// Ranks 1..count + 4 are closed up into 1, 2, 3 ... in rank order, ties in id order;
// any other rank stays as it is.
void CompactRanks(std::vector<DFldStru>& sets, int count)
{
    std::vector<DFldStru*> collected;
    for (int r = 1; r <= count + 4; ++r)
        for (DFldStru& entry : sets)
            if (entry.DispRank == r)
                collected.push_back(&entry);
    int rank = 1;
    for (DFldStru* entry : collected)
        entry->DispRank = rank++;
}

// The settings table over the defaults, as a read gives them before the layout: every
// column's entry (ranks closed up), whether the table has a row of it, and the rank the table
// holds for it as it stands (the default's for a column without a row).
struct StoredColumns {
    std::vector<DFldStru> entries;
    std::vector<bool> hasRow;
    std::vector<int> rank;
};

bool ReadStoredColumns(const SetsKind& kind, StoredColumns& stored)
{
    stored.entries.assign(kind.master, kind.master + kind.count);
    stored.hasRow.assign(static_cast<std::size_t>(kind.count), false);
    TSLtabCL ltab;
    if (!ltab.ReadDAO(DB, UnicodeString::fromUtf16(kind.table)))
        return false;
    const UnicodeString item = UnicodeString::fromUtf16(kItem);
    const UnicodeString dispName = UnicodeString::fromUtf16(kDispName);
    const UnicodeString disp = UnicodeString::fromUtf16(kDisp);
    const UnicodeString rank = UnicodeString::fromUtf16(kRank);
    const UnicodeString width = UnicodeString::fromUtf16(kWidth);
    for (uint32_t row = 1; row <= static_cast<uint32_t>(ltab.GetRecordCount()); ++row) {
        const UnicodeString name = ToWideString(ltab.GetCell(row, item));
        const auto entry = std::find_if(stored.entries.begin(), stored.entries.end(),
                                        [&name](const DFldStru& e) { return e.GetFieldName() == name; });
        if (entry == stored.entries.end())
            continue;
        stored.hasRow[static_cast<std::size_t>(entry - stored.entries.begin())] = true;
        const nsLong shown = ltab.GetCellLong(row, disp);
        const nsLong rankValue = ltab.GetCellLong(row, rank);
        const nsLong widthValue = ltab.GetCellLong(row, width);
        entry->SetDispName(ToWideString(ltab.GetCell(row, dispName)));
        entry->IsDisp = !shown.IsNull() && shown.value != 0;
        entry->DispRank = rankValue.IsNull() ? 0 : rankValue.value;
        entry->Width = widthValue.IsNull() ? 0 : widthValue.value;
    }
    stored.rank.clear();
    for (const DFldStru& entry : stored.entries)
        stored.rank.push_back(entry.DispRank);
    CompactRanks(stored.entries, kind.count);
    return true;
}

int ReadSets(const SetsKind& kind, bool defaults)
{
    kind.sets.assign(kind.master, kind.master + kind.count);
    kind.known.clear();
    if (defaults) {
        kind.layout();
        return 1;
    }
    StoredColumns stored;
    if (!ReadStoredColumns(kind, stored))
        return -1;
    kind.sets = std::move(stored.entries);
    const int laidOut = kind.layout();
    kind.known = kind.sets;
    return laidOut;
}

std::vector<int> RanksOf(const std::vector<DFldStru>& sets)
{
    std::vector<int> ranks;
    for (const DFldStru& entry : sets)
        ranks.push_back(entry.DispRank);
    return ranks;
}

int LayoutFromOne(std::vector<DFldStru>& sets)
{
    const int count = static_cast<int>(sets.size());
    std::vector<std::pair<int, int>> order; // (rank, index)
    for (int i = 0; i < count; ++i)
        order.emplace_back(sets[i].DispRank, i);
    std::sort(order.begin(), order.end());
    int column = 1;
    for (int k = 0; k < count; ++k) {
        DFldStru& entry = sets[order[k].second];
        entry.DispRank = k + 1;
        entry.GridCol = entry.IsDisp ? column++ : -1;
    }
    return static_cast<int>(1 + std::count_if(sets.begin(), sets.end(), [](const DFldStru& e) { return e.GridCol > 0; }));
}

// One column's write: which of its stored fields this copy changed, and the rank it is to take.
struct ColumnWrite {
    bool name = false;
    bool disp = false;
    bool width = false;
    std::optional<int> rank;
    bool Any() const { return name || disp || width || rank; }
};

// The ranks the columns are to take when this copy moved columns since it read them: the
// move applied onto the order stored now, which another copy may have changed meanwhile, so
// that every column has a place of its own. None when this copy moved nothing.
std::optional<std::vector<int>> MovedRanks(const SetsKind& kind, const StoredColumns& stored)
{
    const std::vector<int> from = ColumnsInRankOrder(RanksOf(kind.known));
    const std::vector<int> to = ColumnsInRankOrder(RanksOf(kind.sets));
    if (from == to)
        return std::nullopt;
    const std::vector<int> order = ApplyColumnMove(from, to, ColumnsInRankOrder(RanksOf(stored.entries)));
    std::vector<int> ranks(order.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        ranks[static_cast<std::size_t>(order[k])] = kind.firstRank + static_cast<int>(k);
    return ranks;
}

bool WriteColumn(const SetsKind& kind, const StoredColumns& stored, std::size_t id, const ColumnWrite& write)
{
    const UnicodeString table = UnicodeString::fromUtf16(kind.table);
    const DFldStru& entry = kind.sets[id];
    if (!stored.hasRow[id]) {
        // A column without a row reads as its default: the row stores what it read as, with
        // what this copy changed.
        const DFldStru& was = stored.entries[id];
        const UnicodeString insert = u"INSERT INTO %1 (%2,%3,%4,%5,%6) VALUES (?,?,?,?,?)"_s.arg(
            table, QStringView(kItem), QStringView(kDispName), QStringView(kDisp), QStringView(kRank), QStringView(kWidth));
        const std::optional<long long> inserted =
            DB.ExecuteBound(insert,
                            {Variant(entry.GetFieldName()), Variant((write.name ? entry : was).GetDispName()),
                             Variant((write.disp ? entry : was).IsDisp ? 1 : 0), Variant(write.rank.value_or(stored.rank[id])),
                             Variant((write.width ? entry : was).Width)});
        return inserted.value_or(0) == 1;
    }
    QStringList fields;
    std::vector<Variant> values;
    if (write.name) {
        fields << UnicodeString::fromUtf16(kDispName) + u"=?"_s;
        values.emplace_back(entry.GetDispName());
    }
    if (write.disp) {
        fields << UnicodeString::fromUtf16(kDisp) + u"=?"_s;
        values.emplace_back(entry.IsDisp ? 1 : 0);
    }
    if (write.rank) {
        fields << UnicodeString::fromUtf16(kRank) + u"=?"_s;
        values.emplace_back(*write.rank);
    }
    if (write.width) {
        fields << UnicodeString::fromUtf16(kWidth) + u"=?"_s;
        values.emplace_back(entry.Width);
    }
    values.emplace_back(entry.GetFieldName());
    const UnicodeString update = u"UPDATE %1 SET %2 WHERE %3=?"_s.arg(table, fields.join(u','), QStringView(kItem));
    return DB.ExecuteBound(update, values).value_or(0) > 0;
}

bool WriteSets(const SetsKind& kind)
{
    const UnicodeString table = UnicodeString::fromUtf16(kind.table);
    const UnicodeString itemColumn = UnicodeString::fromUtf16(kItem);
    const std::size_t count = static_cast<std::size_t>(kind.count);
    if (kind.sets.size() != count)
        return false;
    // After a read of the defaults alone every column is stored whole.
    const bool whole = kind.known.size() != count;
    QStringList names;
    for (const DFldStru& entry : kind.sets)
        names << QuotedSqlText(entry.GetFieldName());
    const bool written = WriteInTransaction(DB, [&] {
        // Rows of no column of the grid (an older version's) go, as a whole rewrite drops them.
        if (!DB.ExecuteCount(u"DELETE FROM %1 WHERE %2 NOT IN (%3)"_s.arg(table, itemColumn, names.join(u','))))
            return false;
        StoredColumns stored;
        if (!ReadStoredColumns(kind, stored))
            return false;
        const std::optional<std::vector<int>> moved = whole ? std::optional(RanksOf(kind.sets)) : MovedRanks(kind, stored);
        for (std::size_t id = 0; id < count; ++id) {
            // Only what this copy changed: another copy's change of the other fields stays.
            const DFldStru& now = kind.sets[id];
            ColumnWrite write;
            write.name = whole || now.GetDispName() != kind.known[id].GetDispName();
            write.disp = whole || now.IsDisp != kind.known[id].IsDisp;
            write.width = whole || now.Width != kind.known[id].Width;
            if (moved && (whole || (*moved)[id] != stored.rank[id]))
                write.rank = (*moved)[id];
            if ((write.Any() || !stored.hasRow[id]) && !WriteColumn(kind, stored, id, write))
                return false;
        }
        return true;
    });
    if (written)
        kind.known = kind.sets;
    return written;
}

} // namespace

int ReadDSets(bool defaults) { return ReadSets(StockKind(), defaults); }
int ReadOSets(bool defaults) { return ReadSets(HistoryKind(), defaults); }
int ReadGSets(bool defaults) { return ReadSets(GoodsMasterKind(), defaults); }

int SetColFromDSets() { return LayoutFromOne(DSets); }
int SetColFromOSets() { return LayoutFromOne(OSets); }

int SetColFromGSets()
{
    int rank = 0;
    int column = 0;
    for (size_t n = 0; n < GSets.size(); ++n) {
        const auto entry = std::find_if(GSets.begin(), GSets.end(), [rank](const DFldStru& e) { return e.DispRank == rank; });
        if (entry == GSets.end())
            continue;
        entry->GridCol = entry->IsDisp ? column++ : -1;
        ++rank;
    }
    return static_cast<int>(std::count_if(GSets.begin(), GSets.end(), [](const DFldStru& e) { return e.GridCol >= 0; }));
}

bool WriteDSets() { return WriteSets(StockKind()); }
bool WriteOSets() { return WriteSets(HistoryKind()); }
bool WriteGSets() { return WriteSets(GoodsMasterKind()); }

bool IsImageColExsist()
{
    return std::any_of(DSets.begin(), DSets.end(), [](const DFldStru& e) { return e.GridCol > 0 && e.DataType == dftPhoto; });
}

int GetRowHeightFromDSets()
{
    return IsImageColExsist() ? ColorInf.STOCKGRID_PHOTO_ROW_HEIGHT : ColorInf.STOCKGRID_ROW_HEIGHT;
}

} // namespace Tavrel

#include "model/ColumnSettings.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/dao/nsDAO.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "platform/vcl/NarrowText.h"

#include <QStringList>

#include <algorithm>
#include <set>
#include <utility>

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
    // The vector as this copy last read it from the table or wrote it there (empty when it
    // holds the defaults alone): a write stores only the columns that differ from it.
    std::vector<DFldStru>& known;
};

std::vector<DFldStru> KnownDSets;
std::vector<DFldStru> KnownOSets;
std::vector<DFldStru> KnownGSets;

SetsKind StockKind() { return {DSets, DSetsMaster, kDSetsCount, u"表示設定", SetColFromDSets, KnownDSets}; }
SetsKind HistoryKind() { return {OSets, OSetsMaster, kOSetsCount, u"出庫表示設定", SetColFromOSets, KnownOSets}; }
SetsKind GoodsMasterKind()
{
    return {GSets, GSetsMaster, kGSetsCount, u"商品マスタ表示設定", SetColFromGSets, KnownGSets};
}

// Whether two entries would be stored alike.
bool StoredAlike(const DFldStru& a, const DFldStru& b)
{
    return a.GetFieldName() == b.GetFieldName() && a.GetDispName() == b.GetDispName() && a.IsDisp == b.IsDisp &&
           a.DispRank == b.DispRank && a.Width == b.Width;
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

int ReadSets(const SetsKind& kind, bool defaults)
{
    kind.sets.assign(kind.master, kind.master + kind.count);
    kind.known.clear();
    if (defaults) {
        kind.layout();
        return 1;
    }
    TSLtabCL ltab;
    if (!ltab.ReadDAO(DB, UnicodeString::fromUtf16(kind.table)))
        return -1;
    const UnicodeString item = UnicodeString::fromUtf16(kItem);
    const UnicodeString dispName = UnicodeString::fromUtf16(kDispName);
    const UnicodeString disp = UnicodeString::fromUtf16(kDisp);
    const UnicodeString rank = UnicodeString::fromUtf16(kRank);
    const UnicodeString width = UnicodeString::fromUtf16(kWidth);
    std::set<UnicodeString> inTable; // the columns that have a row: a write stores the others whole
    for (uint32_t row = 1; row <= static_cast<uint32_t>(ltab.GetRecordCount()); ++row) {
        const UnicodeString name = ToWideString(ltab.GetCell(row, item));
        const auto entry = std::find_if(kind.sets.begin(), kind.sets.end(),
                                        [&name](const DFldStru& e) { return e.GetFieldName() == name; });
        if (entry == kind.sets.end())
            continue;
        inTable.insert(name);
        const nsLong shown = ltab.GetCellLong(row, disp);
        const nsLong rankValue = ltab.GetCellLong(row, rank);
        const nsLong widthValue = ltab.GetCellLong(row, width);
        entry->SetDispName(ToWideString(ltab.GetCell(row, dispName)));
        entry->IsDisp = !shown.IsNull() && shown.value != 0;
        entry->DispRank = rankValue.IsNull() ? 0 : rankValue.value;
        entry->Width = widthValue.IsNull() ? 0 : widthValue.value;
    }
    CompactRanks(kind.sets, kind.count);
    const int laidOut = kind.layout();
    for (const DFldStru& entry : kind.sets)
        if (inTable.count(entry.GetFieldName()))
            kind.known.push_back(entry);
    return laidOut;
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

bool WriteSets(const SetsKind& kind)
{
    const UnicodeString table = UnicodeString::fromUtf16(kind.table);
    const UnicodeString itemColumn = UnicodeString::fromUtf16(kItem);
    TSLtabCL ltab;
    const char16_t* titles[] = {kItem, kDispName, kDisp, kRank, kWidth};
    for (uint32_t c = 0; c < 5; ++c)
        ltab.SetTitle(c + 1, UnicodeString::fromUtf16(titles[c]));
    // Only the columns this copy changed: another copy's change of the others stays.
    std::vector<std::pair<UnicodeString, UnicodeString>> writes; // update, insert when no row
    QStringList names;
    for (const DFldStru& entry : kind.sets) {
        names << QuotedSqlText(entry.GetFieldName());
        const auto known = std::find_if(kind.known.begin(), kind.known.end(), [&entry](const DFldStru& k) {
            return k.GetFieldName() == entry.GetFieldName();
        });
        if (known != kind.known.end() && StoredAlike(*known, entry))
            continue;
        ltab.SetCell(1, 1, entry.GetFieldName());
        ltab.SetCell(1, 2, entry.GetDispName());
        ltab.SetCellLong(1, 3, entry.IsDisp ? 1 : 0);
        ltab.SetCellLong(1, 4, entry.DispRank);
        ltab.SetCellLong(1, 5, entry.Width);
        UnicodeString update;
        UnicodeString insert;
        if (!ltab.MakeUpdateSQL(DB, 1, table, {itemColumn}, update) || !ltab.MakeInsertSQL(DB, 1, table, insert))
            return false;
        writes.emplace_back(update, insert);
    }
    const bool written = WriteInTransaction(DB, [&] {
        // Rows of no column of the grid (an older version's) go, as a whole rewrite drops them.
        if (!DB.ExecuteCount(u"DELETE FROM %1 WHERE %2 NOT IN (%3)"_s.arg(table, itemColumn, names.join(u','))))
            return false;
        for (const auto& [update, insert] : writes) {
            const std::optional<long long> updated = DB.ExecuteCount(update);
            if (!updated || (*updated == 0 && DB.ExecuteCount(insert).value_or(0) != 1))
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

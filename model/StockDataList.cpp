// Loading stock rows with their summary sums, and writing them with their components.
#include "model/StockData.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/CellRows.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/GoodsTurn.h"
#include "model/ItemHistorySnapshot.h"
#include "model/MovementColumns.h"
#include "model/StockColumns.h"
#include "model/StockFolderList.h"
#include "model/StockSummary.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Format.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

using namespace Tavrel;

namespace {

UnicodeString OneGoodsSql(const UnicodeString& goodsNumber)
{
    return vcl::Format(u"SELECT * FROM %s WHERE %s=%s", kStockTable, StockColumns().品番, QuotedSqlText(goodsNumber));
}

// A statement that must go through; with changedRow, it must also change a row.
bool Run(const UnicodeString& sql, bool changedRow = false)
{
    const std::optional<long long> changed = DB.ExecuteCount(sql);
    return changed.has_value() && (!changedRow || *changed > 0);
}

// A statement with its values bound (the same text for every row, prepared once) that
// changed a row.
bool RunBound(const UnicodeString& sql, const std::vector<Variant>& values)
{
    const std::optional<long long> changed = DB.ExecuteBound(sql, values);
    return changed.has_value() && *changed > 0;
}

// The stored components of the record replaced by its ColonyCells.
bool WriteComponents(const ClsStockData& record)
{
    static const UnicodeString deleteComponents = vcl::Format(u"DELETE FROM %s WHERE %s=?", kColonyTable, u"親品番");
    if (!DB.ExecuteBound(deleteComponents, {Variant(record.品番)}))
        return false;
    for (const typCell& cell : record.ColonyCells) {
        const UnicodeString sql = vcl::Format(u"INSERT INTO %s (%s,%s,%s,%s) VALUES (%s,%s,%s,%d)", kColonyTable,
                                              u"親品番", u"子品番", u"個数", u"順位", QuotedSqlText(cell.親品番),
                                              QuotedSqlText(cell.子品番),
                                              QString::fromLatin1(FixedPointText(cell.個数.value, 6)), cell.順位.value);
        if (!Run(sql, true))
            return false;
    }
    return true;
}

// Runs work inside a transaction of its own when ownTransaction (committed only when work
// succeeded), else inside the caller's. An exception counts as a failure.
template <class Work>
bool Transacted(bool ownTransaction, const char16_t* what, Work work)
{
    try {
        if (!ownTransaction)
            return work();
        return Tavrel::WriteInTransaction(DB, [&] { return work(); });
    } catch (const Exception& e) {
        nsDebug::sprintf(u"%s failed: %s", what, e.Message);
        return false;
    }
}

// Computing the sums loads the goods number's warehousing sums into AllWSList; after a
// rollback they are read again, so that the list holds no sums the file never kept.
void ForgetUnstoredSums(const UnicodeString& goodsNumber)
{
    if (!AllWSList.WSLoad(goodsNumber))
        nsDebug::sprintf(u"warehousing sums of [%s] not read again", goodsNumber);
}

} // namespace

// ---- viewers

ClsStockDataList::Viewer::Viewer(ClsStockDataList& list, RowsGoing rowsGoing)
    : list_(list), rowsGoing_(std::move(rowsGoing))
{
    list_.viewers_.push_back(this);
}

ClsStockDataList::Viewer::~Viewer()
{
    std::erase(list_.viewers_, this);
}

void ClsStockDataList::TellRowsGoing(const ClsStockData* going) const
{
    if (rows_.empty())
        return;
    // A copy: a viewer may come or go while it is told.
    const std::vector<Viewer*> viewers = viewers_;
    for (const Viewer* viewer : viewers)
        if (viewer->rowsGoing_)
            viewer->rowsGoing_(going);
}

// ---- rows

ClsStockData& ClsStockDataList::push_back(const ClsStockData& record)
{
    rows_.push_back(std::make_unique<ClsStockData>(record));
    return *rows_.back();
}

void ClsStockDataList::erase(std::size_t i)
{
    TellRowsGoing(rows_.at(i).get());
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
}

bool ClsStockDataList::EraseGoodsTurn(const UnicodeString& goodsNumber)
{
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [&goodsNumber](const auto& r) { return SameGoodsTurn(r->品番, goodsNumber); });
    if (found == rows_.end())
        return false;
    TellRowsGoing(found->get());
    rows_.erase(found);
    return true;
}

bool ClsStockDataList::clear()
{
    TellRowsGoing(nullptr);
    rows_.clear();
    return true;
}

ClsStockData* ClsStockDataList::GetStockDataFromGoodsTurn(const UnicodeString& goodsNumber)
{
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [&goodsNumber](const auto& r) { return SameGoodsTurn(r->品番, goodsNumber); });
    return found == rows_.end() ? nullptr : found->get();
}

bool ClsStockDataList::getGoodTurnsFromGoodsID(const UnicodeString& goodsID, std::vector<UnicodeString>& out) const
{
    out.clear();
    for (const auto& r : rows_)
        if (r->商品ID == goodsID)
            out.push_back(r->品番);
    return true;
}

// ---- reading

bool ClsStockDataList::ReadRows(const UnicodeString& sql)
{
    TellRowsGoing(nullptr);
    rows_.clear();
    // The records are made as the rows come: the rows are read once, into the records.
    std::optional<StockRowReader> reader;
    const bool read = ReadCellRows(
        DB, sql, [&reader](const CellTitles& titles) { reader.emplace(titles); },
        [this, &reader](const CellRow& row) {
            auto record = std::make_unique<ClsStockData>();
            reader->Read(row, *record);
            rows_.push_back(std::move(record));
        });
    reader.reset();
    if (!read) {
        rows_.clear();
        return false;
    }
    rows_.shrink_to_fit();
    return true;
}

bool ClsStockDataList::LoadStoredRows()
{
    return ReadRows(vcl::Format(u"SELECT * FROM %s", kStockTable));
}

bool ClsStockDataList::LoadStockList(const UnicodeString& sql, bool reloadSums)
{
    if (!ReadRows(sql))
        return false;
    const bool summed = !reloadSums || Tavrel::LoadQuickSummaries(AllSSList, AllWSList);
    // A record's goods number becomes the text the sums hold for it rather than a copy of its own.
    for (auto& r : rows_)
        if (const UnicodeString* held = Tavrel::HeldGoodsNumber(AllSSList, AllWSList, r->品番))
            r->品番 = *held;
    if (!summed)
        return false;
    // The items whose stored stock disagrees with the quick sums take their sums from their
    // history, all of them together rather than one item after the other.
    std::vector<UnicodeString> stale;
    std::unordered_set<UnicodeString, GoodsTurnHash> seen;
    for (const auto& r : rows_)
        if (!StoredStockAgrees(AllSSList, AllWSList, *r) && seen.insert(r->品番).second)
            stale.push_back(r->品番);
    if (!stale.empty())
        static_cast<void>(Tavrel::LoadGoodsSummaries(AllSSList, AllWSList, stale)); // a failed read keeps the quick sums
    for (auto& r : rows_)
        ApplyStockSummary(AllSSList, AllWSList, *r);
    return true;
}

bool ClsStockDataList::LoadAllGoodTurn()
{
    return LoadStockList(vcl::Format(u"SELECT * FROM %s", kStockTable), true);
}

bool ClsStockDataList::LoadFolderRows(std::int32_t folderID)
{
    return LoadStockList(vcl::Format(u"SELECT * FROM %s WHERE %s=%d", kStockTable, u"フォルダＩＤ", folderID), false);
}

bool ClsStockDataList::LoadFromGoodTurn(const UnicodeString& goodsNumber, bool append)
{
    if (!append) {
        TellRowsGoing(nullptr);
        rows_.clear();
    }
    TSLtabCL table;
    if (!table.ReadDAOSQL(DB, OneGoodsSql(goodsNumber), true) || table.GetRowNum() == 0)
        return false;
    const StockColumnNumbers columns(table);
    for (std::uint32_t r = 1; r <= table.GetRowNum(); ++r) {
        ClsStockData* held = append ? GetStockDataFromGoodsTurn(goodsNumber) : nullptr;
        ReadStockRow(table, r, columns, held ? *held : push_back(ClsStockData()));
    }
    if (!goodsNumber.trimmed().isEmpty()) {
        // Both sums off one reading of the history, which is what a reading again would give:
        // they stand on the row whether or not its stored columns agree.
        if (!Tavrel::LoadGoodsSummaries(AllSSList, AllWSList, {goodsNumber}))
            return false;
        if (ClsStockData* row = GetStockDataFromGoodsTurn(goodsNumber))
            ApplyStockSummary(AllSSList, AllWSList, *row);
        return true;
    }
    if (!AllSSList.SSLoad(goodsNumber) || !AllWSList.WSLoad(goodsNumber))
        return false;
    bool summed = true;
    if (goodsNumber.isEmpty()) {
        for (auto& r : rows_)
            summed = SetOneStockSummaryData(AllSSList, AllWSList, r.get()) && summed;
    } else if (ClsStockData* row = GetStockDataFromGoodsTurn(goodsNumber)) {
        summed = SetOneStockSummaryData(AllSSList, AllWSList, row);
    }
    return summed;
}

bool ClsStockDataList::ReloadStockData(ClsStockData* record, bool withSums)
{
    TSLtabCL table;
    if (!table.ReadDAOSQL(DB, OneGoodsSql(record->品番), true) || table.GetRowNum() == 0)
        return false;
    ReadStockRow(table, 1, StockColumnNumbers(table), *record);
    if (withSums) {
        ClsShipSummaryList ships;
        ClsWareSummaryList wares;
        // Both sums off one reading of the history, as SSLoad and WSLoad would give them.
        if (record->品番.trimmed().isEmpty())
            return ships.SSLoad(record->品番) && wares.WSLoad(record->品番) && SetOneStockSummaryData(ships, wares, record);
        // Read from the history just now: a reading again would give the same sums.
        if (!Tavrel::LoadGoodsSummaries(ships, wares, {record->品番}))
            return false;
        ApplyStockSummary(ships, wares, *record);
    }
    return true;
}

bool ClsStockDataList::SetOneStockSummaryData(ClsShipSummaryList& ships, ClsWareSummaryList& wares, ClsStockData* record)
{
    // A history that cannot be read leaves the quick sums on the row, and says so.
    const bool read = StoredStockAgrees(ships, wares, *record) || (ships.SSLoad(record->品番) && wares.WSLoad(record->品番));
    ApplyStockSummary(ships, wares, *record);
    return read;
}

// ---- writing

bool ClsStockWrites::Prepare()
{
    const auto& titles = ClsStockData::WrittenTitles();
    if (!insert_.Prepare(DB, kStockTable, titles))
        return false;
    // A table whose goods number is no text column takes the update as literals.
    updateBound_ = update_.Prepare(DB, kStockTable, titles, {StockColumns().品番});
    return true;
}

bool ClsStockDataList::AddStockDataList(ClsStockData* record, bool reload, bool ownTransaction, bool updateSummary)
{
    ClsStockWrites writes;
    return writes.Prepare() && AddStockDataList(record, writes, reload, ownTransaction, updateSummary);
}

bool ClsStockDataList::AddStockDataList(ClsStockData* record, const ClsStockWrites& writes, bool reload,
                                        bool ownTransaction, bool updateSummary)
{
    if (!record->フォルダＩＤ.IsNull() && RefuseVirtualFolder(record->フォルダＩＤ.value))
        return false;
    const ClsStockData::WrittenTexts texts = record->TextsToWrite();
    // The stored sums belong to the row: a row whose sums could not be stored is not added.
    const bool written = Transacted(ownTransaction, u"stock insert", [&] {
        // A folder another copy deleted would hold a row no list shows.
        if (!record->フォルダＩＤ.IsNull() && !Tavrel::FolderStillStored(record->フォルダＩＤ.value))
            return false;
        // A record read elsewhere whose components were not read leaves the stored ones alone.
        return RunBound(writes.insert_.Sql(), writes.insert_.Values(texts)) &&
               (!record->ColonyKnown() || WriteComponents(*record)) &&
               (!updateSummary || UpdateOneStockSummaryField(record, true));
    });
    if (!written) {
        if (updateSummary && ownTransaction)
            ForgetUnstoredSums(record->品番);
        return false;
    }
    push_back(*record);
    if (reload) {
        if (ClsStockData* held = GetStockDataFromGoodsTurn(record->品番)) {
            // Stored already: a row that cannot be read back keeps the values just written.
            if (ReloadStockData(held, true))
                record->CopyMe(*held);
        }
    }
    return true;
}

bool ClsStockDataList::UpdateStockDataList(ClsStockData& record, bool summaryOnly, bool updateSummary,
                                           bool ownTransaction)
{
    ClsStockWrites writes;
    return (summaryOnly || writes.Prepare()) &&
           UpdateStockDataList(record, writes, summaryOnly, updateSummary, ownTransaction);
}

bool ClsStockDataList::UpdateStockDataList(ClsStockData& record, const ClsStockWrites& writes, bool summaryOnly,
                                           bool updateSummary, bool ownTransaction)
{
    if (summaryOnly && !updateSummary)
        return true; // nothing to write
    // Bound, the same text every row: stored as the literals would be.
    const auto writeRow = [&] {
        if (writes.updateBound_) {
            const ClsStockData::WrittenTexts texts = record.TextsToWrite();
            return RunBound(writes.update_.Sql(texts), writes.update_.Values(texts)); // false: the row is gone, or refused
        }
        TSLtabCL row;
        UnicodeString update;
        return record.SetToLtab(row) && row.MakeUpdateSQL(DB, 1, kStockTable, {StockColumns().品番}, update) &&
               Run(update, true);
    };
    const bool written = Transacted(ownTransaction, u"stock update", [&] {
        if (!summaryOnly) {
            // The row keeps its goods number: the movement histories read before stay as read.
            const WriteBesideHistories stockRowOnly;
            if (!writeRow())
                return false;
            // Components that could not be read are unknown, not absent: the stored ones stay.
            if (record.ColonyKnown() && !WriteComponents(record))
                return false;
        }
        return !updateSummary || UpdateOneStockSummaryField(&record, true);
    });
    // The list is searched only when it is read again: a run of updates into a long list
    // (an import) would search it once per row.
    if (!written) {
        if (ownTransaction) {
            // Nothing was stored: what this list holds of the goods number is what the file holds.
            if (updateSummary)
                ForgetUnstoredSums(record.品番);
            if (ClsStockData* held = GetStockDataFromGoodsTurn(record.品番))
                static_cast<void>(ReloadStockData(held, true)); // a row that is gone stays as it was
        }
        return false;
    }
    if (updateSummary) {
        if (ClsStockData* held = GetStockDataFromGoodsTurn(record.品番))
            static_cast<void>(ReloadStockData(held, true)); // stored already; a failed reread keeps the old view
    }
    return true;
}

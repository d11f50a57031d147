#include "model/HeldHistory.h"

#include "foundation/dao/CellRows.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "model/ItemHistorySnapshot.h"
#include "model/SalesData.h"
#include "model/WSHistory.h"
#include "model/WarehousingHistory.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace Tavrel {

namespace {

// The order a list is read in: a shipment list by its sales date, a warehousing list by date
// and time.
bool ReadBefore(const ClsSalesData& a, const ClsSalesData& b) { return a.SalesDate < b.SalesDate; }
bool ReadBefore(const ClsWarehousingHistory& a, const ClsWarehousingHistory& b)
{
    return a.Date != b.Date ? a.Date < b.Date : a.Time < b.Time;
}
bool SameKeys(const ClsSalesData& a, const ClsSalesData& b) { return a.SalesDate == b.SalesDate && a.Time == b.Time; }
bool SameKeys(const ClsWarehousingHistory& a, const ClsWarehousingHistory& b)
{
    return a.Date == b.Date && a.Time == b.Time;
}

// Where the merged row made from a list row of that side and ID lies; none when none.
std::optional<std::size_t> MergedRowOf(const std::vector<ClsWSHistory>& merged, bool shipment, const UnicodeString& id)
{
    for (std::size_t i = merged.size(); i-- > 0;)
        if (merged[i].IsShipment == shipment && merged[i].ID == id)
            return i;
    return std::nullopt;
}

// Whether a merged row ties in every key of the order with a row beside it: their order is
// then the engine's, which only a reading tells.
bool TiesInMerged(const std::vector<ClsWSHistory>& merged, std::size_t i)
{
    const auto ties = [](const ClsWSHistory& a, const ClsWSHistory& b) { return !(a < b) && !(b < a); };
    return (i > 0 && ties(merged[i - 1], merged[i])) || (i + 1 < merged.size() && ties(merged[i], merged[i + 1]));
}

ClsWSHistory MergedFrom(ClsSalesData& row) { return ClsWSHistory::FromSales(row); }
ClsWSHistory MergedFrom(const ClsWarehousingHistory& row) { return ClsWSHistory::FromWarehousing(row); }

// The merged rows made from shipment rows point into the shipment list: after the list moved or
// a row was put in or taken out at `at` (delta +1 or -1), they point where their rows lie now.
void RepointShipments(std::vector<ClsWSHistory>& merged, const ClsSalesData* oldBase, ClsSalesDataList& sales,
                      std::size_t at, int delta)
{
    if (oldBase == sales.data() && (delta == 0 || at + 1 >= sales.size() + (delta < 0 ? 1 : 0)))
        return; // nothing moved
    for (ClsWSHistory& row : merged) {
        if (!row.SalesData)
            continue;
        auto index = static_cast<std::size_t>(row.SalesData - oldBase);
        if (delta > 0 && index >= at)
            ++index;
        else if (delta < 0 && index > at)
            --index;
        row.SalesData = index < sales.size() ? &sales[index] : nullptr;
    }
}

// Puts the rows of that ID as read now (now) into the held list in place of those it holds, and
// the merged row made from it into merged, with the running balance after it. False when that
// cannot be told: rows not matched one to one, or a row taking a date and time another row of
// its side has (their order is the engine's, which only a reading tells).
template <class List>
bool PutRowsOfID(const UnicodeString& goodsTurn, List& held, List& now, const HeldHistory::Written& written,
                 std::vector<ClsWSHistory>& merged)
{
    const UnicodeString& id = written.id;
    // A row under another text of the goods number is none the merge takes.
    if (now.size() > 1 || (now.size() == 1 && (now.front().ID != id || now.front().GoodsTurn != goodsTurn)))
        return false;
    const auto* const oldBase = held.data();
    // A row just added takes its place by the list's order, whatever copy the list holds.
    if (written.added)
        if (const auto copy = std::find_if(held.begin(), held.end(), [&id](const auto& row) { return row.ID == id; });
            copy != held.end() && copy + 1 == held.end())
            held.pop_back();
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < held.size(); ++i)
        if (held[i].ID.compare(id, Qt::CaseInsensitive) == 0)
            at.push_back(i);
    if (at.size() > 1)
        return false;
    const std::optional<std::size_t> was = MergedRowOf(merged, written.shipment, id);
    if (at.empty() == was.has_value() && !written.added)
        return false;
    std::size_t listAt = 0;
    int delta = 0;
    bool sameKeys = false;
    if (now.empty()) {
        if (at.empty())
            return !was;
        listAt = at.front();
        held.erase(held.begin() + static_cast<std::ptrdiff_t>(listAt));
        delta = -1;
    } else if (!at.empty()) {
        listAt = at.front();
        sameKeys = SameKeys(held[listAt], now.front());
        held[listAt] = std::move(now.front());
    } else {
        // After the last row read before it or with it.
        listAt = held.size();
        while (listAt > 0 && ReadBefore(now.front(), held[listAt - 1]))
            --listAt;
        held.insert(held.begin() + static_cast<std::ptrdiff_t>(listAt), std::move(now.front()));
        delta = 1;
    }
    if constexpr (std::is_same_v<List, ClsSalesDataList>)
        RepointShipments(merged, oldBase, held, listAt, delta);
    std::size_t first = merged.size();
    if (was && (!sameKeys || delta != 0)) {
        first = *was;
        merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(*was));
    }
    if (delta >= 0) {
        ClsWSHistory made = MergedFrom(held[listAt]);
        if (sameKeys && was) {
            first = *was;
            merged[*was] = std::move(made);
        } else {
            const auto place = std::upper_bound(merged.begin(), merged.end(), made);
            const auto index = static_cast<std::size_t>(place - merged.begin());
            merged.insert(place, std::move(made));
            if (TiesInMerged(merged, index))
                return false;
            first = std::min(first, index);
        }
    }
    SetRunningBalance(merged, first);
    return true;
}

} // namespace

std::optional<HeldHistory::Mark> HeldHistory::MarkNow(const UnicodeString& goodsTurn)
{
    Mark mark;
    mark.goods = goodsTurn;
    const std::optional<FileStamp> file = FileStampNow();
    if (!file)
        return std::nullopt;
    mark.file = *file;
    // What the lists take of the stock rows they are joined with.
    const UnicodeString sql = QStringLiteral("SELECT 商品名,商品ID,原価,保管場所 FROM 在庫データ WHERE 品番=")
                              + QuotedSqlText(goodsTurn);
    if (!ReadCellRows(DB, sql, [](const CellTitles&) {}, [&mark](const CellRow& row) {
            UnicodeString joined;
            for (std::uint32_t c = 1; c <= 4; ++c)
                joined += QString::fromUtf8(row.Utf8(c)) + u'\x1f';
            mark.stockRows.push_back(joined);
        }))
        return std::nullopt;
    mark.bounds = Srchs.PurchaseDateMin + u'\x1f' + Srchs.PurchaseDateMax;
    return mark;
}

void HeldHistory::Begin(const UnicodeString& goodsTurn)
{
    written_.clear();
    mark_ = MarkNow(goodsTurn);
}

void HeldHistory::Forget()
{
    mark_.reset();
    written_.clear();
}

void HeldHistory::BeforeOwnCommit()
{
    beforeCommit_ = ProjectWriteCount();
}

void HeldHistory::OwnCommit(const std::vector<Written>& rows)
{
    const long long before = std::exchange(beforeCommit_, -1);
    if (!mark_ || before != mark_->file.ownWrites || rows.empty()) {
        Forget();
        return;
    }
    mark_->file.ownWrites = ProjectWriteCount();
    written_.insert(written_.end(), rows.begin(), rows.end());
}

bool HeldHistory::TakeOwnWrites(const UnicodeString& goodsTurn, ClsWarehousingHistoryList& wareHist,
                                ClsSalesDataList& sales, std::vector<ClsWSHistory>& merged)
{
    // Whatever comes of it, the lists are taken as read now or read again.
    const std::optional<Mark> held = std::exchange(mark_, std::nullopt);
    const std::vector<Written> written = std::exchange(written_, {});
    if (!held || written.empty() || held->goods != goodsTurn || ProjectWriteCount() != held->file.ownWrites)
        return false;
    // The rows read first, then the file checked: nothing else was written since the lists were
    // read, and their stock rows read as they did.
    std::vector<std::pair<ClsSalesDataList, ClsWarehousingHistoryList>> now(written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const bool read = written[i].shipment ? now[i].first.LoadOfGoodsTurnWithID(goodsTurn, written[i].id)
                                              : now[i].second.LoadWareHistFromGoodsTurnWithID(goodsTurn, written[i].id);
        if (!read)
            return false;
    }
    std::optional<Mark> after = MarkNow(goodsTurn);
    if (!after || after->file != held->file || after->bounds != held->bounds || after->stockRows != held->stockRows)
        return false;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const bool put = written[i].shipment ? PutRowsOfID(goodsTurn, sales, now[i].first, written[i], merged)
                                             : PutRowsOfID(goodsTurn, wareHist, now[i].second, written[i], merged);
        if (!put)
            return false;
    }
    mark_ = std::move(after);
    return true;
}

} // namespace Tavrel

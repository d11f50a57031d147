#pragma once
// The summary sums of stock items: per goods number the sums of its shipments and of its
// warehousing, either for every goods number by one grouped query, or for one goods number
// from its merged history (which honours stocktaking); and the stored summary columns of
// 在庫データ recomputed from the history.
#include "foundation/nsNumber.h"
#include "model/SummaryEntries.h"
#include "platform/vcl/UnicodeString.h"

#include <functional>
#include <unordered_map>
#include <vector>

class ClsStockData;

// One goods number's shipment sums; each unset until a value was added. 出庫数 is what left
// the stock, goods returned to their supplier too; the sales money (販売価格, 手数料, 振込金額,
// 出庫経費, 粗利) leaves out what was no sale (Tavrel::IsSale).
struct ClsShipSummary {
    UnicodeString 品番;
    nsDouble 出庫数;
    nsDouble 出庫経費;
    nsDouble 粗利;
    nsDouble 販売価格;
    nsDouble 振込金額;
    nsDouble 手数料;
};

// One goods number's warehoused quantity.
struct ClsWareSummary {
    UnicodeString 品番;
    nsDouble 入庫数;
};

class ClsShipSummaryList : public SummaryEntries<ClsShipSummary> {
public:
    // Empty goods number: the list becomes the quick sums of every goods number (every
    // shipment counted). Otherwise the goods number's entry becomes its sums from its
    // merged history (quantities only after its last stocktaking), or goes when it has no
    // matching shipment. False, the list unchanged, when the query fails.
    [[nodiscard]] bool SSLoad(const UnicodeString& goodsNumber);
    // SSLoad of each goods number, asking the database for many at once.
    [[nodiscard]] bool SSLoadGoods(const std::vector<UnicodeString>& goodsNumbers);
    ClsShipSummary* GetShipSummary(const UnicodeString& goodsNumber) { return Find(goodsNumber); }
    const ClsShipSummary* GetShipSummary(const UnicodeString& goodsNumber) const { return Find(goodsNumber); }
};

class ClsWareSummaryList : public SummaryEntries<ClsWareSummary> {
public:
    // The same for warehousing: a stocktaking count replaces what came before it.
    [[nodiscard]] bool WSLoad(const UnicodeString& goodsNumber);
    // WSLoad of each goods number, asking the database for many at once.
    [[nodiscard]] bool WSLoadGoods(const std::vector<UnicodeString>& goodsNumbers);
    ClsWareSummary* GetWareSummary(const UnicodeString& goodsNumber) { return Find(goodsNumber); }
    const ClsWareSummary* GetWareSummary(const UnicodeString& goodsNumber) const { return Find(goodsNumber); }
};

namespace Tavrel {

// SSLoad and WSLoad of the empty goods number together: the quick sums of every goods
// number, a goods number of both lists held once. False when a query fails: the ship list
// unchanged when its own query failed, otherwise the ware list.
[[nodiscard]] bool LoadQuickSummaries(ClsShipSummaryList& ships, ClsWareSummaryList& wares);
// The goods number as the lists hold it (the ship list's first), null when neither has it.
const UnicodeString* HeldGoodsNumber(const ClsShipSummaryList& ships, const ClsWareSummaryList& wares,
                                     const UnicodeString& goodsNumber);

// SSLoadGoods and WSLoadGoods together, each goods number's history read once for both.
// False, both lists unchanged, when a query fails.
[[nodiscard]] bool LoadGoodsSummaries(ClsShipSummaryList& ships, ClsWareSummaryList& wares, const std::vector<UnicodeString>& goodsNumbers);

// Whether the stock balance of the sums (warehoused less shipped) equals the record's
// stored 在庫数; when it does not, the sums miss a stocktaking or a filter and the goods
// number's sums must come from its history.
[[nodiscard]] bool StoredStockAgrees(const ClsShipSummaryList& ships, const ClsWareSummaryList& wares, const ClsStockData& record);
// Puts the sums of the record's goods number on its summary fields, as they stand.
void ApplyStockSummary(const ClsShipSummaryList& ships, const ClsWareSummaryList& wares, ClsStockData& record);

// a ⊕ b: the sum when both are set, the set one when only one is, unset when neither.
nsDouble SumOf(const nsDouble& a, const nsDouble& b);
// a ⊖ b: the difference when both are set, a when b is unset, −b when a is unset.
nsDouble DifferenceOf(const nsDouble& a, const nsDouble& b);

// Recomputes and stores the eight summary columns of the record's goods number from its
// history (only 品番 is used; the record is not changed). With ownTransaction the write
// runs in a transaction of its own. False when anything failed on the way.
[[nodiscard]] bool UpdateOneStockSummaryField(const ClsStockData* record, bool ownTransaction);
// The same for each goods number, inside the caller's transaction, their sums and histories
// read many at a time. False when anything failed on the way.
[[nodiscard]] bool UpdateStockSummaryFields(const std::vector<UnicodeString>& goodsNumbers);

} // namespace Tavrel

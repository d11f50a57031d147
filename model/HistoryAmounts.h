#pragma once
// What the summaries take of a warehousing or shipment row: its place in its goods number's
// history and its amounts, without the texts (destinations, addresses, notes) they never read.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <vector>

struct HistoryAmounts {
    UnicodeString GoodsTurn;  // 品番
    UnicodeString Date;       // 日付, a shipment's 販売日
    UnicodeString Time;       // 時刻
    bool IsShipment = false;
    std::int32_t Kind = 0;    // 種別, read as the row's own list reads it
    nsDouble Count;           // 入庫数, a shipment's 出庫数
    nsDouble Cost;            // a warehousing's own 原価, else its stock row's
    nsDouble GrossProfit;     // 粗利 (shipments)
    nsDouble SalesPrice;      // 販売価格
    nsDouble Fee;             // 手数料
    nsDouble TransferAmount;  // 振込金額
    nsDouble ShipmentExpense; // 出庫経費
    bool Counted = true;      // a shipment meets the condition its reader was given
    bool DateUnset = false;   // 日付 and 時刻 hold no value (read as empty texts), as far
    bool TimeUnset = false;   // as their reader tells
};

namespace Tavrel {

// Whether row a comes before row b in its goods number's merged history: by date, time (a row
// without a time before the rows with one), then a warehousing row before a shipment row, each
// as text. Rows equal in all of them keep the order they were read in: sort stably.
bool BeforeInMergedHistory(const HistoryAmounts& a, const HistoryAmounts& b);

// Takes each row a reader reads, in the order it reads them.
using AmountsSink = std::function<void(HistoryAmounts&&)>;

// The amounts of the warehousing rows that ClsWarehousingHistoryList::LoadWareHistOfGoodsTurns
// reads, in its order, added to rows. False when the query cannot be read.
[[nodiscard]] bool ReadWareAmountsOfGoodsTurns(const std::vector<UnicodeString>& goodsTurns,
                                               std::vector<HistoryAmounts>& rows);
// The amounts of the warehousing rows of the goods numbers within the purchase-date bounds
// as the table holds them, whether a stock row holds their goods number or not, in the order
// the engine gives them, added to rows; each Cost is the row's own 原価 (null without one),
// and an unset date or time is told apart from an empty one.
// For a reader that knows the stock rows and joins them itself. False when the query cannot
// be read.
[[nodiscard]] bool ReadOwnWareAmountsOfGoodsTurns(const std::vector<UnicodeString>& goodsTurns,
                                                  std::vector<HistoryAmounts>& rows);
// The same of the one row of the goods number with that ID (none when it lies outside the bounds).
[[nodiscard]] bool ReadOwnWareAmountsOfRow(const UnicodeString& goodsTurn, const UnicodeString& id,
                                           std::vector<HistoryAmounts>& rows);
// The same of every warehousing row within the purchase-date bounds, handed to each in the
// table's own order. False when the table cannot be read.
[[nodiscard]] bool ReadEveryOwnWareAmount(const AmountsSink& each);
// The amounts of every shipment row of the goods numbers, in the order the engine gives them,
// added to rows, each Counted when it meets the condition (an SQL condition on 販売データ;
// empty for every row). False when the query cannot be read.
[[nodiscard]] bool ReadSalesAmountsOfGoodsTurns(const std::vector<UnicodeString>& goodsTurns,
                                                const UnicodeString& condition, std::vector<HistoryAmounts>& rows);
// The same of the one shipment row of the goods number with that ID.
[[nodiscard]] bool ReadSalesAmountsOfRow(const UnicodeString& goodsTurn, const UnicodeString& id,
                                         const UnicodeString& condition, std::vector<HistoryAmounts>& rows);
// The same of every shipment row, handed to each in the table's own order.
[[nodiscard]] bool ReadEverySalesAmount(const UnicodeString& condition, const AmountsSink& each);

} // namespace Tavrel

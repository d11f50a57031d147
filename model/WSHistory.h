#pragma once
// The merged history of warehousing and shipment rows in time order, with the stock
// quantity after each movement.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <vector>

class ClsSalesData;
class ClsSalesDataList;
class ClsWarehousingHistory;
class ClsWarehousingHistoryList;

class ClsWSHistory {
public:
    ClsWSHistory() = default;
    ClsWSHistory(const ClsWSHistory& src) = default;
    ClsWSHistory& operator=(const ClsWSHistory& src) = default;
    // Moved, not copied, when a list grows or is sorted.
    ClsWSHistory(ClsWSHistory&& src) noexcept = default;
    ClsWSHistory& operator=(ClsWSHistory&& src) noexcept = default;
    ~ClsWSHistory() = default;
    void CopyMe(const ClsWSHistory& src) { *this = src; }

    // A merged row from a warehousing row (no source row) or from a shipment row.
    static ClsWSHistory FromWarehousing(const ClsWarehousingHistory& row);
    static ClsWSHistory FromSales(ClsSalesData& row);

    // The order of the history: by goods number, date, time (a row without a time before
    // the rows with one), then a warehousing row before a shipment row; each as text.
    // Rows equal in all four keep the order they were merged in.
    bool operator>(const ClsWSHistory& other) const;
    bool operator<(const ClsWSHistory& other) const;

    bool IsShipment = false;
    UnicodeString ID;
    UnicodeString GoodsTurn;         // 品番
    nsLong SerialNumber;             // 通し番号
    UnicodeString GoodsID;           // 商品ID
    UnicodeString ChargePerson;      // 担当者
    UnicodeString StockPlace;        // 保管場所
    UnicodeString TradeName;         // 商品名
    nsDouble Cost;                   // 原価 (a shipment's: of its stock row)
    nsDouble ShipmentCount;          // 出庫数
    UnicodeString Supplier;          // 入庫先
    nsDouble WarehousingCount;       // 入庫数
    nsDouble StockCount;             // 在庫数: the running balance after the row
    nsDouble ShipmentExpense;        // 出庫経費
    nsDouble SalesPrice;             // 販売価格
    nsDouble Fee;                    // 手数料
    nsDouble TransferAmount;         // 振込金額
    UnicodeString Date;              // 日付 (a shipment's 販売日)
    nsDouble GrossProfit;            // 粗利
    UnicodeString ShipmentName;      // 出庫先
    UnicodeString ShipmentInfo;      // 出庫情報
    UnicodeString ZipCode;           // 郵便番号
    UnicodeString Address;           // 住所
    UnicodeString Address2;          // 住所２
    UnicodeString Phone;             // 電話番号
    UnicodeString Fax;               // FAX番号
    UnicodeString Mail;              // メール
    UnicodeString Remarks;           // 備考
    UnicodeString Time;              // 時刻
    std::int32_t Kind = 0;           // 種別, of the table the row came from
    UnicodeString Addition1;         // 追加１
    UnicodeString Addition2;         // 追加２
    // The shipment row it was made from, in the list passed to the merge; valid only while
    // that list is neither reloaded nor changed.
    ClsSalesData* SalesData = nullptr;
};

namespace Tavrel {

// Fills history with the rows of goodsTurn (every row when empty) of both lists, sorted by
// the order above, each with the running balance: from 0 at each goods number's first row,
// a shipment lowers it by its quantity, a stocktaking row sets it to its count, any other
// warehousing row raises it by its quantity (an unset quantity counts as 0). The lists are
// read, not changed; the shipment rows are linked by pointer. True.
[[nodiscard]] bool MixWarehousingHistoryAndSalesDataList(std::vector<ClsWSHistory>& history, const UnicodeString& goodsTurn,
                                           ClsWarehousingHistoryList& wareHist, ClsSalesDataList& sales);

// Sets the running balance of the rows from first on as the merge above sets it, going on from
// the balance of the row before.
void SetRunningBalance(std::vector<ClsWSHistory>& history, std::size_t first);

// Whether a merged row adds to the total of the history column with that id (OFldDef), as
// every history's totals row sums it. A stocktaking adds nothing: its count is the stock
// found, not an intake. What left the stock adds to 出庫数 and 出庫金額 whatever its kind, so
// that the totals add up to the balance; a shipment that is no sale (goods returned to their
// supplier) adds nothing to the sales money.
[[nodiscard]] bool AddsToHistoryTotal(const ClsWSHistory& row, int id);

} // namespace Tavrel

#pragma once
// One search condition, a row of 検索条件マスタ in memory: a search ID and the optional
// bounds and texts over the stock list's columns. Unset is nsLong's and nsDouble's unset
// value and the empty text. The unit has no column: it lives in memory only.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

class ClsSrchCond {
public:
    UnicodeString SrchID;            // 検索ID: where the condition was last saved
    nsLong Inventory;                // 棚卸
    nsLong SerialNumberMin;          // 通し番号下限
    nsLong SerialNumberMax;          // 通し番号上限
    UnicodeString GoodsID;           // 商品ID
    UnicodeString GoodsTurn;         // 品番
    UnicodeString TradeName;         // 商品名
    UnicodeString Explanation;       // 商品説明
    UnicodeString URL;               // URL
    UnicodeString Remarks;           // 備考
    UnicodeString Addition1;         // 追加１
    UnicodeString Addition2;         // 追加２
    UnicodeString Addition3;         // 追加３
    UnicodeString Addition4;         // 追加４
    UnicodeString StockPlace;        // 保管場所
    UnicodeString ChargePerson;      // 担当者
    nsLong PurchaseCountMin;         // 仕入数下限
    nsLong PurchaseCountMax;         // 仕入数上限
    nsDouble PurchaseMin;            // 下限_仕入
    nsDouble PurchaseMax;            // 上限_仕入
    nsDouble PurchaseTaxMin;         // 仕入れ税下限
    nsDouble PurchaseTaxMax;         // 仕入れ税上限
    nsDouble Expense1Min;            // 経費１下限
    nsDouble Expense1Max;            // 経費１上限
    nsDouble Expense2Min;            // 経費２下限
    nsDouble Expense2Max;            // 経費２上限
    nsDouble CostMin;                // 下限_原価
    nsDouble CostMax;                // 上限_原価
    nsDouble PlannedPriceMin;        // 下限_予定価格
    nsDouble PlannedPriceMax;        // 上限_予定価格
    UnicodeString PurchaseDateMin;   // 下限_仕入日
    UnicodeString PurchaseDateMax;   // 上限_仕入日
    UnicodeString FirstPurchaseDateMin; // 下限_初回仕入日
    UnicodeString FirstPurchaseDateMax; // 上限_初回仕入日
    nsLong StockCountMin;            // 在庫数下限
    nsLong StockCountMax;            // 在庫数上限
    nsLong ShipmentCountMin;         // 出庫数下限
    nsLong ShipmentCountMax;         // 出庫数上限
    nsDouble StockAmountMin;         // 在庫金額下限
    nsDouble StockAmountMax;         // 在庫金額上限
    nsDouble FeeMin;                 // 手数料 range (stored as 振込金額下限)
    nsDouble FeeMax;
    nsDouble SalesPriceMin;          // 販売価格下限
    nsDouble SalesPriceMax;          // 販売価格上限
    nsDouble TransferAmountMin;      // 振込金額 range (stored as 手数料下限)
    nsDouble TransferAmountMax;
    nsDouble GrossProfitMin;         // 粗利下限
    nsDouble GrossProfitMax;         // 粗利上限
    nsDouble ShipmentExpenseMin;     // 出庫経費下限
    nsDouble ShipmentExpenseMax;     // 出庫経費上限
    UnicodeString ShipmentName;      // 出庫先
    UnicodeString SalesDateMin;      // 販売日下限
    UnicodeString SalesDateMax;      // 販売日上限
    UnicodeString Supplier;          // 仕入先
    UnicodeString Unit;              // 単位 (memory only)
    nsLong OrderPointCheck;          // 発注点チェック
    nsLong OrderPointMin;            // 発注点下限
    nsLong OrderPointMax;            // 発注点上限
    nsLong OrderQuantityMin;         // 発注量下限
    nsLong OrderQuantityMax;         // 発注量上限

    // Copies every condition field of other; this record keeps its own search ID, so a
    // condition put aside and back stays saved where it was.
    void _CopyMe(const ClsSrchCond& other);
};

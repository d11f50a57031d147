#pragma once
// The goods master (table 商品マスタ): the project's catalogue of item definitions, one
// row per goods ID, that new stock is filled from. Each operation runs its SQL on the
// open project database DB at once and keeps no state of its own.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

#include <optional>
#include <vector>

class ClsStockData;

// One goods master row, copied by value. A new record has empty texts and unset numbers.
struct typGoodsMasterData {
    UnicodeString GoodsID;   // 商品ID, the logical key
    UnicodeString TradeName; // 商品名
    UnicodeString PrdExplan; // 商品説明
    UnicodeString URL;
    UnicodeString Note;      // 備考
    nsDouble StockingFee;    // 仕入
    nsDouble StockingTax;    // 仕入税
    nsDouble PlannedPrice;   // 予定価格
    UnicodeString Photo1;    // 写真１..３: references of stored images or movies
    UnicodeString Photo2;
    UnicodeString Photo3;
    UnicodeString ExStr1;    // 追加１..４
    UnicodeString ExStr2;
    UnicodeString ExStr3;
    UnicodeString ExStr4;
    UnicodeString StockPlace;   // 保管場所
    UnicodeString SupplierName; // 仕入先
    UnicodeString ChargePerson; // 担当者
    UnicodeString Unit;         // 単位
};

namespace Tavrel {

// Every row, in the order of SortGoodsMasterList (a key counts when its direction is not
// 0 and it names a column of 商品マスタ). False when the query fails: list untouched.
[[nodiscard]] bool GetGoodsMasterData(std::vector<typGoodsMasterData>& list);

// Empties the list, then loads the rows whose 商品ID or 商品名 matches the pattern in the
// database's LIKE (its wildcards kept). True when a row was found; false for an empty
// pattern (nothing is queried), a failed query or no match.
[[nodiscard]] bool GetGoodsMasterDataFromGoodsID(const UnicodeString& pattern, std::vector<typGoodsMasterData>& list);

// The stored row of exactly the trimmed goods ID: true with the record filled, false when
// no row has it, nullopt when the query fails.
std::optional<bool> GetGoodsMasterRecord(const UnicodeString& goodsID, typGoodsMasterData& record);

// Whether a row has exactly the trimmed goods ID; false also when the query fails.
[[nodiscard]] bool CheckExisitGoodIDFromGoodsMaster(const UnicodeString& goodsID);
// The same, telling a query that failed (nullopt) from a goods ID without a row.
std::optional<bool> GoodsIDInMaster(const UnicodeString& goodsID);

// Saves one record under its trimmed goods ID: updates the row when the ID exists (empty
// fields clear their columns), inserts one otherwise. An empty ID writes nothing and
// answers true; a look-up, a statement or a commit that fails answers false, nothing
// written.
[[nodiscard]] bool UpdateGoodsMaster(const typGoodsMasterData* data);
// The same for the values of a stock row, all nineteen copied.
[[nodiscard]] bool UpdateGoodsMaster(const ClsStockData* stock);

// Deletes the row of the trimmed goods ID; false when no row was deleted. Photo files
// stay where they are.
[[nodiscard]] bool DeleteGoodsMaster(const UnicodeString& goodsID);

// Writes the record's values into every stock row of its trimmed goods ID, one column per
// statement, for the columns whose reflect option is on; photos never, unset numbers not
// (prices truncated to two decimals). A statement that changes no row is fine; one that
// fails rolls the whole reflect back and answers false.
[[nodiscard]] bool UpdateStockInfFromGoodsMaster(const typGoodsMasterData* data);

// The record built from a stock row (operation "save a stock row into the master").
typGoodsMasterData GoodsMasterDataFromStock(const ClsStockData& stock);

} // namespace Tavrel

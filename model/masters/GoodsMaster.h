#pragma once
// The goods master (table 商品マスタ): the project's catalogue of item definitions, one
// row per goods ID, that new stock is filled from. Each operation runs its SQL on the
// open project database DB at once and keeps no state of its own; only the saver of a run
// (GoodsMasterSaver) keeps the goods IDs it has read.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

#include <memory>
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

// What the adding of a new goods master row found.
enum class GoodsMasterAdd { Added, Exists, Failed };
// Inserts the record as the row of its trimmed goods ID when no row has that ID, looked for
// inside the write's transaction: Exists, nothing written, when a row has it (another copy may
// have added it since this copy looked); Failed for an empty ID, a refused begin, a failed
// look-up, statement or commit.
[[nodiscard]] GoodsMasterAdd AddGoodsMaster(const typGoodsMasterData& data);

// What a write of a person's change of a goods master row found.
enum class GoodsMasterChange { Written, Gone, Failed };
// Stores what the person changed of the row of edited's trimmed goods ID, and nothing else:
// every field whose value in `edited` differs from `shown` (prices by value, texts as text) is
// put onto the row as it is stored now, read again inside the write's transaction; every other
// field keeps its stored value. `edited` then holds the row as written. Gone, nothing written
// and no row made, when no row has the goods ID any more.
[[nodiscard]] GoodsMasterChange UpdateChangedGoodsMaster(const typGoodsMasterData& shown, typGoodsMasterData& edited);

// Puts onto `onto` every field whose value in `edited` differs from `shown` (prices by value,
// texts as text), the goods ID aside; every other field of `onto` stays.
void TakeGoodsMasterChanges(const typGoodsMasterData& shown, const typGoodsMasterData& edited,
                            typGoodsMasterData& onto);

// Stores in the master what a person changed of a goods ID's values in a form that showed
// `shown`: the row of edited's trimmed goods ID, read again inside the write's transaction, takes
// the fields UpdateChangedGoodsMaster takes and keeps every other; a goods ID no row has gets its
// row inserted whole from `edited`. An empty goods ID writes nothing and answers true; a refused
// begin, a look-up, a statement or a commit that fails answers false, nothing written. Inside a
// caller's transaction it writes in that transaction.
[[nodiscard]] bool SaveChangedGoodsMaster(const typGoodsMasterData& shown, const typGoodsMasterData& edited);

// Saves a run of records (an import), each whole under its trimmed goods ID: the row of that
// ID, found by the engine's comparison of goods IDs, takes every value of the record (empty
// fields clear their columns); an ID without a row gets one. It works inside a
// transaction its caller holds. The master's goods IDs are read once, at the first use, and
// kept up to date with the rows it inserts, so a new goods ID is neither looked for nor read
// again; each save is one statement, which the engine undoes whole when it fails, so it needs
// no transaction of its own. Nothing else may write the master while it is in use.
class GoodsMasterSaver {
public:
    GoodsMasterSaver();
    ~GoodsMasterSaver();
    GoodsMasterSaver(const GoodsMasterSaver&) = delete;
    GoodsMasterSaver& operator=(const GoodsMasterSaver&) = delete;

    // The stored row of the trimmed goods ID, answered as GetGoodsMasterRecord answers; an ID
    // the master does not hold is answered without a query.
    std::optional<bool> Record(const UnicodeString& goodsID, typGoodsMasterData& record);

    // Saves one record: an empty ID writes nothing and answers true; false when the master's
    // goods IDs could not be read or the statement failed.
    [[nodiscard]] bool Save(const typGoodsMasterData& data);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Deletes the rows of the trimmed goods IDs in one transaction: all of them, or none when the
// begin is refused or a statement or the commit fails. A goods ID no row has (another copy
// deleted it) is no failure. Photo files stay where they are.
[[nodiscard]] bool DeleteGoodsMasters(const std::vector<UnicodeString>& goodsIDs);

// Writes the record's values into every stock row of its trimmed goods ID, one column per
// statement, for the columns whose reflect option is on; photos never, unset numbers not
// (prices truncated to two decimals). A statement that changes no row is fine; one that
// fails rolls the whole reflect back and answers false.
[[nodiscard]] bool UpdateStockInfFromGoodsMaster(const typGoodsMasterData* data);

// The record built from a stock row: the nineteen values a stock row shares with the master.
typGoodsMasterData GoodsMasterDataFromStock(const ClsStockData& stock);

} // namespace Tavrel

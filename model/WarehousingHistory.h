#pragma once
// 入庫履歴: every movement of goods into stock (warehousing, take-backs, stocktaking counts,
// set goods composed, components put back at a division), one row per movement, keyed by
// a GUID.
#include "foundation/dao/BoundRow.h"
#include "foundation/nsNumber.h"
#include "model/RowDeletion.h"
#include "platform/vcl/UnicodeString.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

class TSLtabCL;

// Kinds of 入庫履歴 (種別); any other value is read as warehousing.
enum WareHistKind : std::int32_t {
    whWarehousing = 0,
    whTakeBack = 1,
    whStocktaking = 4, // 入庫数 is the counted quantity, which replaces the running balance
    whComposition = 5,
    whReturnToStock = 8,
};

class ClsWarehousingHistory {
public:
    ClsWarehousingHistory() = default;
    ClsWarehousingHistory(const ClsWarehousingHistory& src) = default;
    ClsWarehousingHistory& operator=(const ClsWarehousingHistory& src) = default;
    // Moved, not copied, when a list grows or is sorted.
    ClsWarehousingHistory(ClsWarehousingHistory&& src) noexcept = default;
    ClsWarehousingHistory& operator=(ClsWarehousingHistory&& src) noexcept = default;
    void CopyMe(const ClsWarehousingHistory& src) { *this = src; }

    // Writes the row into row 1 of table under the column titles of 入庫履歴 (the joined
    // stock columns are not written); true.
    [[nodiscard]] bool SetToLtab(TSLtabCL& table) const;
    // Those columns' titles in their order, and the text the row writes under each, numbers
    // as the table's number cells hold them.
    static constexpr std::size_t kWrittenColumns = 15;
    using WrittenTexts = std::array<UnicodeString, kWrittenColumns>;
    static const std::array<const UnicodeString*, kWrittenColumns>& WrittenTitles();
    [[nodiscard]] WrittenTexts TextsToWrite() const;
    // Year, month and day of the date; false when it is no date.
    [[nodiscard]] bool GetDay(int* year, int* month, int* day) const;

    UnicodeString ID;                // a GUID given when the row is added; the key
    UnicodeString GoodsTurn;         // 品番
    UnicodeString GoodsID;           // 商品ID of the stock row: read, never written
    nsLong SerialNumber;             // 通し番号
    UnicodeString Supplier;          // 入庫先
    nsDouble WarehousingCount;       // 入庫数; the counted quantity of a stocktaking row
    UnicodeString Date;              // 日付, "yyyy/mm/dd"
    UnicodeString Time;              // 時刻, "hhnnss"
    UnicodeString TradeName;         // 商品名 of the stock row: read, never written
    UnicodeString ChargePerson;      // 担当者
    UnicodeString StockPlace;        // 保管場所 of the stock row: read (summary loads), never written
    nsDouble Purchase;               // 仕入
    nsDouble PurchaseTax;            // 仕入税
    nsDouble Expense1;               // 経費１
    nsDouble Expense2;               // 経費２
    nsDouble Cost;                   // 原価
    nsDouble GrossProfit;            // 粗利
    std::int32_t Kind = whWarehousing; // 種別 (WareHistKind); every writer sets it
};

// The insert Add makes of a row, read from the table once for many rows.
class ClsWarehousingInsert {
public:
    // Reads the table's columns; false when they cannot be read.
    [[nodiscard]] bool Prepare();

private:
    friend class ClsWarehousingHistoryList;
    BoundRowInsert insert_;
};

// The rows of 入庫履歴 in list order.
class ClsWarehousingHistoryList : public std::vector<ClsWarehousingHistory> {
public:
    // Replaces the list by rows of 入庫履歴 joined with their stock rows, by date and time.
    // forSummary false: the rows of goodsTurn (every goods number when empty) within the
    // current condition's purchase-date bounds. forSummary true: the whole project or the
    // selected folder by the summary option; goodsTurn and the bounds are not used.
    // False, the list unchanged, when the query cannot be read.
    [[nodiscard]] bool LoadWareHistFromGoodsTurn(const UnicodeString& goodsTurn, bool forSummary);
    // Replaces the list by the rows LoadWareHistFromGoodsTurn(goodsTurn, false) reads now that have
    // that ID, in its order. False, the list unchanged, when the query cannot be read.
    [[nodiscard]] bool LoadWareHistFromGoodsTurnWithID(const UnicodeString& goodsTurn, const UnicodeString& id);
    // Replaces the list by the rows of any of the goods numbers within the current
    // condition's purchase-date bounds, by date and time, as LoadWareHistFromGoodsTurn of
    // each would read them; false, the list unchanged, when the query cannot be read.
    [[nodiscard]] bool LoadWareHistOfGoodsTurns(const std::vector<UnicodeString>& goodsTurns);
    // Replaces the list by the rows of a query result; true.
    [[nodiscard]] bool MakeListFromLtab(TSLtabCL& table);
    // Replaces this list by copies of the source rows of goodsTurn; true.
    [[nodiscard]] bool GetWareHistFromGoodsTurn(const ClsWarehousingHistoryList& source, const UnicodeString& goodsTurn);

    // Inserts the row under a new ID (given to the caller's row as well), in a transaction
    // of its own when ownTransaction, and appends a copy. False, nothing appended, when the
    // database did not take the row.
    [[nodiscard]] bool Add(ClsWarehousingHistory* row, bool ownTransaction);
    // The same with an insert prepared once for many rows.
    [[nodiscard]] bool Add(ClsWarehousingHistory* row, const ClsWarehousingInsert& insert, bool ownTransaction);
    // Writes a person's change of a row read under the write lock: only the columns in which
    // `changed` differs from `stored` (the row as it was read), so that what another copy
    // stored in any other column stays; the list is not changed. There is no write of a whole
    // row. False when the row is stored no more or the write failed.
    [[nodiscard]] static bool UpdateChanged(const ClsWarehousingHistory& stored, const ClsWarehousingHistory& changed);
    // Deletes the row with that ID and removes the first list row with it, the row read again
    // first (inside the caller's transaction): Gone, nothing written, when it is stored no
    // more; Failed, the list unchanged, when it cannot be read or deleted. storedCount, when
    // given, receives the 入庫数 the row held in the file just before (another copy may have
    // changed it since a window read it): a commit adjusts what depends on it by that one.
    [[nodiscard]] Tavrel::RowDeletion Delete(const UnicodeString& id, nsDouble* storedCount = nullptr);
    // The greatest date among the rows, compared as text; empty for an empty list.
    UnicodeString GetLatestDay() const;
};

namespace Tavrel {
// The goods numbers that have at least one stocktaking row; false (set empty) when the
// query cannot be read.
[[nodiscard]] bool getInventoryGoodTurns(std::set<UnicodeString>& goodsTurns);
// Whether the file holds the warehousing row of that ID now; nullopt when it cannot be read.
// Inside a commit, the check that the row a window showed was not cancelled meanwhile.
[[nodiscard]] std::optional<bool> WarehousingRowStored(const UnicodeString& id);
// The row of 入庫履歴 with that ID as it is stored now, read as a window's list reads it: true
// with row filled, false when no such row is stored (or its stock row is gone), none when it
// cannot be read.
[[nodiscard]] std::optional<bool> ReadStoredWarehousingRow(const UnicodeString& id, ClsWarehousingHistory& row);
} // namespace Tavrel

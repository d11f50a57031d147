#pragma once
// 販売データ: every movement of goods out of stock (shipments, returns, set goods shipped
// away at a division, components taken into a set), one row per movement, keyed by goods
// number and GUID.
#include "foundation/dao/BoundRow.h"
#include "foundation/nsNumber.h"
#include "model/RowDeletion.h"
#include "platform/vcl/UnicodeString.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class TSLtabCL;

// Kinds of 販売データ (種別); any other value counts as a shipment.
enum SalesKind : std::int32_t { skShipment = 2, skReturn = 3, skDivision = 6, skComponent = 7 };

class ClsSalesData {
public:
    ClsSalesData() = default;
    ClsSalesData(const ClsSalesData& src) = default;
    ClsSalesData& operator=(const ClsSalesData& src) = default;
    // Moved, not copied, when a list grows or is sorted.
    ClsSalesData(ClsSalesData&& src) noexcept = default;
    ClsSalesData& operator=(ClsSalesData&& src) noexcept = default;
    void _CopyMe(const ClsSalesData& src) { *this = src; }

    // Writes the row into row 1 of table under the column titles of 販売データ (the
    // joined stock columns are not written); true.
    [[nodiscard]] bool SetToLtab(TSLtabCL& table) const;
    // Those columns' titles in their order, and the text the row writes under each: numbers
    // as the table's number cells hold them, 出庫情報 with its line breaks escaped.
    static constexpr std::size_t kWrittenColumns = 24;
    using WrittenTexts = std::array<UnicodeString, kWrittenColumns>;
    static const std::array<const UnicodeString*, kWrittenColumns>& WrittenTitles();
    [[nodiscard]] WrittenTexts TextsToWrite() const;
    // The display text of one history column (an OFldDef id) for export.
    UnicodeString GetItemDataFromID(int id) const;
    // Year, month and day of the sales date; false when it is no date.
    [[nodiscard]] bool GetSalesDay(int* year, int* month, int* day) const;

    UnicodeString GoodsTurn;       // 品番: with ID the key of the row
    UnicodeString ID;              // a GUID given when the row is added
    nsDouble ShipmentCount;        // 出庫数
    nsDouble ShipmentExpense;      // 出庫経費
    nsDouble SalesPrice;           // 販売価格
    nsDouble Fee;                  // 手数料
    nsDouble TransferAmount;       // 振込金額
    UnicodeString SalesDate;       // 販売日, "yyyy/mm/dd"
    UnicodeString Time;            // 時刻, "hhnnss"
    nsDouble GrossProfit;          // 粗利
    UnicodeString ShipmentName;    // 出庫先
    UnicodeString ShipmentInfo;    // 出庫情報: several lines (shown as 出庫先詳細)
    UnicodeString ZipCode;         // 郵便番号
    UnicodeString Address;         // 住所
    UnicodeString Address2;        // 住所２
    UnicodeString Phone;           // 電話番号
    UnicodeString Fax;             // FAX番号
    UnicodeString Mail;            // メール
    UnicodeString Remarks;         // 備考
    UnicodeString ChargePerson;    // 担当者
    UnicodeString TradeName;       // 商品名 of the stock row: read, never written
    UnicodeString StockPlace;      // 保管場所 of the stock row: read, never written
    nsDouble Cost;                 // 原価 of the stock row: read, never written
    UnicodeString GoodsID;         // 商品ID of the stock row: read, never written
    std::int32_t Kind = skShipment; // 種別 (SalesKind); every writer sets it
    nsLong SerialNumber;           // 通し番号
    UnicodeString Addition1;       // 追加１
    UnicodeString Addition2;       // 追加２
};

// The insert AddSales makes of a shipment row, read from the table once for many rows.
class ClsSalesInsert {
public:
    // Reads the table's columns; false when they cannot be read.
    [[nodiscard]] bool Prepare();

private:
    friend class ClsSalesDataList;
    BoundRowInsert insert_;
};

// The rows of 販売データ in list order.

class ClsSalesDataList : public std::vector<ClsSalesData> {
public:
    ClsSalesDataList() = default;
    ClsSalesDataList(const ClsSalesDataList& src) = default;
    ClsSalesDataList& operator=(const ClsSalesDataList& src) = default;
    void _copy(const ClsSalesDataList& src) { *this = src; }

    // Replaces the list by the rows of 販売データ joined with their stock rows, by sales
    // date. With the summary option's whole project on, every row of the project; else the
    // rows of goodsTurn, or of the selected folder when goodsTurn is empty. The bool does not
    // change what is selected. False, the list unchanged, when the query cannot be read.
    [[nodiscard]] bool SalesLoadFromGoodsTurn(const UnicodeString& goodsTurn, bool forSummary);
    // Replaces the list by the rows of these goods numbers alone, whatever the whole-project
    // option, by sales date. False, the list unchanged, when the query cannot be read.
    [[nodiscard]] bool LoadOfGoodsTurns(const std::vector<UnicodeString>& goodsTurns);
    // Replaces the list by the rows LoadOfGoodsTurns({goodsTurn}) reads now that have that ID, in
    // its order. False, the list unchanged, when the query cannot be read.
    [[nodiscard]] bool LoadOfGoodsTurnWithID(const UnicodeString& goodsTurn, const UnicodeString& id);
    // Replaces the list by the rows of a query result; true.
    [[nodiscard]] bool MakeListFromLtab(TSLtabCL& table);
    // Reloads this list with the rows of goodsTurn alone, whatever the whole-project option,
    // and copies them into out; true when there was at least one.
    [[nodiscard]] bool GetSalesDataFromGoodsTurn(const UnicodeString& goodsTurn, std::vector<ClsSalesData>& out);
    // Whether 販売データ holds a row of goodsTurn joined with its stock row, whatever the
    // whole-project option; no list is read into or changed. False when it cannot be asked.
    [[nodiscard]] static bool HasRowsOfGoodsTurn(const UnicodeString& goodsTurn);
    // Replaces this list by copies of the source rows of goodsTurn; true.
    [[nodiscard]] bool SalesGetFromGoodsTurn(const ClsSalesDataList& source, const UnicodeString& goodsTurn);

    // Inserts the row under a new ID (given to the caller's row as well), in a transaction
    // of its own when ownTransaction, and appends a copy. False, nothing appended, when the
    // database did not take the row.
    [[nodiscard]] bool AddSales(ClsSalesData* row, bool ownTransaction);
    // The same with an insert prepared once for many rows.
    [[nodiscard]] bool AddSales(ClsSalesData* row, const ClsSalesInsert& insert, bool ownTransaction);
    // Writes a person's change of a row read under the write lock: only the columns in which
    // `changed` differs from `stored` (the row as it was read), found by goods number and ID,
    // so that what another copy stored in any other column stays; the list is not changed.
    // There is no write of a whole row: a row written whole from what a window read would
    // undo what another copy stored since. False when no row was rewritten, or when a shipment
    // would fall under what was taken back of the goods number's shipments as stored now (the
    // reason reported).
    [[nodiscard]] static bool UpdateChanged(const ClsSalesData& stored, const ClsSalesData& changed);
    // Deletes the row found by goods number and ID and removes it from the list, the row read
    // again first (inside the caller's transaction): Gone, nothing written, when it is stored no
    // more; Failed, the list unchanged, when it cannot be read or deleted or the take-backs
    // would be left uncovered (as UpdateChanged).
    [[nodiscard]] Tavrel::RowDeletion Delete(const ClsSalesData* row);

private:
    // Replaces the list by the joined rows that pass filter (all when empty), by sales date.
    [[nodiscard]] bool LoadWhere(const UnicodeString& filter);
};

namespace Tavrel {
// The row of 販売データ of the goods number and ID as it is stored now, with its stock row's
// columns: true with row filled, false when no such row is stored (or its stock row is gone),
// none when it cannot be read.
[[nodiscard]] std::optional<bool> ReadStoredSalesRow(const UnicodeString& goodsTurn, const UnicodeString& id,
                                                     ClsSalesData& row);

// Whether 販売データ holds the row of the goods number and ID now, whether or not its stock row
// is stored; none when it cannot be read.
[[nodiscard]] std::optional<bool> SalesRowStored(const UnicodeString& goodsTurn, const UnicodeString& id);

// The same deletion on the global list Sales.
[[nodiscard]] RowDeletion DeleteSalesData(const ClsSalesData* row);

// The kind of a row of 販売データ as the program takes it, from its stored 種別: an empty one
// (a row written before the column was filled) is a shipment. Every reader, sum and check
// of a row's kind reads it so, in C++ or, through SalesKindSql, in SQL.
std::int32_t SalesKindOf(const nsLong& stored);
// Whether a row of that kind is a sale. Goods returned to their supplier are none: their
// quantity left the stock (出庫数, and 出庫金額 at the cost) like any shipment's, but they
// bring no sales money (販売価格, 手数料, 振込金額, 出庫経費, 粗利).
bool IsSale(std::int32_t kind);

// The two in SQL, on the row of `table` (the table's name or its alias in the statement):
// the row's kind as SalesKindOf reads it, and the condition that the row is a sale.
UnicodeString SalesKindSql(const UnicodeString& table);
UnicodeString IsSaleSql(const UnicodeString& table);
// A column of 販売データ as the sums of sales money take it: null in a row that is no sale.
UnicodeString SoldColumn(const char16_t* column);
// 出庫数 of a row that is no sale (a return to the supplier), null in every sale.
UnicodeString ReturnedCountColumn();
} // namespace Tavrel

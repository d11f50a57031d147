#pragma once
// The stock, warehousing and shipment rows of many goods numbers, read by one pass over each
// table rather than by a query for each hundred of them, which looks every row up by its
// place again. Each goods number is handed the rows its own queries would read, in the same
// order.
#include "model/HistoryAmounts.h"
#include "model/StockSummary.h"

#include <QHash>

#include <array>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace Tavrel {

class CellRow;

class HistoryPool {
public:
    // Whether reading the tables whole costs less than asking for this many goods numbers
    // a hundred at a time; false also when the tables' size cannot be read. The sizes read
    // make room for Read's rows.
    [[nodiscard]] bool Pays(std::size_t goods);
    // Reads the rows of the goods numbers: their warehousing rows within the purchase-date
    // bounds, as ReadOwnWareAmountsOfGoodsTurns reads them, and their shipment rows, each
    // Counted by the condition. False when a table cannot be read.
    [[nodiscard]] bool Read(const std::vector<UnicodeString>& goods, const UnicodeString& shipmentCondition);
    // Adds the rows of a goods number given to Read to rows: its warehousings, then its
    // shipments, each in the table's order. Its rows are handed over once.
    void Take(const UnicodeString& goods, std::vector<HistoryAmounts>& rows);
    // Whether a query for the goods number would also read rows under another text that the
    // case-blind comparison takes for it; also for one the pool does not hold.
    [[nodiscard]] bool ReadsOtherTexts(const UnicodeString& goods) const;

    // A stock row of a goods number: its 原価 as a cell and as the warehousing list reads it,
    // and where it lies.
    struct StockRow {
        nsDouble cost;
        nsDouble wareCost;
        std::int64_t rowid = 0;
        std::uint32_t next = 0;
    };
    // The columns a stock row is read by, 品番 first, and the row read from them: the pool and
    // a query for some goods numbers read a row alike.
    static constexpr const char16_t* kStockRowColumns = u"品番,原価,rowid";
    [[nodiscard]] static StockRow ReadStockRow(const CellRow& row);
    // The stock rows of a goods number given to Read, in the table's order, when they are all
    // that a query for it would read; none when it would also read rows under another text.
    [[nodiscard]] std::optional<std::vector<StockRow>> StockRowsOf(const UnicodeString& goods) const;

private:
    // A row kept small: its texts as places among the goods numbers and texts, a shipment's
    // five amounts apart.
    struct Row {
        std::uint32_t goods = 0;
        std::uint32_t date = 0;
        std::uint32_t time = 0;
        std::int32_t kind = 0;
        double count = 0;
        double cost = 0;            // a warehousing's own 原価
        std::uint32_t amounts = 0;  // a shipment's, in amounts_
        std::uint32_t next = kNone; // the goods number's next row
        std::uint8_t flags = 0;
    };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    enum Flag : std::uint8_t { kShipment = 1, kCounted = 2, kDateUnset = 4, kTimeUnset = 8 };

    [[nodiscard]] bool ReadStockRows();
    void Keep(HistoryAmounts&& row);
    // The text's place among texts_, tried first at the last one of its column.
    std::uint32_t TextPlace(const UnicodeString& text, std::optional<std::uint32_t>& last);

    QHash<UnicodeString, std::uint32_t> places_;                             // the goods numbers
    std::unordered_map<UnicodeString, std::uint32_t, GoodsTurnHash> folds_;  // their texts as the store compares them
    std::unordered_set<UnicodeString, GoodsTurnHash> othersMet_;             // texts of no goods number
    std::unordered_set<UnicodeString, GoodsTurnHash> alikeFolds_;      // of two goods numbers
    std::unordered_set<UnicodeString, GoodsTurnHash> otherTextFolds_;  // of movements under another text
    std::unordered_set<UnicodeString, GoodsTurnHash> otherStockFolds_; // of stock rows under another text
    QHash<UnicodeString, std::uint32_t> textPlaces_;
    std::vector<UnicodeString> texts_;
    std::vector<Row> rows_;                        // in the order read
    std::vector<std::uint32_t> firsts_, lasts_;    // each goods number's first and last row
    std::vector<std::array<double, 5>> amounts_;   // 粗利, 販売価格, 手数料, 振込金額, 出庫経費
    std::vector<StockRow> stockRows_;              // in the order read
    std::vector<std::uint32_t> stockFirsts_;       // each goods number's first stock row
    std::size_t wareRowsAbout_ = 0;                // as Pays read them
    std::size_t salesRowsAbout_ = 0;
    struct {
        const UnicodeString* goods = nullptr; // a key of places_
        std::uint32_t place = 0;
        std::optional<std::uint32_t> date, time;
    } last_; // what the row read before held
};

} // namespace Tavrel

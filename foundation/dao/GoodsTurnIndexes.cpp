#include "foundation/dao/GoodsTurnIndexes.h"

#include "foundation/dao/HistoryRowForms.h"
#include "foundation/dao/nsDAO.h"
#include "platform/vcl/Format.h"

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

// The condition of a summary index as its definition writes it (the column alone).
UnicodeString HoldsEveryText(QStringView column) { return vcl::Format(u"[%s] >= ''", column); }

// A condition true of every row, named only by a statement that reads a whole table in
// its index's order.
UnicodeString HoldsEveryRow(QStringView column) { return vcl::Format(u"typeof([%s]) IS NOT NULL", column); }

UnicodeString OtherFormIndex(bool shipments)
{
    return shipments ? u"販売データ_品番他形式"_s : u"入庫履歴_品番他形式"_s;
}

} // namespace

bool EnsureGoodsTurnIndexes()
{
    const struct {
        const char16_t* name;
        const char16_t* table;
        const char16_t* column;
    } indexes[] = {
        {u"在庫データ_品番", u"在庫データ", u"品番"},
        {u"販売データ_品番", u"販売データ", u"品番"},
        {u"入庫履歴_品番", u"入庫履歴", u"品番"},
        {u"群体マスタ_親品番", u"群体マスタ", u"親品番"},
        {u"群体マスタ_子品番", u"群体マスタ", u"子品番"},
        // The goods master is looked up by its ID for every row an import or a save writes.
        {u"商品マスタ_商品ID", u"商品マスタ", u"商品ID"},
    };
    bool all = true;
    // A movement row is found by its ID and goods number (a change, a cancel, a row read back):
    // through its ID, not among every row of its goods number. The ID leads, so that a statement
    // that names the goods number alone is planned as before.
    for (const char16_t* table : {u"販売データ", u"入庫履歴"})
        all = DB.ExecuteCount(vcl::Format(u"CREATE INDEX IF NOT EXISTS [%s_ID] ON [%s] ([ID],[品番])", table, table))
                  .has_value()
              && all;
    for (const auto& index : indexes)
        all = DB.ExecuteCount(vcl::Format(u"CREATE INDEX IF NOT EXISTS [%s] ON [%s] ([%s])", index.name, index.table,
                                          index.column))
                  .has_value()
              && all;
    // The summaries' indexes: each period's movements are read by their date from an index
    // holding the summed columns, and each item's cost by its goods number. Each holds the rows
    // of its condition alone.
    const struct {
        const char16_t* name;
        const char16_t* table;
        const char16_t* columns;
        UnicodeString condition;
    } partialIndexes[] = {
        {u"在庫データ_原価集計", u"在庫データ", u"[品番],[原価],[フォルダＩＤ]", HoldsEveryText(u"品番")},
        {u"販売データ_日付種別集計", u"販売データ", u"[販売日],[品番],[出庫数],[振込金額],[粗利],[種別]", HoldsEveryText(u"販売日")},
        {u"入庫履歴_日付種別集計", u"入庫履歴", u"[日付],[品番],[入庫数],[種別]", HoldsEveryText(u"日付")},
        // The ABC analysis of the movements and the month summary's carry-over: the stock's
        // names in order with each item's cost and folder, and each item's movements with
        // their date and summed columns.
        {u"在庫データ_商品名集計", u"在庫データ", u"[商品名],[品番],[原価],[フォルダＩＤ]", HoldsEveryText(u"品番")},
        // Each item's shipment sums at the opening too: the index holds every summed column, so
        // that they are read from it alone and not from the rows spread over the whole table;
        // with the time last, so that one item's sums in the order of its history (a commit's)
        // are read from it alone as well.
        {u"販売データ_品番売上時刻集計", u"販売データ",
         u"[品番],[販売日],[出庫数],[振込金額],[粗利],[種別],[販売価格],[手数料],[出庫経費],[時刻]", HoldsEveryText(u"品番")},
        // The carry-over of the month summary, each item's warehousings before a date; each
        // item's warehoused count at the opening; and with the time, a commit's sums of one item.
        {u"入庫履歴_品番種別時刻集計", u"入庫履歴", u"[品番],[日付],[入庫数],[種別],[時刻]", HoldsEveryText(u"品番")},
        // The list of every movement of the project, in the order of its dates: its first rows
        // come without the whole table sorted before them.
        {u"販売データ_販売日一覧", u"販売データ", u"[販売日]", HoldsEveryRow(u"販売日")},
        {u"入庫履歴_日付時刻一覧", u"入庫履歴", u"[日付],[時刻]", HoldsEveryRow(u"日付")},
    };
    // The movements' summary indexes hold their kind, which the sums tell apart (a stocktaking
    // brings nothing in, a return to the supplier is no sale); those made without it go, and
    // so does the shipments' one made without every summed column, and each item's own made
    // without the time.
    for (const char16_t* replaced : {u"販売データ_日付集計", u"入庫履歴_日付集計", u"販売データ_品番集計", u"入庫履歴_品番集計",
                                     u"販売データ_品番種別集計", u"販売データ_品番売上集計", u"入庫履歴_品番種別集計"})
        all = DB.ExecuteCount(vcl::Format(u"DROP INDEX IF EXISTS [%s]", replaced)).has_value() && all;
    for (const auto& index : partialIndexes)
        all = DB.ExecuteCount(vcl::Format(u"CREATE INDEX IF NOT EXISTS [%s] ON [%s] (%s) WHERE %s", index.name,
                                          index.table, index.columns, index.condition))
                  .has_value()
              && all;
    // The month summary's correction at each stocktaking reads the counts alone. The index also
    // holds the goods number's summary condition, so that a statement asking for stocktaking
    // rows alone keeps its plan and row order.
    all = DB.ExecuteCount(vcl::Format(u"CREATE INDEX IF NOT EXISTS [入庫履歴_棚卸集計] ON [入庫履歴] ([品番],[日付],[時刻],[入庫数])"
                                      u" WHERE [種別]=%d AND %s",
                                      kStocktakingKind, HoldsEveryText(u"品番")))
              .has_value()
          && all;
    // The movement rows of an item holding a value in another form than the program's own,
    // found in one look-up before the engine is trusted with the item's sums.
    for (const bool shipments : {true, false})
        all = DB.ExecuteCount(vcl::Format(u"CREATE INDEX IF NOT EXISTS [%s] ON [%s] ([品番]) WHERE %s", OtherFormIndex(shipments),
                                          shipments ? u"販売データ" : u"入庫履歴", OtherFormCondition(shipments)))
                  .has_value()
              && all;
    return all;
}

UnicodeString SummaryIndexCondition(const UnicodeString& table, const UnicodeString& column)
{
    return table + u'.' + HoldsEveryText(column);
}

UnicodeString WholeListIndexCondition(const UnicodeString& table, const UnicodeString& column)
{
    return vcl::Format(u"typeof(%s.[%s]) IS NOT NULL", table, column);
}

UnicodeString StocktakingIndexCondition()
{
    return vcl::Format(u"入庫履歴.[種別]=%d AND %s", kStocktakingKind, SummaryIndexCondition(u"入庫履歴"_s, u"品番"_s));
}

} // namespace Tavrel

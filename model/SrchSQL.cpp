/*
 * Builds the text of the stock list's SELECT; the statement is not run here. MakeSrchSQL first
 * limits the rows by folder, then has ConditionClauses turn the fields of Srchs into clauses held
 * by a Clauses object. Two more Clauses objects gather the conditions on the sales and warehousing
 * histories, which SubSelect wraps as tests on the goods number. OrderClause adds the sort keys
 * last. A field that is not set adds no clause, and Srchs and the sort settings are read afresh at
 * each call.
 */
#include "model/SrchSQL.h"

#include "foundation/dao/SqlQuoting.h"
#include "model/Globals.h"
#include "model/MovementColumns.h"
#include "model/SrchCondFields.h"
#include "model/SrchCondTable.h"
#include "model/StockFolderList.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <vector>

namespace Tavrel {

namespace {

using C = ClsSrchCond;

// Clauses each followed by one blank, "AND " before all but the first.
UnicodeString Joined(const QStringList& clauses)
{
    UnicodeString text;
    // Clauses a and b give "a AND b ". The blank at the end separates the text from an ORDER BY
    // that follows directly when neither history has a clause.
    for (qsizetype i = 0; i < clauses.size(); ++i)
        text += (i ? u"AND "_qs : UnicodeString()) + clauses[i] + u' ';
    return text;
}

// Collects the clauses for one condition. Callers name the fields by member pointer, so the test
// for an unset field sits in Like and Range and not at each call. The condition is held by
// reference and must outlive the object.
class Clauses {
public:
    explicit Clauses(const ClsSrchCond& cond) : cond_(cond) {}

    QStringList& List() { return list_; }

    // For a field holding AB, StartsWith gives LIKE 'AB*', Contains gives LIKE '*AB*' and Whole
    // gives LIKE 'AB'. Whole still uses LIKE, so a wildcard typed by the user works there too.
    void StartsWith(DFldDef column, UnicodeString C::*field) { Like(column, field, {}, u"*"_qs); }
    void Contains(DFldDef column, UnicodeString C::*field) { Like(column, field, u"*"_qs, u"*"_qs); }
    void Whole(DFldDef column, UnicodeString C::*field) { Like(column, field, {}, {}); }

    void WholeRange(DFldDef column, nsLong C::*lower, nsLong C::*upper)
    {
        Range(StockFieldName(column), (cond_.*lower).ToStr(), (cond_.*upper).ToStr());
    }
    void MoneyRange(DFldDef column, nsDouble C::*lower, nsDouble C::*upper)
    {
        Range(StockFieldName(column), SrchMoneyText(cond_.*lower), SrchMoneyText(cond_.*upper));
    }
    void DateRange(const UnicodeString& column, UnicodeString C::*lower, UnicodeString C::*upper)
    {
        const UnicodeString& low = cond_.*lower;
        const UnicodeString& high = cond_.*upper;
        // An empty bound is passed on unquoted, because quoting would make it a text of two
        // apostrophes, which Range would take for a bound that is set.
        Range(column, low.isEmpty() ? low : QuotedSqlText(low), high.isEmpty() ? high : QuotedSqlText(high));
    }
    void Add(const UnicodeString& clause) { list_ << clause; }

private:
    void Like(DFldDef column, UnicodeString C::*field, const UnicodeString& before, const UnicodeString& after)
    {
        // The field is tested before the wildcards are added; afterwards the pattern of an empty
        // field would no longer be empty.
        if (!(cond_.*field).isEmpty())
            list_ << StockFieldName(column) + u" LIKE "_qs + QuotedSqlText(before + cond_.*field + after);
    }
    // Bounds are given as they go into the statement; an empty one is unset.
    void Range(const UnicodeString& column, const UnicodeString& lower, const UnicodeString& upper)
    {
        // Both ends are included: 5 and 10 give BETWEEN 5 AND 10, 5 alone gives >= 5, and 10 alone
        // gives <= 10. Bounds are not put in order here.
        if (!lower.isEmpty() && !upper.isEmpty())
            list_ << column + u" BETWEEN "_qs + lower + u" AND "_qs + upper;
        else if (!lower.isEmpty())
            list_ << column + u" >= "_qs + lower;
        else if (!upper.isEmpty())
            list_ << column + u" <= "_qs + upper;
    }

    const ClsSrchCond& cond_;
    QStringList list_;
};

UnicodeString FolderClause(int32_t folderID)
{
    const UnicodeString column = u"フォルダＩＤ"_qs;
    const auto term = [&column](int32_t id) { return column + u'=' + QString::number(id); };
    std::vector<int32_t> ids;
    if (ColorInf.STOCKGRID_WIDTHCHILDFOLDER)
        MakeChildFolders(folderID, ids);
    // With the child folder setting off, ids stays empty and the folder's own ID is used. This
    // path skips the filter below, so the trash folder can be listed when it is the one selected.
    if (ids.size() <= 1)
        return term(folderID);
    QStringList terms;
    for (const int32_t id : ids) {
        const ClsStockFolderData* entry = GetStockFolderDataFromID(id);
        // Leaves out IDs without folder data, the trash and virtual folders. IDs 3, 4 and 5 with 4
        // virtual give (フォルダＩＤ=3 OR フォルダＩＤ=5).
        if (entry && id != kTrashFolderID && entry->VIRTUAL.isEmpty())
            terms << term(id);
    }
    // The parentheses are needed because AND binds tighter than OR: without them the clauses that
    // follow would apply to the last folder only.
    return u'(' + terms.join(u" OR "_qs) + u')';
}

void ConditionClauses(const ClsSrchCond& s, Clauses& c)
{
    // A null field adds nothing. Value 1 asks for 棚卸 = 1; another value also takes rows where 棚卸
    // is null, since a test for 0 alone would miss them. The parentheses keep the "or" inside the
    // AND chain.
    if (!s.Inventory.IsNull())
        c.Add(s.Inventory.value == 1 ? u"棚卸 = 1"_qs : u"(棚卸 = 0 or 棚卸 is null)"_qs);
    c.StartsWith(dfGoodsTurn, &C::GoodsTurn);
    c.WholeRange(dfSerialNumber, &C::SerialNumberMin, &C::SerialNumberMax);
    c.StartsWith(dfGoodsID, &C::GoodsID);
    c.Contains(dfTradeName, &C::TradeName);
    c.Contains(dfExplanation, &C::Explanation);
    c.Contains(dfURL, &C::URL);
    c.Contains(dfRemarks, &C::Remarks);
    c.Contains(dfAddition1, &C::Addition1);
    c.Contains(dfAddition2, &C::Addition2);
    c.Contains(dfAddition3, &C::Addition3);
    c.Contains(dfAddition4, &C::Addition4);
    c.Contains(dfStockPlace, &C::StockPlace);
    c.Contains(dfChargePerson, &C::ChargePerson);
    c.Whole(dfUnit, &C::Unit);
    c.WholeRange(dfPurchaseCount, &C::PurchaseCountMin, &C::PurchaseCountMax);
    c.WholeRange(dfOrderPoint, &C::OrderPointMin, &C::OrderPointMax);
    // Compares two columns of the same row, not a column with a typed value. With 1, a row with
    // stock 3 and order point 5 is listed; with another value it is not. A row where either column
    // is null matches neither way.
    if (!s.OrderPointCheck.IsNull())
        c.Add(StockFieldName(dfStockCount) + (s.OrderPointCheck.value == 1 ? u" <= "_qs : u" > "_qs) +
              StockFieldName(dfOrderPoint));
    c.WholeRange(dfOrderQuantity, &C::OrderQuantityMin, &C::OrderQuantityMax);
    c.MoneyRange(dfPurchaseTax, &C::PurchaseTaxMin, &C::PurchaseTaxMax);
    c.MoneyRange(dfExpense1, &C::Expense1Min, &C::Expense1Max);
    c.MoneyRange(dfExpense2, &C::Expense2Min, &C::Expense2Max);
    c.MoneyRange(dfPurchase, &C::PurchaseMin, &C::PurchaseMax);
    c.MoneyRange(dfPlannedPrice, &C::PlannedPriceMin, &C::PlannedPriceMax);
    c.MoneyRange(dfCost, &C::CostMin, &C::CostMax);
    c.DateRange(StockFieldName(dfFirstPurchaseDate), &C::FirstPurchaseDateMin, &C::FirstPurchaseDateMax);
    c.WholeRange(dfStockCount, &C::StockCountMin, &C::StockCountMax);
    c.WholeRange(dfShipmentCount, &C::ShipmentCountMin, &C::ShipmentCountMax);
    c.MoneyRange(dfStockAmount, &C::StockAmountMin, &C::StockAmountMax);
    c.MoneyRange(dfSalesPrice, &C::SalesPriceMin, &C::SalesPriceMax);
    c.MoneyRange(dfTransferAmount, &C::TransferAmountMin, &C::TransferAmountMax);
    c.MoneyRange(dfFee, &C::FeeMin, &C::FeeMax);
    c.MoneyRange(dfGrossProfit, &C::GrossProfitMin, &C::GrossProfitMax);
    c.MoneyRange(dfShipmentExpense, &C::ShipmentExpenseMin, &C::ShipmentExpenseMax);
    c.Whole(dfSupplier, &C::Supplier);
}

// " AND 品番 IN (SELECT 品番 FROM <table> WHERE <clauses>) ", or nothing without clauses.
UnicodeString SubSelect(const UnicodeString& table, const QStringList& clauses)
{
    // Without this return, goods that have no row in the history table would drop out of the list
    // although nothing was asked of that history.
    if (clauses.isEmpty())
        return {};
    const UnicodeString goods = StockFieldName(dfGoodsTurn);
    // The text starts with AND, so a clause must already stand before it; MakeSrchSQL ensures this
    // with its folder clause.
    return u" AND "_qs + goods + u" IN (SELECT "_qs + goods + u" FROM "_qs + table + u" WHERE "_qs + Joined(clauses) +
           u") "_qs;
}

// Sort names come from the settings, which a user can import: only the name of a column of
// the stock list goes into the statement. Another is left out, and the other keys still sort.
bool IsStockColumn(const UnicodeString& name)
{
    // The whole name must match, in either case. The name goes into ORDER BY unquoted, so an
    // expression or a list of names must not pass.
    return std::any_of(std::begin(DSetsMaster), std::end(DSetsMaster), [&name](const DFldStru& field) {
        return field.GetFieldName().compare(name, Qt::CaseInsensitive) == 0;
    });
}

UnicodeString OrderClause()
{
    QStringList terms;
    const auto term = [](const UnicodeString& field, int32_t direction) {
        // A negative direction sorts descending, others ascending; the callers drop 0, which means
        // no sorting by that key.
        return direction < 0 ? field + u" DESC"_qs : field;
    };
    // The order of the terms is the sort priority: the clicked header first, then the stock
    // margin, then the saved keys.
    const UnicodeString& headerField = GridSortStockList.FldName;
    if (GridSortStockList.Vect != 0 && !headerField.isEmpty() && IsStockColumn(headerField))
        terms << term(headerField, GridSortStockList.Vect);
    // Sorts by stock minus order point: stock 3 with order point 5 gives -2, so ascending order
    // puts the goods furthest below their order point first.
    if (RateInf.LV_SORT_VECT != 0)
        terms << term(u"在庫データ.在庫数-在庫データ.発注点"_qs, RateInf.LV_SORT_VECT);
    // A saved key with the header's field name is skipped, so that the column is not named twice.
    for (const SortKeyStru& key : SortStockList.Keys)
        if (key.Vect != 0 && !key.FldName.isEmpty() && key.FldName != headerField && IsStockColumn(key.FldName))
            terms << term(key.FldName, key.Vect);
    if (terms.isEmpty())
        return {};
    UnicodeString text = u"ORDER BY "_qs;
    for (qsizetype i = 0; i < terms.size(); ++i)
        text += (i ? u", "_qs : UnicodeString()) + terms[i] + u' ';
    return text;
}

} // namespace

UnicodeString MakeSrchSQL(const ClsStockFolderData* folder)
{
    const UnicodeString start = u"SELECT * FROM "_qs + kStockTable;
    // No folder at all (not even the root entry could be read) lists the root.
    const int32_t folderID = !folder || folder->ID.IsNull() ? 0 : folder->ID.value;
    const ClsSrchCond& s = Srchs;
    Clauses main(s);
    if (folder && !folder->VIRTUAL.isEmpty()) {
        // A virtual folder without a condition lists nothing.
        if (GetSrchCondVoid())
            return start + u" WHERE "_qs + StockFieldName(dfGoodsTurn) + u" = '@@@@5553@@@@'"_qs;
        // A virtual folder searches across the folders, not in one of its own, so only the trash
        // is excluded. A row whose folder ID is null fails the <> test as well.
        main.Add(u"フォルダＩＤ<>"_qs + QString::number(kTrashFolderID));
    } else {
        // Either branch adds a clause, so WHERE is never left without one, even when no field of
        // Srchs is set.
        main.Add(FolderClause(folderID));
    }
    ConditionClauses(s, main);

    // Date and shipment name share one subselect, so a single sales row has to satisfy both; two
    // subselects would accept goods where different sales match each.
    Clauses sales(s);
    sales.DateRange(HistoryFieldName(ofSalesDate), &C::SalesDateMin, &C::SalesDateMax);
    if (!s.ShipmentName.isEmpty())
        sales.Add(HistoryFieldName(ofShipmentName) + u" LIKE "_qs + QuotedSqlText(s.ShipmentName + u'*'));
    Clauses warehousing(s);
    warehousing.DateRange(u"日付"_qs, &C::PurchaseDateMin, &C::PurchaseDateMax);

    return start + u" WHERE "_qs + Joined(main.List()) + SubSelect(kSalesTable, sales.List()) +
           SubSelect(kWareHistTable, warehousing.List()) + OrderClause();
}

} // namespace Tavrel

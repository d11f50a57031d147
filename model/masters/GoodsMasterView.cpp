/*
 * Translates the column and search field numbers of the goods master list into stock-list columns
 * and record fields, and tests records against a search. The numbers are positions in the tables
 * below and case labels in the switches, so a change of order has to be made in all of them
 * together. Nothing is kept between calls.
 */
#include "model/masters/GoodsMasterView.h"

namespace Tavrel {

namespace {

// The position is the list column's id: dfPurchase stands at 5, where GoodsMasterCellText gives
// StockingFee, and the photos come last, at 16 to 18.
constexpr DFldDef kStockColumns[kGoodsMasterColumns] = {
    dfGoodsID,   dfTradeName, dfExplanation, dfURL,       dfRemarks,    dfPurchase,     dfPurchaseTax,
    dfPlannedPrice, dfAddition1, dfAddition2, dfAddition3, dfAddition4, dfStockPlace,   dfSupplier,
    dfChargePerson, dfUnit,    dfPhoto1,      dfPhoto2,    dfPhoto3};

// Runs parallel to kSearchFields: position 5 is dfAddition1 here and ExStr1 there. If the two
// drift apart, a field searches another text than its label says.
constexpr DFldDef kSearchColumns[kGoodsMasterSearchFields] = {
    dfGoodsID,   dfTradeName, dfExplanation, dfURL,        dfRemarks,  dfAddition1,
    dfAddition2, dfAddition3, dfAddition4,   dfStockPlace, dfSupplier, dfChargePerson};

// Needs an entry for each search field: a missing one would be a null member pointer, which
// MatchesGoodsMasterSearch would dereference.
constexpr UnicodeString typGoodsMasterData::*kSearchFields[kGoodsMasterSearchFields] = {
    &typGoodsMasterData::GoodsID, &typGoodsMasterData::TradeName, &typGoodsMasterData::PrdExplan,
    &typGoodsMasterData::URL,     &typGoodsMasterData::Note,      &typGoodsMasterData::ExStr1,
    &typGoodsMasterData::ExStr2,  &typGoodsMasterData::ExStr3,    &typGoodsMasterData::ExStr4,
    &typGoodsMasterData::StockPlace, &typGoodsMasterData::SupplierName, &typGoodsMasterData::ChargePerson};

} // namespace

DFldDef GoodsMasterStockColumn(int id)
{
    // An id outside the table falls back to the goods ID column instead of reading past the end.
    return id >= 0 && id < kGoodsMasterColumns ? kStockColumns[id] : dfGoodsID;
}

UnicodeString GoodsMasterColumnTitle(int id)
{
    // DSets may hold fewer entries than the column's number, or none; the title then comes from
    // DSetsMaster under the same number.
    const auto stock = static_cast<std::size_t>(GoodsMasterStockColumn(id));
    return stock < DSets.size() ? DSets[stock].GetDispName() : DSetsMaster[stock].GetDispName();
}

UnicodeString GoodsMasterPriceText(const nsDouble& price)
{
    return price.ToStrEX(2, vtTruncate, true);
}

UnicodeString GoodsMasterPhotoRef(const typGoodsMasterData& record, int id)
{
    switch (id) {
    case 16:
        return record.Photo1;
    case 17:
        return record.Photo2;
    case 18:
        return record.Photo3;
    default:
        return {};
    }
}

UnicodeString GoodsMasterCellText(const typGoodsMasterData& record, int id)
{
    switch (id) {
    case 5:
        return GoodsMasterPriceText(record.StockingFee);
    case 6:
        return GoodsMasterPriceText(record.StockingTax);
    case 7:
        return GoodsMasterPriceText(record.PlannedPrice);
    case 8:
        return record.ExStr1;
    case 9:
        return record.ExStr2;
    case 10:
        return record.ExStr3;
    case 11:
        return record.ExStr4;
    case 12:
        return record.StockPlace;
    case 13:
        return record.SupplierName;
    case 14:
        return record.ChargePerson;
    case 15:
        return record.Unit;
    case 16:
    case 17:
    case 18:
        return GoodsMasterPhotoRef(record, id);
    default:
        break;
    }
    constexpr UnicodeString typGoodsMasterData::*kFirst[] = {&typGoodsMasterData::GoodsID, &typGoodsMasterData::TradeName,
                                                            &typGoodsMasterData::PrdExplan, &typGoodsMasterData::URL,
                                                            &typGoodsMasterData::Note};
    // Ids 5 to 18 have returned above, so 0 to 4 index the table and any other id, such as -1 or
    // 19, gives the empty text.
    return id >= 0 && id < 5 ? record.*kFirst[id] : UnicodeString();
}

DFldDef GoodsMasterSearchColumn(int field)
{
    return field >= 0 && field < kGoodsMasterSearchFields ? kSearchColumns[field] : dfGoodsID;
}

bool MatchesGoodsMasterSearch(const typGoodsMasterData& record, const GoodsMasterSearch& search)
{
    // The fields are joined by "and": the first one that fails rejects the record, and a search
    // with only blank fields accepts every record.
    for (int i = 0; i < kGoodsMasterSearchFields; ++i) {
        // A view: a list searched row by row trims the same fields at every row.
        const QStringView wanted = QStringView(search[static_cast<std::size_t>(i)]).trimmed();
        if (wanted.isEmpty())
            continue;
        const UnicodeString& text = record.*kSearchFields[i];
        // With "A1" in the first field, goods ID "A10" passes and "BA1" does not; in any other
        // field "BA1" would pass too. Only the wanted text is trimmed, so a goods ID stored with a
        // leading space fails the first test.
        const bool found = i == 0 ? text.startsWith(wanted, Qt::CaseSensitive) : text.contains(wanted, Qt::CaseSensitive);
        if (!found)
            return false;
    }
    return true;
}

} // namespace Tavrel

/*
 * Holds the installation defaults of the three grids as constant tables, the empty working copies
 * that are filled from them, and the copying of one definition. An entry's position in its table
 * equals its FieldID, so code may index a table by column id; a new column must therefore go in at
 * the same place in the enum and the table, and the count must follow. In the stock list and the
 * history the default rank is the id plus one: dfCost is entry 21 with rank 22. In the goods
 * master both are the same number.
 */
#include "model/FldDef.h"

#include <algorithm>

// Copies field by field, so a field added to DFldStru must be added here too, or the copy keeps
// its old value. The computed GridCol is taken over along with the stored settings.
void DFldStru::CopyMe(const DFldStru& src)
{
    FieldID = src.FieldID;
    DispRank = src.DispRank;
    IsDisp = src.IsDisp;
    GridCol = src.GridCol;
    // The names go through a temporary string, which lives until the call ends. StoreFixedText
    // zeroes the whole array before it copies, so a view straight onto the same array would come
    // out empty if an entry were copied onto itself; the temporary prevents that.
    SetFieldName(src.GetFieldName());
    SetDispName(src.GetDispName());
    DataType = src.DataType;
    Width = src.Width;
    DefWidth = src.DefWidth;
}

namespace {
// Short names for the IsDisp value in the tables below, where each line reads: id, name, data
// type, shown, rank, width. The constructor uses the one name for both FieldName and DispName and
// the one width for both Width and DefWidth, and leaves GridCol at 0.
constexpr bool yes = true;
constexpr bool no = false;
} // namespace

// Columns of money are 60 pixels wide: the Gothic face that stands in for the Windows one
// gives a comma half an em, so "9,999,999" needs 5 pixels more than the 55 it was drawn for.
// The unit column is 45 wide: in that face a unit of three full-width letters (セット) does
// not fit 30 pixels with the cell's margins. The shipped count is as wide as the stock count:
// in 22 pixels its heading could not be printed whole at a readable size.
constinit const DFldStru DSetsMaster[kDSetsCount] = {
    {dfSerialNumber, u"通し番号", dftNumber, no, 1, 55},
    {dfInventory, u"棚卸", dftNumber, no, 2, 22},
    {dfGoodsTurn, u"品番", dftText, yes, 3, 85},
    {dfGoodsID, u"商品ID", dftText, yes, 4, 85},
    {dfStockPlace, u"保管場所", dftText, no, 5, 64},
    {dfSupplier, u"仕入先", dftText, yes, 6, 100},
    {dfChargePerson, u"担当者", dftText, no, 7, 64},
    {dfTradeName, u"商品名", dftText, yes, 8, 128},
    {dfExplanation, u"商品説明", dftText, no, 9, 64},
    {dfURL, u"URL", dftText, no, 10, 64},
    {dfRemarks, u"備考", dftText, no, 11, 64},
    {dfPurchaseCount, u"仕入個数", dftNumber, no, 12, 64},
    {dfOrderPoint, u"発注点", dftNumber, no, 13, 64},
    {dfOrderQuantity, u"発注量", dftNumber, no, 14, 64},
    {dfStockCount, u"在庫数", dftNumber, yes, 15, 55},
    {dfUnit, u"単位", dftText, yes, 16, 45},
    {dfShipmentCount, u"出庫数", dftNumber, no, 17, 55},
    {dfPurchase, u"仕入", dftNumber, yes, 18, 60},
    {dfPurchaseTax, u"仕入税", dftNumber, yes, 19, 60},
    {dfExpense1, u"経費１", dftNumber, yes, 20, 60},
    {dfExpense2, u"経費２", dftNumber, yes, 21, 60},
    {dfCost, u"原価", dftNumber, yes, 22, 60},
    {dfStockAmount, u"在庫金額", dftNumber, yes, 23, 64},
    {dfPlannedPrice, u"予定価格", dftNumber, yes, 24, 64},
    {dfPurchaseDate, u"仕入日", dftDate, yes, 25, 70},
    {dfFirstPurchaseDate, u"初回仕入日", dftDate, yes, 26, 70},
    {dfSalesPrice, u"販売価格", dftNumber, yes, 27, 60},
    {dfFee, u"手数料", dftNumber, no, 28, 60},
    {dfTransferAmount, u"振込金額", dftNumber, no, 29, 60},
    {dfShipmentExpense, u"出庫経費", dftNumber, no, 30, 60},
    {dfGrossProfit, u"粗利", dftNumber, yes, 31, 60},
    {dfShipmentAmount, u"出庫金額", dftNumber, yes, 32, 60},
    {dfProfitRatio, u"利益率(%)", dftNumber, yes, 33, 60},
    {dfAddition1, u"追加１", dftText, no, 34, 64},
    {dfAddition2, u"追加２", dftText, no, 35, 64},
    {dfAddition3, u"追加３", dftText, no, 36, 64},
    {dfAddition4, u"追加４", dftText, no, 37, 64},
    {dfPhoto1, u"写真１", dftPhoto, no, 38, 70},
    {dfPhoto2, u"写真２", dftPhoto, no, 39, 70},
    {dfPhoto3, u"写真３", dftPhoto, no, 40, 70},
};

// The history's dates are text columns.
constinit const DFldStru OSetsMaster[kOSetsCount] = {
    {ofSerialNumber, u"通し番号", dftNumber, no, 1, 55},
    {ofKind, u"種別", dftText, yes, 2, 45},
    {ofSupplier, u"仕入先", dftText, yes, 3, 100},
    {ofShipmentName, u"出庫先", dftText, yes, 4, 120},
    {ofChargePerson, u"担当者", dftText, yes, 5, 120},
    {ofShipmentDetail, u"出庫先詳細", dftText, no, 6, 120},
    {ofShipmentCount, u"出庫数", dftNumber, yes, 7, 45},
    {ofWarehousingCount, u"入庫数", dftNumber, yes, 8, 45},
    {ofStockCount, u"在庫数", dftNumber, yes, 9, 45},
    {ofCost, u"原価", dftNumber, yes, 10, 60},
    {ofWarehousingAmount, u"入庫金額", dftNumber, yes, 11, 60},
    {ofShipmentAmount, u"出庫金額", dftNumber, yes, 12, 60},
    {ofSalesPrice, u"販売価格", dftNumber, yes, 13, 60},
    {ofFee, u"手数料", dftNumber, yes, 14, 60},
    {ofTransferAmount, u"振込金額", dftNumber, yes, 15, 60},
    {ofShipmentExpense, u"出庫経費", dftNumber, yes, 16, 60},
    {ofPurchaseDate, u"仕入日", dftText, yes, 17, 66},
    {ofSalesDate, u"販売日", dftText, yes, 18, 66},
    {ofGrossProfit, u"粗利", dftNumber, yes, 19, 60},
    {ofZipCode, u"郵便番号", dftText, no, 20, 55},
    {ofAddress, u"住所", dftText, no, 21, 100},
    {ofAddress2, u"住所２", dftText, no, 22, 100},
    {ofPhone, u"電話番号", dftText, no, 23, 100},
    {ofFax, u"FAX番号", dftText, no, 24, 100},
    {ofMail, u"メール", dftText, no, 25, 100},
    {ofRemarks, u"備考", dftText, no, 26, 100},
    {ofAddition1, u"追加１", dftText, no, 27, 64},
    {ofAddition2, u"追加２", dftText, no, 28, 64},
};

// Every goods-master column is shown; ranks count from 0.
constinit const DFldStru GSetsMaster[kGSetsCount] = {
    {0, u"商品ID", dftText, yes, 0, 85},
    {1, u"商品名", dftText, yes, 1, 128},
    {2, u"商品説明", dftText, yes, 2, 128},
    {3, u"URL", dftText, yes, 3, 64},
    {4, u"備考", dftText, yes, 4, 64},
    {5, u"仕入", dftNumber, yes, 5, 60},
    {6, u"仕入税", dftNumber, yes, 6, 60},
    {7, u"予定価格", dftNumber, yes, 7, 64},
    {8, u"追加１", dftText, yes, 8, 64},
    {9, u"追加２", dftText, yes, 9, 64},
    {10, u"追加３", dftText, yes, 10, 64},
    {11, u"追加４", dftText, yes, 11, 64},
    {12, u"保管場所", dftText, yes, 12, 64},
    {13, u"仕入先", dftText, yes, 13, 64},
    {14, u"担当者", dftText, yes, 14, 64},
    {15, u"単位", dftText, yes, 15, 45},
    {16, u"写真１", dftPhoto, yes, 16, 70},
    {17, u"写真２", dftPhoto, yes, 17, 70},
    {18, u"写真３", dftPhoto, yes, 18, 70},
};

// Empty at program start: indexing by a column id, such as DSets[dfCost], is valid only after the
// list has been filled.
std::vector<DFldStru> DSets;
std::vector<DFldStru> OSets;
// The goods master has no enum of its own; its ids are the plain positions 0 to 18.
std::vector<DFldStru> GSets;

#include "exchange/OldVersionImport.h"

#include "exchange/ImportTV12Frm.h"
#include "exchange/OldVersionData.h"
#include "foundation/TSDirectoryCL.h"
#include "foundation/TSLtabCL.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/nsDAOTransaction.h"
#include "foundation/nsLib.h"
#include "model/AnkenRecords.h"
#include "model/ColumnSettings.h"
#include "model/MovementColumns.h"
#include "model/MovementWrite.h"
#include "model/SalesData.h"
#include "model/SerialNumber.h"
#include "model/StockData.h"
#include "model/StockSummary.h"
#include "model/WarehousingHistory.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/Trim.h"

#include <QDateTime>
#include <QDir>

#include <unordered_set>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

ClsWarehousingHistory WarehousingOf(const Tavrel12::ClsStockData12& old, const UnicodeString& time)
{
    ClsWarehousingHistory row;
    row.Kind = whWarehousing;
    row.GoodsTurn = old.品番;
    row.WarehousingCount = old.仕入個数.IsNull() ? 0.0 : static_cast<double>(old.仕入個数.value);
    row.Date = old.仕入日;
    row.Time = time;
    return row;
}

ClsStockData StockOf(const Tavrel12::ClsStockData12& old)
{
    ClsStockData row;
    row.品番 = old.品番;
    row.商品名 = old.商品名;
    row.商品説明 = old.商品説明;
    row.備考 = old.備考;
    row.仕入 = old.仕入;
    row.仕入税 = old.仕入税;
    row.原価 = old.原価;
    row.経費１ = old.加工費;
    row.経費２ = old.予備;
    row.仕入個数 = old.仕入個数.IsNull() ? 0.0 : static_cast<double>(old.仕入個数.value);
    row.在庫数 = row.仕入個数;
    row.仕入日 = old.仕入日;
    row.初回仕入日 = old.仕入日;
    row.棚卸 = old.棚卸;
    row.フォルダＩＤ = 0;
    // The old photos are copied into the numbered folder 000.
    if (!old.写真.isEmpty())
        row.写真１ = vcl::Format(u"%03d\\%s", 0, old.写真);
    return row;
}

ClsSalesData ShipmentOf(const Tavrel12::ClsSalesData12& old, const UnicodeString& goods, int serial,
                        const UnicodeString& time)
{
    ClsSalesData row;
    row.Kind = skShipment;
    row.GoodsTurn = goods;
    row.SalesPrice = old.販売価格;
    row.TransferAmount = old.振込金額;
    row.SalesDate = old.販売日;
    row.Time = time;
    row.GrossProfit = old.粗利;
    row.SerialNumber = serial;
    return row;
}

bool WriteRows(const Tavrel12::ClsStockDataList12& stock, const Tavrel12::ClsSalesDataList12& sales,
               OldDataTakeOver& counts)
{
    const UnicodeString time = vcl::Now().toString(u"HHmmss"_s);
    // One work table per write serves every row: the rows are new, so they need neither the
    // lists' copies nor the components a stock row may have.
    TSLtabCL work;
    std::vector<ClsStockData> stockRows;
    stockRows.reserve(stock.Rows.size());
    std::unordered_set<UnicodeString> taken;
    for (const Tavrel12::ClsStockData12& old : stock.Rows) {
        ClsWarehousingHistory history = WarehousingOf(old, time);
        history.ID = NewMovementID();
        if (!history.SetToLtab(work) || !InsertMovementRow(work, kWareHistTable, false))
            return false;
        ClsStockData& row = stockRows.emplace_back(StockOf(old));
        if (!row.SetToLtab(work) || !InsertMovementRow(work, kStockTable, false))
            return false;
        taken.insert(old.品番);
        ++counts.StockRows;
    }
    std::vector<const Tavrel12::ClsSalesData12*> kept;
    for (const Tavrel12::ClsSalesData12& old : sales) {
        if (taken.contains(ToWideString(old.品番)))
            kept.push_back(&old);
        else
            ++counts.SkippedSales;
    }
    const int firstSerial = kept.empty() ? 0 : GetSerialNumbers(static_cast<int>(kept.size()));
    if (firstSerial < 0)
        return false;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        ClsSalesData row = ShipmentOf(*kept[i], ToWideString(kept[i]->品番), firstSerial + static_cast<int>(i), time);
        row.ID = NewMovementID();
        if (!row.SetToLtab(work) || !InsertMovementRow(work, kSalesTable, false))
            return false;
        ++counts.SalesRows;
    }
    // Every row's stored sums, now that its warehousing and shipment rows are there.
    std::vector<UnicodeString> goodsNumbers;
    goodsNumbers.reserve(stockRows.size());
    for (const ClsStockData& row : stockRows)
        goodsNumbers.push_back(row.品番);
    return UpdateStockSummaryFields(goodsNumbers);
}

} // namespace

bool TakeOverOldRows(const Tavrel12::ClsStockDataList12& stock, const Tavrel12::ClsSalesDataList12& sales,
                     OldDataTakeOver& counts)
{
    counts = {};
    try {
        nsDAOTransaction trans(DB);
        if (trans.Started() && WriteRows(stock, sales, counts) && trans.Commit())
            return true;
    } catch (const Exception& e) {
        vcl::ReportFailure(e.Message);
    }
    counts = {};
    return false;
}

namespace {

// Removes a project made for the import: the database closed, the project unregistered
// and its folder deleted.
void DropProject(ClsAnkenData& rec)
{
    static_cast<void>(CloseDataBase()); // closing raised: the deletion below still goes on
    static_cast<void>(DeleteAnken(&rec, true)); // a folder that stays is the user's to remove; the box says what failed
}

} // namespace

void ImportOldVersionData(QWidget* owner, std::vector<ClsAnkenData>& ankenList)
{
    TImportTV12Form* const form = ImportTV12Form;
    if (!form)
        return;
    form->AnkenList = &ankenList;
    form->SymbolEdit->Clear();
    form->NameEdit->Clear();
    if (form->ShowModal() != mrOk)
        return;

    ClsAnkenData rec;
    rec.symbol = vcl::Trim(form->SymbolEdit->Text());
    rec.NAME = vcl::Trim(form->NameEdit->Text());
    rec.DIR = form->PrjPosEdit->Text();
    const UnicodeString oldFolder = form->TV12DirEdit->Text();
    if (!AddAnken(&rec)) {
        nsLib::ErrMsgBox(owner, u"在庫案件の追加に失敗しました");
        return;
    }
    const UnicodeString dbPath = QDir(rec.DIR).filePath(u"tvpro.mdb"_s);
    if (!OpenDataBase(dbPath)) {
        nsLib::ErrMsgBox(owner, u"在庫案件データベースファイル[%s]のオープンに失敗しました。", dbPath);
        return;
    }
    ReadOSets(false);
    ReadDSets(false);

    TSDirectoryCL dir;
    if (!dir.DirectoryCopy(QDir::cleanPath(oldFolder + u"/PHOTO"_s), QDir(rec.DIR).filePath(u"IMAGE/000"_s)))
        nsLib::ExcMsgBox(owner, u"画像ファイルのコピーに失敗しましたが、データの取込処理は続行します。");

    Tavrel12::ClsStockDataList12 stock;
    if (!stock.Load(oldFolder)) {
        DropProject(rec);
        nsLib::ExcMsgBox(owner, u"在庫情報ファイルの読み取りに失敗しました。\n格納フォルダ[%s]", oldFolder);
        return;
    }
    Tavrel12::ClsSalesDataList12 sales;
    if (!sales.Load(oldFolder)) {
        DropProject(rec);
        nsLib::ExcMsgBox(owner, u"販売情報ファイルの読み取りに失敗しました。\n格納フォルダ[%s]", oldFolder);
        return;
    }
    const vcl::FailureWatch watch;
    OldDataTakeOver counts;
    if (!TakeOverOldRows(stock, sales, counts)) {
        const UnicodeString reason = DB.LastError().isEmpty() ? watch.Reason() : DB.LastError();
        DropProject(rec);
        nsLib::FailureMsgBox(owner,
                             vcl::Format(u"在庫データの取込に失敗しました。\n在庫案件[%s]の登録を取り消しました。", rec.symbol),
                             reason);
        return;
    }
    static_cast<void>(CloseDataBase()); // every row is committed; a close that raised loses nothing
    nsLib::InfMsgBox(owner,
                     u"フリーウェア版Tavrelのデータを在庫案件[%s]に取り込みました。\n\n"
                     u"在庫データ：%d件\n出庫データ：%d件\n取り込まなかった販売データ（在庫データに無い品番）：%d件",
                     rec.symbol, counts.StockRows, counts.SalesRows, counts.SkippedSales);
}

} // namespace Tavrel

#include "model/exchange/ShipmentImport.h"

#include "foundation/TextConversions.h"
#include "foundation/dao/CodePagePassage.h"
#include "foundation/dao/nsDAOTransaction.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "model/GoodsTurn.h"
#include "model/MovementCommit.h"
#include "model/SalesData.h"
#include "model/SerialNumber.h"
#include "model/StockData.h"
#include "model/StockSummary.h"
#include "model/exchange/ImportRefusal.h"
#include "model/exchange/SheetCells.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Exception.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

constexpr std::size_t kSkippedShown = 5;

class Run {
public:
    explicit Run(const ShipmentImportRequest& request) : request_(request) {}
    ShipmentImportResult Go();

private:
    static UnicodeString Cell(const std::vector<UnicodeString>& row, int column)
    {
        return column >= 0 && static_cast<std::size_t>(column) < row.size() ? row[static_cast<std::size_t>(column)]
                                                                             : UnicodeString();
    }
    void FillRow(ClsSalesData& sale, const std::vector<UnicodeString>& row);
    UnicodeString SalesDate(const UnicodeString& cell);
    int LineOf(std::size_t i) const { return request_.FirstLine + static_cast<int>(i); }
    static bool Finite(const ClsSalesData& sale);
    bool WriteRow(ClsSalesData& sale, int serial);
    bool Rows();

    const ShipmentImportRequest& request_;
    // The reasons reported during the run, for a run that fails.
    const vcl::FailureWatch watch_;
    // The stored goods numbers by the store's comparison: a row names the item whatever the
    // case of its letters, and its sale is written under the number as stored.
    GoodsTurnIndex<UnicodeString> stored_;
    GoodsTurnIndex<UnicodeString> shipped_;
    ClsSalesInsert insert_;
    // The stored texts of the dates read so far: a file repeats a few dates over many rows.
    QHash<UnicodeString, UnicodeString> readDates_;
    ShipmentImportResult result_;
    bool cancelled_ = false;
    bool rowTodayDated_ = false; // the row's 販売日 cell held no date
};

// ImportSalesDate, each readable date read once.
UnicodeString Run::SalesDate(const UnicodeString& cell)
{
    if (const auto found = readDates_.constFind(cell); found != readDates_.cend())
        return *found;
    const QDate date = SheetDate(cell);
    if (!date.isValid()) {
        rowTodayDated_ = !cell.trimmed().isEmpty();
        return DateText(vcl::Date()); // today's, asked at each row
    }
    return *readDates_.insert(cell, DateText(date));
}

void Run::FillRow(ClsSalesData& sale, const std::vector<UnicodeString>& row)
{
    for (const ShipmentImportLink& link : request_.Links) {
        // Each text as the store gives it back, look-alikes taken ("〜" as "～"): the goods
        // number is matched, and the list holds, what is stored.
        const UnicodeString value = TakeLookAlikes(Cell(row, link.Column));
        if (!link.History) {
            if (link.FieldID == dfGoodsTurn)
                sale.GoodsTurn = value;
            continue;
        }
        switch (link.FieldID) {
        case ofShipmentCount: sale.ShipmentCount = nsDouble(value); break;
        case ofSalesDate: sale.SalesDate = SalesDate(value); break;
        case ofShipmentExpense: sale.ShipmentExpense = nsDouble(value); break;
        case ofSalesPrice: sale.SalesPrice = nsDouble(value); break;
        case ofFee: sale.Fee = nsDouble(value); break;
        case ofTransferAmount: sale.TransferAmount = nsDouble(value); break;
        case ofShipmentName: sale.ShipmentName = value; break;
        case ofChargePerson: sale.ChargePerson = value; break;
        case ofShipmentDetail: sale.ShipmentInfo = value; break;
        case ofZipCode: sale.ZipCode = value; break;
        case ofAddress: sale.Address = value; break;
        case ofAddress2: sale.Address2 = value; break;
        case ofPhone: sale.Phone = value; break;
        case ofFax: sale.Fax = value; break;
        case ofMail: sale.Mail = value; break;
        case ofRemarks: sale.Remarks = value; break;
        case ofAddition1: sale.Addition1 = value; break;
        case ofAddition2: sale.Addition2 = value; break;
        default: break;
        }
    }
}

// Whether every number of the row is a finite one: "1e400", "inf" or "NaN" would be stored as
// text that no sum can take, and fail every later sum of the goods number.
bool Run::Finite(const ClsSalesData& sale)
{
    for (const nsDouble* number : {&sale.ShipmentCount, &sale.ShipmentExpense, &sale.SalesPrice, &sale.Fee,
                                   &sale.TransferAmount})
        if (!number->IsNull() && !std::isfinite(number->value))
            return false;
    return true;
}

bool Run::WriteRow(ClsSalesData& sale, int serial)
{
    sale.SerialNumber = serial;
    sale.Kind = skShipment;
    // A refused insert changes nothing: the engine undoes the one statement and the run's
    // transaction goes on, so no savepoint is needed around a row.
    return ::Sales.AddSales(&sale, insert_, false);
}

bool Run::Rows()
{
    const auto& rows = *request_.Rows;
    const int scale = std::max(request_.GridRowCount, 1);
    // The stored goods numbers, read inside the run's transaction: a goods number another copy
    // renamed or deleted while the run waited for the file is no longer there to ship.
    std::vector<UnicodeString> goods;
    if (!GetAllGoodsTurn(goods)) {
        result_.Error = ImportFailureReason(watch_, u"在庫データの品番を読み込めませんでした。"_s);
        return false;
    }
    stored_.reserve(static_cast<qsizetype>(goods.size()));
    for (const UnicodeString& number : goods)
        stored_.insert(number, number);
    // The running numbers: the counter is read once (its write lock claimed with it), each
    // row kept takes the next number, and the counter is raised past them once at the end,
    // as drawing one number a row would leave it. A counter that cannot be read fails the
    // whole run with its reason: no row is stored without its number.
    const int firstSerial = GetSerialNumbers(0);
    if (firstSerial < 0) {
        result_.Error = ImportFailureReason(watch_, u"通し番号を取得できませんでした。"_s);
        return false;
    }
    // The insert is read from the table once; a table that cannot be read drops every row, as
    // it dropped each row that asked for it.
    const bool writable = insert_.Prepare();
    int drawn = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (request_.CancelRequested && request_.CancelRequested()) {
            cancelled_ = true;
            return false;
        }
        if (request_.Progress)
            request_.Progress(static_cast<int>((i + 2) * 90 / static_cast<std::size_t>(scale)));
        ClsSalesData sale;
        rowTodayDated_ = false;
        FillRow(sale, rows[i]);
        const UnicodeString named = sale.GoodsTurn;
        // The goods number as written, else as the stock import reads it: a number written in
        // full-width letters or with blanks around it names the item the stock import stored
        // for it, and a number stored as a form wrote it is found as written.
        const UnicodeString* storedAs = stored_.find(named);
        if (!storedAs)
            storedAs = stored_.find(SheetGoodsNumber(named));
        if (storedAs)
            sale.GoodsTurn = *storedAs;
        const bool kept = writable && storedAs && Finite(sale) && WriteRow(sale, firstSerial + drawn);
        if (kept) {
            ++drawn;
            ++result_.Imported;
            if (rowTodayDated_)
                result_.TodayDatedLines.push_back(LineOf(i));
            shipped_.insert(sale.GoodsTurn, sale.GoodsTurn);
            continue;
        }
        ++result_.Skipped;
        if (result_.SkippedGoods.size() < kSkippedShown)
            result_.SkippedGoods.push_back(named);
    }
    if (drawn > 0 && GetSerialNumbers(drawn) != firstSerial)
        return false;
    // Every goods number that received a shipment has its stored sums recomputed, once,
    // whether the main window lists it or not.
    std::vector<UnicodeString> shipped = shipped_.Values();
    std::sort(shipped.begin(), shipped.end());
    if (!UpdateStockSummaryFields(shipped)) {
        result_.Error = ImportFailureReason(watch_, u"在庫数の集計を更新できませんでした。"_s);
        return false;
    }
    if (request_.Progress)
        request_.Progress(90);
    return true;
}

ShipmentImportResult Run::Go()
{
    const std::size_t salesBefore = ::Sales.size();
    // Room for every row at once: the list does not move its rows again while it grows.
    ::Sales.reserve(salesBefore + request_.Rows->size());
    // Undone: Sales loses the rows this run appended.
    const MovementLists lists{.Stock = false, .ReadAgain = [salesBefore] {
                                  if (::Sales.size() > salesBefore)
                                      ::Sales.resize(salesBefore);
                              }};
    const bool committed = CommitMovement(lists, [this] { return Rows(); });
    if (!committed) {
        result_.Outcome = cancelled_ ? ShipmentImportResult::End::Cancelled : ShipmentImportResult::End::Failed;
        if (result_.Outcome == ShipmentImportResult::End::Failed && result_.Error.isEmpty())
            result_.Error = ImportFailureReason(watch_, u"出庫データを書き込めませんでした。"_s);
        result_.Imported = 0;
        result_.TodayDatedLines.clear();
        return result_;
    }
    // The main window's records of those goods numbers take their new sums, and the sums the
    // list shows them with, as every movement leaves them: from their histories.
    std::vector<UnicodeString> held;
    for (const ClsStockData& record : ::Stock)
        if (shipped_.contains(record.品番))
            held.push_back(record.品番);
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    // Sums that cannot be read keep the records' old ones until the list is read again.
    if (!held.empty() && LoadGoodsSummaries(AllSSList, AllWSList, held))
        for (ClsStockData& record : ::Stock)
            if (shipped_.contains(record.品番))
                ApplyStockSummary(AllSSList, AllWSList, record);
    result_.Outcome = ShipmentImportResult::End::Committed;
    return result_;
}

} // namespace

UnicodeString ImportSalesDate(const UnicodeString& text)
{
    // An unreadable date ships today, as an empty one does.
    const QDate date = SheetDate(text);
    return DateText(date.isValid() ? date : vcl::Date());
}

ShipmentImportResult ImportShipmentRows(const ShipmentImportRequest& request)
{
    Run run(request);
    return run.Go();
}

} // namespace Tavrel

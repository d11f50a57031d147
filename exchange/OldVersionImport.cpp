#include "exchange/OldVersionImport.h"

#include "exchange/ImportTV12Frm.h"
#include "exchange/OldVersionData.h"
#include "exchange/TakeOverProgressFrm.h"
#include "foundation/TSDirectoryCL.h"
#include "foundation/TSLtabCL.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/nsLib.h"
#include "model/AnkenRecords.h"
#include "model/CellText.h"
#include "model/ColumnSettings.h"
#include "model/GoodsTurn.h"
#include "model/NewProjectFolder.h"
#include "model/MovementColumns.h"
#include "model/MovementWrite.h"
#include "model/SalesData.h"
#include "model/SerialNumber.h"
#include "model/StockColumns.h"
#include "model/StockData.h"
#include "model/StockSummary.h"
#include "model/WarehousingHistory.h"
#include "model/exchange/ImportRefusal.h"
#include "model/exchange/SheetCells.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/Trim.h"
#include "platform/vcl/Wait.h"

#include <QDateTime>
#include <QDir>
#include <QHash>

#include <unordered_map>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

// The inserts of one table. The cells every row shares are written once, by a record's
// own SetToLtab, and the insert is built from them once; each row then writes only the
// cells an old row gives and takes their values into the insert, so no row rebuilds the
// record, the work table's titles or the other values.
class RowCells {
public:
    struct Column {
        uint32_t cell = 0; // the work table's column
        AnsiString title;
        std::size_t field = 0; // the value's place in the insert; past its end when the table lacks it
    };

    explicit RowCells(const UnicodeString& table) : table_(table) {}

    template <class Record>
    [[nodiscard]] bool Share(const Record& shared)
    {
        return shared.SetToLtab(cells_) && cells_.MakeBoundInsert(DB, 1, table_, sql_, values_) &&
               DB.GetTableFieldDef(table_, fields_);
    }
    Column Find(const UnicodeString& title) const
    {
        Column c{0, ToNarrowString(title), values_.size()};
        c.cell = cells_.GetColumnFromTitle(c.title.c_str());
        for (std::size_t f = 0; f < fields_.size() && f < values_.size(); ++f)
            if (ToNarrowString(fields_[f].Name) == c.title)
                c.field = f;
        return c;
    }
    // As the records' SetToLtab writes a text, an amount and a whole number.
    void Text(const Column& c, const UnicodeString& text)
    {
        static_cast<void>(cells_.SetCell(1, c.cell, text));
        Take(c);
    }
    void Amount(const Column& c, nsDouble v)
    {
        static_cast<void>(cells_.SetCellDouble(1, c.title.c_str(), v, -1));
        Take(c);
    }
    void Whole(const Column& c, nsLong v)
    {
        static_cast<void>(cells_.SetCellLong(1, c.cell, v));
        Take(c);
    }
    // True when the row went in.
    [[nodiscard]] bool Insert()
    {
        // The statement and every value came out of the string table: through CP932 already.
        const std::optional<long long> changed = DB.ExecuteBoundConverted(sql_, values_);
        return changed.has_value() && *changed > 0;
    }

private:
    void Take(const Column& c)
    {
        if (c.field < values_.size())
            values_[c.field] = cells_.BoundValue(1, c.cell);
    }

    UnicodeString table_;
    TSLtabCL cells_;
    UnicodeString sql_;
    std::vector<Variant> values_;
    std::vector<nsDaoDef::FieldInf> fields_;
};

// The old files' dates in the program's own form, as the imports store them, so that every sum,
// order and period compares them as the program writes them. An old file repeats a few dates
// over many rows: each is read once.
class StoredDates {
public:
    const UnicodeString& Of(const UnicodeString& cell)
    {
        if (const auto known = read_.constFind(cell); known != read_.cend())
            return *known;
        return *read_.insert(cell, StoredDateForm(cell));
    }

private:
    QHash<UnicodeString, UnicodeString> read_;
};

// An old row's count as the new rows hold it: none is 0.
double CountOf(const Tavrel12::ClsStockData12& old)
{
    return old.仕入個数.IsNull() ? 0.0 : static_cast<double>(old.仕入個数.value);
}

// Each old stock row's warehousing row (kind warehousing, the purchase count and date).
class WarehousingRows {
public:
    WarehousingRows(const UnicodeString& time, StoredDates& dates) : rows_(kWareHistTable), dates_(dates)
    {
        shared_.Kind = whWarehousing;
        shared_.Time = time;
    }
    [[nodiscard]] bool Begin()
    {
        if (!rows_.Share(shared_))
            return false;
        id_ = rows_.Find(u"ID"_s);
        goods_ = rows_.Find(u"品番"_s);
        count_ = rows_.Find(u"入庫数"_s);
        date_ = rows_.Find(u"日付"_s);
        return true;
    }
    [[nodiscard]] bool Insert(const Tavrel12::ClsStockData12& old)
    {
        rows_.Text(id_, NewMovementID());
        rows_.Text(goods_, old.品番);
        rows_.Amount(count_, CountOf(old));
        rows_.Text(date_, dates_.Of(old.仕入日));
        return rows_.Insert();
    }

private:
    ClsWarehousingHistory shared_;
    RowCells rows_;
    StoredDates& dates_;
    RowCells::Column id_, goods_, count_, date_;
};

// Each old stock row as a stock row of the root folder; its photo is copied into the
// numbered folder 000.
class StockRows {
public:
    explicit StockRows(StoredDates& dates) : rows_(kStockTable), dates_(dates) { shared_.フォルダＩＤ = 0; }
    [[nodiscard]] bool Begin()
    {
        if (!rows_.Share(shared_))
            return false;
        const StockColumnNames& c = StockColumns();
        goods_ = rows_.Find(c.品番);
        name_ = rows_.Find(c.商品名);
        description_ = rows_.Find(c.商品説明);
        note_ = rows_.Find(c.備考);
        purchase_ = rows_.Find(c.仕入);
        tax_ = rows_.Find(c.仕入税);
        cost_ = rows_.Find(c.原価);
        expense1_ = rows_.Find(c.経費１);
        expense2_ = rows_.Find(c.経費２);
        count_ = rows_.Find(c.仕入個数);
        date_ = rows_.Find(c.仕入日);
        firstDate_ = rows_.Find(c.初回仕入日);
        stocktaking_ = rows_.Find(c.棚卸);
        photo_ = rows_.Find(c.写真１);
        return true;
    }
    [[nodiscard]] bool Insert(const Tavrel12::ClsStockData12& old)
    {
        rows_.Text(goods_, old.品番);
        rows_.Text(name_, old.商品名);
        rows_.Text(description_, EscapeLineBreaks(old.商品説明));
        rows_.Text(note_, old.備考);
        rows_.Amount(purchase_, old.仕入);
        rows_.Amount(tax_, old.仕入税);
        rows_.Amount(cost_, old.原価);
        rows_.Amount(expense1_, old.加工費);
        rows_.Amount(expense2_, old.予備);
        rows_.Amount(count_, CountOf(old));
        const UnicodeString& purchased = dates_.Of(old.仕入日);
        rows_.Text(date_, purchased);
        rows_.Text(firstDate_, purchased);
        rows_.Whole(stocktaking_, old.棚卸);
        rows_.Text(photo_, old.写真.isEmpty() ? UnicodeString() : vcl::Format(u"%03d\\%s", 0, old.写真));
        return rows_.Insert();
    }

private:
    ClsStockData shared_;
    RowCells rows_;
    StoredDates& dates_;
    RowCells::Column goods_, name_, description_, note_, purchase_, tax_, cost_, expense1_, expense2_, count_, date_,
        firstDate_, stocktaking_, photo_;
};

// Each kept old sales row as a shipment row with its running number.
class ShipmentRows {
public:
    ShipmentRows(const UnicodeString& time, StoredDates& dates) : rows_(kSalesTable), dates_(dates)
    {
        shared_.Kind = skShipment;
        shared_.Time = time;
    }
    [[nodiscard]] bool Begin()
    {
        if (!rows_.Share(shared_))
            return false;
        id_ = rows_.Find(u"ID"_s);
        goods_ = rows_.Find(StockFieldName(dfGoodsTurn));
        price_ = rows_.Find(HistoryFieldName(ofSalesPrice));
        transfer_ = rows_.Find(HistoryFieldName(ofTransferAmount));
        date_ = rows_.Find(HistoryFieldName(ofSalesDate));
        profit_ = rows_.Find(HistoryFieldName(ofGrossProfit));
        serial_ = rows_.Find(HistoryFieldName(ofSerialNumber));
        return true;
    }
    [[nodiscard]] bool Insert(const Tavrel12::ClsSalesData12& old, const UnicodeString& goods, int serial)
    {
        rows_.Text(id_, NewMovementID());
        rows_.Text(goods_, goods);
        rows_.Amount(price_, old.販売価格);
        rows_.Amount(transfer_, old.振込金額);
        rows_.Text(date_, dates_.Of(old.販売日));
        rows_.Amount(profit_, old.粗利);
        rows_.Whole(serial_, serial);
        return rows_.Insert();
    }

private:
    ClsSalesData shared_;
    RowCells rows_;
    StoredDates& dates_;
    RowCells::Column id_, goods_, price_, transfer_, date_, profit_, serial_;
};

// Rows written between two looks at the progress: often enough for a cancel to be felt at
// once, seldom enough to cost nothing beside the writes.
constexpr int kRowsPerProgress = 500;

// Counts the rows written and asks the progress now and then whether to go on.
class ProgressCount {
public:
    ProgressCount(const TakeOverProgress& progress, std::size_t total, OldDataTakeOver& counts)
        : progress_(progress), total_(std::max<std::size_t>(total, 1)), counts_(counts)
    {
    }
    [[nodiscard]] bool GoOn()
    {
        if (!progress_ || ++done_ % kRowsPerProgress != 0)
            return true;
        counts_.Cancelled = !progress_(static_cast<int>(done_ * 100 / total_));
        return !counts_.Cancelled;
    }

private:
    const TakeOverProgress& progress_;
    std::size_t total_;
    std::size_t done_ = 0;
    OldDataTakeOver& counts_;
};

bool WriteRows(const Tavrel12::ClsStockDataList12& stock, const Tavrel12::ClsSalesDataList12& sales,
               OldDataTakeOver& counts, const TakeOverProgress& progress)
{
    ProgressCount count(progress, stock.Rows.size() + sales.size(), counts);
    const UnicodeString time = vcl::Now().toString(u"HHmmss"_s);
    // The rows are new, so they need neither the lists' copies nor the components a stock
    // row may have.
    StoredDates dates;
    WarehousingRows histories(time, dates);
    StockRows stockRows(dates);
    if (!histories.Begin() || !stockRows.Begin())
        return false;
    std::vector<UnicodeString> goodsNumbers;
    goodsNumbers.reserve(stock.Rows.size());
    // The first old row of a goods number is taken; a later one of the same number (as the
    // store compares numbers, blind to case) would be a second item sharing the first one's
    // history, and is left out and counted. A sales row of any old row of the number belongs
    // to the row taken.
    std::unordered_map<UnicodeString, UnicodeString> storedAs; // by the old number as written
    std::unordered_map<UnicodeString, UnicodeString> takenByKey; // by the number as the store compares it
    storedAs.reserve(stock.Rows.size());
    takenByKey.reserve(stock.Rows.size());
    for (const Tavrel12::ClsStockData12& old : stock.Rows) {
        if (!count.GoOn())
            return false;
        const auto [taken, first] = takenByKey.try_emplace(GoodsTurnAsStored(old.品番), old.品番);
        storedAs.try_emplace(old.品番, taken->second);
        if (!first) {
            ++counts.SkippedStock;
            continue;
        }
        if (!histories.Insert(old) || !stockRows.Insert(old))
            return false;
        goodsNumbers.push_back(old.品番);
        ++counts.StockRows;
    }
    std::vector<std::pair<const Tavrel12::ClsSalesData12*, UnicodeString>> kept;
    for (const Tavrel12::ClsSalesData12& old : sales) {
        if (const auto goods = storedAs.find(ToWideString(old.品番)); goods != storedAs.end())
            kept.emplace_back(&old, goods->second);
        else
            ++counts.SkippedSales;
    }
    const int firstSerial = kept.empty() ? 0 : GetSerialNumbers(static_cast<int>(kept.size()));
    if (firstSerial < 0)
        return false;
    ShipmentRows shipments(time, dates);
    if (!kept.empty() && !shipments.Begin())
        return false;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!count.GoOn() || !shipments.Insert(*kept[i].first, kept[i].second, firstSerial + static_cast<int>(i)))
            return false;
        ++counts.SalesRows;
    }
    // Every row's stored sums, now that its warehousing and shipment rows are there.
    return UpdateStockSummaryFields(goodsNumbers);
}

} // namespace

bool TakeOverOldRows(const Tavrel12::ClsStockDataList12& stock, const Tavrel12::ClsSalesDataList12& sales,
                     OldDataTakeOver& counts, const TakeOverProgress& progress)
{
    counts = {};
    try {
        if (Tavrel::WriteInTransaction(DB, [&] { return WriteRows(stock, sales, counts, progress); }))
            return true;
    } catch (const Exception& e) {
        vcl::ReportFailure(e.Message);
    }
    const bool cancelled = counts.Cancelled;
    counts = {};
    counts.Cancelled = cancelled;
    return false;
}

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
    // The project is registered only once its rows are in: a take-over that fails, or is cut
    // off, leaves no half project registered, and the folder's note lets the next try clear it.
    NewProjectFolder folder(rec.DIR);
    UnicodeString why;
    if (!folder.Make(&why)) {
        nsLib::FailureMsgBox(owner, u"在庫案件の追加に失敗しました", why);
        return;
    }
    // Opened through the folder: what the opening writes is the template's, not taken-over data.
    const UnicodeString dbPath = QDir(rec.DIR).filePath(u"tvpro.mdb"_s);
    if (!folder.OpenToFill(&why)) {
        nsLib::FailureMsgBox(owner, vcl::Format(u"在庫案件データベースファイル[%s]のオープンに失敗しました。", dbPath), why);
        return;
    }
    // A failure closes the database before the folder takes back what was added; a close
    // that raised loses nothing of a project that is being dropped.
    const auto drop = [&folder] {
        static_cast<void>(CloseDataBase());
        folder.Discard();
    };
    ReadOSets(false);
    ReadDSets(false);

    Tavrel12::ClsStockDataList12 stock;
    Tavrel12::ClsSalesDataList12 sales;
    OldDataTakeOver counts;
    const vcl::FailureWatch watch;
    bool taken = false;
    {
        // The copy and the rows run behind the progress window: only its cancel takes input.
        TTakeOverProgressForm window(owner);
        window.show();
        vcl::Wait wait(window.CancelBtn);
        wait.OnProgress = [&window](int percent) { window.ProgressBar->SetPosition(percent); };
        wait.Progress(0);
        const bool photosCopied = wait.Run([&oldFolder, &rec, &folder] {
            // Noted first: a take-over cut off in the copy leaves no photo the folder cannot tell.
            const QString photos = QDir::cleanPath(oldFolder + u"/PHOTO"_s);
            TSDirectoryCL dir;
            return folder.NoteCopy(photos, u"IMAGE/000"_s) && dir.DirectoryCopy(photos, QDir(rec.DIR).filePath(u"IMAGE/000"_s));
        });
        if (!wait.Cancelled() && !photosCopied)
            nsLib::ExcMsgBox(owner, u"画像ファイルのコピーに失敗しましたが、データの取込処理は続行します。");
        if (wait.Cancelled()) {
            counts.Cancelled = true;
        } else if (!stock.Load(oldFolder)) {
            window.hide();
            drop();
            nsLib::ExcMsgBox(owner, u"在庫情報ファイルの読み取りに失敗しました。\n格納フォルダ[%s]", oldFolder);
            return;
        } else if (!sales.Load(oldFolder)) {
            window.hide();
            drop();
            nsLib::ExcMsgBox(owner, u"販売情報ファイルの読み取りに失敗しました。\n格納フォルダ[%s]", oldFolder);
            return;
        } else {
            taken = TakeOverOldRows(stock, sales, counts, [&wait](int percent) {
                wait.Progress(percent);
                return !wait.Cancelled();
            });
        }
    }
    if (!taken) {
        const UnicodeString reason = Tavrel::ImportFailureReason(watch, {}); // this run's, never an older one
        drop();
        if (counts.Cancelled) {
            nsLib::InfMsgBox(owner, u"在庫データの取込を中止しました。\n在庫案件[%s]は登録していません。", rec.symbol);
            return;
        }
        nsLib::FailureMsgBox(owner,
                             vcl::Format(u"在庫データの取込に失敗しました。\n在庫案件[%s]の登録を取り消しました。", rec.symbol),
                             reason);
        return;
    }
    static_cast<void>(CloseDataBase()); // every row is committed; a close that raised loses nothing
    if (!folder.Register(rec)) {
        nsLib::ErrMsgBox(owner, u"在庫案件の追加に失敗しました");
        return;
    }
    nsLib::InfMsgBox(owner,
                     u"フリーウェア版Tavrelのデータを在庫案件[%s]に取り込みました。\n\n"
                     u"在庫データ：%d件\n出庫データ：%d件\n取り込まなかった販売データ（在庫データに無い品番）：%d件%s",
                     rec.symbol, counts.StockRows, counts.SalesRows, counts.SkippedSales,
                     counts.SkippedStock == 0
                         ? UnicodeString()
                         : vcl::Format(u"\n取り込まなかった在庫データ（同じ品番の二行目以降）：%d件", counts.SkippedStock));
}

} // namespace Tavrel

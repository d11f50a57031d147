#include "model/exchange/StockImport.h"

#include "foundation/TextConversions.h"
#include "foundation/UnstorableText.h"
#include "foundation/dao/CodePagePassage.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/nsDAOTransaction.h"
#include "foundation/nsLib.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "model/GoodsTurn.h"
#include "model/MovementCommit.h"
#include "model/SerialNumber.h"
#include "model/StockData.h"
#include "model/StockSummary.h"
#include "model/StrToHan.h"
#include "model/WarehousingHistory.h"
#include "model/exchange/SheetCells.h"
#include "model/imaging/PhotoFiles.h"
#include "model/imaging/PhotoIntake.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Format.h"

#include <QFile>
#include <QHash>
#include <QScopedValueRollback>
#include <QSet>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

constexpr std::size_t kStockSkippedShown = 5;
constexpr std::size_t kSpellingClashesShown = 5;
// Rows written under one savepoint once a batch of all the rows was refused.
constexpr std::size_t kRowsPerBatch = 64;

UnicodeString Today() { return DateText(vcl::Date()); }

class StockImportRun {
public:
    explicit StockImportRun(const StockImportRequest& request)
        : request_(request), intake_(request.PhotoFolder, PhotoIntake::Keep::AsIs)
    {
        supplierName_ = OSets.size() > static_cast<std::size_t>(ofSupplier) ? OSets[ofSupplier].GetFieldName() : u"仕入先"_s;
    }

    StockImportResult Go();

private:
    UnicodeString Cell(const std::vector<UnicodeString>& row, int column) const
    {
        return column >= 0 && static_cast<std::size_t>(column) < row.size() ? row[static_cast<std::size_t>(column)].trimmed()
                                                                             : UnicodeString();
    }
    static UnicodeString GoodsKey(const UnicodeString& text) { return StrToHan(text).toUpper().trimmed(); }
    // The goods number a cell is stored as: its look-alikes taken ("〜" as "～", "¢" as "￠"), as
    // a read file or paste gives them, then half-width (which leaves every character the store
    // holds storable). A character the store cannot keep stays, for the refusal to name.
    static UnicodeString StoredGoodsKey(const UnicodeString& text) { return SheetGoodsNumber(text); }
    // Notes the rows whose goods number an earlier row of the run, spelled otherwise, is
    // stored as too, one of the two with look-alikes ("X〜1" beside "X～1"), when some goods
    // number has look-alikes at all: the first row in the file that can be taken keeps the
    // goods number, whatever its spelling. A goods number already stored is no clash: the
    // store cannot tell how it was first written, and a spelling that becomes it names that
    // item, as one in full-width letters does.
    void FindLookAlikeClashes();
    void FillRow(bool isNew, ClsStockData& stock, UnicodeString& supplier, const std::vector<UnicodeString>& row);
    // What a photo cell is stored as: the reference of the file it names, taken into the
    // image store (the stored photo's own reference when the file is byte for byte that
    // photo; for a paste, a reference of the store whose file is there). A file that cannot
    // be taken leaves the row's stored photo (`stored`, empty for a new row), or no photo.
    // The file is looked for under the name as written: its look-alikes ("〜" as "～") name
    // another file.
    UnicodeString StoredPhoto(const UnicodeString& cell, const UnicodeString& stored);
    bool WriteRow(const std::vector<UnicodeString>& row, const UnicodeString& key);
    // `serial` is the history row's running number when drawn already, else negative.
    bool AddHistory(const ClsStockData& stock, const UnicodeString& supplier, const nsDouble& quantity, int serial = -1);
    bool Rows();
    // The rows [first, end) written under one savepoint: nothing when all of them were kept,
    // else the first row whose writes were refused (the batch is then undone).
    std::optional<std::size_t> Batch(std::size_t first, std::size_t end);
    // One row under a savepoint of its own: refused writes drop the row alone. False when
    // the run was cancelled or lost.
    bool OneRow(std::size_t i);
    void KeepRow(const UnicodeString& key);
    // Counts the row as left out and keeps why.
    void Refuse(std::size_t i, const UnicodeString& key, const UnicodeString& reason);
    // Refuses the row when it cannot be taken before anything of it is written (RowProblem,
    // else an earlier row's spelling of its goods number); true then.
    bool RefusedBeforeWriting(std::size_t i, const UnicodeString& key);
    int LineOf(std::size_t i) const { return request_.FirstLine + static_cast<int>(i); }
    // Why the row cannot be taken before anything of it is written: an empty goods number,
    // or a number cell that holds no finite number ("1e400", "inf", "NaN"). Empty: none.
    UnicodeString RowProblem(const std::vector<UnicodeString>& row, const UnicodeString& key) const;
    // Running numbers: in a batch counted on from its first draw, else drawn one by one.
    int Draw(int count) { return batching_ ? draws_.Draw(count) : GetSerialNumbers(count); }
    void RemoveFiles(std::vector<QString>& files);
    // True when the engine undid the run's transaction by itself (a full disk, an I/O error):
    // nothing more of the run can be stored, and it ends with that reason.
    bool RunLost();
    void ReadClock() { time_ = vcl::Now().toString(u"HHmmss"_s); }
    // The date text of a 仕入日 cell, empty when it is no date; the rows of a file mostly
    // repeat a few dates, each read once.
    UnicodeString PurchaseDate(const UnicodeString& cell)
    {
        if (const auto known = dates_.constFind(cell); known != dates_.cend())
            return *known;
        const QDate date = SheetDate(cell);
        return *dates_.insert(cell, date.isValid() ? DateText(date) : UnicodeString());
    }

    const StockImportRequest& request_;
    // The reasons reported during the run, for a run that fails.
    const vcl::FailureWatch watch_;
    const PhotoIntake intake_;
    UnicodeString supplierName_;
    ClsStockDataList snapshot_;
    // The stored rows by their goods number, blind to case as the store compares goods
    // numbers: a number an earlier version stored in lower case is the row a row of the file
    // names, not a new one.
    GoodsTurnIndex<ClsStockData*> index_;
    std::vector<UnicodeString> added_;
    QSet<UnicodeString> warehoused_;
    std::vector<QString> copied_;    // by the run, kept rows only
    std::vector<QString> rowCopies_; // by the row being written
    std::vector<UnicodeString> rowPhotoProblems_; // of the row being written
    // The stored photos that kept rows replaced, and those the row being written replaces:
    // removed after the commit when no row names them.
    std::vector<UnicodeString> replaced_;
    std::vector<UnicodeString> rowReplaced_;
    StockImportResult result_;
    bool cancelled_ = false;
    bool rowWarehoused_ = false;
    bool rowAdded_ = false;
    bool rowTodayDated_ = false; // the row's 仕入日 cell held no date
    bool rowPhotoKept_ = false;  // a photo cell of an existing row named no file to take
    bool rowPhotoLess_ = false;  // the row is stored without the photo its cell named
    // What a batch changed in the lists, to put back when it is undone.
    bool batching_ = false;
    std::vector<std::pair<ClsStockData*, ClsStockData>> heldBefore_;
    std::vector<UnicodeString> newlyWarehoused_;
    SerialDraws draws_;
    // Prepared once for every row.
    ClsStockWrites stockWrites_;
    ClsWarehousingInsert historyInsert_;
    // The 時刻 of the warehousing rows, read from the clock for each batch and each row
    // written alone: the clock is not read for every row.
    UnicodeString time_;
    QHash<UnicodeString, UnicodeString> dates_;
    std::size_t row_ = 0;
    const StockImportLink* goodsLink_ = nullptr;
    // The earlier row whose goods number, spelled otherwise, a row is stored as: its line
    // and its cell, by the later row's index (FindLookAlikeClashes).
    struct EarlierSpelling {
        int Line = 0;
        UnicodeString Cell;
    };
    QHash<std::size_t, EarlierSpelling> laterSpellings_;
};

void StockImportRun::FindLookAlikeClashes()
{
    const auto& rows = *request_.Rows;
    if (std::all_of(rows.begin(), rows.end(),
                    [this](const auto& row) { return PassesCodePageUnchanged(Cell(row, goodsLink_->Column)); }))
        return;
    // Each stored goods number with the first spelling of the rows met that becomes it, of a
    // row that is not refused for a problem of its own.
    struct FirstSpelling {
        UnicodeString Goods;
        EarlierSpelling Row;
    };
    QHash<UnicodeString, FirstSpelling> firstMet;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const UnicodeString cell = Cell(rows[i], goodsLink_->Column);
        const UnicodeString key = StoredGoodsKey(cell);
        if (!RowProblem(rows[i], key).isEmpty())
            continue;
        const UnicodeString goods = GoodsKey(cell);
        if (const auto met = firstMet.constFind(key); met == firstMet.cend())
            firstMet.insert(key, {goods, {LineOf(i), cell}});
        else if (met->Goods != goods)
            laterSpellings_.insert(i, met->Row);
    }
}

UnicodeString StockImportRun::StoredPhoto(const UnicodeString& cell, const UnicodeString& stored)
{
    const PhotoTaken taken = intake_.Take(cell, stored);
    switch (taken.Outcome) {
    case PhotoTaken::End::Stored:
        rowCopies_.push_back(taken.File);
        if (!stored.isEmpty())
            rowReplaced_.push_back(stored);
        break;
    case PhotoTaken::End::NoFolder:
        rowPhotoProblems_.push_back(u"画像/動画を保存するフォルダが見つかりません: "_s + cell);
        break;
    case PhotoTaken::End::Failed:
        rowPhotoProblems_.push_back(taken.Problem);
        break;
    case PhotoTaken::End::Same:
    case PhotoTaken::End::Named:
    case PhotoTaken::End::Missing:
        break;
    }
    const PhotoSlot slot = PhotoAfterCell(cell, stored, taken);
    rowPhotoKept_ = rowPhotoKept_ || slot.Note == PhotoSlot::Told::Kept;
    rowPhotoLess_ = rowPhotoLess_ || slot.Note == PhotoSlot::Told::Without;
    return slot.Ref;
}

UnicodeString StockImportRun::RowProblem(const std::vector<UnicodeString>& row, const UnicodeString& key) const
{
    if (key.isEmpty())
        return u"品番が空です。"_s;
    for (const StockImportLink& link : request_.Links) {
        const UnicodeString cell = Cell(row, link.Column);
        UnicodeString reason;
        switch (link.FieldName == supplierName_ ? dfSupplier : link.FieldID) {
        case dfPurchaseCount:
        case dfOrderPoint:
        case dfOrderQuantity:
        case dfPurchase:
        case dfPurchaseTax:
        case dfExpense1:
        case dfExpense2:
        case dfPlannedPrice: reason = NotFiniteReason(link.FieldName, cell, ClsStockData::ShownNumber); break;
        // Stored as text (the goods number as its key): a character the store cannot hold
        // would become "?", and distinct goods numbers one.
        default: reason = UnstorableTextReason(link.FieldName, cell); break;
        }
        if (!reason.isEmpty())
            return reason;
    }
    return {};
}

void StockImportRun::Refuse(std::size_t i, const UnicodeString& key, const UnicodeString& reason)
{
    ++result_.Skipped;
    if (!key.isEmpty() && result_.SkippedGoods.size() < kStockSkippedShown)
        result_.SkippedGoods.push_back(key);
    result_.Refused.push_back({LineOf(i), key, reason});
}

bool StockImportRun::RefusedBeforeWriting(std::size_t i, const UnicodeString& key)
{
    const std::vector<UnicodeString>& row = (*request_.Rows)[i];
    UnicodeString problem = RowProblem(row, key);
    if (problem.isEmpty()) {
        // A goods number with look-alikes is stored as another text: a later spelling of the
        // rows that is stored as the same text would take the earlier row's stock and name.
        const auto earlier = laterSpellings_.constFind(i);
        if (earlier == laterSpellings_.cend())
            return false;
        problem = vcl::Format(u"[%s]の「%s」は「%s」として保存され、%d行目の「%s」と重なります。", goodsLink_->FieldName,
                              Cell(row, goodsLink_->Column), key, earlier->Line, earlier->Cell);
        result_.SpellingClashes.push_back({earlier->Line, LineOf(i), key});
    }
    Refuse(i, key, problem);
    return true;
}

void StockImportRun::FillRow(bool isNew, ClsStockData& stock, UnicodeString& supplier, const std::vector<UnicodeString>& row)
{
    stock.仕入個数 = nsDouble();
    // The photos the row holds as stored, before a cell replaces one.
    const UnicodeString photos[] = {stock.写真１.Text(), stock.写真２.Text(), stock.写真３.Text()};
    const auto storedPhoto = [&](int slot) { return isNew ? UnicodeString() : photos[slot]; };
    for (const StockImportLink& link : request_.Links) {
        // Each text as the store gives it back, look-alikes taken, so that the lists hold what
        // is stored.
        const UnicodeString cell = Cell(row, link.Column);
        UnicodeString value = TakeLookAlikes(cell);
        if (link.FieldName == supplierName_) {
            supplier = value;
            continue;
        }
        switch (link.FieldID) {
        case dfGoodsTurn: stock.品番 = StoredGoodsKey(value); break;
        case dfGoodsID: stock.商品ID = value.toUpper(); break;
        case dfStockPlace: stock.保管場所 = value; break;
        case dfChargePerson: stock.担当者 = value; break;
        case dfTradeName: stock.商品名 = value; break;
        case dfExplanation: stock.商品説明 = value; break;
        case dfURL: stock.URL = value; break;
        case dfRemarks: stock.備考 = value; break;
        case dfUnit: stock.単位 = value; break;
        case dfFirstPurchaseDate: stock.初回仕入日 = value; break;
        case dfAddition1: stock.追加１ = value; break;
        case dfAddition2: stock.追加２ = value; break;
        case dfAddition3: stock.追加３ = value; break;
        case dfAddition4: stock.追加４ = value; break;
        case dfPurchaseCount: stock.仕入個数 = ClsStockData::ShownNumber(value); break;
        case dfOrderPoint: stock.発注点 = ClsStockData::ShownNumber(value); break;
        case dfOrderQuantity: stock.発注量 = ClsStockData::ShownNumber(value); break;
        case dfPurchase: stock.仕入 = ClsStockData::ShownNumber(value); break;
        case dfPurchaseTax: stock.仕入税 = ClsStockData::ShownNumber(value); break;
        case dfExpense1: stock.経費１ = ClsStockData::ShownNumber(value); break;
        case dfExpense2: stock.経費２ = ClsStockData::ShownNumber(value); break;
        case dfPlannedPrice: stock.予定価格 = ClsStockData::ShownNumber(value); break;
        case dfPurchaseDate: {
            // A linked 仕入日 always ends with a date: today's when the cell holds none.
            stock.仕入日 = PurchaseDate(value);
            if (stock.仕入日.isEmpty()) {
                rowTodayDated_ = !value.isEmpty();
                stock.仕入日 = Today();
            }
            break;
        }
        case dfPhoto1: stock.写真１ = StoredPhoto(cell, storedPhoto(0)); break;
        case dfPhoto2: stock.写真２ = StoredPhoto(cell, storedPhoto(1)); break;
        case dfPhoto3: stock.写真３ = StoredPhoto(cell, storedPhoto(2)); break;
        default: break;
        }
    }
    if (!stock.仕入個数.IsNull() && stock.仕入日.isEmpty())
        stock.仕入日 = Today();
    if (isNew) {
        if (stock.初回仕入日.isEmpty())
            stock.初回仕入日 = stock.仕入日;
        stock.フォルダＩＤ = request_.FolderID;
    }
}

bool StockImportRun::AddHistory(const ClsStockData& stock, const UnicodeString& supplier, const nsDouble& quantity, int serial)
{
    ClsWarehousingHistory history;
    if (serial < 0)
        serial = Draw(1);
    if (serial < 0)
        return false;
    history.SerialNumber = serial;
    history.GoodsTurn = stock.品番;
    history.Supplier = supplier;
    history.WarehousingCount = quantity;
    history.Date = stock.仕入日;
    history.ChargePerson = stock.担当者;
    history.Time = time_;
    history.Kind = whWarehousing;
    if (!request_.History->Add(&history, historyInsert_, false))
        return false;
    rowWarehoused_ = true;
    return true;
}

bool StockImportRun::WriteRow(const std::vector<UnicodeString>& row, const UnicodeString& key)
{
    UnicodeString supplier;
    ClsStockData* held = index_.value(key, nullptr);
    if (held) {
        ClsStockData record(*held);
        // The update rewrites a set's components from the record: they are read first (one
        // that cannot be read leaves the stored ones alone).
        if (record.群体)
            static_cast<void>(record.LoadColony());
        const nsDouble stored = record.仕入個数;
        FillRow(false, record, supplier, row);
        record.品番 = held->品番; // the row keeps the number as stored
        const nsDouble quantity = record.仕入個数;
        // The stored 仕入個数 stays; the quantity is the warehousing's.
        record.仕入個数 = stored;
        if (!quantity.IsNull() && !AddHistory(record, supplier, quantity))
            return false;
        if (!::Stock.UpdateStockDataList(record, stockWrites_, false, false, false))
            return false;
        if (batching_)
            heldBefore_.emplace_back(held, *held);
        *held = record;
        return true;
    }
    ClsStockData record;
    FillRow(true, record, supplier, row);
    // The row's number and its history row's, drawn together: the same two numbers as drawn
    // one after the other, for one draw.
    const bool warehoused = !record.仕入個数.IsNull();
    const int serial = Draw(warehoused ? 2 : 1);
    if (serial < 0)
        return false;
    record.通し番号 = serial;
    if (warehoused && !AddHistory(record, supplier, record.仕入個数, serial + 1))
        return false;
    if (record.原価.IsNull())
        record.原価 = static_cast<double>(record.仕入) + record.仕入税 + record.経費１ + record.経費２;
    if (!::Stock.AddStockDataList(&record, stockWrites_, false, false, false))
        return false;
    rowAdded_ = true;
    added_.push_back(record.品番);
    index_.insert(record.品番, &snapshot_.push_back(record));
    return true;
}

void StockImportRun::RemoveFiles(std::vector<QString>& files)
{
    for (const QString& file : files)
        static_cast<void>(QFile::remove(file)); // a file that cannot go stays as an orphan of the store
    files.clear();
}

bool StockImportRun::RunLost()
{
    if (!nsDAOTransaction::Lost(DB))
        return false;
    result_.Error = ImportFailureReason(watch_, {});
    return true;
}

void StockImportRun::KeepRow(const UnicodeString& key)
{
    ++result_.Imported;
    if (rowTodayDated_)
        result_.TodayDatedLines.push_back(LineOf(row_));
    if (rowPhotoKept_)
        result_.PhotoKeptRows.push_back({LineOf(row_), key});
    if (rowPhotoLess_)
        result_.PhotoLessRows.push_back({LineOf(row_), key});
    replaced_.insert(replaced_.end(), rowReplaced_.begin(), rowReplaced_.end());
    rowReplaced_.clear();
    if (rowWarehoused_) {
        // Summed under the number as stored, which may differ from the key in case.
        const ClsStockData* const written = index_.value(key, nullptr);
        const UnicodeString goods = written ? written->品番 : key;
        const qsizetype before = warehoused_.size();
        warehoused_.insert(goods);
        if (batching_ && warehoused_.size() != before)
            newlyWarehoused_.push_back(goods);
    }
    copied_.insert(copied_.end(), rowCopies_.begin(), rowCopies_.end());
    rowCopies_.clear();
    result_.PhotoProblems.insert(result_.PhotoProblems.end(), rowPhotoProblems_.begin(), rowPhotoProblems_.end());
    rowPhotoProblems_.clear();
}

bool StockImportRun::OneRow(std::size_t i)
{
    const auto& rows = *request_.Rows;
    row_ = i;
    if (request_.CancelRequested && request_.CancelRequested()) {
        cancelled_ = true;
        return false;
    }
    if (request_.Progress)
        request_.Progress(static_cast<int>((i + 2) * 90 / static_cast<std::size_t>(std::max(request_.GridRowCount, 1))));
    const std::vector<UnicodeString>& row = rows[i];
    const UnicodeString key = StoredGoodsKey(Cell(row, goodsLink_->Column));
    if (RefusedBeforeWriting(i, key))
        return true;
    const std::size_t historyBefore = request_.History->size();
    bool kept = false;
    UnicodeString reason;
    rowWarehoused_ = rowAdded_ = rowTodayDated_ = rowPhotoKept_ = rowPhotoLess_ = false;
    ReadClock();
    {
        // The row's own reason, not one of an earlier statement.
        const vcl::FailureWatch rowWatch;
        try {
            // Each row's writes stand or fall together.
            kept = WriteInTransaction(DB, [&] { return WriteRow(row, key); });
            if (!kept)
                reason = rowWatch.Reason();
        } catch (const Exception& e) {
            reason = e.Message;
            kept = false;
        }
    }
    if (kept) {
        KeepRow(key);
        return true;
    }
    if (RunLost())
        return false;
    RemoveFiles(rowCopies_);
    rowPhotoProblems_.clear();
    rowReplaced_.clear();
    request_.History->resize(historyBefore);
    if (rowAdded_) {
        // Added to the list, then refused further on: the file does not hold it.
        while (::Stock.EraseGoodsTurn(key)) {
        }
        index_.remove(key);
        added_.pop_back();
    }
    Refuse(i, key, reason.isEmpty() ? u"在庫データを書き込めませんでした。"_s : reason);
    return true;
}

std::optional<std::size_t> StockImportRun::Batch(std::size_t first, std::size_t end)
{
    const auto& rows = *request_.Rows;
    const std::size_t historyBefore = request_.History->size();
    const std::size_t addedBefore = added_.size();
    const std::size_t copiedBefore = copied_.size();
    const std::size_t problemsBefore = result_.PhotoProblems.size();
    const std::size_t snapshotBefore = snapshot_.size();
    const int importedBefore = result_.Imported;
    const int skippedBefore = result_.Skipped;
    const std::size_t skippedGoodsBefore = result_.SkippedGoods.size();
    const std::size_t refusedBefore = result_.Refused.size();
    const std::size_t todayDatedBefore = result_.TodayDatedLines.size();
    const std::size_t photoKeptBefore = result_.PhotoKeptRows.size();
    const std::size_t photoLessBefore = result_.PhotoLessRows.size();
    const std::size_t replacedBefore = replaced_.size();
    const std::size_t clashesBefore = result_.SpellingClashes.size();
    heldBefore_.clear();
    newlyWarehoused_.clear();
    // Rows written alone since the last batch drew from the stored counter.
    draws_.Forget();
    const QScopedValueRollback batching(batching_, true);
    ReadClock();
    std::optional<std::size_t> refused;
    {
        bool began = false;
        const bool stored = WriteInTransaction(DB, [&] {
            began = true;
            for (std::size_t i = first; i < end && !refused; ++i) {
                row_ = i;
                if (request_.CancelRequested && request_.CancelRequested()) {
                    cancelled_ = true;
                    return false;
                }
                if (request_.Progress)
                    request_.Progress(
                        static_cast<int>((i + 2) * 90 / static_cast<std::size_t>(std::max(request_.GridRowCount, 1))));
                const UnicodeString key = StoredGoodsKey(Cell(rows[i], goodsLink_->Column));
                if (RefusedBeforeWriting(i, key))
                    continue;
                rowWarehoused_ = rowAdded_ = rowTodayDated_ = rowPhotoKept_ = rowPhotoLess_ = false;
                bool kept = false;
                try {
                    kept = WriteRow(rows[i], key);
                } catch (const Exception&) {
                    kept = false; // said again when the row is written alone
                }
                if (kept)
                    KeepRow(key);
                else
                    refused = i;
            }
            return !refused && draws_.Store();
        });
        if (stored || cancelled_)
            return std::nullopt; // a cancel undoes the whole run
        if (!began)
            return first;
        if (!refused)
            refused = end - 1;
    }
    // Undone: the lists, files, counts and numbers go back to where the batch began.
    draws_.Forget();
    RemoveFiles(rowCopies_);
    rowPhotoProblems_.clear();
    rowReplaced_.clear();
    replaced_.resize(replacedBefore);
    result_.PhotoProblems.resize(problemsBefore);
    std::vector<QString> copies(copied_.begin() + static_cast<std::ptrdiff_t>(copiedBefore), copied_.end());
    copied_.resize(copiedBefore);
    RemoveFiles(copies);
    request_.History->resize(historyBefore);
    for (std::size_t a = addedBefore; a < added_.size(); ++a) {
        while (::Stock.EraseGoodsTurn(added_[a])) {
        }
        index_.remove(added_[a]);
    }
    added_.resize(addedBefore);
    while (snapshot_.size() > snapshotBefore)
        snapshot_.erase(snapshot_.size() - 1);
    for (auto held = heldBefore_.rbegin(); held != heldBefore_.rend(); ++held)
        *held->first = held->second;
    heldBefore_.clear();
    for (const UnicodeString& key : newlyWarehoused_)
        warehoused_.remove(key);
    newlyWarehoused_.clear();
    result_.Imported = importedBefore;
    result_.Skipped = skippedBefore;
    result_.SkippedGoods.resize(skippedGoodsBefore);
    result_.Refused.resize(refusedBefore);
    result_.TodayDatedLines.resize(todayDatedBefore);
    result_.PhotoKeptRows.resize(photoKeptBefore);
    result_.PhotoLessRows.resize(photoLessBefore);
    result_.SpellingClashes.resize(clashesBefore);
    return refused;
}

bool StockImportRun::Rows()
{
    const auto& rows = *request_.Rows;
    for (const StockImportLink& link : request_.Links)
        if (link.FieldID == dfGoodsTurn && link.FieldName != supplierName_)
            goodsLink_ = &link;
    if (!goodsLink_) {
        result_.Error = u"品番が割り付けられていません。"_s;
        return false;
    }
    // Every stock row as stored, read inside the run's transaction: a row another copy stored
    // or changed before the run took the file is written on as it is now. Only the entry
    // columns are written back, so the snapshot does without the summary sums that loading
    // every row would reload.
    if (!snapshot_.LoadStoredRows()) {
        result_.Error = ImportFailureReason(watch_, u"在庫データを読み込めませんでした。"_s);
        return false;
    }
    index_.reserve(static_cast<qsizetype>(snapshot_.size()));
    for (ClsStockData& record : snapshot_)
        index_.insert(record.品番, &record);
    FindLookAlikeClashes();
    // Rows are written a batch under one savepoint, at first all of them in one: a savepoint
    // copies once more, encrypted, every page that its rows touch and that an earlier batch
    // touched already. A batch with a refused row is undone. A whole run undone is written
    // again from its first row in small batches; a small one has its rows up to the refused
    // one written again one by one, so each refused row is dropped alone, as the same numbers
    // drawn again.
    std::size_t batchRows = rows.size();
    for (std::size_t first = 0; first < rows.size();) {
        const std::size_t end = std::min(rows.size(), first + batchRows);
        const std::optional<std::size_t> refused = Batch(first, end);
        if (cancelled_)
            return false;
        if (!refused) {
            first = end;
            continue;
        }
        if (RunLost())
            return false;
        if (batchRows > kRowsPerBatch) {
            batchRows = kRowsPerBatch;
            continue;
        }
        for (std::size_t i = first; i <= *refused; ++i)
            if (!OneRow(i))
                return false;
        first = *refused + 1;
    }
    // Every goods number that was warehoused has its stored sums recomputed, once.
    std::vector<UnicodeString> warehoused(warehoused_.begin(), warehoused_.end());
    std::sort(warehoused.begin(), warehoused.end());
    if (!UpdateStockSummaryFields(warehoused)) {
        result_.Error = ImportFailureReason(watch_, u"在庫数の集計を更新できませんでした。"_s);
        return false;
    }
    if (request_.Progress)
        request_.Progress(90);
    return true;
}

StockImportResult StockImportRun::Go()
{
    const std::size_t historyBefore = request_.History->size();
    // Room for a warehousing row per row: the list is not moved row by row as it grows.
    request_.History->reserve(historyBefore + request_.Rows->size());
    if (!stockWrites_.Prepare() || !historyInsert_.Prepare()) {
        result_.Error = ImportFailureReason(watch_, u"在庫データを書き込めませんでした。"_s);
        return result_;
    }
    // Undone: Stock loses the rows this run added, the history list the rows it received.
    const MovementLists lists{.Stock = false, .ReadAgain = [this] {
                                  for (const UnicodeString& goods : added_)
                                      while (::Stock.EraseGoodsTurn(goods)) {
                                      }
                              }};
    bool committed = false;
    try {
        committed = CommitMovement(lists, [this] { return Rows(); });
    } catch (const std::exception& e) {
        result_.Error = UnicodeString::fromUtf8(e.what());
        if (const auto* ex = dynamic_cast<const Exception*>(&e))
            result_.Error = ex->Message;
    }
    if (committed) {
        // The photos the rows no longer show go once the rows are stored, when no row names
        // them (another item or a goods master row may share one).
        RemovePhotoFiles(replaced_);
        result_.Outcome = StockImportResult::End::Committed;
        return result_;
    }
    RemoveFiles(rowCopies_);
    RemoveFiles(copied_);
    result_.PhotoProblems.clear();
    request_.History->resize(std::min(historyBefore, request_.History->size()));
    result_.Outcome = cancelled_ ? StockImportResult::End::Cancelled : StockImportResult::End::Failed;
    if (result_.Outcome == StockImportResult::End::Failed && result_.Error.isEmpty())
        result_.Error = ImportFailureReason(watch_, u"在庫データを書き込めませんでした。"_s);
    result_.Imported = 0;
    result_.TodayDatedLines.clear();
    result_.PhotoKeptRows.clear();
    result_.PhotoLessRows.clear();
    return result_;
}

} // namespace

UnicodeString SpellingClashNote(const std::vector<GoodsSpellingClash>& clashes)
{
    QStringList shown;
    for (std::size_t i = 0; i < clashes.size() && i < kSpellingClashesShown; ++i)
        shown << vcl::Format(u"%d行目は、%d行目と同じ品番「%s」として保存されるため取り込みませんでした。",
                             clashes[i].RefusedLine, clashes[i].KeptLine, clashes[i].Goods);
    if (clashes.size() > kSpellingClashesShown)
        shown << vcl::Format(u"ほか%d行", static_cast<int>(clashes.size() - kSpellingClashesShown));
    return shown.join(u'\n');
}

StockImportResult ImportStockRows(const StockImportRequest& request)
{
    StockImportRun run(request);
    return run.Go();
}

} // namespace Tavrel

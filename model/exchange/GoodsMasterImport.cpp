#include "model/exchange/GoodsMasterImport.h"

#include "foundation/UnstorableText.h"
#include "foundation/dao/CodePagePassage.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/dao/nsDAOTransaction.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "model/imaging/PendingPhotos.h"
#include "model/imaging/PhotoFiles.h"
#include "model/imaging/PhotoIntake.h"
#include "model/masters/GoodsMaster.h"
#include "platform/vcl/Trim.h"

#include <QFile>

namespace Tavrel {

namespace {

UnicodeString Cell(const std::vector<UnicodeString>& row, int column)
{
    return column >= 0 && static_cast<std::size_t>(column) < row.size() ? row[static_cast<std::size_t>(column)]
                                                                         : UnicodeString();
}

// A cell as the store gives it back, look-alikes taken ("〜" as "～"): a goods ID is looked up,
// and a text saved, as it is stored.
UnicodeString StoredCell(const std::vector<UnicodeString>& row, int column)
{
    return TakeLookAlikes(Cell(row, column));
}

// A number as the imports read it: empty or 130 characters and more give unset.
nsDouble ImportNumber(const UnicodeString& text)
{
    if (text.isEmpty() || text.size() >= 130)
        return {};
    return nsDouble(text);
}

UnicodeString* TextMember(typGoodsMasterData& record, std::int32_t id)
{
    switch (id) {
    case dfGoodsID: return &record.GoodsID;
    case dfTradeName: return &record.TradeName;
    case dfExplanation: return &record.PrdExplan;
    case dfURL: return &record.URL;
    case dfRemarks: return &record.Note;
    case dfAddition1: return &record.ExStr1;
    case dfAddition2: return &record.ExStr2;
    case dfStockPlace: return &record.StockPlace;
    case dfChargePerson: return &record.ChargePerson;
    case dfPhoto1: return &record.Photo1;
    case dfPhoto2: return &record.Photo2;
    case dfPhoto3: return &record.Photo3;
    default: return nullptr;
    }
}

nsDouble* NumberMember(typGoodsMasterData& record, std::int32_t id)
{
    switch (id) {
    case dfPurchase: return &record.StockingFee;
    case dfPurchaseTax: return &record.StockingTax;
    case dfPlannedPrice: return &record.PlannedPrice;
    default: return nullptr;
    }
}

// Why the row cannot be taken: the first number cell that holds no finite number. Empty: none.
UnicodeString RowProblem(const std::vector<GoodsMasterImportLink>& links, const std::vector<UnicodeString>& row)
{
    typGoodsMasterData probe;
    for (const GoodsMasterImportLink& link : links) {
        // A number cell is read as a number; any other is stored as text, which must be
        // stored as it is.
        const UnicodeString cell = Cell(row, link.Column);
        UnicodeString reason = NumberMember(probe, link.FieldID) ? NotFiniteReason(link.FieldName, cell, ImportNumber)
                                                                 : UnstorableTextReason(link.FieldName, cell);
        if (!reason.isEmpty())
            return reason;
    }
    return {};
}

bool IsPhoto(std::int32_t id)
{
    return id == dfPhoto1 || id == dfPhoto2 || id == dfPhoto3;
}

void RemoveFiles(const std::vector<QString>& files)
{
    for (const QString& file : files)
        QFile::remove(file);
}

} // namespace

GoodsMasterImportResult ImportGoodsMasterRows(const std::vector<GoodsMasterImportLink>& links,
                                              const std::vector<std::vector<UnicodeString>>& rows,
                                              const UnicodeString& csvFolder, int firstLine,
                                              const GoodsMasterImportSteps& steps)
{
    GoodsMasterImportResult result;
    int idColumn = -1;
    for (const GoodsMasterImportLink& link : links)
        if (link.FieldID == dfGoodsID)
            idColumn = link.Column;
    const vcl::FailureWatch watch;
    // Declared before the transaction, so that its note goes only once the rows are committed
    // or rolled back.
    PendingPhotos pending;
    std::vector<QString> allWritten;
    // The stored photos that saved rows replaced: removed after the commit when no row names them.
    std::vector<UnicodeString> replaced;
    const PhotoIntake intake(csvFolder, PhotoIntake::Keep::Picture, &pending);
    GoodsMasterSaver saver;
    bool cancelled = false;
    // A begin another copy refused runs no row: each would otherwise be stored on its own.
    result.Committed = WriteInTransaction(DB, [&] {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (steps.Progress)
                steps.Progress(static_cast<int>(i * 100 / rows.size()));
            if (steps.CancelRequested && steps.CancelRequested()) {
                // The transaction goes back with the rows written; their photos go too.
                RemoveFiles(allWritten);
                result.Cancelled = true;
                result.Saved = 0;
                result.FailedIDs.clear();
                result.Refused.clear();
                result.PhotoProblems.clear();
                result.PhotoKeptRows.clear();
                result.PhotoLessRows.clear();
                cancelled = true;
                return false;
            }
            const std::vector<UnicodeString>& row = rows[i];
            const UnicodeString goodsID = vcl::Trim(StoredCell(row, idColumn));
            // A number that is no finite one would be stored as text: the row is left out, named,
            // before any of its photos is copied.
            if (UnicodeString reason = RowProblem(links, row); !reason.isEmpty()) {
                result.Refused.push_back({firstLine + static_cast<int>(i), goodsID, std::move(reason)});
                continue;
            }
            typGoodsMasterData record;
            const bool existing = !goodsID.isEmpty() && saver.Record(goodsID, record).value_or(false);
            if (!existing)
                record = typGoodsMasterData{};
            std::vector<QString> written;
            std::vector<UnicodeString> problems;
            std::vector<UnicodeString> rowReplaced;
            bool photoKept = false;
            bool photoLess = false;
            bool stop = false;
            for (const GoodsMasterImportLink& link : links) {
                const UnicodeString value = StoredCell(row, link.Column);
                if (IsPhoto(link.FieldID)) {
                    // The file is looked for under the name as written: its look-alikes ("〜" as
                    // "～") name another file. What is stored is the store's own reference.
                    UnicodeString& photo = *TextMember(record, link.FieldID);
                    const UnicodeString stored = existing ? photo : UnicodeString();
                    const PhotoTaken taken = intake.Take(Cell(row, link.Column), stored);
                    if (taken.Outcome == PhotoTaken::End::NoFolder) {
                        stop = true;
                        break;
                    }
                    if (taken.Outcome == PhotoTaken::End::Stored) {
                        written.push_back(taken.File);
                        if (!stored.isEmpty())
                            rowReplaced.push_back(stored);
                    }
                    if (taken.Outcome == PhotoTaken::End::Failed)
                        problems.push_back(taken.Problem);
                    const PhotoSlot slot = PhotoAfterCell(value, stored, taken);
                    photoKept = photoKept || slot.Note == PhotoSlot::Told::Kept;
                    photoLess = photoLess || slot.Note == PhotoSlot::Told::Without;
                    photo = slot.Ref;
                } else if (UnicodeString* text = TextMember(record, link.FieldID)) {
                    *text = value;
                } else if (nsDouble* number = NumberMember(record, link.FieldID)) {
                    *number = ImportNumber(value);
                }
            }
            if (stop) {
                RemoveFiles(written);
                result.NoImageFolder = true;
                break;
            }
            if (goodsID.isEmpty()) {
                RemoveFiles(written);
                continue;
            }
            if (!saver.Save(record)) {
                RemoveFiles(written);
                result.FailedIDs.push_back(goodsID);
                // The engine undid the whole transaction (a full disk, an I/O error): no later row
                // can be stored, and the commit below fails with the reason.
                if (nsDAOTransaction::Lost(DB))
                    break;
                continue;
            }
            ++result.Saved;
            allWritten.insert(allWritten.end(), written.begin(), written.end());
            replaced.insert(replaced.end(), rowReplaced.begin(), rowReplaced.end());
            if (photoKept)
                result.PhotoKeptRows.push_back({firstLine + static_cast<int>(i), goodsID});
            if (photoLess)
                result.PhotoLessRows.push_back({firstLine + static_cast<int>(i), goodsID});
            result.PhotoProblems.insert(result.PhotoProblems.end(), problems.begin(), problems.end());
        }
        return true;
    });
    if (cancelled)
        return result;
    if (!result.Committed) {
        result.Error = ImportFailureReason(watch, {});
        RemoveFiles(allWritten);
        result.PhotoProblems.clear();
        result.PhotoKeptRows.clear();
        result.PhotoLessRows.clear();
        return result;
    }
    // The photos the rows no longer show go once the rows are stored, when no row names them
    // (a stock row may share one).
    RemovePhotoFiles(replaced);
    return result;
}

} // namespace Tavrel

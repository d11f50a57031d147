#pragma once
// The stock import: rows of read text become stock rows of 在庫データ (a goods number held
// already updates its row, any other becomes a new row) and, for a row with a quantity, one
// warehousing of 入庫履歴, with the photo files the rows name copied into the image store.
// The whole run is one transaction; a row whose writes are refused is dropped whole and
// counted, the others go on. Runs on the calling thread and hands progress and the cancel
// test to its caller.
#include "model/exchange/ImportRefusal.h"
#include "model/exchange/ImportRowsEnd.h"
#include "model/imaging/PhotoIntake.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <vector>

class ClsWarehousingHistoryList;

namespace Tavrel {

// One linked target: the stock-list column it fills (999: the warehousing's supplier), its
// standard name, and the read column that gives its value.
struct StockImportLink {
    std::int32_t FieldID = 0;
    UnicodeString FieldName;
    int Column = -1;
};

struct StockImportRequest {
    std::vector<StockImportLink> Links;
    // The data rows; a short row reads its missing cells as empty.
    const std::vector<std::vector<UnicodeString>>* Rows = nullptr;
    // The line of the read data that the first row came from: refused rows are named by line.
    int FirstLine = 1;
    // The preview's row count, its two heading rows included: the scale of the progress.
    int GridRowCount = 0;
    // Where photo files are looked for; empty (a paste): a photo cell is taken only as a
    // reference of the image store whose file is there.
    UnicodeString PhotoFolder;
    // The folder new rows are put in.
    std::int32_t FolderID = 0;
    // Receives every warehousing row the run adds (and loses them again when it is undone).
    ClsWarehousingHistoryList* History = nullptr;
    // Asked before each row; true ends the run, undone.
    std::function<bool()> CancelRequested;
    // The progress (0 to 100); the caller lets its message loop run there.
    std::function<void(int)> Progress;
};

// A row left out because an earlier row of the run, its goods number spelled otherwise (X〜1
// beside X～1), is stored under the same goods number: the earlier row is kept.
struct GoodsSpellingClash {
    int KeptLine = 0;
    int RefusedLine = 0;
    UnicodeString Goods; // as stored
};

// Rows left out: an empty goods number, a value that is no finite number, a goods number
// stored as an earlier row's spelled otherwise, or writes the database refused.
struct StockImportResult : ImportRowsEnd {
    // The photos of kept rows that were not stored, each with what to tell; an existing row
    // keeps its stored photo, a new row has none. Told by the caller once the run has ended,
    // never inside its transaction.
    std::vector<UnicodeString> PhotoProblems;
    // Every row left out, in the order of the rows.
    std::vector<ImportRefusal> Refused;
    // The lines of kept rows whose 仕入日 cell held no date: stored with today's date.
    std::vector<int> TodayDatedLines;
    // The existing rows kept whose photo cell named no file to take: their photos stayed.
    std::vector<PhotoKeptRow> PhotoKeptRows;
    // The rows kept without the photo their cell named: a new row, or one that had no photo.
    std::vector<PhotoKeptRow> PhotoLessRows;
    // The rows left out for an earlier row's spelling of their goods number, in row order.
    std::vector<GoodsSpellingClash> SpellingClashes;
};

// What the end box tells of the rows left out for an earlier row's spelling of their goods
// number: each with the line kept and the goods number stored, the first few. Empty when
// there were none.
UnicodeString SpellingClashNote(const std::vector<GoodsSpellingClash>& clashes);

// Runs the import. A cancel, a failure outside the rows' own writes or an exception leaves
// the database and Stock as they were and removes the photo files the run copied.
StockImportResult ImportStockRows(const StockImportRequest& request);

} // namespace Tavrel

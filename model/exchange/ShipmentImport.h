#pragma once
// The shipment import: rows of read text become shipment rows (kind 2) of 販売データ for goods
// numbers that 在庫データ holds, each goods number read as the stock import reads it. The whole run is one transaction; a row
// whose insert is refused is dropped alone (the engine undoes that statement) and counted,
// and takes no running number: the kept rows' numbers follow each other, the counter read
// once and raised past them once. Every goods number that received a shipment has its
// summary columns recomputed once before the commit. Runs on the calling thread and hands progress and the cancel test
// to its caller.
#include "model/exchange/ImportRowsEnd.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Tavrel {

// One linked target: the goods number (a stock-list column) or a history column, and the
// read column that gives its value.
struct ShipmentImportLink {
    bool History = true;
    std::int32_t FieldID = 0;
    int Column = -1;
};

struct ShipmentImportRequest {
    std::vector<ShipmentImportLink> Links;
    // The data rows; a short row reads its missing cells as empty.
    const std::vector<std::vector<UnicodeString>>* Rows = nullptr;
    // The line of the read data that the first row came from: rows are named by line.
    int FirstLine = 1;
    // The preview's row count, its two heading rows included: the scale of the progress.
    int GridRowCount = 0;
    // Asked before each row; true ends the run, undone.
    std::function<bool()> CancelRequested;
    // The progress (0 to 100); the caller lets its message loop run there.
    std::function<void(int)> Progress;
};

// Rows left out: a goods number not stored, a number that is not finite, or writes the
// database refused.
struct ShipmentImportResult : ImportRowsEnd {
    // The lines of kept rows whose 販売日 cell held no date: stored with today's date.
    std::vector<int> TodayDatedLines;
};

// Runs the import. A cancel, a failure or an exception leaves 販売データ, the running number
// and Sales as they were; an exception goes on to the caller once the transaction is undone.
ShipmentImportResult ImportShipmentRows(const ShipmentImportRequest& request);

// The stored form of an imported 販売日: read as SheetDate reads it, a readable date as
// "yyyy/mm/dd", an empty or unreadable one today.
UnicodeString ImportSalesDate(const UnicodeString& text);

} // namespace Tavrel

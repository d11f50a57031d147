#pragma once
// The goods master import: rows of read text become goods master rows through the master's
// save (an existing goods ID updates its row, any other is inserted), with the photo files
// the rows name stored again in the project's image store. The run is one transaction,
// committed also when it stops early, so the rows before stay saved.
#include "model/exchange/ImportRefusal.h"
#include "model/imaging/PhotoIntake.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Tavrel {

// One linked target: the stock-list column id (DFldDef) it fills, the read column and the
// target's name, which a refused row's reason names.
struct GoodsMasterImportLink {
    std::int32_t FieldID = 0;
    int Column = -1;
    UnicodeString FieldName;
};

// What the run tells on its way: how far it is, in percent of the rows, and whether the
// person asked it to stop. Progress is where the windows paint and the cancel is pressed.
struct GoodsMasterImportSteps {
    std::function<void(int percent)> Progress;
    std::function<bool()> CancelRequested;
};

struct GoodsMasterImportResult {
    // The image store gave no reference: the run stopped at that row.
    bool NoImageFolder = false;
    // Stopped on request: nothing was written, no photo file is left.
    bool Cancelled = false;
    // Whether the rows written were committed; Error says why not.
    bool Committed = false;
    UnicodeString Error;
    int Saved = 0;
    // The goods IDs whose save failed.
    std::vector<UnicodeString> FailedIDs;
    // The rows left out before anything of them was written: a number cell that holds no
    // finite number.
    std::vector<ImportRefusal> Refused;
    // The photos of saved rows that were named and not stored, each with what to tell.
    std::vector<UnicodeString> PhotoProblems;
    // The existing rows saved whose photo cell named a file that could not be taken: their
    // stored photos stayed.
    std::vector<PhotoKeptRow> PhotoKeptRows;
    // The rows saved without the photo their cell named: a new row, or one that had no photo.
    std::vector<PhotoKeptRow> PhotoLessRows;
};

// Imports the rows. Photos are taken in by the image store's intake, from csvFolder only;
// PNG and JPEG pictures are stored again as they are, BMP as JPEG under a ".jpg" reference;
// a movie or any other type is not stored. An existing goods ID keeps its
// stored value in every column no link fills, and its stored photo where the cell names a file
// that cannot be taken (a row without one stays without); a linked empty cell clears its
// column. A file that is byte for byte the row's stored photo, or would be stored as it, keeps
// that photo's reference; a stored photo replaced is removed
// after the commit when no row names it. A row
// not written leaves no photo files behind. firstLine is the line of the file the first row
// came from: refused rows are named by line.
GoodsMasterImportResult ImportGoodsMasterRows(const std::vector<GoodsMasterImportLink>& links,
                                              const std::vector<std::vector<UnicodeString>>& rows,
                                              const UnicodeString& csvFolder, int firstLine = 1,
                                              const GoodsMasterImportSteps& steps = {});

} // namespace Tavrel

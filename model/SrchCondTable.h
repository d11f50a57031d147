#pragma once
// The saved search conditions of the open project (検索条件マスタ, one row per search ID)
// and the current condition Srchs (model/Globals.h): creating the table, reading, saving
// and deleting a condition, emptiness, and the search ID of the selected folder.
#include "platform/vcl/UnicodeString.h"

#include "model/SrchCond.h"

#include <optional>
#include <vector>

namespace Tavrel {

// Search IDs with a fixed meaning.
inline constexpr const char16_t* kCommonSrchID = u"COMMON";   // the project's common condition
inline constexpr const char16_t* kNullSrchID = u"NULL_SRCH";  // the all search

// "CREATE TABLE 検索条件マスタ (検索ID VarChar(255),...,仕入先 VarChar(255))".
UnicodeString CreateSrchTableSQL();
// Empties names and appends the table's 59 columns in table order; true.
[[nodiscard]] bool GetSrchTableFieldList(std::vector<UnicodeString>& names);

// Loads the row of the search ID into Srchs; no row, several rows or a failed read give an
// empty condition. Srchs keeps its own search ID. True; a failed read is kept for
// GetSrchCondReadFailure.
[[nodiscard]] bool GetSrchCondTblFromDB(const UnicodeString& id);
// The same read, telling a condition that could not be read (false, with the engine's
// reason; Srchs is then empty) from one without a row (true, Srchs empty).
[[nodiscard]] bool ReadSrchCondTblFromDB(const UnicodeString& id, UnicodeString& reason);
// The engine's reason when the last read of a condition into Srchs failed, so that a list
// built from the empty Srchs is not taken for the whole folder's; empty when that read
// worked (a missing row included) or Srchs has since been saved.
UnicodeString GetSrchCondReadFailure();
// What the store holds for the search ID as this desk last knew it: the row last read into
// Srchs or saved from it when that was this ID (the quick search changes Srchs, never this),
// otherwise the row read now, Srchs untouched. `cond` is the condition (empty for no row or
// several rows) with the ID as its search ID; false, with `cond` empty, when it could not be read.
[[nodiscard]] bool GetStoredSrchCond(const UnicodeString& id, ClsSrchCond& cond);
// Stores Srchs (without its unit, which has no column) as the one row of the search ID, as a
// person changed it from `shown`, what the store held for the ID when the condition was shown
// (GetStoredSrchCond): an existing single row, read again under the write lock, takes only the
// columns whose value in Srchs differs from `shown` (every column when `shown` is not known),
// and Srchs then holds the row as stored, so that what another copy stored of the other columns
// stays in both. Otherwise the ID's rows are replaced by one that keeps the display name one of
// them held. False, with the table as it was, when the database refused a statement.
[[nodiscard]] bool SetSrchCondTblToDB(const UnicodeString& id, const std::optional<ClsSrchCond>& shown);
// Deletes the rows of the search ID (none is no failure); false, nothing deleted, when the
// database refused.
[[nodiscard]] bool DeleteSrchCondTblFromDB(const UnicodeString& id);
// Tells that a write of the ID's rows outside these functions left the store holding the empty
// condition for it (a rename that replaced its rows by one of ID and name): what this desk knew
// of the ID's row, and Srchs when it was last read from or saved under the ID, become that
// empty condition.
void NoteSrchCondStoredEmpty(const UnicodeString& id);

// The current condition Srchs, what this desk knew of the store for it (GetStoredSrchCond) and
// its read failure, taken when made. For a road that loads another ID's condition into Srchs to
// show it: Restore puts the three back when that road ends without storing anything.
class KeptSrchCond {
public:
    KeptSrchCond();
    void Restore() const;

private:
    ClsSrchCond srchs_;
    ClsSrchCond stored_;
    UnicodeString readFailure_;
};

// True when no condition field of Srchs (its unit included) is set.
[[nodiscard]] bool GetSrchCondVoid();
// The VIRTUAL search ID of the selected folder, or "COMMON" for none or a real folder.
UnicodeString GetNowSrchCondID();

} // namespace Tavrel

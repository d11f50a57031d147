#pragma once
// Import patterns: the named column links of one import dialog, kept in 取込パターンマスタ
// (one row per pattern) and 取込パターンデータ (one row per link). Each dialog owns its
// patterns by its component name.
#include "platform/vcl/UnicodeString.h"

#include <vector>

// One column link: a read column's name and the target item's name.
struct typImportPatternData {
    UnicodeString P_FROM;
    UnicodeString P_TO;
};

struct typImportPatternMaster {
    UnicodeString ID;        // a GUID with braces, given on the first save; empty before
    UnicodeString FORM_NAME; // the owning dialog's component name
    int RANK = 0;            // position in the dialog's list, rewritten on every save
    UnicodeString NAME;
    int TYPE = 0;            // 0: the first read row names the columns; 1: it does not
    std::vector<typImportPatternData> links;
};

namespace Tavrel {

// Replaces patterns by the dialog's stored patterns with their links, in RANK order. False
// when a query failed; the patterns read until then stay.
[[nodiscard]] bool GetImportPatternMasteFromFormName(const UnicodeString& formName,
                                                     std::vector<typImportPatternMaster>& patterns);
// Saves the one pattern a dialog's person saved, and nothing of the dialog's other patterns,
// in one transaction on the rows as stored under the write lock: the stored pattern of its ID
// takes its FORM_NAME, NAME, TYPE and links and keeps its place; a pattern without an ID, or
// one no longer stored (another copy deleted it), is inserted after the dialog's last stored
// pattern. The pattern then holds its ID and RANK. False, nothing written and the pattern
// unchanged, when the transaction cannot begin, a write fails, a text does not fit its column,
// or another stored pattern of the dialog has the name (another copy may have saved it since
// the dialog read its list): `takenBy`, when given, then holds that pattern's ID, and is
// empty after any other answer.
[[nodiscard]] bool SaveImportPattern(const UnicodeString& formName, typImportPatternMaster& pattern,
                                     UnicodeString* takenBy = nullptr);
// Deletes the pattern and its links, in one transaction; false, nothing deleted, when the
// pattern has no stored link rows (also when it is not stored) or a write failed.
[[nodiscard]] bool DeleteImportPatternMaster(const UnicodeString& id);

} // namespace Tavrel

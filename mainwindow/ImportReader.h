#pragma once
// Turns outside data into the read table of an import dialog: a CSV file for the stock or
// the shipment import, or the clipboard's cells (its HTML table or its tab-separated text)
// for the stock import.
#include "exchange/ImportForms.h"

#include <QByteArray>

class QMimeData;

namespace Tavrel {

enum class ImportSource {
    StockCsv,   // commas; a cell keeps quotes around it
    DelivCsv,   // commas; one pair of surrounding quotes removed
    Paste,      // tabs; one pair of surrounding quotes removed
};

// The lines of a text. With CR LF in it, a line ends at each CR LF and a lone CR or LF
// stays in its line; without, at each LF outside a quoted cell. The rest after the last
// break is trimmed of blanks and control characters other than tabs (a tab there is an
// empty cell) and is a line when something is left.
std::vector<UnicodeString> SplitImportLines(const UnicodeString& text);

// One cell as the dialogs take it: surrounding quotes removed where the source asks, a
// line feed written as the four characters "\r\n".
UnicodeString ImportCell(const UnicodeString& cell, ImportSource source);

// Fills the table from the lines, split by the source's separator. False when a line
// breaks the splitter's limits: `error` then names the line and the limit, the table is
// empty.
[[nodiscard]] bool FillImportTable(const std::vector<UnicodeString>& lines, ImportSource source, ImportTable& table,
                                   UnicodeString& error);

// A CSV file's bytes (CP932; a zero byte ends the text) into the table.
[[nodiscard]] bool ReadImportCsv(const QByteArray& bytes, ImportSource source, ImportTable& table,
                                 UnicodeString& error);

// The clipboard's cells: its HTML table when it offers one, else its text. False, with an
// empty error, when it holds neither.
[[nodiscard]] bool ReadImportClipboard(const QMimeData& data, ImportTable& table, UnicodeString& error);

} // namespace Tavrel

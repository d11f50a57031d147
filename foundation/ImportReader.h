#pragma once
// Turns outside data into the read table of an import dialog: a CSV file for the stock, the
// shipment or the goods master import, or the clipboard's cells (its HTML table or its
// tab-separated text) for the stock import.
#include "platform/vcl/UnicodeString.h"

#include <QByteArray>

#include <vector>

class QMimeData;

// One row per line read, one text per cell; rows may differ in length. A cell read from wide
// text (a UTF-8 file, a paste) holds its characters as read, look-alikes of the store's
// characters ("〜" for "～") included: the importers take them where they store or compare.
using ImportTable = std::vector<std::vector<UnicodeString>>;

namespace Tavrel {

enum class ImportSource {
    StockCsv,   // commas; a cell keeps quotes around it
    DelivCsv,   // commas; one pair of surrounding quotes removed
    Paste,      // tabs; one pair of surrounding quotes removed
};

// The records of a text whose cells are separated as the source's are, one a line. With CR LF
// in it, a line ends at each CR LF and a lone CR or LF stays in its line; without, at each LF.
// A line end inside a quoted cell, one that began with its quote, is the cell's (a spreadsheet's
// cell with line breaks), in both; a quote further in a cell (an inch mark) never is. The rest
// after the last break is trimmed of blanks and control characters other than tabs (a tab
// there is an empty cell) and is a line when something is left. Without CR LF, a quoted cell
// still open at the end of the text sets *openLine to the line (from 1) where it opened; else
// it is 0. With CR LF such a text cannot be read as records: it is cut at every CR LF, quotes
// or not.
std::vector<UnicodeString> SplitImportLines(const UnicodeString& text, ImportSource source, int* openLine = nullptr);

// One cell as the dialogs take it: surrounding quotes removed where the source asks, a
// line break (CR LF or LF alone) written as the four characters "\r\n".
UnicodeString ImportCell(const UnicodeString& cell, ImportSource source);

// Fills the table from the lines, split by the source's separator. False when a line
// breaks the splitter's limits: `error` then names the line and the limit, the table is
// empty.
[[nodiscard]] bool FillImportTable(const std::vector<UnicodeString>& lines, ImportSource source, ImportTable& table,
                                   UnicodeString& error);

// A CSV file's bytes (CP932; a zero byte ends the text) into the table, a quoted cell one cell
// whatever line breaks it holds, its records cut as SplitImportLines cuts them. A file without
// CR LF whose quoted cell is still open at its end is refused, the error naming the line where
// it opened. A CR LF file whose quoted cell stays open to its end is cut at every CR LF: the
// lines that end inside a quoted cell are read as they are and listed in openQuoteLines (from
// 1), for the person to look at before importing.
[[nodiscard]] bool ReadImportCsv(const QByteArray& bytes, ImportSource source, ImportTable& table,
                                 UnicodeString& error, std::vector<int>* openQuoteLines = nullptr);

// The same for a file's text read as UTF-8 (U+0000 ends the text), its characters kept as read.
[[nodiscard]] bool ReadImportCsvText(const UnicodeString& text, ImportSource source, ImportTable& table,
                                     UnicodeString& error, std::vector<int>* openQuoteLines = nullptr);

// Whether a file's bytes read as UTF-8 rather than CP932: a UTF-8 byte order mark, or bytes
// that are valid UTF-8 and hold characters beyond ASCII (Japanese CP932 text is hardly ever
// valid UTF-8, while UTF-8 Japanese text often passes as CP932 mojibake).
bool LooksLikeUtf8(const QByteArray& bytes);
// UTF-8 bytes, a byte order mark dropped, as text.
UnicodeString Utf8Text(const QByteArray& bytes);

// Why data read from outside cannot be imported as it is: the first lines (counted from 1)
// that hold characters the store cannot hold, each with those characters and what to type
// instead where there is a full-width form. Such data is refused whole before it is read:
// stored, its texts would change without a word ("?" or "\\" in place of each such character)
// and distinct goods numbers would become one. Characters the store holds as look-alikes
// ("〜" as "～") are no reason. Empty when every line can be stored.
UnicodeString UnstorableLinesReason(const std::vector<UnicodeString>& lines);

// The clipboard's cells: its HTML table when it offers one, else its text. False, with an
// empty error, when it holds neither.
[[nodiscard]] bool ReadImportClipboard(const QMimeData& data, ImportTable& table, UnicodeString& error);

} // namespace Tavrel

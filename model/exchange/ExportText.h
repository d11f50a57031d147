#pragma once
// The three text forms the export dialogs hand out: a CSV file (CP932, ending in one NUL
// byte), the same text with tabs for the clipboard, and an HTML table that a spreadsheet
// pastes cell by cell. A dialog gathers its headings and cell texts into an ExportTable; the
// forms are built here so that the three dialogs write them alike.
#include "platform/vcl/UnicodeString.h"

#include <memory>
#include <vector>

class QSaveFile;

class TStringList;
struct DFldStru;

namespace Tavrel {

// How a column's data cells go into the HTML table.
enum class HtmlCell {
    Text,  // kept as text, line breaks as <BR>
    Date,  // kept as text
    Plain, // left to the spreadsheet (numbers, photos)
};
// The cell kind of a column definition's data type.
HtmlCell HtmlCellOf(int dataType);

struct ExportTable {
    std::vector<UnicodeString> Headings;
    std::vector<HtmlCell> Cells; // one per heading
    std::vector<std::vector<UnicodeString>> Rows; // each as long as Headings
};

// One quoted field: CR LF becomes LF, a double quote is doubled so that a reader gives the
// value back whole.
UnicodeString ExportField(const UnicodeString& value);

// The CSV or tab text: the headings unquoted, then the rows' quoted fields, lines joined by
// CR LF and none after the last. With breakAfterHeading the heading line always ends in CR LF
// (an empty range leaves "heading CR LF"); without it each row begins with CR LF, so that no
// row leaves the heading alone.
UnicodeString ExportDelimitedText(const ExportTable& table, QChar separator, bool breakAfterHeading);

// The HTML table. Headings and values are escaped (&, <, >) before line breaks become <BR>.
UnicodeString ExportHtmlText(const ExportTable& table);

// The CSV file of one export: opened before anything is gathered (a folder that takes no
// file ends the export before any photo is copied), written in CP932 followed by one NUL
// byte, and put in place only when the whole write succeeded, so that a failed write leaves
// an earlier file as it was.
class ExportCsvFile {
public:
    explicit ExportCsvFile(const UnicodeString& path);
    ~ExportCsvFile();
    ExportCsvFile(const ExportCsvFile&) = delete;
    ExportCsvFile& operator=(const ExportCsvFile&) = delete;

    [[nodiscard]] bool Open();
    // False with the reason when the text could not be written or put in place.
    [[nodiscard]] bool Write(const UnicodeString& text);
    UnicodeString Reason() const { return reason_; }
    // The folder the file goes in.
    UnicodeString Folder() const;

private:
    std::unique_ptr<QSaveFile> file_;
    UnicodeString reason_;
};

// Puts the text on the clipboard; an HTML table goes as text/html and as plain text with the
// same characters.
void PutExportOnClipboard(const UnicodeString& text, bool html);

// Copies the photo of a stored reference beside the CSV: under its own file name in the CSV
// folder, or with keepFolder under the reference itself ("000\name": the sub-folder made one
// level deep). A file of that name is replaced. False when nothing was copied; a reference
// the image store refuses copies nothing and makes no folder.
[[nodiscard]] bool CopyExportPhoto(const UnicodeString& ref, const UnicodeString& csvFolder, bool keepFolder);

// The closing text of a CSV export: the message, then the photos not copied, if any.
UnicodeString ExportDoneText(const UnicodeString& message, const std::vector<UnicodeString>& notCopied);

// The saved column choices of the open project: the names of the values of a section under
// its key (SOUTITEMS: stock export, DELIVOUT_ITEMS: shipment export). Saving rewrites the
// section whole, one value per name with the empty string as data.
[[nodiscard]] bool SaveExcelOutitems(std::vector<DFldStru>& items);
[[nodiscard]] bool LoadExcelOutitems(TStringList* names);
[[nodiscard]] bool SaveDelivExcelOutitems(std::vector<DFldStru>& items);
[[nodiscard]] bool LoadDelivExcelOutitems(TStringList* names);

} // namespace Tavrel

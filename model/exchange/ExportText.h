#pragma once
// The three text forms the export dialogs hand out: a CSV file (written by WriteCsvFile,
// model/exchange/CsvFile.h), the same text with tabs for the clipboard, and an HTML table that a spreadsheet
// pastes cell by cell. A dialog hands its headings, then its rows one at a time, to a writer
// of one form; the forms are built here so that the three dialogs write them alike, and a
// long list goes into the file as it is read, never held whole.
#include "model/FldDef.h"
#include "platform/vcl/UnicodeString.h"

#include <functional>
#include <vector>

class ClsStockData;
class TStringList;

namespace Tavrel {

class ExportPhotos;

// How a column's data cells go into the HTML table.
enum class HtmlCell {
    Text,  // kept as text, line breaks as <BR>
    Date,  // kept as text
    Plain, // left to the spreadsheet (numbers, photos)
};
// The cell kind of a column definition's data type.
HtmlCell HtmlCellOf(int dataType);

// Takes an export's headings, then its rows one at a time, each as long as the headings.
class ExportSink {
public:
    virtual ~ExportSink() = default;
    // cells: how each column's data cells go into an HTML table, one per heading.
    virtual void Headings(const std::vector<UnicodeString>& headings, const std::vector<HtmlCell>& cells) = 0;
    virtual void Row(const std::vector<UnicodeString>& row) = 0;
};

// The CSV or tab text: the headings unquoted, then the rows' quoted fields (CR LF in a value
// becomes LF, a double quote is doubled, so that a reader gives the value back whole), lines
// joined by CR LF and none after the last. With breakAfterHeading the heading line always
// ends in CR LF (an empty range leaves "heading CR LF"); without it each row begins with CR
// LF, so that no row leaves the heading alone. The text goes to put in pieces that end with a
// line, each of some thousand characters, and the rest at Finish.
class DelimitedTextWriter final : public ExportSink {
public:
    using Put = std::function<void(const UnicodeString&)>;
    DelimitedTextWriter(QChar separator, bool breakAfterHeading, Put put);

    void Headings(const std::vector<UnicodeString>& headings, const std::vector<HtmlCell>& cells) override;
    void Row(const std::vector<UnicodeString>& row) override;
    // Hands on the text not yet put.
    void Finish();

private:
    void PutFull();

    const QChar separator_;
    const bool breakAfterHeading_;
    const Put put_;
    bool firstRow_ = true;
    UnicodeString pending_;
};

// The whole CSV or tab text of a writer, for the clipboard.
class DelimitedText {
public:
    DelimitedText(QChar separator, bool breakAfterHeading);
    ExportSink& Sink() { return writer_; }
    UnicodeString Finish();

private:
    UnicodeString text_;
    DelimitedTextWriter writer_;
};

// The HTML table. Headings and values are escaped (&, <, >) before line breaks become <BR>.
class HtmlTextWriter final : public ExportSink {
public:
    HtmlTextWriter();

    void Headings(const std::vector<UnicodeString>& headings, const std::vector<HtmlCell>& cells) override;
    void Row(const std::vector<UnicodeString>& row) override;
    // The whole table, closed.
    UnicodeString Finish();

private:
    std::vector<HtmlCell> cells_;
    UnicodeString text_;
};

// The rows of the stock export: for each record, the text of each column as the stock list
// shows it. With photos (a CSV file) a photo column's field is the name its photo gets beside
// the CSV; without (the clipboard) it is the stored reference.
void WriteStockExportRows(ExportSink& sink, const std::vector<ClsStockData*>& records,
                          const std::vector<DFldDef>& columns, ExportPhotos* photos);

// Puts the text on the clipboard; an HTML table goes as text/html and as plain text with the
// same characters.
void PutExportOnClipboard(const UnicodeString& text, bool html);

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

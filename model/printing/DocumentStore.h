#pragma once
// What the document editor keeps in the settings store: the editor's values of
// SYSTEM_SETTING, the fixed texts, images and paper of each document kind, and the saved
// documents, one section each under the history key. Nothing of it lives in a project.
// Registry failures pass through as exceptions.
#include "platform/vcl/UnicodeString.h"

#include <QDate>
#include <QPoint>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

namespace Tavrel {

inline constexpr int kDocumentItemRows = 14;
inline constexpr int kDocumentColumns = 5;

// The texts of a label value that keeps the design text, and of an image without a file.
inline constexpr const char16_t* kDocumentLabelNone = u"@@_QLFREE_SETTING_NONE_@@";

using DocumentRowCells = std::array<UnicodeString, kDocumentColumns>;

// One document as the page holds it: the field texts and the item cells.
struct DocumentSheet {
    UnicodeString Year, Month, Day, No, Name, Item, Money, Subtotal, Tax, Total;
    std::array<DocumentRowCells, kDocumentItemRows> Rows;

    bool operator==(const DocumentSheet&) const = default;
};

// One saved document as the history lists it.
struct DocumentHistoryRecord {
    UnicodeString Section;
    int Year = 2010;
    int Month = 1;
    int Day = 1;
    UnicodeString Customer;
    UnicodeString Subject;
};

// The grid's default column titles.
const DocumentRowCells& GridColumnNames();

// "%04d%02d%02d".
UnicodeString MakeRegDateString(int year, int month, int day);
// A date field as a number: the whole number it starts with, read as a typed number is (its
// digits in either width); -1 when it is empty, negative or longer than nine digits.
int DocumentDatePart(const UnicodeString& text);
// The section of a document: the date string, the customer and the subject in quotes, a
// quote inside doubled. A backslash in them would split the section into nested keys, so it
// is written full-width.
UnicodeString DocumentSectionName(const UnicodeString& date, const UnicodeString& customer,
                                  const UnicodeString& subject);
UnicodeString DocumentSectionOf(const DocumentSheet& sheet);
// The section the document was stored under while quotes inside were written as they are.
UnicodeString DocumentLegacySectionOf(const DocumentSheet& sheet);

// An item row as stored: each cell in quotes, a quote inside doubled, joined by commas.
UnicodeString DocumentRowLine(const DocumentRowCells& cells);
// The cells of a stored line; a line with fewer fields leaves the others empty.
DocumentRowCells DocumentRowFromLine(const UnicodeString& line);

// Writes the document as its section in one write of the store, and notes it as the last
// saved one; returns the section name.
UnicodeString SaveDocument(const DocumentSheet& sheet);
// The document of a section; missing date values take today, the others "".
DocumentSheet LoadDocument(const UnicodeString& section, const QDate& today);
bool DocumentExists(const UnicodeString& section);
// Every saved document, in the store's order.
std::vector<DocumentHistoryRecord> ReadDocumentHistory();
// False when the store refused to erase it (the section stays).
[[nodiscard]] bool EraseDocument(const UnicodeString& section);

// The history order: column 0 the date (zero-padded numbers), 1 the customer, 2 the subject,
// compared without regard to case, each column with its own direction (+1 or -1).
int CompareDocumentHistory(const DocumentHistoryRecord& a, const DocumentHistoryRecord& b, int column,
                           const std::array<int, 3>& directions);
void SortDocumentHistory(std::vector<DocumentHistoryRecord>& records, int column,
                         const std::array<int, 3>& directions);

// The kind on the page (REPORT_TYPE): 0 bill, 1 delivery note, 2 estimate; any other value reads as 0.
int ReadDocumentKind();
void WriteDocumentKind(int kind);
UnicodeString DocumentLabelSection(int kind);
// The kind's own title on the page: "請 求 書", "納 品 書" or "見 積 書".
UnicodeString DocumentKindTitle(int kind);

// The fixed settings of one kind.
struct DocumentLabelSettings {
    int PaperSize = 0; // 0 A4, 1 B5
    DocumentRowCells Columns;
    // Label name and text, for each label whose text is stored (the others keep their design text).
    std::vector<std::pair<UnicodeString, UnicodeString>> Texts;
    UnicodeString StampImage1, StampImage2, LogoImage; // "" none
    QPoint LogoPosition;
};

// The kind's settings; labelNames are the labels to look for, logoDesign the logo's default place.
DocumentLabelSettings ReadDocumentLabels(int kind, const QStringList& labelNames, QPoint logoDesign);
// The image files that the documents of every kind show (stamps and logo), as stored: files
// the person picked, wherever they lie.
QStringList DocumentImageFiles();
// Writes to the kind's section what `now` changed of the settings as the editor showed them
// (`shown`), in one change onto what the store holds: what another copy stored of the
// others stays.
void WriteDocumentLabels(int kind, const DocumentLabelSettings& shown, const DocumentLabelSettings& now);

// The editor's window place and the rounding of its five values (quantity, unit price,
// amount and subtotal, tax, total).
struct DocumentSystemSettings {
    int Top = 4;
    int Left = 50;
    int Width = 0;
    int Height = 0;
    std::array<int, 5> RateTyp{1, 1, 1, 1, 1};
    std::array<int, 5> RateAccuracy{0, 0, 0, 0, 0};
};
DocumentSystemSettings ReadDocumentSystemSettings();
// Writes what `now` changed of the values as read (`shown`), in one change onto what the
// store holds.
void WriteDocumentSystemSettings(const DocumentSystemSettings& shown, const DocumentSystemSettings& now);

} // namespace Tavrel

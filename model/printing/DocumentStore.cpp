/*
 * Turns documents, their history and the editor's settings into named values of the settings store
 * and back. A document's date, customer and subject make its section name, so two documents that
 * agree in all three share one section; the history is built from the list of sections, and a
 * record's section name leads back to its document. The settings writers put the values as shown
 * and as they are now into the same stored form and pass on the difference. Apart from constant
 * tables nothing is kept here between calls.
 */
#include "model/printing/DocumentStore.h"

#include "foundation/TSCommonLib.h"
#include "model/StrToHan.h"
#include "model/TVRegIni.h"
#include "platform/registry/RegistryStore.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// This section is shared: it holds the document kind, the last saved document, the window place
// and the rounding settings.
constexpr const char16_t* kSystemSetting = u"SYSTEM_SETTING";

const std::array<UnicodeString, 3>& LabelSections()
{
    // The position is the document kind, 0 to 2, in the same order as the titles in
    // DocumentKindTitle.
    static const std::array<UnicodeString, 3> sections{u"BILL_LABELS"_s, u"DELIVERED_LABELS"_s, u"ESTIMATE_LABELS"_s};
    return sections;
}

// Rows count from 1 in the store, so the first is D01 and the last of the fourteen D14. Save and
// load both take the name from here.
UnicodeString RowName(int row) { return QString::asprintf("D%02d", row); }

UnicodeString Quoted(const UnicodeString& text)
{
    // A cell holding a"b is stored as "a""b"; without the doubling its inner quote would read as
    // the end of the field.
    UnicodeString doubled = text;
    doubled.replace(u'"', u"\"\""_s);
    return u'"' + doubled + u'"';
}

UnicodeString DateKey(const Tavrel::DocumentHistoryRecord& r)
{
    // The zeros make text order follow date order for years of up to four digits: 2010/02/03 sorts
    // before 2010/10/01, while 2010/2/3 would sort after it.
    return QString::asprintf("%04d/%02d/%02d", r.Year, r.Month, r.Day);
}

int PartOr(const UnicodeString& text, int def)
{
    // DocumentDatePart gives a negative number just for an unusable text, so a typed 0 is kept and
    // does not become the default.
    const int value = Tavrel::DocumentDatePart(text);
    return value < 0 ? def : value;
}

// The file of an image setting of a kind's section; empty for none.
QString ImageSetting(const TVRegIni& ini, const UnicodeString& section, QStringView name)
{
    // A missing value and the stored marker for no file come out alike as an empty text, so
    // callers need one test.
    const QString none = QString::fromUtf16(Tavrel::kDocumentLabelNone);
    const QString path = ini.ReadString(section, name, none);
    return path == none ? QString() : path;
}

// A kind's settings in their stored form.
std::vector<registry::NamedValue> LabelValues(const Tavrel::DocumentLabelSettings& s)
{
    using registry::IntegerValue;
    using registry::TextValue;
    // Brought to 0 or 1 as ReadDocumentLabels does, so that an odd number in memory does not count
    // as a change.
    std::vector<registry::NamedValue> values{IntegerValue(u"PaperSize"_s, s.PaperSize == 1 ? 1 : 0)};
    for (int c = 0; c < Tavrel::kDocumentColumns; ++c)
        values.push_back(TextValue(QString::asprintf("COLUMN_%02d", c), s.Columns[c]));
    // A label that keeps its design text has no entry in Texts and so gives no value here.
    for (const auto& [name, text] : s.Texts)
        values.push_back(TextValue(name, text));
    values.push_back(TextValue(u"StampImage1"_s, s.StampImage1));
    values.push_back(TextValue(u"StampImage2"_s, s.StampImage2));
    values.push_back(TextValue(u"LogoImage"_s, s.LogoImage));
    values.push_back(IntegerValue(u"LogoImage_X"_s, s.LogoPosition.x()));
    values.push_back(IntegerValue(u"LogoImage_Y"_s, s.LogoPosition.y()));
    return values;
}

std::vector<registry::NamedValue> SystemValues(const Tavrel::DocumentSystemSettings& s)
{
    using registry::IntegerValue;
    std::vector<registry::NamedValue> values{IntegerValue(u"WINDOW_TOP"_s, s.Top), IntegerValue(u"WINDOW_LEFT"_s, s.Left),
                                             IntegerValue(u"WINDOW_WIDTH"_s, s.Width),
                                             IntegerValue(u"WINDOW_HEIGHT"_s, s.Height)};
    for (int i = 0; i < 5; ++i) {
        // The names count from 1 while the arrays count from 0: RATETYP01 is the quantity's
        // rounding type and RATEACCURACY05 the total's decimals.
        values.push_back(IntegerValue(QString::asprintf("RATETYP%02d", i + 1), s.RateTyp[i]));
        values.push_back(IntegerValue(QString::asprintf("RATEACCURACY%02d", i + 1), s.RateAccuracy[i]));
    }
    return values;
}

} // namespace

namespace Tavrel {

const DocumentRowCells& GridColumnNames()
{
    static const DocumentRowCells names{u"項目"_s, u"品 目 名"_s, u"数量"_s, u"単 価"_s, u"金額"_s};
    return names;
}

UnicodeString MakeRegDateString(int year, int month, int day)
{
    // The padding keeps dates apart: without it January 11 and November 1 of 2024 would both read
    // 2024111.
    return QString::asprintf("%04d%02d%02d", year, month, day);
}

int DocumentDatePart(const UnicodeString& text)
{
    // Tested before the cast, because a number beyond the range of int has no defined result
    // there; nine digits fit. A fraction is dropped, so 3.7 gives 3.
    constexpr double kLargestPart = 999999999; // nine digits
    const nsDouble value = TypedNumber(text);
    if (value.IsNull() || value.value < 0 || value.value > kLargestPart)
        return -1;
    return static_cast<int>(value.value);
}

UnicodeString DocumentSectionName(const UnicodeString& date, const UnicodeString& customer,
                                  const UnicodeString& subject)
{
    // Quoted as a CSV field is: a quote inside is doubled, so that no customer and subject
    // make the name of another pair. A name without quotes reads as it always did.
    UnicodeString name = date + u',' + Quoted(customer) + u',' + Quoted(subject);
    // Names that differ just in a plain and a full-width backslash therefore meet in one section.
    name.replace(u'\\', u'＼');
    return name;
}

// Differs from DocumentSectionOf when the customer or subject holds a quote: A"B stays "A"B" here
// and becomes "A""B" there. Without quotes the two names are equal.
UnicodeString DocumentLegacySectionOf(const DocumentSheet& sheet)
{
    UnicodeString name = MakeRegDateString(DocumentDatePart(sheet.Year), DocumentDatePart(sheet.Month),
                                           DocumentDatePart(sheet.Day)) +
                         u",\""_s + sheet.Name + u"\",\""_s + sheet.Item + u'"';
    name.replace(u'\\', u'＼');
    return name;
}

// An unusable date part enters as -1 and still makes a name: with year, month and day all empty it
// starts with -001-1-1.
UnicodeString DocumentSectionOf(const DocumentSheet& sheet)
{
    return DocumentSectionName(MakeRegDateString(DocumentDatePart(sheet.Year), DocumentDatePart(sheet.Month),
                                                 DocumentDatePart(sheet.Day)),
                               sheet.Name, sheet.Item);
}

UnicodeString DocumentRowLine(const DocumentRowCells& cells)
{
    QStringList quoted;
    for (const UnicodeString& cell : cells)
        quoted << Quoted(cell);
    return quoted.join(u',');
}

DocumentRowCells DocumentRowFromLine(const UnicodeString& line)
{
    DocumentRowCells cells;
    std::vector<UnicodeString> fields;
    const int count = TSCommonLib::CSVDivide(line, fields);
    // Both limits matter: a short line leaves the remaining cells empty, and fields past the fifth
    // are dropped instead of running over the array.
    for (int c = 0; c < kDocumentColumns && c < count; ++c)
        cells[c] = fields[c];
    return cells;
}

UnicodeString SaveDocument(const DocumentSheet& sheet)
{
    const UnicodeString section = DocumentSectionOf(sheet);
    std::vector<std::pair<QString, QString>> values{
        {u"YearEdit"_s, sheet.Year},         {u"MonthEdit"_s, sheet.Month}, {u"DayEdit"_s, sheet.Day},
        {u"NoEdit"_s, sheet.No},             {u"NameEdit"_s, sheet.Name},   {u"ItemEdit"_s, sheet.Item},
        {u"MoneyEdit"_s, sheet.Money},       {u"SubtotalEdit"_s, sheet.Subtotal},
        {u"TaxEdit"_s, sheet.Tax},           {u"TotalEdit"_s, sheet.Total}};
    // Empty rows are written too, as five pairs of quotes, so each saved section has a value for
    // each of the fourteen rows.
    for (int r = 0; r < kDocumentItemRows; ++r)
        values.emplace_back(RowName(r + 1), DocumentRowLine(sheet.Rows[r]));
    // The document and the note of it change the file together: never one without the other.
    std::vector<registry::NamedValue> named;
    named.reserve(values.size());
    for (const auto& [name, text] : values)
        named.push_back({name, registry::RegValue::String(text)});
    // The system section's entry names RECENT_REPORT alone and carries a different flag from the
    // document's, since that section also holds values that have nothing to do with this document.
    registry::CurrentStore().WriteKeys(
        {{TVHistRegIni().FileName() + u'\\' + section, std::move(named), true},
         {TVRegIni().FileName() + u'\\' + QString::fromUtf16(kSystemSetting),
          {{u"RECENT_REPORT"_s, registry::RegValue::String(section)}},
          false}});
    return section;
}

// The money texts come back as they were saved; nothing is computed anew here, so a document keeps
// its figures when the tax ratio or the rounding has changed since.
DocumentSheet LoadDocument(const UnicodeString& section, const QDate& today)
{
    const TVHistRegIni hist;
    DocumentSheet sheet;
    sheet.Year = hist.ReadString(section, u"YearEdit", QString::number(today.year()));
    sheet.Month = hist.ReadString(section, u"MonthEdit", QString::number(today.month()));
    sheet.Day = hist.ReadString(section, u"DayEdit", QString::number(today.day()));
    sheet.No = hist.ReadString(section, u"NoEdit", {});
    sheet.Name = hist.ReadString(section, u"NameEdit", {});
    sheet.Item = hist.ReadString(section, u"ItemEdit", {});
    sheet.Money = hist.ReadString(section, u"MoneyEdit", {});
    sheet.Subtotal = hist.ReadString(section, u"SubtotalEdit", {});
    sheet.Tax = hist.ReadString(section, u"TaxEdit", {});
    sheet.Total = hist.ReadString(section, u"TotalEdit", {});
    for (int r = 0; r < kDocumentItemRows; ++r)
        sheet.Rows[r] = DocumentRowFromLine(hist.ReadString(section, RowName(r + 1), {}));
    return sheet;
}

bool DocumentExists(const UnicodeString& section) { return TVHistRegIni().SectionExists(section); }

std::vector<DocumentHistoryRecord> ReadDocumentHistory()
{
    const TVHistRegIni hist;
    QStringList sections;
    hist.ReadSections(sections);
    std::vector<DocumentHistoryRecord> records;
    records.reserve(sections.size());
    for (const QString& section : sections) {
        DocumentHistoryRecord r;
        r.Section = section;
        // A section without a usable date is listed as 2010/1/1, the record's own defaults, and
        // not left out, so it can still be opened or erased.
        r.Year = PartOr(hist.ReadString(section, u"YearEdit", {}), 2010);
        r.Month = PartOr(hist.ReadString(section, u"MonthEdit", {}), 1);
        r.Day = PartOr(hist.ReadString(section, u"DayEdit", {}), 1);
        r.Customer = hist.ReadString(section, u"NameEdit", {});
        r.Subject = hist.ReadString(section, u"ItemEdit", {});
        records.push_back(std::move(r));
    }
    return records;
}

bool EraseDocument(const UnicodeString& section)
{
    try {
        // Just the store's own exception becomes false; any other goes on to the caller.
        TVHistRegIni().EraseSection(section);
    } catch (const registry::ERegistryException&) {
        return false; // the store has logged its reason; the item stays listed
    }
    return true;
}

int CompareDocumentHistory(const DocumentHistoryRecord& a, const DocumentHistoryRecord& b, int column,
                           const std::array<int, 3>& directions)
{
    // A column outside 0 to 2 is taken as the nearest one, which also keeps the index into
    // directions valid.
    const int c = std::clamp(column, 0, 2);
    int order = 0;
    if (c == 0)
        order = QString::compare(DateKey(a), DateKey(b), Qt::CaseInsensitive);
    else if (c == 1)
        order = QString::compare(a.Customer, b.Customer, Qt::CaseInsensitive);
    else
        order = QString::compare(a.Subject, b.Subject, Qt::CaseInsensitive);
    // The comparison may return a number of any size, so it is brought to -1, 0 or 1 before the
    // direction turns it round; equal stays 0 in both directions.
    return ((order > 0) - (order < 0)) * directions[c];
}

void SortDocumentHistory(std::vector<DocumentHistoryRecord>& records, int column, const std::array<int, 3>& directions)
{
    // Stable, so records that compare equal keep their order: sorting by date and then by customer
    // leaves each customer's documents in date order.
    std::stable_sort(records.begin(), records.end(), [&](const auto& a, const auto& b) {
        return CompareDocumentHistory(a, b, column, directions) < 0;
    });
}

int ReadDocumentKind()
{
    const int kind = TVRegIni().ReadInteger(kSystemSetting, u"REPORT_TYPE", 0);
    return kind >= 0 && kind <= 2 ? kind : 0;
}

// Stored unchecked; ReadDocumentKind takes a number outside 0 to 2 as 0.
void WriteDocumentKind(int kind) { TVRegIni().WriteInteger(kSystemSetting, u"REPORT_TYPE", kind); }

UnicodeString DocumentLabelSection(int kind) { return LabelSections()[kind >= 0 && kind <= 2 ? kind : 0]; }

UnicodeString DocumentKindTitle(int kind)
{
    static const std::array<UnicodeString, 3> titles{u"請 求 書"_s, u"納 品 書"_s, u"見 積 書"_s};
    return titles[static_cast<size_t>(kind >= 0 && kind <= 2 ? kind : 0)];
}

DocumentLabelSettings ReadDocumentLabels(int kind, const QStringList& labelNames, QPoint logoDesign)
{
    const TVRegIni ini;
    const UnicodeString section = DocumentLabelSection(kind);
    DocumentLabelSettings s;
    s.LogoPosition = {ini.ReadInteger(section, u"LogoImage_X", logoDesign.x()),
                      ini.ReadInteger(section, u"LogoImage_Y", logoDesign.y())};
    // Any stored number but 1 reads as 0, A4.
    s.PaperSize = ini.ReadInteger(section, u"PaperSize", 0) == 1 ? 1 : 0;
    for (int c = 0; c < kDocumentColumns; ++c)
        s.Columns[c] = ini.ReadString(section, QString::asprintf("COLUMN_%02d", c), GridColumnNames()[c]);
    const QString none = QString::fromUtf16(kDocumentLabelNone);
    for (const QString& name : labelNames) {
        // The marker serves as the default, so a missing text and a stored marker both leave the
        // label out. A stored empty text is a text and gives a label with an empty one.
        const QString text = ini.ReadString(section, name, none);
        if (text != none)
            s.Texts.emplace_back(name, text);
    }
    s.StampImage1 = ImageSetting(ini, section, u"StampImage1");
    s.StampImage2 = ImageSetting(ini, section, u"StampImage2");
    s.LogoImage = ImageSetting(ini, section, u"LogoImage");
    return s;
}

QStringList DocumentImageFiles()
{
    const TVRegIni ini;
    QStringList files;
    // Goes through the three kinds whatever kind is on the page. A file used by two kinds is
    // listed twice.
    for (const UnicodeString& section : LabelSections())
        for (const char16_t* name : {u"StampImage1", u"StampImage2", u"LogoImage"})
            if (const QString path = ImageSetting(ini, section, QStringView(name)); !path.isEmpty())
                files.append(path);
    return files;
}

void WriteDocumentLabels(int kind, const DocumentLabelSettings& shown, const DocumentLabelSettings& now)
{
    // `shown` must be the settings as last read or written; with an older state, values changed in
    // between would count as changes again.
    TVRegIni().WriteChanges(DocumentLabelSection(kind), registry::ChangesFrom(LabelValues(shown), LabelValues(now)));
}

DocumentSystemSettings ReadDocumentSystemSettings()
{
    const TVRegIni ini;
    DocumentSystemSettings s;
    s.Top = ini.ReadInteger(kSystemSetting, u"WINDOW_TOP", 4);
    s.Left = ini.ReadInteger(kSystemSetting, u"WINDOW_LEFT", 50);
    for (int i = 0; i < 5; ++i) {
        // The fallbacks, type 1 and no decimals, are those of DocumentSystemSettings itself, so an
        // empty store gives the same rounding as a new object.
        s.RateTyp[i] = ini.ReadInteger(kSystemSetting, QString::asprintf("RATETYP%02d", i + 1), 1);
        s.RateAccuracy[i] = ini.ReadInteger(kSystemSetting, QString::asprintf("RATEACCURACY%02d", i + 1), 0);
    }
    return s;
}

void WriteDocumentSystemSettings(const DocumentSystemSettings& shown, const DocumentSystemSettings& now)
{
    TVRegIni().WriteChanges(kSystemSetting, registry::ChangesFrom(SystemValues(shown), SystemValues(now)));
}

} // namespace Tavrel

/*
 * Loads and saves the print settings of the selected project: five list prints, the inventory list
 * and the item tag. The list prints share ReadPage and WritePage, and a PageValues record tells
 * them which names and values each print has. A save turns the settings last shown and the new
 * ones into named values, stores the difference in one change and then takes the new ones as
 * shown, so the caller must hand the same `shown` object to the next save. The item tag's last row
 * can follow the shop's name, by a flag stored beside its text.
 */
#include "model/printing/PrintSettings.h"

#include "model/AnkenData.h"
#include "model/ColumnSettings.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "model/RegistryKeys.h"
#include "model/TVRegIni.h"

#include <algorithm>
#include <charconv>
#include <string>

using namespace Qt::StringLiterals;

typItemDisplayPrintSetting ItemDisplayPrintSetting;

namespace Tavrel {

namespace {

const QString kDefaultFont = u"ＭＳ ゴシック"_s;

// Empty while no project is selected. CarryOverShippedCountWidth and MarkItemDisplayRow6Title test
// for that before they write.
UnicodeString ProjectSymbol() { return SelectAnken ? SelectAnken->symbol : UnicodeString(); }

// Whether the item tag's last row follows the shop's name is stored beside its text, which
// stays the text printed last, as every print has stored it. A store written before that
// has no such value: see Row6FollowedBefore.
const QString kRow6Title = u"ITEMDISPLAY_LABEL_ROW6_TITLE"_s;
// Loading gives this flag precedence over the text: when it is true, the stored text is replaced
// by the shop's present name.
const QString kRow6IsCompanyName = u"ITEMDISPLAY_LABEL_ROW6_ISCOMPANYNAME"_s;

// Whether a last row stored without that value follows the shop's name: a row never stored
// (read as empty), the sample text that prints stored before the row took the shop's name,
// an empty row, which a print made before the shop's name was given stored just as an
// emptied row is stored, and the shop's name itself, which every print stored while the row
// showed it (without outer blanks, as the dialog takes its texts). Such a row has been shown
// with the shop's name since, so it stays so; a row emptied from now on is stored as the
// row's own, and any other text is the person's.
bool Row6FollowedBefore(const UnicodeString& stored, const UnicodeString& shopsName)
{
    return stored.isEmpty() || stored == u"○●株式会社△▲課" || stored.trimmed() == shopsName.trimmed();
}

// STOCKLIST and PAPERSIZE give STOCKLIST_PAPERSIZE. Reading and writing both build their names
// here, so a change would leave values already stored unread.
UnicodeString Name(const QString& prefix, const char16_t* suffix) { return prefix + u'_' + QString::fromUtf16(suffix); }

// The page values a list print stores, and which of them its prefix has.
struct PageValues {
    // The prefix begins the value names in the project's own section; the subkey below that
    // section holds one value for each column.
    QString prefix;
    QString subkey;           // empty: no column list
    QString defaultTitle;     // the summary tables' title
    bool hasTitle = false;
    bool hasListFlags = false; // folder name, date, page number, photo row height
    bool hasSummaryRow = false;
};

// Set in a project's section once its shipped count's earlier width has been carried over.
const QString kShippedCountCarried = u"STOCKLIST_SHIPMENTCOUNT_WIDTH_CARRIED"_s;

// The three flags at the end stand in member order: title, list flags, summary row. The stock list
// is the one print here with list flags and without a title.
const PageValues kStockList{u"STOCKLIST"_s, u"SPRINTITEMS"_s, {}, false, true, false};
const PageValues kABC{u"ABC"_s, u"ABC_PRINTITEMS"_s, u"ABC分析表"_s, true, false, false};
const PageValues kWarehousingShipment{u"WAREHOUSING_SHIPMENT"_s, u"WAREHOUSING_SHIPMENT_PRINTITEMS"_s, u"入出庫表"_s,
                                      true, false, true};
const PageValues kMonthSummary{u"MONTHSUMMARY"_s, u"MONTHSUMMARY_PRINTITEMS"_s, u"月別集計表"_s, true, false, true};
const PageValues kDaySummary{u"DAYSUMMARY"_s, u"DAYSUMMARY_PRINTITEMS"_s, u"日別集計表"_s, true, false, true};

// Expects `lines` to come in with the default column lines and lays the stored ones over them. A
// stored column loses its default line and is added at the end, so with defaults A, B, C and a
// stored B the result is A, C, B: columns without a stored line come first, then the stored ones
// in the store's order.
void ReadColumnLines(const QString& subkey, TStringList* lines)
{
    const TVRegItems items;
    const UnicodeString section = ProjectSymbol() + u'\\' + subkey;
    QStringList names;
    items.ReadSection(section, names);
    for (const QString& name : names) {
        const UnicodeString text = items.ReadString(section, name, u"");
        // An empty stored value does not count, so the column's default line stays where it is.
        if (text.isEmpty())
            continue;
        for (int i = 0; i < lines->Count(); ++i) {
            if (ColumnLineName(lines->Strings(i)) == name) {
                lines->Delete(i);
                // Leaves the loop at once, because the deletion has moved the later lines down by
                // one.
                break;
            }
        }
        lines->Add(name + u'=' + text);
    }
}

std::vector<registry::NamedValue> ColumnValues(const std::vector<StockListPrintStru>& items)
{
    std::vector<registry::NamedValue> values;
    values.reserve(items.size());
    // The text is the print flag and the width: 1,75 is a printed column 75 wide.
    // CarryOverShippedCountWidth takes this form apart again, so the two have to change together.
    for (const StockListPrintStru& item : items)
        values.push_back(
            registry::TextValue(item.FieldName, QString::asprintf("%d,%d", item.IsPrint ? 1 : 0, item.Width)));
    return values;
}

// The changes a save makes of a project's section and, where they are given, of one of its
// subkeys, in one change of the store.
void WriteProjectChanges(const registry::ValueChanges& values, const QString& subkey = {},
                         const registry::ValueChanges& subkeyValues = {})
{
    // The callback reports whether it changed anything, in the section or in the subkey.
    TVRegItems().ChangeSection(ProjectSymbol(), [&](registry::RegKey& key) {
        bool changed = values.ApplyTo(key);
        // ApplyTo stands before the || for a reason: the other way round, a change in the section
        // would skip the column lines, and they would not be stored. The subkey is created just
        // when there is something to put into it.
        if (!subkey.isEmpty() && !subkeyValues.Empty())
            changed = subkeyValues.ApplyTo(key.SubKeyOrCreate(subkey)) || changed;
        return changed;
    });
}

// Values that the print does not have, by its flags, are not touched, so the setting keeps what
// the caller had in it.
void ReadPage(const PageValues& v, TStringList* lines, typStockListPrintSetting* s)
{
    ReadColumnLines(v.subkey, lines);
    const TVRegItems items;
    const UnicodeString section = ProjectSymbol();
    // A fresh setting supplies the fallbacks for numbers and flags; title and font have their own,
    // from the PageValues record and kDefaultFont.
    const typStockListPrintSetting d;
    if (v.hasTitle)
        s->Title = items.ReadString(section, Name(v.prefix, u"TITLE"), v.defaultTitle);
    s->PaperSize = items.ReadInteger(section, Name(v.prefix, u"PAPERSIZE"), d.PaperSize);
    s->PrintDir = items.ReadInteger(section, Name(v.prefix, u"PRINTDIR"), d.PrintDir);
    s->GridWidthMode = items.ReadInteger(section, Name(v.prefix, u"GRIDWIDTHMODE"), d.GridWidthMode);
    s->IsCentering = items.ReadBool(section, Name(v.prefix, u"CENTERING"), d.IsCentering);
    if (v.hasListFlags) {
        s->IsFolderName = items.ReadBool(section, Name(v.prefix, u"FOLDERNAME"), d.IsFolderName);
        s->IsDayPrint = items.ReadBool(section, Name(v.prefix, u"DAYPRINT"), d.IsDayPrint);
        s->IsPageNum = items.ReadBool(section, Name(v.prefix, u"PAGENUM"), d.IsPageNum);
        s->PhotoRowHeight = items.ReadInteger(section, Name(v.prefix, u"PHOTO_ROW_HEIGHT"), d.PhotoRowHeight);
    }
    s->RowHeight = items.ReadInteger(section, Name(v.prefix, u"ROW_HEIGHT"), d.RowHeight);
    s->TitleRowHeight = items.ReadInteger(section, Name(v.prefix, u"TITLE_ROW_HEIGHT"), d.TitleRowHeight);
    s->FontName = items.ReadString(section, Name(v.prefix, u"FONTNAME"), kDefaultFont);
    s->FontSize = items.ReadInteger(section, Name(v.prefix, u"FONTSIZE"), d.FontSize);
    if (v.hasSummaryRow)
        s->IsSummaryRow = items.ReadBool(section, Name(v.prefix, u"ISSUMMARYROW"), d.IsSummaryRow);
}

// Has to give the same names under the same flags as ReadPage reads. A value added to one and not
// to the other would be stored and not loaded, or loaded and not stored.
std::vector<registry::NamedValue> PageNamedValues(const PageValues& v, const typStockListPrintSetting& s)
{
    using registry::BoolValue;
    using registry::IntegerValue;
    using registry::TextValue;
    std::vector<registry::NamedValue> values;
    if (v.hasTitle)
        values.push_back(TextValue(Name(v.prefix, u"TITLE"), s.Title));
    values.push_back(IntegerValue(Name(v.prefix, u"PAPERSIZE"), s.PaperSize));
    values.push_back(IntegerValue(Name(v.prefix, u"PRINTDIR"), s.PrintDir));
    values.push_back(IntegerValue(Name(v.prefix, u"GRIDWIDTHMODE"), s.GridWidthMode));
    values.push_back(BoolValue(Name(v.prefix, u"CENTERING"), s.IsCentering));
    if (v.hasListFlags) {
        values.push_back(BoolValue(Name(v.prefix, u"FOLDERNAME"), s.IsFolderName));
        values.push_back(BoolValue(Name(v.prefix, u"DAYPRINT"), s.IsDayPrint));
        values.push_back(BoolValue(Name(v.prefix, u"PAGENUM"), s.IsPageNum));
        values.push_back(IntegerValue(Name(v.prefix, u"PHOTO_ROW_HEIGHT"), s.PhotoRowHeight));
    }
    values.push_back(IntegerValue(Name(v.prefix, u"ROW_HEIGHT"), s.RowHeight));
    values.push_back(IntegerValue(Name(v.prefix, u"TITLE_ROW_HEIGHT"), s.TitleRowHeight));
    values.push_back(TextValue(Name(v.prefix, u"FONTNAME"), s.FontName));
    values.push_back(IntegerValue(Name(v.prefix, u"FONTSIZE"), s.FontSize));
    if (v.hasSummaryRow)
        values.push_back(BoolValue(Name(v.prefix, u"ISSUMMARYROW"), s.IsSummaryRow));
    return values;
}

void WritePage(const PageValues& v, const std::vector<StockListPrintStru>& list, const typStockListPrintSetting& s,
               ListPrintShown& shown)
{
    // Both lists take the stored form first, so a column counts as changed when its flag or its
    // width differs, not because it moved to another place in the list.
    registry::ValueChanges columns = registry::ChangesFrom(ColumnValues(shown.items), ColumnValues(list));
    // A line the store held for a column the list no longer has goes; a line another copy
    // stored since the window read the list stays.
    for (const QString& name : shown.storedColumns)
        if (std::none_of(list.begin(), list.end(),
                         [&](const StockListPrintStru& item) { return item.FieldName.compare(name, Qt::CaseInsensitive) == 0; }))
            columns.removed << name;
    WriteProjectChanges(registry::ChangesFrom(PageNamedValues(v, shown.setting), PageNamedValues(v, s)), v.subkey,
                        columns);
    // Reached once the write has returned. If it throws, `shown` keeps the former state and the
    // next save finds the same differences again.
    shown.items = list;
    shown.setting = s;
    // From here on the stored columns are those of the list just saved, so a column missing from
    // the next list is recognised and its line removed.
    shown.storedColumns.clear();
    for (const StockListPrintStru& item : list)
        shown.storedColumns << item.FieldName;
}

// "%Lf": six decimals, whatever the locale.
QString DecimalText(double value)
{
    // 22.5 becomes 22.500000. to_chars writes no terminating zero, so the length comes from
    // result.ptr.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// The leading number of a text; 0.0 when it has none.
double LeadingNumber(const QString& text)
{
    // from_chars takes neither leading blanks nor a plus sign, so both are removed first. It stops
    // at the first character that does not belong to the number: "84.0 x" gives 84, and "22,5"
    // gives 22 because just the point separates decimals. A number too large for a double gives
    // 0.0, as a text without one does.
    const std::string narrow = text.trimmed().toStdString();
    const char* first = narrow.c_str();
    if (*first == '+')
        ++first;
    double value = 0;
    const auto result = std::from_chars(first, narrow.c_str() + narrow.size(), value);
    return result.ec == std::errc() ? value : 0.0;
}

// The fallback is a text as well and takes the same way through LeadingNumber as a stored value.
double ReadDecimal(const TVRegItems& items, const UnicodeString& section, const char16_t* name, const QString& def)
{
    return LeadingNumber(items.ReadString(section, QString::fromUtf16(name), def));
}

// Stored as text, so the fraction is kept. Two values that agree to six decimals make the same
// text.
registry::NamedValue DecimalValue(const char16_t* name, double value)
{
    return registry::TextValue(QString::fromUtf16(name), DecimalText(value));
}

struct InventoryColumn {
    const char16_t* stem;
    // Points to the column's member in the setting, so that one loop can read or write each column
    // with (s.*c.field).
    typInventoryListColumn typInventoryListPrintSetting::*field;
    typInventoryListColumn defaults;
};

// Loading and InventoryValues both run over this table, so a new column needs a member in the
// setting and a row here, and no further code in either. The last number of the defaults is the
// rank, 0 to 6 in the order of the rows.
const InventoryColumn kInventoryColumns[] = {
    {u"GOODSTURN", &typInventoryListPrintSetting::GoodsTurn, {true, 85, 0}},
    {u"GOODSID", &typInventoryListPrintSetting::GoodsID, {true, 100, 1}}, // a 13-digit JAN whole at 9 points
    {u"STOCKPLACE", &typInventoryListPrintSetting::StockPlace, {true, 75, 2}},
    {u"TRADENAME", &typInventoryListPrintSetting::TradeName, {true, 128, 3}},
    {u"NUMBERREMAIN", &typInventoryListPrintSetting::NumberRemain, {true, 75, 4}},
    {u"STOCKNUM", &typInventoryListPrintSetting::StockNum, {true, 75, 5}},
    {u"CHECK", &typInventoryListPrintSetting::Check, {true, 75, 6}},
};

// No underscore stands between the two parts: GOODSID and WIDTH give INVENTORYLIST_GOODSIDWIDTH.
// Values already stored carry names of this form.
QString InventoryName(const char16_t* stem, const char16_t* what)
{
    return u"INVENTORYLIST_"_s + QString::fromUtf16(stem) + QString::fromUtf16(what);
}

// The names written out here are repeated in LoadInventoryListPrintItems and have to stay the same
// in both.
std::vector<registry::NamedValue> InventoryValues(const typInventoryListPrintSetting& s)
{
    using registry::BoolValue;
    using registry::IntegerValue;
    std::vector<registry::NamedValue> values{
        IntegerValue(u"INVENTORYLIST_PAPERSIZE"_s, s.PaperSize),
        IntegerValue(u"INVENTORYLIST_PRINTDIR"_s, s.PrintDir),
        IntegerValue(u"INVENTORYLIST_GRIDWIDTHMODE"_s, s.GridWidthMode),
        BoolValue(u"INVENTORYLIST_CENTERING"_s, s.IsCentering),
        BoolValue(u"INVENTORYLIST_FOLDERNAME"_s, s.IsFolderName),
        BoolValue(u"INVENTORYLIST_DAYPRINT"_s, s.IsDayPrint),
        BoolValue(u"INVENTORYLIST_PAGENUM"_s, s.IsPageNum),
        IntegerValue(u"INVENTORYLIST_PHOTO_ROW_HEIGHT"_s, s.PhotoRowHeight),
        IntegerValue(u"INVENTORYLIST_ROW_HEIGHT"_s, s.RowHeight),
        IntegerValue(u"INVENTORYLIST_TITLE_ROW_HEIGHT"_s, s.TitleRowHeight),
        registry::TextValue(u"INVENTORYLIST_FONTNAME"_s, s.FontName),
        IntegerValue(u"INVENTORYLIST_FONTSIZE"_s, s.FontSize)};
    // Print flags, widths and ranks each have their own value for a column, so the seven columns
    // give twenty-one values.
    for (const InventoryColumn& c : kInventoryColumns)
        values.push_back(BoolValue(InventoryName(c.stem, u"PRINT"), (s.*c.field).IsPrint));
    for (const InventoryColumn& c : kInventoryColumns)
        values.push_back(IntegerValue(InventoryName(c.stem, u"WIDTH"), (s.*c.field).Width));
    for (const InventoryColumn& c : kInventoryColumns)
        values.push_back(IntegerValue(InventoryName(c.stem, u"RANK"), (s.*c.field).Rank));
    return values;
}

// The counterpart of ItemDisplayPrintItems, which reads the same names. Row 6 gives two values,
// its text and its flag; the text is written even when the flag makes loading pass over it.
std::vector<registry::NamedValue> ItemDisplayValues(const typItemDisplayPrintSetting& s)
{
    using registry::BoolValue;
    using registry::IntegerValue;
    using registry::TextValue;
    return {BoolValue(u"ITEMDISPLAY_PRINTRANGE"_s, s.PrintRange),
            BoolValue(u"ITEMDISPLAY_PRINTNUMTYPE"_s, s.PrintNumType),
            IntegerValue(u"ITEMDISPLAY_ROWNUM"_s, s.RowNum),
            IntegerValue(u"ITEMDISPLAY_COLNUM"_s, s.ColNum),
            DecimalValue(u"ITEMDISPLAY_TOPMARGIN", s.TopMargin),
            DecimalValue(u"ITEMDISPLAY_LEFTMARGIN", s.LeftMargin),
            DecimalValue(u"ITEMDISPLAY_LABELWIDTH", s.LabelWidth),
            DecimalValue(u"ITEMDISPLAY_LABELHEIGHT", s.LabelHeight),
            DecimalValue(u"ITEMDISPLAY_LABELTOLABELWIDTH", s.LabelToLabelWidth),
            DecimalValue(u"ITEMDISPLAY_LABELTOLABELHEIGHT", s.LabelToLabelHeight),
            IntegerValue(u"ITEMDISPLAY_BARTYPE"_s, s.BarType),
            TextValue(u"ITEMDISPLAY_LABEL_TITLE"_s, s.LabelTitle),
            TextValue(u"ITEMDISPLAY_LABEL_ROW2_TITLE"_s, s.Row2Title),
            TextValue(u"ITEMDISPLAY_LABEL_ROW3_TITLE"_s, s.Row3Title),
            IntegerValue(u"ITEMDISPLAY_LABEL_ROW3_DATA"_s, s.Row3Data),
            TextValue(u"ITEMDISPLAY_LABEL_ROW4_TITLE"_s, s.Row4Title),
            IntegerValue(u"ITEMDISPLAY_LABEL_ROW4_DATA"_s, s.Row4Data),
            TextValue(u"ITEMDISPLAY_LABEL_ROW5_TITLE"_s, s.Row5Title),
            TextValue(kRow6Title, s.Row6Title),
            BoolValue(kRow6IsCompanyName, s.Row6IsCompanyName)};
}

} // namespace

// The part before the first equals sign; a line without one is returned whole.
UnicodeString ColumnLineName(const UnicodeString& line) { return line.section(u'=', 0, 0); }

UnicodeString ColumnLineValue(const UnicodeString& line)
{
    // Cut at the first equals sign, so a later one belongs to the value. A line without any has an
    // empty value.
    const qsizetype at = line.indexOf(u'=');
    return at < 0 ? UnicodeString() : line.mid(at + 1);
}

// Brings a project that still has the shipped count's earlier width of 22 to the width of the
// master table, both in its column table and in the stock list's stored column line. A marker in
// the project's section makes this happen once.
void CarryOverShippedCountWidth()
{
    constexpr int kEarlierWidth = 22;
    const UnicodeString section = ProjectSymbol();
    // Without a project there is no section to mark, and a column table that ends before the
    // shipped count has nothing to change.
    if (section.isEmpty() || DSets.size() <= static_cast<std::size_t>(dfShipmentCount))
        return;
    TVRegItems items;
    if (items.ValueExists(section, kShippedCountCarried))
        return;
    const int width = DSetsMaster[dfShipmentCount].Width;
    DFldStru& listed = DSets[dfShipmentCount];
    // Just the exact earlier width is replaced; any other is taken as the person's own and stays.
    if (listed.Width == kEarlierWidth) {
        listed.Width = width;
        // Carried over at the next reading when the table cannot be written now.
        if (!WriteDSets())
            return;
    }
    const UnicodeString columns = section + u'\\' + kStockList.subkey;
    const UnicodeString name = listed.GetFieldName();
    const UnicodeString line = items.ReadString(columns, name, u"");
    if (const QStringList parts = line.split(u','); parts.size() > 1 && parts[1].trimmed() == QString::number(kEarlierWidth))
        items.WriteString(columns, name, parts[0] + u',' + QString::number(width));
    // Written last, so that a run that ends early is repeated at the next load. Once it stands, a
    // width of 22 that the person sets later is left alone.
    items.WriteInteger(section, kShippedCountCarried, 1);
}

bool LoadStockListPrintItems(TStringList* lines, typStockListPrintSetting* setting)
{
    // Has to come before ReadPage, which would otherwise still read the stored line with the
    // earlier width.
    CarryOverShippedCountWidth();
    ReadPage(kStockList, lines, setting);
    return true;
}

// `shown` must describe what the window loaded: its items, its setting and the column names the
// store held. It is brought up to date for the next save.
bool SaveStockListPrintItems(const std::vector<StockListPrintStru>& items, const typStockListPrintSetting& setting,
                             ListPrintShown& shown)
{
    WritePage(kStockList, items, setting, shown);
    return true;
}

bool LoadABCPrintItems(TStringList* lines, typStockListPrintSetting* setting)
{
    ReadPage(kABC, lines, setting);
    return true;
}

// Takes the same way as the stock list, under its own prefix and subkey, so neither print's save
// touches the other's values.
bool SaveABCPrintItems(const std::vector<StockListPrintStru>& items, const typStockListPrintSetting& setting,
                       ListPrintShown& shown)
{
    WritePage(kABC, items, setting, shown);
    return true;
}

bool LoadMonthSummaryPrintItems(TStringList* lines, typStockListPrintSetting* setting)
{
    ReadPage(kMonthSummary, lines, setting);
    return true;
}

// Stores the title and the summary row besides the common values, but none of the stock list's
// flags, because kMonthSummary has none.
bool SaveMonthSummaryPrintItems(const std::vector<StockListPrintStru>& items, const typStockListPrintSetting& setting,
                                ListPrintShown& shown)
{
    WritePage(kMonthSummary, items, setting, shown);
    return true;
}

bool LoadDaySummaryPrintItems(TStringList* lines, typStockListPrintSetting* setting)
{
    ReadPage(kDaySummary, lines, setting);
    return true;
}

bool SaveDaySummaryPrintItems(const std::vector<StockListPrintStru>& items, const typStockListPrintSetting& setting,
                              ListPrintShown& shown)
{
    WritePage(kDaySummary, items, setting, shown);
    return true;
}

// The carry-over of the shipped count's width is not run here; it changes the stock list's column
// line and no other print's.
bool LoadWarehousingShipmentPrintItems(TStringList* lines, typStockListPrintSetting* setting)
{
    ReadPage(kWarehousingShipment, lines, setting);
    return true;
}

bool SaveWarehousingShipmentPrintItems(const std::vector<StockListPrintStru>& items, const typStockListPrintSetting& setting,
                                       ListPrintShown& shown)
{
    WritePage(kWarehousingShipment, items, setting, shown);
    return true;
}

bool LoadInventoryListPrintItems(typInventoryListPrintSetting* s)
{
    const TVRegItems items;
    const UnicodeString section = ProjectSymbol();
    const typInventoryListPrintSetting d;
    // Fallbacks come from a fresh setting, except the font, which is kDefaultFont, and the
    // columns, whose fallbacks stand in kInventoryColumns.
    s->PaperSize = items.ReadInteger(section, u"INVENTORYLIST_PAPERSIZE", d.PaperSize);
    s->PrintDir = items.ReadInteger(section, u"INVENTORYLIST_PRINTDIR", d.PrintDir);
    s->GridWidthMode = items.ReadInteger(section, u"INVENTORYLIST_GRIDWIDTHMODE", d.GridWidthMode);
    s->IsCentering = items.ReadBool(section, u"INVENTORYLIST_CENTERING", d.IsCentering);
    s->IsFolderName = items.ReadBool(section, u"INVENTORYLIST_FOLDERNAME", d.IsFolderName);
    s->IsDayPrint = items.ReadBool(section, u"INVENTORYLIST_DAYPRINT", d.IsDayPrint);
    s->IsPageNum = items.ReadBool(section, u"INVENTORYLIST_PAGENUM", d.IsPageNum);
    s->PhotoRowHeight = items.ReadInteger(section, u"INVENTORYLIST_PHOTO_ROW_HEIGHT", d.PhotoRowHeight);
    s->RowHeight = items.ReadInteger(section, u"INVENTORYLIST_ROW_HEIGHT", d.RowHeight);
    s->TitleRowHeight = items.ReadInteger(section, u"INVENTORYLIST_TITLE_ROW_HEIGHT", d.TitleRowHeight);
    s->FontName = items.ReadString(section, u"INVENTORYLIST_FONTNAME", kDefaultFont);
    s->FontSize = items.ReadInteger(section, u"INVENTORYLIST_FONTSIZE", d.FontSize);
    // Each value has its own fallback, so a column stored with a width but no rank keeps that
    // width and takes its rank from the table.
    for (const InventoryColumn& c : kInventoryColumns)
        (s->*c.field).IsPrint = items.ReadBool(section, InventoryName(c.stem, u"PRINT"), c.defaults.IsPrint);
    for (const InventoryColumn& c : kInventoryColumns)
        (s->*c.field).Width = items.ReadInteger(section, InventoryName(c.stem, u"WIDTH"), c.defaults.Width);
    for (const InventoryColumn& c : kInventoryColumns)
        (s->*c.field).Rank = items.ReadInteger(section, InventoryName(c.stem, u"RANK"), c.defaults.Rank);
    return true;
}

bool SaveInventoryListPrintItems(const typInventoryListPrintSetting& s, typInventoryListPrintSetting& shown)
{
    // Passes no subkey: the inventory list keeps its columns as values in the project's own
    // section.
    WriteProjectChanges(registry::ChangesFrom(InventoryValues(shown), InventoryValues(s)));
    // Follows the write, so a write that throws leaves `shown` as the state to compare with next
    // time.
    shown = s;
    return true;
}

bool ItemDisplayPrintItems(typItemDisplayPrintSetting* s)
{
    const TVRegItems items;
    const UnicodeString section = ProjectSymbol();
    const typItemDisplayPrintSetting d;
    s->PrintRange = items.ReadBool(section, u"ITEMDISPLAY_PRINTRANGE", d.PrintRange);
    s->PrintNumType = items.ReadBool(section, u"ITEMDISPLAY_PRINTNUMTYPE", d.PrintNumType);
    s->RowNum = items.ReadInteger(section, u"ITEMDISPLAY_ROWNUM", d.RowNum);
    s->ColNum = items.ReadInteger(section, u"ITEMDISPLAY_COLNUM", d.ColNum);
    // The measures are stored as decimal text, so their fallbacks are given as text here and not
    // taken from the fresh setting.
    s->TopMargin = ReadDecimal(items, section, u"ITEMDISPLAY_TOPMARGIN", u"22.5"_s);
    s->LeftMargin = ReadDecimal(items, section, u"ITEMDISPLAY_LEFTMARGIN", u"19.0"_s);
    s->LabelWidth = ReadDecimal(items, section, u"ITEMDISPLAY_LABELWIDTH", u"84.0"_s);
    s->LabelHeight = ReadDecimal(items, section, u"ITEMDISPLAY_LABELHEIGHT", u"42.0"_s);
    s->LabelToLabelWidth = ReadDecimal(items, section, u"ITEMDISPLAY_LABELTOLABELWIDTH", u"4.0"_s);
    s->LabelToLabelHeight = ReadDecimal(items, section, u"ITEMDISPLAY_LABELTOLABELHEIGHT", u"0"_s);
    s->BarType = static_cast<std::uint8_t>(items.ReadInteger(section, u"ITEMDISPLAY_BARTYPE", d.BarType));
    s->LabelTitle = items.ReadString(section, u"ITEMDISPLAY_LABEL_TITLE", u"現品票");
    s->Row2Title = items.ReadString(section, u"ITEMDISPLAY_LABEL_ROW2_TITLE", u"商品名");
    s->Row3Title = items.ReadString(section, u"ITEMDISPLAY_LABEL_ROW3_TITLE", u"形式");
    s->Row3Data = items.ReadInteger(section, u"ITEMDISPLAY_LABEL_ROW3_DATA", d.Row3Data);
    s->Row4Title = items.ReadString(section, u"ITEMDISPLAY_LABEL_ROW4_TITLE", u"商品コード");
    s->Row4Data = items.ReadInteger(section, u"ITEMDISPLAY_LABEL_ROW4_DATA", d.Row4Data);
    s->Row5Title = items.ReadString(section, u"ITEMDISPLAY_LABEL_ROW5_TITLE", u"入庫日");
    // The last row carries the shop's own name, as its documents do, unless the person wrote
    // the row otherwise.
    s->Row6Title = items.ReadString(section, kRow6Title, u"");
    // A stored flag decides by itself. Without one the text does: a row that is empty or holds the
    // shop's name follows the name, while one with a text of the person's own stays as written.
    s->Row6IsCompanyName = items.ValueExists(section, kRow6IsCompanyName)
                               ? items.ReadBool(section, kRow6IsCompanyName, true)
                               : Row6FollowedBefore(s->Row6Title, RateInf.COMPANY_COMPANYNAME);
    // Replaces whatever text was stored, so after the shop is renamed the row shows the new name
    // at the next load.
    if (s->Row6IsCompanyName)
        s->Row6Title = RateInf.COMPANY_COMPANYNAME;
    return true;
}

bool SaveItemDisplayPrintItems(const typItemDisplayPrintSetting& s, typItemDisplayPrintSetting& shown)
{
    // A following row takes part with the name it shows, so a save after the shop was renamed can
    // store the new name as the row's text.
    WriteProjectChanges(registry::ChangesFrom(ItemDisplayValues(shown), ItemDisplayValues(s)));
    shown = s;
    return true;
}

// Takes the text the person left in the row. The flag can go from true to false here but not back:
// a following row left at the shop's name goes on following, one changed or emptied becomes the
// row's own, and a row already its own stays so even when the shop's name is typed into it.
void TakeItemDisplayRow6Title(typItemDisplayPrintSetting* s, const UnicodeString& text)
{
    s->Row6Title = text;
    // The shop's name as the row shows it: the dialog takes its texts without outer blanks.
    s->Row6IsCompanyName = s->Row6IsCompanyName && text == RateInf.COMPANY_COMPANYNAME.trimmed();
}

// Settles for the selected project whether a row stored without the flag follows the shop's name.
// shopsName has to be the name in force when the row was stored, so the call belongs before a
// change of the name: compared with the new name, a row holding the former one would pass for the
// person's own text.
void MarkItemDisplayRow6Title(const UnicodeString& shopsName)
{
    if (!SelectAnken)
        return;
    TVRegItems items;
    const UnicodeString section = ProjectSymbol();
    // A store with the mark says it itself, and a project that never stored the row follows
    // the name whatever it becomes.
    if (items.ValueExists(section, kRow6IsCompanyName) || !items.ValueExists(section, kRow6Title))
        return;
    // The answer is stored when it is false too, so later loads read the flag and no longer judge
    // by the text.
    items.WriteBool(section, kRow6IsCompanyName,
                    Row6FollowedBefore(items.ReadString(section, kRow6Title, u""), shopsName));
}

} // namespace Tavrel

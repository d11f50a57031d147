#include "model/printing/PrintSettings.h"

#include "model/AnkenData.h"
#include "model/ColumnSettings.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "model/RegistryKeys.h"
#include "model/TVRegIni.h"

#include <charconv>
#include <string>

using namespace Qt::StringLiterals;

typItemDisplayPrintSetting ItemDisplayPrintSetting;

namespace Tavrel {

namespace {

const QString kDefaultFont = u"ＭＳ ゴシック"_s;

UnicodeString ProjectSymbol() { return SelectAnken ? SelectAnken->symbol : UnicodeString(); }

// Whether the item tag's last row follows the shop's name is stored beside its text, which
// stays the text printed last, as every print has stored it. A store written before that
// has no such value: see Row6FollowedBefore.
const QString kRow6Title = u"ITEMDISPLAY_LABEL_ROW6_TITLE"_s;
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

UnicodeString Name(const QString& prefix, const char16_t* suffix) { return prefix + u'_' + QString::fromUtf16(suffix); }

// The page values a list print stores, and which of them its prefix has.
struct PageValues {
    QString prefix;
    QString subkey;           // empty: no column list
    QString defaultTitle;     // the summary tables' title
    bool hasTitle = false;
    bool hasListFlags = false; // folder name, date, page number, photo row height
    bool hasSummaryRow = false;
};

// Set in a project's section once its shipped count's earlier width has been carried over.
const QString kShippedCountCarried = u"STOCKLIST_SHIPMENTCOUNT_WIDTH_CARRIED"_s;

const PageValues kStockList{u"STOCKLIST"_s, u"SPRINTITEMS"_s, {}, false, true, false};
const PageValues kABC{u"ABC"_s, u"ABC_PRINTITEMS"_s, u"ABC分析表"_s, true, false, false};
const PageValues kWarehousingShipment{u"WAREHOUSING_SHIPMENT"_s, u"WAREHOUSING_SHIPMENT_PRINTITEMS"_s, u"入出庫表"_s,
                                      true, false, true};
const PageValues kMonthSummary{u"MONTHSUMMARY"_s, u"MONTHSUMMARY_PRINTITEMS"_s, u"月別集計表"_s, true, false, true};
const PageValues kDaySummary{u"DAYSUMMARY"_s, u"DAYSUMMARY_PRINTITEMS"_s, u"日別集計表"_s, true, false, true};

void ReadColumnLines(const QString& subkey, TStringList* lines)
{
    const TRegistryIniFile key(QString::fromUtf16(INI_ITEMS_ROOT) + u'\\' + ProjectSymbol());
    QStringList names;
    key.ReadSection(subkey, names);
    for (const QString& name : names) {
        const UnicodeString text = key.ReadString(subkey, name, u"");
        if (text.isEmpty())
            continue;
        for (int i = 0; i < lines->Count(); ++i) {
            if (ColumnLineName(lines->Strings(i)) == name) {
                lines->Delete(i);
                break;
            }
        }
        lines->Add(name + u'=' + text);
    }
}

void WriteColumnLines(const QString& subkey, const std::vector<StockListPrintStru>& items)
{
    std::vector<std::pair<QString, QString>> values;
    values.reserve(items.size());
    for (const StockListPrintStru& item : items)
        values.emplace_back(item.FieldName, QString::asprintf("%d,%d", item.IsPrint ? 1 : 0, item.Width));
    TRegistryIniFile key(QString::fromUtf16(INI_ITEMS_ROOT) + u'\\' + ProjectSymbol());
    key.ReplaceSection(subkey, values);
}

void ReadPage(const PageValues& v, TStringList* lines, typStockListPrintSetting* s)
{
    ReadColumnLines(v.subkey, lines);
    const TVRegItems items;
    const UnicodeString section = ProjectSymbol();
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

void WritePage(const PageValues& v, const std::vector<StockListPrintStru>& list, const typStockListPrintSetting& s)
{
    WriteColumnLines(v.subkey, list);
    TVRegItems items;
    const UnicodeString section = ProjectSymbol();
    if (v.hasTitle)
        items.WriteString(section, Name(v.prefix, u"TITLE"), s.Title);
    items.WriteInteger(section, Name(v.prefix, u"PAPERSIZE"), s.PaperSize);
    items.WriteInteger(section, Name(v.prefix, u"PRINTDIR"), s.PrintDir);
    items.WriteInteger(section, Name(v.prefix, u"GRIDWIDTHMODE"), s.GridWidthMode);
    items.WriteBool(section, Name(v.prefix, u"CENTERING"), s.IsCentering);
    if (v.hasListFlags) {
        items.WriteBool(section, Name(v.prefix, u"FOLDERNAME"), s.IsFolderName);
        items.WriteBool(section, Name(v.prefix, u"DAYPRINT"), s.IsDayPrint);
        items.WriteBool(section, Name(v.prefix, u"PAGENUM"), s.IsPageNum);
        items.WriteInteger(section, Name(v.prefix, u"PHOTO_ROW_HEIGHT"), s.PhotoRowHeight);
    }
    items.WriteInteger(section, Name(v.prefix, u"ROW_HEIGHT"), s.RowHeight);
    items.WriteInteger(section, Name(v.prefix, u"TITLE_ROW_HEIGHT"), s.TitleRowHeight);
    items.WriteString(section, Name(v.prefix, u"FONTNAME"), s.FontName);
    items.WriteInteger(section, Name(v.prefix, u"FONTSIZE"), s.FontSize);
    if (v.hasSummaryRow)
        items.WriteBool(section, Name(v.prefix, u"ISSUMMARYROW"), s.IsSummaryRow);
}

// "%Lf": six decimals, whatever the locale.
QString DecimalText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// The leading number of a text; 0.0 when it has none.
double LeadingNumber(const QString& text)
{
    const std::string narrow = text.trimmed().toStdString();
    const char* first = narrow.c_str();
    if (*first == '+')
        ++first;
    double value = 0;
    const auto result = std::from_chars(first, narrow.c_str() + narrow.size(), value);
    return result.ec == std::errc() ? value : 0.0;
}

double ReadDecimal(const TVRegItems& items, const UnicodeString& section, const char16_t* name, const QString& def)
{
    return LeadingNumber(items.ReadString(section, QString::fromUtf16(name), def));
}

void WriteDecimal(TVRegItems& items, const UnicodeString& section, const char16_t* name, double value)
{
    items.WriteString(section, QString::fromUtf16(name), DecimalText(value));
}

struct InventoryColumn {
    const char16_t* stem;
    typInventoryListColumn typInventoryListPrintSetting::*field;
    typInventoryListColumn defaults;
};

const InventoryColumn kInventoryColumns[] = {
    {u"GOODSTURN", &typInventoryListPrintSetting::GoodsTurn, {true, 85, 0}},
    {u"GOODSID", &typInventoryListPrintSetting::GoodsID, {true, 100, 1}}, // a 13-digit JAN whole at 9 points
    {u"STOCKPLACE", &typInventoryListPrintSetting::StockPlace, {true, 75, 2}},
    {u"TRADENAME", &typInventoryListPrintSetting::TradeName, {true, 128, 3}},
    {u"NUMBERREMAIN", &typInventoryListPrintSetting::NumberRemain, {true, 75, 4}},
    {u"STOCKNUM", &typInventoryListPrintSetting::StockNum, {true, 75, 5}},
    {u"CHECK", &typInventoryListPrintSetting::Check, {true, 75, 6}},
};

QString InventoryName(const char16_t* stem, const char16_t* what)
{
    return u"INVENTORYLIST_"_s + QString::fromUtf16(stem) + QString::fromUtf16(what);
}

} // namespace

UnicodeString ColumnLineName(const UnicodeString& line) { return line.section(u'=', 0, 0); }

UnicodeString ColumnLineValue(const UnicodeString& line)
{
    const qsizetype at = line.indexOf(u'=');
    return at < 0 ? UnicodeString() : line.mid(at + 1);
}

void CarryOverShippedCountWidth()
{
    constexpr int kEarlierWidth = 22;
    const UnicodeString section = ProjectSymbol();
    if (section.isEmpty() || DSets.size() <= static_cast<std::size_t>(dfShipmentCount))
        return;
    TVRegItems items;
    if (items.ValueExists(section, kShippedCountCarried))
        return;
    const int width = DSetsMaster[dfShipmentCount].Width;
    DFldStru& listed = DSets[dfShipmentCount];
    if (listed.Width == kEarlierWidth) {
        listed.Width = width;
        // Carried over at the next reading when the table cannot be written now.
        if (!WriteDSets())
            return;
    }
    TRegistryIniFile key(QString::fromUtf16(INI_ITEMS_ROOT) + u'\\' + section);
    const UnicodeString name = listed.GetFieldName();
    const UnicodeString line = key.ReadString(kStockList.subkey, name, u"");
    if (const QStringList parts = line.split(u','); parts.size() > 1 && parts[1].trimmed() == QString::number(kEarlierWidth))
        key.WriteString(kStockList.subkey, name, parts[0] + u',' + QString::number(width));
    items.WriteInteger(section, kShippedCountCarried, 1);
}

bool LoadStockListPrintItems(TStringList* lines, typStockListPrintSetting* setting)
{
    CarryOverShippedCountWidth();
    ReadPage(kStockList, lines, setting);
    return true;
}

bool SaveStockListPrintItems(const std::vector<StockListPrintStru>& items, const typStockListPrintSetting& setting)
{
    WritePage(kStockList, items, setting);
    return true;
}

bool LoadABCPrintItems(TStringList* lines, typStockListPrintSetting* setting)
{
    ReadPage(kABC, lines, setting);
    return true;
}

bool SaveABCPrintItems(const std::vector<StockListPrintStru>& items, const typStockListPrintSetting& setting)
{
    WritePage(kABC, items, setting);
    return true;
}

bool LoadMonthSummaryPrintItems(TStringList* lines, typStockListPrintSetting* setting)
{
    ReadPage(kMonthSummary, lines, setting);
    return true;
}

bool SaveMonthSummaryPrintItems(const std::vector<StockListPrintStru>& items, const typStockListPrintSetting& setting)
{
    WritePage(kMonthSummary, items, setting);
    return true;
}

bool LoadDaySummaryPrintItems(TStringList* lines, typStockListPrintSetting* setting)
{
    ReadPage(kDaySummary, lines, setting);
    return true;
}

bool SaveDaySummaryPrintItems(const std::vector<StockListPrintStru>& items, const typStockListPrintSetting& setting)
{
    WritePage(kDaySummary, items, setting);
    return true;
}

bool LoadWarehousingShipmentPrintItems(TStringList* lines, typStockListPrintSetting* setting)
{
    ReadPage(kWarehousingShipment, lines, setting);
    return true;
}

bool SaveWarehousingShipmentPrintItems(const std::vector<StockListPrintStru>& items,
                                       const typStockListPrintSetting& setting)
{
    WritePage(kWarehousingShipment, items, setting);
    return true;
}

bool LoadInventoryListPrintItems(typInventoryListPrintSetting* s)
{
    const TVRegItems items;
    const UnicodeString section = ProjectSymbol();
    const typInventoryListPrintSetting d;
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
    for (const InventoryColumn& c : kInventoryColumns)
        (s->*c.field).IsPrint = items.ReadBool(section, InventoryName(c.stem, u"PRINT"), c.defaults.IsPrint);
    for (const InventoryColumn& c : kInventoryColumns)
        (s->*c.field).Width = items.ReadInteger(section, InventoryName(c.stem, u"WIDTH"), c.defaults.Width);
    for (const InventoryColumn& c : kInventoryColumns)
        (s->*c.field).Rank = items.ReadInteger(section, InventoryName(c.stem, u"RANK"), c.defaults.Rank);
    return true;
}

bool SaveInventoryListPrintItems(const typInventoryListPrintSetting& s)
{
    TVRegItems items;
    const UnicodeString section = ProjectSymbol();
    items.WriteInteger(section, u"INVENTORYLIST_PAPERSIZE", s.PaperSize);
    items.WriteInteger(section, u"INVENTORYLIST_PRINTDIR", s.PrintDir);
    items.WriteInteger(section, u"INVENTORYLIST_GRIDWIDTHMODE", s.GridWidthMode);
    items.WriteBool(section, u"INVENTORYLIST_CENTERING", s.IsCentering);
    items.WriteBool(section, u"INVENTORYLIST_FOLDERNAME", s.IsFolderName);
    items.WriteBool(section, u"INVENTORYLIST_DAYPRINT", s.IsDayPrint);
    items.WriteBool(section, u"INVENTORYLIST_PAGENUM", s.IsPageNum);
    items.WriteInteger(section, u"INVENTORYLIST_PHOTO_ROW_HEIGHT", s.PhotoRowHeight);
    items.WriteInteger(section, u"INVENTORYLIST_ROW_HEIGHT", s.RowHeight);
    items.WriteInteger(section, u"INVENTORYLIST_TITLE_ROW_HEIGHT", s.TitleRowHeight);
    items.WriteString(section, u"INVENTORYLIST_FONTNAME", s.FontName);
    items.WriteInteger(section, u"INVENTORYLIST_FONTSIZE", s.FontSize);
    for (const InventoryColumn& c : kInventoryColumns)
        items.WriteBool(section, InventoryName(c.stem, u"PRINT"), (s.*c.field).IsPrint);
    for (const InventoryColumn& c : kInventoryColumns)
        items.WriteInteger(section, InventoryName(c.stem, u"WIDTH"), (s.*c.field).Width);
    for (const InventoryColumn& c : kInventoryColumns)
        items.WriteInteger(section, InventoryName(c.stem, u"RANK"), (s.*c.field).Rank);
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
    s->Row6IsCompanyName = items.ValueExists(section, kRow6IsCompanyName)
                               ? items.ReadBool(section, kRow6IsCompanyName, true)
                               : Row6FollowedBefore(s->Row6Title, RateInf.COMPANY_COMPANYNAME);
    if (s->Row6IsCompanyName)
        s->Row6Title = RateInf.COMPANY_COMPANYNAME;
    return true;
}

bool SaveItemDisplayPrintItems(const typItemDisplayPrintSetting& s)
{
    TVRegItems items;
    const UnicodeString section = ProjectSymbol();
    items.WriteBool(section, u"ITEMDISPLAY_PRINTRANGE", s.PrintRange);
    items.WriteBool(section, u"ITEMDISPLAY_PRINTNUMTYPE", s.PrintNumType);
    items.WriteInteger(section, u"ITEMDISPLAY_ROWNUM", s.RowNum);
    items.WriteInteger(section, u"ITEMDISPLAY_COLNUM", s.ColNum);
    WriteDecimal(items, section, u"ITEMDISPLAY_TOPMARGIN", s.TopMargin);
    WriteDecimal(items, section, u"ITEMDISPLAY_LEFTMARGIN", s.LeftMargin);
    WriteDecimal(items, section, u"ITEMDISPLAY_LABELWIDTH", s.LabelWidth);
    WriteDecimal(items, section, u"ITEMDISPLAY_LABELHEIGHT", s.LabelHeight);
    WriteDecimal(items, section, u"ITEMDISPLAY_LABELTOLABELWIDTH", s.LabelToLabelWidth);
    WriteDecimal(items, section, u"ITEMDISPLAY_LABELTOLABELHEIGHT", s.LabelToLabelHeight);
    items.WriteInteger(section, u"ITEMDISPLAY_BARTYPE", s.BarType);
    items.WriteString(section, u"ITEMDISPLAY_LABEL_TITLE", s.LabelTitle);
    items.WriteString(section, u"ITEMDISPLAY_LABEL_ROW2_TITLE", s.Row2Title);
    items.WriteString(section, u"ITEMDISPLAY_LABEL_ROW3_TITLE", s.Row3Title);
    items.WriteInteger(section, u"ITEMDISPLAY_LABEL_ROW3_DATA", s.Row3Data);
    items.WriteString(section, u"ITEMDISPLAY_LABEL_ROW4_TITLE", s.Row4Title);
    items.WriteInteger(section, u"ITEMDISPLAY_LABEL_ROW4_DATA", s.Row4Data);
    items.WriteString(section, u"ITEMDISPLAY_LABEL_ROW5_TITLE", s.Row5Title);
    items.WriteString(section, kRow6Title, s.Row6Title);
    items.WriteBool(section, kRow6IsCompanyName, s.Row6IsCompanyName);
    return true;
}

void TakeItemDisplayRow6Title(typItemDisplayPrintSetting* s, const UnicodeString& text)
{
    s->Row6Title = text;
    // The shop's name as the row shows it: the dialog takes its texts without outer blanks.
    s->Row6IsCompanyName = s->Row6IsCompanyName && text == RateInf.COMPANY_COMPANYNAME.trimmed();
}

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
    items.WriteBool(section, kRow6IsCompanyName,
                    Row6FollowedBefore(items.ReadString(section, kRow6Title, u""), shopsName));
}

} // namespace Tavrel

/*
 * Reads the free edition's stock and sales files into lists of records. Each Load clears its list,
 * lets ReadOldDataFile fill a table from the plain CSV or, when there is none, from the
 * complemented DAT, looks up the columns by title, and then copies row by row. The stock list also
 * keeps the last goods number as a symbol and a serial: the constructor reads them from the
 * settings, the two goods number methods use and change them, and the destructor writes them back.
 */
#include "exchange/OldVersionData.h"

#include "exchange/OldVersionColumns.h"
#include "foundation/BitReverseFile.h"
#include "foundation/TSLtabCL.h"
#include "model/StockData.h"
#include "model/TavrelSettings.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <charconv>

using namespace Qt::StringLiterals;

namespace Tavrel12 {

namespace {

// The constructor reads and the destructor writes under these names; changing one would lose the
// stored numbering.
constexpr char16_t kSymbolValue[] = u"品番_記号部";
constexpr char16_t kSerialValue[] = u"品番_連番部";

// The column of a title, found once per file instead of once per cell; 0 (every cell
// empty) when the file lacks it.
uint32_t ColumnOf(const TSLtabCL& table, DFldDef12 id)
{
    // The id is used directly as the index into DSets, so the enum and the table must keep the
    // same order.
    return table.GetColumnFromTitle(ToNarrowString(UnicodeString::fromUtf16(DSets[id].FieldName)).c_str());
}

// The complemented file turned back into a private, exclusively made temporary CSV;
// false when the source cannot be read or the copy is not whole.
bool ReadComplemented(const UnicodeString& datPath, TSLtabCL& table)
{
    // The source is opened once just to learn whether it can be read, before any temporary file is
    // made.
    const QFileInfo source(datPath);
    if (!source.isFile() || !QFile(datPath).open(QIODevice::ReadOnly))
        return false;
    // Qt gives an empty temporary folder when the one set cannot be resolved: never the
    // working folder in its place.
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty())
        return false;
    QTemporaryFile copy(QDir(temporary).filePath(u"TVXXXXXX.csv"_s));
    if (!copy.open())
        return false;
    copy.close(); // the name stays ours until the object goes, and the file with it
    const AnsiString target = ToNarrowString(copy.fileName());
    const AnsiString from = ToNarrowString(datPath);
    // Zero is this function's success.
    if (Tavrel::BitReverseFileSave(target.c_str(), from.c_str()) != 0)
        return false;
    // A source that stopped reading half-way leaves a short copy: half a file is no file.
    if (QFileInfo(copy.fileName()).size() != source.size())
        return false;
    // The table must be read here, while the copy object lives: its destructor deletes the file on
    // return.
    return table.ReadCSVFile(copy.fileName());
}

} // namespace

// The CSV wins whenever it exists. If it is there but cannot be read, the result is false, and the
// DAT is not tried in its place.
bool ReadOldDataFile(const UnicodeString& csvPath, const UnicodeString& datPath, TSLtabCL& table)
{
    if (QFileInfo::exists(csvPath))
        return table.ReadCSVFile(csvPath);
    return ReadComplemented(datPath, table);
}

// Pads with zeros, so 2005, 3, 7 gives "2005/03/07". The numbers are not checked as a date.
AnsiString ConstructDateString(int y, int m, int d)
{
    return vcl::FormatNarrow("%04d/%02d/%02d", y, m, d);
}

bool DivideTimeString(const UnicodeString& text, int* y, int* m, int* d)
{
    return ClsStockData::DivideTimeString(text, y, m, d);
}

bool ClsStockData12::DivideTimeString(const UnicodeString& text, int* y, int* m, int* d)
{
    // The namespace has to be named: a plain DivideTimeString would find this method itself and
    // call it without end.
    return Tavrel12::DivideTimeString(text, y, m, d);
}

bool ClsStockData12::GetStockingDay(int* y, int* m, int* d) const
{
    return DivideTimeString(仕入日, y, m, d);
}

bool ClsSalesData12::GetSalesDay(int* y, int* m, int* d) const
{
    return Tavrel12::DivideTimeString(販売日, y, m, d);
}

ClsStockDataList12::ClsStockDataList12()
{
    const UnicodeString symbol = Tavrel::GetINIValue(kSymbolValue, u"");
    if (symbol.isEmpty()) {
        // With no symbol stored, numbering starts under "00", and a stored serial is not looked
        // at.
        symbolPart_ = "00";
        return;
    }
    symbolPart_ = ToNarrowString(symbol);
    const AnsiString serial = ToNarrowString(Tavrel::GetINIValue(kSerialValue, u""));
    int value = 0;
    const auto [end, error] = std::from_chars(serial.data(), serial.data() + serial.size(), value);
    // The whole text must be a number: "0012" gives 12, while "12a" stops before the end and gives
    // 0, as does an empty value.
    serialPart_ = error == std::errc() && end == serial.data() + serial.size() ? value : 0;
}

ClsStockDataList12::~ClsStockDataList12()
{
    // An exception leaving a destructor would end the program, so a failed write is caught here.
    try {
        Tavrel::SetINIValue(kSymbolValue, ToWideString(symbolPart_));
        Tavrel::SetINIValue(kSerialValue, QString::number(serialPart_));
    } catch (const Exception&) {
        // A settings file that cannot be written keeps the parts it held: nothing else to do here.
    }
}

UnicodeString ClsStockDataList12::GetStockDataFilePath(const UnicodeString& folder, bool dat)
{
    return folder + (dat ? u"/DATA/STOCKD.DAT"_s : u"/DATA/STOCKD.CSV"_s);
}

// The rows are cleared before reading, so after false the list is empty and holds nothing from an
// earlier folder. A file without data rows is still a success.
bool ClsStockDataList12::Load(const UnicodeString& folder)
{
    Rows.clear();
    TSLtabCL table;
    if (!ReadOldDataFile(GetStockDataFilePath(folder, false), GetStockDataFilePath(folder, true), table))
        return false;
    const uint32_t goods = ColumnOf(table, d12GoodsTurn), name = ColumnOf(table, d12TradeName),
                   description = ColumnOf(table, d12Explanation), purchase = ColumnOf(table, d12Purchase),
                   tax = ColumnOf(table, d12PurchaseTax), work = ColumnOf(table, d12Processing),
                   cost = ColumnOf(table, d12Cost), count = ColumnOf(table, d12PurchaseCount),
                   date = ColumnOf(table, d12PurchaseDate), photo = ColumnOf(table, d12Photo),
                   note = ColumnOf(table, d12Remarks), stocktaking = ColumnOf(table, d12Inventory);
    const uint32_t rows = table.GetRowNum();
    Rows.reserve(rows);
    // Table rows count from 1, so the last one is included.
    for (uint32_t row = 1; row <= rows; ++row) {
        ClsStockData12& rec = Rows.emplace_back();
        rec.品番 = ToWideString(table.GetCell(row, goods));
        rec.商品名 = ToWideString(table.GetCell(row, name));
        // The old file keeps a line break as the four characters \r\n; any length is taken whole.
        rec.商品説明 = ToWideString(table.GetCell(row, description)).replace(u"\\r\\n"_s, u"\r\n"_s);
        rec.仕入 = table.GetCellDouble(row, purchase);
        rec.仕入税 = table.GetCellDouble(row, tax);
        rec.加工費 = table.GetCellDouble(row, work);
        rec.原価 = table.GetCellDouble(row, cost);
        rec.仕入個数 = table.GetCellLong(row, count);
        rec.仕入日 = ToWideString(table.GetCell(row, date));
        rec.写真 = ToWideString(table.GetCell(row, photo));
        rec.備考 = ToWideString(table.GetCell(row, note));
        rec.棚卸 = table.GetCellLong(row, stocktaking);
    }
    return true;
}

// Finds the first free number after the last one used, without changing that last one;
// SetLastGoodsTurn does that. With symbol "00", serial 12 and a row "00-0013", the answer is "00"
// and 14. If no number up to 9999 is free, the symbol stays empty and the number 0, which the
// caller has to check.
void ClsStockDataList12::GetLatestGoodsTurn(AnsiString& symbol, int& number) const
{
    symbol.clear();
    number = 0;
    for (int n = serialPart_ + 1; n <= 9999; ++n) {
        // The code is compared as text with four digits, so 7 is looked for as "00-0007", and a
        // row "00-7" does not count as using it.
        const UnicodeString candidate = ToWideString(vcl::FormatNarrow("%s-%04d", symbolPart_, n));
        bool used = false;
        for (const ClsStockData12& rec : Rows)
            if (rec.品番 == candidate) {
                used = true;
                break;
            }
        if (!used) {
            symbol = symbolPart_;
            number = n;
            return;
        }
    }
}

// Taken unchecked; the next search begins at number + 1, and the destructor stores both values.
void ClsStockDataList12::SetLastGoodsTurn(const AnsiString& symbol, int number)
{
    symbolPart_ = symbol;
    serialPart_ = number;
}

// Despite the name, the whole goods code must be equal. Every row with that code is copied in file
// order, and the result is false, with rows empty, when there is none.
bool ClsStockDataList12::GetStockDataFromGoodsTurnPart(const UnicodeString& text,
                                                       std::vector<ClsStockData12>& rows) const
{
    rows.clear();
    for (const ClsStockData12& rec : Rows)
        if (rec.品番 == text)
            rows.push_back(rec);
    return !rows.empty();
}

UnicodeString ClsSalesDataList12::GetSalesDataFilePath(const UnicodeString& folder, bool dat)
{
    return folder + (dat ? u"/DATA/SALESD.DAT"_s : u"/DATA/SALESD.CSV"_s);
}

// The list is itself the vector of records, hence the bare clear() and emplace_back(). As with the
// stock, a failed read leaves it empty.
bool ClsSalesDataList12::Load(const UnicodeString& folder)
{
    clear();
    TSLtabCL table;
    if (!ReadOldDataFile(GetSalesDataFilePath(folder, false), GetSalesDataFilePath(folder, true), table))
        return false;
    const uint32_t goods = ColumnOf(table, d12GoodsTurn), price = ColumnOf(table, d12SalesPrice),
                   transfer = ColumnOf(table, d12Transfer), date = ColumnOf(table, d12SalesDate),
                   profit = ColumnOf(table, d12GrossProfit);
    const uint32_t rows = table.GetRowNum();
    reserve(rows);
    for (uint32_t row = 1; row <= rows; ++row) {
        ClsSalesData12& rec = emplace_back();
        // Assigned as the table gives it, without the ToWideString that the date below and the
        // stock reader's goods code go through.
        rec.品番 = table.GetCell(row, goods);
        rec.販売価格 = table.GetCellDouble(row, price);
        rec.振込金額 = table.GetCellDouble(row, transfer);
        rec.販売日 = ToWideString(table.GetCell(row, date));
        rec.粗利 = table.GetCellDouble(row, profit);
    }
    return true;
}

} // namespace Tavrel12

// The free edition's data files: the CSV text, its complemented form, the goods-number parts.
#include "exchange/OldVersionColumns.h"
#include "exchange/OldVersionData.h"
#include "foundation/TSLtabCL.h"
#include "model/TavrelSettings.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <set>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::TempFolder;

namespace {

// Flips every bit, so applying it twice gives the first bytes back. The operator ~ works on an
// int: ~0x41 is 0xFFFFFFBE, and the cast to char keeps the low byte 0xBE.
QByteArray Complement(QByteArray bytes)
{
    for (char& c : bytes)
        c = static_cast<char>(~static_cast<unsigned char>(c));
    return bytes;
}

QByteArray Cp932(const QString& text)
{
    const AnsiString narrow = ToNarrowString(text);
    // The length is passed so that the bytes are not measured by a terminating zero. QByteArray
    // makes its own copy, which outlives the local narrow string.
    return QByteArray(narrow.data(), static_cast<qsizetype>(narrow.size()));
}

// An old installation folder holding the files given, by name under DATA.
void WriteData(const TempFolder& folder, const QString& name, const QByteArray& bytes)
{
    // mkpath also succeeds when the folder is already there, so a test can write a .CSV and a .DAT
    // into the same DATA folder.
    QDir().mkpath(folder.File(u"DATA"_s));
    static_cast<void>(folder.Write(u"DATA/"_s + name, bytes));
}

// Taken before and after a load and compared, so that files already lying in the temporary folder
// do not matter.
QStringList OurTemporaryCsvs()
{
    return QDir(QDir::tempPath()).entryList({u"TV*.csv"_s}, QDir::Files);
}

// Columns in an order of the file's own, one missing (写真), one unknown.
const QString kStockCsv =
    u"棚卸,品番,商品名,商品説明,数,仕入,仕入税,加工費,原価,在庫金額,仕入日,仕入個数,備考,余分\r\n"
    "1,00-0001,指輪,\"金の\\r\\n指輪\",5,1000,50,200,1250,6250,2004/05/06,5,\"a,b\",x\r\n"
    "0,00-0002,時計,,,,,,,,,,,\r\n"_s;

TEST(OldVersionData, CsvAndItsComplementLoadTheSameRecords)
{
    TempFolder csv;
    TempFolder dat;
    WriteData(csv, u"STOCKD.CSV"_s, Cp932(kStockCsv));
    WriteData(dat, u"STOCKD.DAT"_s, Complement(Cp932(kStockCsv)));
    const auto before = OurTemporaryCsvs();
    // Each folder holds just one form of the file, so both ways of reading must pass the same
    // checks.
    for (const TempFolder* folder : {&csv, &dat}) {
        SCOPED_TRACE(folder == &csv ? "csv" : "dat");
        Tavrel12::ClsStockDataList12 list;
        ASSERT_TRUE(list.Load(folder->Path()));
        ASSERT_EQ(list.Rows.size(), 2u);
        const Tavrel12::ClsStockData12& a = list.Rows[0];
        EXPECT_EQ(a.品番, u"00-0001"_s);
        EXPECT_EQ(a.商品名, u"指輪"_s);
        // The file holds the line break as the four characters \r\n inside the quoted cell; the
        // reader turns them into a real CR and LF.
        EXPECT_EQ(a.商品説明, u"金の\r\n指輪"_s);
        EXPECT_EQ(a.仕入.value, 1000.0);
        EXPECT_EQ(a.仕入税.value, 50.0);
        EXPECT_EQ(a.加工費.value, 200.0);
        // The heading line has no such column. A missing number column reads as null, where a
        // missing text column reads as an empty string.
        EXPECT_TRUE(a.予備.IsNull());
        EXPECT_EQ(a.原価.value, 1250.0);
        EXPECT_EQ(a.仕入個数.value, 5);
        EXPECT_EQ(a.仕入日, u"2004/05/06"_s);
        EXPECT_EQ(a.写真, u""_s) << "a column the file lacks reads empty";
        EXPECT_EQ(a.備考, u"a,b"_s);
        EXPECT_EQ(a.棚卸.value, 1);
        const Tavrel12::ClsStockData12& b = list.Rows[1];
        EXPECT_EQ(b.品番, u"00-0002"_s);
        // An empty cell in a number column gives null and not 0, while the written 0 of the first
        // column, checked below, stays a 0.
        EXPECT_TRUE(b.仕入.IsNull());
        EXPECT_TRUE(b.仕入個数.IsNull());
        EXPECT_EQ(b.棚卸.value, 0);
    }
    EXPECT_EQ(OurTemporaryCsvs(), before) << "the complemented copy is removed";
}

TEST(OldVersionData, ComplementedBytesReadAsTheirComplement)
{
    TempFolder old;
    // The bytes are spelled out so that this test does not lean on the Complement helper: 0xBE
    // gives 0x41, 0xC3 gives 0x3C, 0xF2 gives 0x0D and 0xF5 gives 0x0A.
    WriteData(old, u"SALESD.DAT"_s, QByteArray("\xBE\xC3\xF2\xF5", 4));
    TSLtabCL table;
    ASSERT_TRUE(Tavrel12::ReadOldDataFile(old.File(u"DATA/SALESD.CSV"_s), old.File(u"DATA/SALESD.DAT"_s), table));
    // 0x41 0x3C 0x0D 0x0A: the heading line "A<" and no rows.
    EXPECT_EQ(table.GetTitle(1), "A<");
    EXPECT_EQ(table.GetRowNum(), 0u);
}

TEST(OldVersionData, TheCsvIsReadWhenBothFilesExist)
{
    TempFolder old;
    // The two files differ only in their one goods number, which tells which of them was read.
    WriteData(old, u"STOCKD.CSV"_s, Cp932(u"品番\r\nCSV\r\n"_s));
    WriteData(old, u"STOCKD.DAT"_s, Complement(Cp932(u"品番\r\nDAT\r\n"_s)));
    Tavrel12::ClsStockDataList12 list;
    ASSERT_TRUE(list.Load(old.Path()));
    ASSERT_EQ(list.Rows.size(), 1u);
    EXPECT_EQ(list.Rows[0].品番, u"CSV"_s);
}

TEST(OldVersionData, ALongDescriptionIsTakenWhole)
{
    TempFolder old;
    QString description;
    for (int i = 0; i < 300; ++i)
        description += u"0123456\\r\\n"_s; // 3,000 characters
    WriteData(old, u"STOCKD.DAT"_s, Complement(Cp932(u"品番,商品説明\r\nL,"_s + description + u"\r\n"_s)));
    Tavrel12::ClsStockDataList12 list;
    ASSERT_TRUE(list.Load(old.Path()));
    ASSERT_EQ(list.Rows.size(), 1u);
    // Each of the 300 pieces takes 11 characters in the file, 7 digits and the 4 of the written
    // line break, and 9 once the break is a real CR and LF, which makes 2700.
    EXPECT_EQ(list.Rows[0].商品説明.size(), 300 * 9);
    EXPECT_TRUE(list.Rows[0].商品説明.endsWith(u"0123456\r\n"_s));
}

TEST(OldVersionData, LoadIsFalseWhenNoWholeFileCanBeRead)
{
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> setUp;
        bool tempUnwritable;
    };
    // The second case makes STOCKD.DAT a folder, so the name exists but cannot be read as a file.
    // The last has a .DAT with content, but its complemented copy finds no place to be written.
    const Case cases[] = {
        {"neither file", [](const TempFolder&) {}, false},
        {"a .DAT that is no file", [](const TempFolder& f) { QDir().mkpath(f.File(u"DATA/STOCKD.DAT/x"_s)); }, false},
        {"an empty .DAT", [](const TempFolder& f) { WriteData(f, u"STOCKD.DAT"_s, {}); }, false},
        {"no temporary folder", [](const TempFolder& f) { WriteData(f, u"STOCKD.DAT"_s, Complement("品番\r\n")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder old;
        c.setUp(old);
        // QDir::tempPath() follows TMPDIR on Unix. The value is put back right after the load,
        // before any check, so that the later cases and tests do not inherit the missing folder.
        const QByteArray tmp = qgetenv("TMPDIR");
        if (c.tempUnwritable)
            qputenv("TMPDIR", old.File(u"no/such/folder"_s).toLocal8Bit());
        Tavrel12::ClsStockDataList12 list;
        // One row is put in beforehand, so the empty list below proves that a failed load also
        // drops what the list held.
        list.Rows.resize(1);
        const bool loaded = list.Load(old.Path());
        qputenv("TMPDIR", tmp);
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(list.Rows.empty());
        Tavrel12::ClsSalesDataList12 sales;
        EXPECT_FALSE(sales.Load(old.Path())) << "no sales file either";
    }
}

TEST(OldVersionData, SalesRowsCarryTheirPricesDateAndProfit)
{
    TempFolder old;
    // The columns stand in an order of the file's own and 数 is one more than the checks below look
    // at, so the values must be found by their headings.
    WriteData(old, u"SALESD.CSV"_s,
              Cp932(u"販売日,品番,販売価格,振込金額,粗利,数\r\n2004/06/01,00-0001,3000,2800,1550,9\r\n,00-0009,,,,\r\n"_s));
    Tavrel12::ClsSalesDataList12 sales;
    ASSERT_TRUE(sales.Load(old.Path()));
    ASSERT_EQ(sales.size(), 2u);
    EXPECT_EQ(sales[0].品番, "00-0001");
    EXPECT_EQ(sales[0].販売価格.value, 3000.0);
    EXPECT_EQ(sales[0].振込金額.value, 2800.0);
    EXPECT_EQ(sales[0].粗利.value, 1550.0);
    EXPECT_EQ(sales[0].販売日, u"2004/06/01"_s);
    // The file has no columns for these amounts, so they are null even in a row whose other prices
    // are filled.
    EXPECT_TRUE(sales[0].金額１.IsNull() && sales[0].金額３.IsNull());
    EXPECT_TRUE(sales[1].販売価格.IsNull() && sales[1].粗利.IsNull());
}

TEST(OldVersionData, NextFreeGoodsNumber)
{
    struct Case {
        const char* name;
        int serial;
        std::vector<QString> used;
        AnsiString symbol;
        int number;
    };
    // From serial 12 the search tries 13 and 14, finds both used and gives 15. From 9998 only 9999
    // is left; when that is used too, or the serial is already 9999, the answer is an empty symbol
    // and 0.
    const Case cases[] = {
        {"steps over numbers in use", 12, {u"00-0013"_s, u"00-0014"_s}, "00", 15},
        {"no rows", 0, {}, "00", 1},
        {"serial 9999", 9999, {}, "", 0},
        {"every number used", 9998, {u"00-9999"_s}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tavrel12::ClsStockDataList12 list;
        list.SetLastGoodsTurn("00", c.serial);
        for (const QString& goods : c.used)
            list.Rows.emplace_back().品番 = goods;
        // Start values that no case expects, so an output the call leaves untouched fails the
        // checks.
        AnsiString symbol = "x";
        int number = -1;
        list.GetLatestGoodsTurn(symbol, number);
        EXPECT_EQ(symbol, c.symbol);
        EXPECT_EQ(number, c.number);
    }
}

TEST(OldVersionData, GoodsNumberPartsAreReadAndWrittenBack)
{
    struct Case {
        QString symbol, serial;
        AnsiString readSymbol;
        int readSerial;
        QString writtenSerial;
    };
    // An empty symbol reads as 00 and sets the serial to 0 even though 12 is stored. With a symbol
    // present, a serial that is not a number, such as x7, reads as 0.
    const Case cases[] = {
        {u""_s, u"12"_s, "00", 0, u"0"_s},
        {u"AB"_s, u"12"_s, "AB", 12, u"12"_s},
        {u"AB"_s, u"x7"_s, "AB", 0, u"0"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol.toStdString() + "/" + c.serial.toStdString());
        Tavrel::SetINIValue(u"品番_記号部", c.symbol);
        Tavrel::SetINIValue(u"品番_連番部", c.serial);
        {
            // The list lives only in this block, so the settings are looked at after it is gone,
            // and the corrected parts must have been written back by then.
            const Tavrel12::ClsStockDataList12 list;
            EXPECT_EQ(list.SymbolPart(), c.readSymbol);
            EXPECT_EQ(list.SerialPart(), c.readSerial);
        }
        // The default "missing" would show if the key were absent, so an unwritten value cannot
        // pass for an empty one.
        EXPECT_EQ(Tavrel::GetINIValue(u"品番_記号部", u"missing"), ToWideString(c.readSymbol));
        EXPECT_EQ(Tavrel::GetINIValue(u"品番_連番部", u"missing"), c.writtenSerial);
    }
}

// The readers find each column through the tables, so an entry out of place would read
// another column's cells.
TEST(OldVersionData, TheColumnTablesAreInIdOrderWithEachShownColumnRankedOnce)
{
    std::set<int> ranks;
    std::set<QString> names;
    for (int id = 0; id < Tavrel12::kDSets12Count; ++id) {
        const Tavrel12::FldStru12& column = Tavrel12::DSets[id];
        EXPECT_EQ(column.FieldID, id);
        // A negative rank marks a column that is not shown; such columns are left out of the check
        // for duplicates.
        if (column.DispOrder >= 0) {
            EXPECT_TRUE(ranks.insert(column.DispOrder).second) << column.DispOrder;
        }
        EXPECT_TRUE(names.insert(QString::fromUtf16(column.FieldName)).second);
    }
    // Fifteen different ranks with 1 as the smallest and 15 as the largest can only be 1 to 15
    // without a gap.
    EXPECT_EQ(ranks.size(), 15u);
    EXPECT_EQ(*ranks.begin(), 1);
    EXPECT_EQ(*ranks.rbegin(), 15);
    // Ties the named id to its column. The loop above would still pass if two names changed places
    // in the table.
    EXPECT_EQ(QString::fromUtf16(Tavrel12::DSets[Tavrel12::d12PurchaseCount].FieldName), u"仕入個数"_s);
    EXPECT_EQ(QString::fromUtf16(Tavrel12::DSets[Tavrel12::d12Inventory].DispName), u""_s);
    for (int id = 0; id < Tavrel12::kCSets12Count; ++id)
        EXPECT_EQ(Tavrel12::CSets[id].FieldID, id);
    EXPECT_EQ(QString::fromUtf16(Tavrel12::CSets[4].FieldName), u"経費合計"_s);
}

TEST(OldVersionData, DatesAreDividedOrRefusedWithoutABox)
{
    struct Case {
        QString text;
        bool ok;
        int y, m, d;
    };
    for (const Case& c : {Case{u"2004/05/06"_s, true, 2004, 5, 6}, Case{u""_s, false, 0, 0, 0},
                          Case{u"2004/13/40"_s, false, 0, 0, 0}, Case{u"abc"_s, false, 0, 0, 0}}) {
        SCOPED_TRACE(c.text.toStdString());
        Tavrel12::ClsStockData12 row;
        row.仕入日 = c.text;
        int y = 0, m = 0, d = 0;
        EXPECT_EQ(row.GetStockingDay(&y, &m, &d), c.ok);
        // After a refusal the three outputs are not looked at; only the false result counts.
        if (c.ok) {
            EXPECT_EQ(y, c.y);
            EXPECT_EQ(m, c.m);
            EXPECT_EQ(d, c.d);
        }
    }
    // Month and day are padded to two digits, the same form that the first case above divides.
    EXPECT_EQ(Tavrel12::ConstructDateString(2004, 5, 6), "2004/05/06");
}

} // namespace

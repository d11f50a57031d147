/*
 * Checks how delimited lines are split into fields and how a string table is loaded from and saved
 * to CP932 files. The first tests call the splitters directly, for quoting, conversion and size
 * limits. The later ones put small files into a temporary folder, read them into a table and
 * compare titles, cells and error text, or write a table and compare the bytes on disk. The last
 * test drives the file stream alone, in the order open, read lines, close. Row 0 stands for the
 * titles; data rows and columns count from 1.
 */
#include "foundation/TSCommonLib.h"
#include "foundation/TSFileStreamCL.h"
#include "foundation/TSLtabCL.h"

#include "platform/vcl/NarrowText.h"
#include "tests/foundation/WideLiterals.h"
#include "tests/support/TempFolder.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using Fields = std::vector<std::string>;

QByteArray Bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string Narrow(const QString& path)
{
    return ToNarrowString(path);
}

// Row 0 is taken from the titles. The list has one entry per column of the table, so a missing or
// surplus column fails a comparison as well.
std::vector<std::string> Row(TSLtabCL& table, uint32_t row)
{
    std::vector<std::string> cells;
    for (uint32_t c = 1; c <= table.GetColNum(); ++c)
        cells.push_back(row == 0 ? table.GetTitle(c) : table.GetCell(row, c));
    return cells;
}

struct SplitCase {
    std::string line;
    Fields fields;
};

TEST(CSVDivideTest, SplitsByTheQuotingRules)
{
    // In "\"a\"x,b" the second quote stands before x, so it is dropped, the section stays open and
    // the comma is text: one field, ax,b. A doubled quote inside a section gives one quote. An
    // empty line gives no field, while a lone comma gives two empty ones.
    const SplitCase cases[] = {
        {"a,\"b,c\",d", {"a", "b,c", "d"}},
        {"\"a\"\"b\",c", {"a\"b", "c"}},
        {"ab\"c,d\"e", {"abc,de"}},          // a quote opens anywhere; one not before "," is dropped
        {"\"a\"x,b", {"ax,b"}},
        {"\"abc", {"abc"}},                  // the end of the line ends an open section
        {"a,b,", {"a", "b", ""}},
        {",", {"", ""}},
        {"", {}},
        {" a , b\r", {" a ", " b\r"}},       // nothing is trimmed
        {"\"\",x", {"", "x"}},
        {"\"a\",\"\"\"\"", {"a", "\""}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.line);
        // The leftover entry shows that the splitter replaces the list instead of appending to it,
        // even for a line without fields.
        Fields fields{"stale"};
        EXPECT_EQ(TSCommonLib::CSVDivide(c.line, fields), static_cast<int>(c.fields.size()));
        EXPECT_EQ(fields, c.fields);

        // The same line with tabs: the tab splits and commas are text.
        std::string tabbed = c.line;
        // Commas inside quotes become tabs too, so the expected fields get the same swap: the
        // middle field b,c turns into b, tab, c.
        std::replace(tabbed.begin(), tabbed.end(), ',', '\t');
        Fields tabFields;
        Fields expected = c.fields;
        for (std::string& f : expected)
            std::replace(f.begin(), f.end(), ',', '\t');
        EXPECT_EQ(TSCommonLib::TABCSVDivide(tabbed, tabFields), static_cast<int>(expected.size()));
        EXPECT_EQ(tabFields, expected);
    }
    Fields fields;
    EXPECT_EQ(TSCommonLib::TABCSVDivide("a,b\tc", fields), 2);
    EXPECT_EQ(fields, (Fields{"a,b", "c"}));
}

TEST(CSVDivideTest, WideLinesPassThroughCP932)
{
    std::vector<QString> fields;
    // This form takes the line through CP932 and back, so 😀, which that code page lacks, returns
    // as "?", while ① and ～ survive.
    EXPECT_EQ(TSCommonLib::CSVDivide(W(u"名前,\"東京,大阪\",①～😀"), fields), 3);
    EXPECT_EQ(fields, (std::vector<QString>{W(u"名前"), W(u"東京,大阪"), W(u"①～?")}));
    EXPECT_EQ(TSCommonLib::TABCSVDivide(W(u"品番\t数,量"), fields), 2);
    EXPECT_EQ(fields, (std::vector<QString>{W(u"品番"), W(u"数,量")}));
}

// The readers of UTF-8 files and pastes split by the same rules and keep every character as
// read, for the importers to see look-alikes ("〜" beside "～") and characters the store lacks;
// the limits are still counted in the line's CP932 bytes.
TEST(CSVDivideTest, KeptLinesKeepTheirCharactersAndCountCP932Bytes)
{
    std::vector<QString> fields;
    EXPECT_EQ(TSCommonLib::CSVDivideKeepingText(W(u"名前,\"東京,\"\"大阪\"\"\",①〜−😀"), fields), 3);
    EXPECT_EQ(fields, (std::vector<QString>{W(u"名前"), W(u"東京,\"大阪\""), W(u"①〜−😀")}));
    EXPECT_EQ(TSCommonLib::TABCSVDivideKeepingText(W(u"X〜1\t数,量\t"), fields), 3);
    EXPECT_EQ(fields, (std::vector<QString>{W(u"X〜1"), W(u"数,量"), QString()}));
    // 2,048 wide characters are 4,096 bytes in CP932: one more than a field holds.
    EXPECT_EQ(TSCommonLib::CSVDivideKeepingText(W(u"a,") + QString(2048, u'〜'), fields), TSCommonLib::CSVFieldTooLong);
    EXPECT_TRUE(fields.empty());
    // 2,047 of them are 4,094 bytes, within the 4,095 a field may have. Counting UTF-16 units
    // instead would let both lines through.
    EXPECT_EQ(TSCommonLib::CSVDivideKeepingText(W(u"a,") + QString(2047, u'〜'), fields), 2);
}

TEST(CSVDivideTest, LinesBeyondTheLimitsAreRefused)
{
    Fields fields;
    // At the limits: eight fields of 4,095 bytes make a line of 32,767 bytes.
    std::string longest = std::string(4095, 'x');
    for (int i = 1; i < 8; ++i)
        longest += "," + std::string(4095, 'x');
    ASSERT_EQ(longest.size(), 32767u);
    EXPECT_EQ(TSCommonLib::CSVDivide(longest, fields), 8);
    // 1,023 commas separate 1,024 empty fields, the most a line may have; one more comma, as
    // below, makes 1,025.
    std::string many(1023, ',');
    EXPECT_EQ(TSCommonLib::CSVDivide(many, fields), 1024);

    // The added byte also brings the last field to 4,096 bytes, yet the line limit is the one
    // reported. A refusal returns a code in place of the count and leaves the list empty.
    EXPECT_EQ(TSCommonLib::CSVDivide(longest + "x", fields), TSCommonLib::CSVLineTooLong);
    EXPECT_TRUE(fields.empty());
    EXPECT_EQ(TSCommonLib::CSVDivide("a," + std::string(4096, 'y'), fields), TSCommonLib::CSVFieldTooLong);
    EXPECT_EQ(TSCommonLib::CSVDivide("\"" + std::string(4096, 'y') + "\",b", fields), TSCommonLib::CSVFieldTooLong);
    EXPECT_EQ(TSCommonLib::CSVDivide(many + ",", fields), TSCommonLib::CSVTooManyFields);
    EXPECT_TRUE(fields.empty());
    EXPECT_FALSE(TSCommonLib::CSVLimitText(TSCommonLib::CSVTooManyFields).isEmpty());
}

class CSVFileTest : public testing::Test {
protected:
    testing_support::TempFolder folder;
};

TEST_F(CSVFileTest, CP932FileIsWrittenAndReadBackByteForByte)
{
    TSLtabCL table;
    table.SetTitle(1, "ID");
    table.SetTitle(2, W(u"名前"));
    table.SetTitle(3, W(u"備考"));
    table.SetAlias(1, "not stored");
    table.SetCell(1, 1, "1");
    table.SetCell(1, 2, W(u"東京①～"));
    table.SetCell(1, 3, W(u"a,b"));
    table.SetCell(2, 1, "2");
    table.SetCell(2, 2, W(u"say \"hi\""));
    table.SetCell(3, 3, W(u"ソ表")); // second bytes that are "\" in ASCII
    const QString path = folder.File(W(u"在庫.csv"));
    ASSERT_TRUE(table.WriteCSVFile(path));
    EXPECT_TRUE(table.GetCSVError().isEmpty());

    // Here the cells holding a comma or a quote are quoted, with inner quotes doubled. Cells never
    // set become empty fields, so every line keeps two separators: row 3 has just its third cell
    // and starts with ",,".
    const QString expected = W(u"ID,名前,備考\r\n1,東京①～,\"a,b\"\r\n2,\"say \"\"hi\"\"\",\r\n,,ソ表\r\n");
    const QByteArray written = folder.Read(W(u"在庫.csv"));
    EXPECT_EQ(written, Bytes(ToNarrowString(expected)));

    // An independent decoder agrees that the file is CP932.
    QProcess iconv;
    // Needs the iconv program on the path. Reading back alone would not reveal a conversion that
    // is wrong in the same way in both directions.
    iconv.start("iconv", {"-f", "CP932", "-t", "UTF-8", path});
    ASSERT_TRUE(iconv.waitForFinished(10000));
    EXPECT_EQ(iconv.exitCode(), 0) << iconv.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(iconv.readAllStandardOutput()), expected);

    TSLtabCL back;
    ASSERT_TRUE(back.ReadCSVFile(path));
    EXPECT_EQ(back.GetColNum(), 3u);
    EXPECT_EQ(back.GetRowNum(), 3u);
    EXPECT_EQ(back.GetAlias(1), "");
    for (uint32_t row = 0; row <= 3; ++row)
        EXPECT_EQ(Row(back, row), Row(table, row)) << row;
    ASSERT_TRUE(back.WriteCSVFile(folder.File("again.csv")));
    EXPECT_EQ(folder.Read("again.csv"), written);
}

TEST_F(CSVFileTest, LineEndsAndTheEndOfTheFile)
{
    // CR LF and LF alike; empty lines between data are empty rows, at the end none;
    // a last line without its line end still counts.
    const QByteArray crlf = "ID,V\r\n1,a\r\n\r\n3,c\r\n\r\n\r\n";
    const QByteArray lf = "ID,V\n1,a\n\n3,c\n\n\n";
    const QByteArray open = "ID,V\n1,a\n\n3,c";
    // All three forms must give three rows: the two empty lines at the end are dropped, while the
    // one between 1 and 3 keeps its place as row 2.
    for (const QByteArray& bytes : {crlf, lf, open}) {
        TSLtabCL table;
        ASSERT_TRUE(table.ReadCSVFile(folder.Write("t.csv", bytes)));
        EXPECT_EQ(table.GetRowNum(), 3u) << bytes.toStdString();
        EXPECT_EQ(Row(table, 1), (std::vector<std::string>{"1", "a"}));
        EXPECT_EQ(Row(table, 2), (std::vector<std::string>{"", ""}));
        EXPECT_EQ(Row(table, 3), (std::vector<std::string>{"3", "c"}));
    }
    // A lone CR is text; a line break inside a cell splits the record on reading.
    TSLtabCL table;
    ASSERT_TRUE(table.ReadCSVFile(folder.Write("cr.csv", "A\n\"x\ry\"\n")));
    EXPECT_EQ(table.GetCell(1, 1), "x\ry");
    table.SetCell(2, 1, "p\nq");
    ASSERT_TRUE(table.WriteCSVFile(folder.File("nl.csv")));
    // The cell goes out without quotes and its LF as CR LF, the same bytes as a record end, so p
    // and q would read back as two rows. The lone CR in row 1 is left alone.
    EXPECT_EQ(folder.Read("nl.csv"), QByteArray("A\r\nx\ry\r\np\r\nq\r\n"));
}

TEST_F(CSVFileTest, ColumnsOfTheFileAndOfTheCaller)
{
    TSLtabCL table;
    table.SetTitle(1, "ID");
    table.SetTitle(2, W(u"名前"));
    table.SetCell(1, 1, "old");
    const std::string file = "ID," + A(u"数量") + "\n1,5,extra,more\n2\n";
    // The file's titles come first, in file order; a title of the caller that the file lacks
    // follows them with empty cells. Fields beyond the file's two titles are dropped, the short
    // line is filled up with empty cells, and the earlier cell "old" is gone.
    ASSERT_TRUE(table.ReadCSVFile(folder.Write("c.csv", Bytes(file))));
    EXPECT_EQ(Row(table, 0), (std::vector<std::string>{"ID", A(u"数量"), A(u"名前")}));
    EXPECT_EQ(Row(table, 1), (std::vector<std::string>{"1", "5", ""}));
    EXPECT_EQ(Row(table, 2), (std::vector<std::string>{"2", "", ""}));
    EXPECT_EQ(table.GetRowNum(), 2u);
}

TEST_F(CSVFileTest, TabSeparatedText)
{
    TSLtabCL table;
    ASSERT_TRUE(table.ReadTABCSVFile(Narrow(folder.Write("t.txt", "A\tB,C\r\n1,5\t\"x\ty\"\r\n")).c_str()));
    EXPECT_EQ(Row(table, 0), (std::vector<std::string>{"A", "B,C"}));
    EXPECT_EQ(Row(table, 1), (std::vector<std::string>{"1,5", "x\ty"}));
}

TEST_F(CSVFileTest, TitlesAloneAndEmptyTables)
{
    TSLtabCL table;
    // A table without columns makes the call fail, but the file is created all the same, with no
    // bytes in it.
    EXPECT_FALSE(table.WriteCSVFile(folder.File("none.csv")));
    EXPECT_TRUE(QFileInfo::exists(folder.File("none.csv")));
    EXPECT_EQ(folder.Read("none.csv").size(), 0);

    table.SetTitle(1, "A");
    table.SetTitle(2, "B\"");
    ASSERT_TRUE(table.WriteCSVFile(folder.File("titles.csv")));
    EXPECT_EQ(folder.Read("titles.csv"), QByteArray("A,\"B\"\"\"\r\n"));

    std::string converted;
    EXPECT_TRUE(TSLtabCL::CSVConvert("", converted));
    EXPECT_EQ(converted, "");
    TSLtabCL::CSVConvert("plain text", converted);
    EXPECT_EQ(converted, "plain text");
}

TEST_F(CSVFileTest, MissingAndEmptyFiles)
{
    TSLtabCL table;
    table.SetTitle(1, "Keep");
    table.SetCell(1, 1, "me");
    EXPECT_FALSE(table.ReadCSVFile(folder.File("missing.csv")));
    EXPECT_FALSE(table.GetCSVError().isEmpty());
    EXPECT_EQ(table.GetCell(1, "Keep"), "me");

    // Unlike the missing file, which leaves the table as it was, an empty one clears the table
    // before the call fails.
    EXPECT_FALSE(table.ReadCSVFile(folder.Write("empty.csv", "")));
    EXPECT_EQ(table.GetColNum(), 0u);
    EXPECT_EQ(table.GetRowNum(), 0u);

    EXPECT_FALSE(table.WriteCSVFile(folder.File("no/such/folder.csv")));
}

TEST_F(CSVFileTest, OverLongOrMalformedFilesGiveAnErrorNotACrash)
{
    const std::string tooLong(40000, 'x');
    const std::string tooWide = std::string(1100, ',');
    // The number is the line the message must name, with the title line as 1. 40,000 bytes exceed
    // the line limit, 5,000 the field limit, and 1,100 commas would make 1,101 fields. In the
    // first case titles and a good row precede the bad line, and the table must still end up
    // without columns.
    const std::pair<std::string, int> cases[] = {
        {"A,B\n1,2\n" + tooLong + "\n", 3},
        {"A,B\n\"" + std::string(5000, 'y') + "\",2\n", 2},
        {tooWide + "\n", 1},
    };
    for (const auto& [bytes, line] : cases) {
        TSLtabCL table;
        EXPECT_FALSE(table.ReadCSVFile(folder.Write("bad.csv", Bytes(bytes))));
        EXPECT_TRUE(table.GetCSVError().contains(QStringLiteral("の %1 行目").arg(line))) << table.GetCSVError().toStdString();
        EXPECT_EQ(table.GetColNum(), 0u);
    }

    // Bytes that are no text at all: zero bytes end a line's text, nothing crashes.
    QByteArray junk;
    // As 37 is odd, every 256 steps visit each byte value once. An LF therefore comes every 256
    // bytes, which keeps the lines far below the length limit.
    for (int i = 0; i < 5000; ++i)
        junk += static_cast<char>((i * 37) % 256);
    TSLtabCL table;
    EXPECT_TRUE(table.ReadCSVFile(folder.Write("junk.csv", junk)));

    // A cell too long for one field is refused on writing.
    TSLtabCL big;
    big.SetTitle(1, "A");
    big.SetCell(1, 1, std::string(3000, '"').c_str());
    // Doubling turns 3,000 quotes into 6,000, beyond the 4,095 bytes of a field. The title line
    // has gone out by then, so the failed write leaves a file with that line alone.
    EXPECT_FALSE(big.WriteCSVFile(folder.File("big.csv")));
    EXPECT_TRUE(big.GetCSVError().contains(QStringLiteral("の 2 行目")));
    EXPECT_EQ(folder.Read("big.csv"), QByteArray("A\r\n"));
}

TEST_F(CSVFileTest, FileStreamModes)
{
    TSFileStreamCL stream;
    const std::string path = Narrow(folder.Write("s.txt", "one\r\ntwo"));
    EXPECT_FALSE(stream.Close());
    ASSERT_TRUE(stream.Open(path.c_str(), TSFileStreamCL::omRead));
    EXPECT_FALSE(stream.Open(path.c_str(), TSFileStreamCL::omRead));
    EXPECT_FALSE(stream.ReadFileAll()); // reading closed the file at once
    EXPECT_FALSE(stream.Fputs("x"));
    std::string line;
    // The lines come from memory now. Fgets strips the line end, accepts a last line without one,
    // and returns false when none is left; the stream still counts as open until Close.
    ASSERT_TRUE(stream.Fgets(line));
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(stream.Fgets(line));
    EXPECT_EQ(line, "two");
    EXPECT_FALSE(stream.Fgets(line));
    EXPECT_TRUE(stream.Close());
    EXPECT_STREQ(TSFileStreamCL::ClassName(), "TSFileStreamCL");
}

} // namespace

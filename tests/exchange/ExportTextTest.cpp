// The delimited text of an export written a piece at a time: a list long enough to be handed
// to the CSV file in several pieces gives the same text as a short one would, line for line,
// read back by iconv from CP932, its last line ended by CR LF and no NUL byte anywhere; the
// clipboard's text is the same characters.
#include "model/exchange/ExportText.h"
#include "tests/support/TempFolder.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The file's bytes as iconv reads them from CP932.
QString ReadCp932(const QByteArray& bytes)
{
    QProcess iconv;
    iconv.start(u"iconv"_s, {u"-f"_s, u"CP932"_s, u"-t"_s, u"UTF-8"_s});
    if (!iconv.waitForStarted())
        return u"(iconv did not start)"_s;
    iconv.write(bytes);
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    if (iconv.exitStatus() != QProcess::NormalExit || iconv.exitCode() != 0)
        return u"(iconv refused the bytes)"_s;
    return QString::fromUtf8(iconv.readAllStandardOutput());
}

std::vector<UnicodeString> RowOf(int n)
{
    const QString number = QString::number(n);
    return {u"G"_s + number, u"商品 \"大\" "_s + number, u"一行目\r\n二行目 "_s + number, u"1,250"_s, QString()};
}

// The line of a row as the format reads: each value quoted, its CR LF made LF and its quotes
// doubled.
QString LineOf(const std::vector<UnicodeString>& row, QChar separator)
{
    QStringList fields;
    for (QString value : row)
        fields << u'"' + value.replace(u"\r\n"_s, u"\n"_s).replace(u"\""_s, u"\"\""_s) + u'"';
    return fields.join(separator);
}

TEST(DelimitedTextWriter, ALongListWrittenInPiecesReadsAsItsLines)
{
    const std::vector<UnicodeString> headings{u"品番"_s, u"商品名"_s, u"商品説明"_s, u"予定価格"_s, u"写真１"_s};
    const struct {
        const char* name;
        int rows;
        bool breakAfterHeading;
    } cases[] = {
        {"no row", 0, true},
        {"no row, rows opening their lines", 0, false},
        {"one row", 1, true},
        {"many pieces", 6000, true},
        {"many pieces, rows opening their lines", 6000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString expected = QStringList(headings.begin(), headings.end()).join(u',');
        if (c.breakAfterHeading)
            expected += u"\r\n"_s;
        for (int i = 0; i < c.rows; ++i)
            expected += (c.breakAfterHeading && i == 0 ? QString() : u"\r\n"_s) + LineOf(RowOf(i), u',');

        testing_support::TempFolder folder;
        Tavrel::ExportCsvFile file(folder.File(u"out.csv"_s));
        ASSERT_TRUE(file.Open());
        int pieces = 0;
        Tavrel::DelimitedTextWriter writer(u',', c.breakAfterHeading, [&](const UnicodeString& piece) {
            ++pieces;
            file.Append(piece);
        });
        Tavrel::DelimitedText clipboard(u',', c.breakAfterHeading);
        writer.Headings(headings, {});
        clipboard.Sink().Headings(headings, {});
        for (int i = 0; i < c.rows; ++i) {
            writer.Row(RowOf(i));
            clipboard.Sink().Row(RowOf(i));
        }
        writer.Finish();
        ASSERT_TRUE(file.Finish()) << file.Reason().toStdString();

        const QByteArray bytes = folder.Read(u"out.csv"_s);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(bytes.count('\0'), 0);
        ASSERT_TRUE(bytes.endsWith("\r\n"));
        // With no row after a heading that ends its line, the heading's break is the last one.
        const bool headingEnded = c.rows == 0 && c.breakAfterHeading;
        EXPECT_EQ(ReadCp932(bytes), headingEnded ? expected : expected + u"\r\n"_s);
        EXPECT_EQ(clipboard.Finish(), expected);
        if (c.rows > 1000) {
            EXPECT_GT(pieces, 2);
        }
    }
}

} // namespace

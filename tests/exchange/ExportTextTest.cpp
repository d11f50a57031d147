// The delimited text of an export written a piece at a time: a list long enough to be handed
// to the CSV file in several pieces gives the same text as a short one would, line for line,
// read back by iconv from CP932, its last line ended by CR LF and no NUL byte anywhere; the
// clipboard's text is the same characters. The CSV file's failures and a pipe as its target.
#include "model/exchange/CsvFile.h"
#include "model/exchange/ExportText.h"
#include "platform/vcl/WholeFile.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QProcess>

#include <future>

#include <gtest/gtest.h>
#include <sys/stat.h>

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
        int pieces = 0;
        Tavrel::DelimitedText clipboard(u',', c.breakAfterHeading);
        const Tavrel::CsvFileEnd end = Tavrel::WriteCsvFile(folder.File(u"out.csv"_s), [&](const Tavrel::CsvAppend& append) {
            Tavrel::DelimitedTextWriter writer(u',', c.breakAfterHeading, [&](const UnicodeString& piece) {
                ++pieces;
                append(piece);
            });
            writer.Headings(headings, {});
            clipboard.Sink().Headings(headings, {});
            for (int i = 0; i < c.rows; ++i) {
                writer.Row(RowOf(i));
                clipboard.Sink().Row(RowOf(i));
            }
            writer.Finish();
        });
        ASSERT_TRUE(end.Written) << end.Reason.toStdString();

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

// Where the file cannot be opened the text is never asked for; a device that takes no more
// fails after the open with the system's cause; a pipe is written in place, not replaced.
TEST(WriteCsvFile, TellsAnOpenAndAWriteFailureApartAndWritesAPipeInPlace)
{
    testing_support::TempFolder folder;
    const QString pipe = folder.File(u"pipe.csv"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The reader opens the pipe before the writer can, and reads until the writer closes it.
    std::future<QByteArray> read = std::async(std::launch::async, [&pipe] {
        QFile in(pipe);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(not opened)");
    });
    const struct {
        const char* name;
        QString path;
        bool opened, written;
        QString cause;
    } cases[] = {
        {"no such folder", folder.File(u"無い/出力.csv"_s), false, false, QString()},
        {"a full device", u"/dev/full"_s, true, false, vcl::SystemErrorText(ENOSPC)},
        {"a pipe", pipe, true, true, QString()},
    };
    bool pipeOpened = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool asked = false;
        const Tavrel::CsvFileEnd end = Tavrel::WriteCsvFile(c.path, [&](const Tavrel::CsvAppend& append) {
            asked = true;
            append(u"\"品番\",\"数\"\r\n\"A-1\",\"2\""_s);
        });
        EXPECT_EQ(asked, c.opened);
        EXPECT_EQ(end.Opened, c.opened);
        pipeOpened = pipeOpened || (c.path == pipe && end.Opened);
        EXPECT_EQ(end.Written, c.written);
        EXPECT_EQ(end.Reason.isEmpty(), c.written);
        if (!c.written) {
            EXPECT_TRUE(end.Reason.contains(c.path)) << end.Reason.toStdString();
        }
        if (!c.cause.isEmpty()) {
            EXPECT_TRUE(end.Reason.contains(c.cause)) << end.Reason.toStdString();
        }
    }
    if (!pipeOpened) {
        QFile release(pipe); // the reader waits for a writer
        static_cast<void>(release.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(ReadCp932(read.get()), u"\"品番\",\"数\"\r\n\"A-1\",\"2\"\r\n"_s);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "still the pipe";
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList{u"pipe.csv"_s});
}

} // namespace

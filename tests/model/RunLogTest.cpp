// The run log: a new unguessable file per run, the exact bytes of appended text, and its
// deletion at a normal close.
#include "model/Globals.h"
#include "model/RunLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

class RunLog : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Also cleans up after a test that stopped early, as long as its file is named in
        // LogTempFile.
        Tavrel::DeleteLogFile();
    }
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        // The marker keeps a file that cannot be opened apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

TEST_F(RunLog, EachRunGetsAFileOfItsOwnInTheTemporaryFolder)
{
    const QString first = Tavrel::GetTimpFilePath();
    const QString second = Tavrel::GetTimpFilePath();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(QFileInfo(first).absolutePath(), QDir(QDir::tempPath()).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(first)) << "the name is taken at once";
    EXPECT_EQ(QFileInfo(first).size(), 0);
    // Neither the group nor others may read the file, as the log can hold SQL with the user's
    // data.
    EXPECT_EQ(QFile::permissions(first) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    EXPECT_FALSE(QFileInfo(first).fileName().contains(QStringLiteral("TMP1.")));
    // These names were never put in LogTempFile, so TearDown would not delete them.
    QFile::remove(first);
    QFile::remove(second);
}

TEST_F(RunLog, AppendedLinesAreStoredExactlyWithCrLf)
{
    LogTempFile = Tavrel::GetTimpFilePath();
    EXPECT_TRUE(Tavrel::AddLogString(QStringLiteral("a\n")));
    EXPECT_TRUE(Tavrel::AddLogString(QStringLiteral("b\n")));
    EXPECT_EQ(Bytes(LogTempFile), QByteArray("a\r\nb\r\n"));

    EXPECT_TRUE(Tavrel::AddLogString(QStringLiteral("SELECT * FROM 在庫データ WHERE 品番='①'\n")));
    // iconv supplies the expected CP932 bytes independently of the program's own conversion. The
    // character ① is one that CP932 has and plain JIS X 0208 lacks. The text includes the two
    // earlier lines because the whole file is compared.
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QStringLiteral("CP932")});
    ASSERT_TRUE(iconv.waitForStarted());
    iconv.write(QStringLiteral("a\r\nb\r\nSELECT * FROM 在庫データ WHERE 品番='①'\r\n").toUtf8());
    // iconv ends only at the end of its input; without this the wait below would run into its
    // timeout.
    iconv.closeWriteChannel();
    ASSERT_TRUE(iconv.waitForFinished());
    EXPECT_EQ(Bytes(LogTempFile), iconv.readAllStandardOutput());
}

TEST_F(RunLog, WithoutARunLogNothingIsWritten)
{
    LogTempFile.clear();
    const QStringList before = QDir(QDir::tempPath()).entryList(QDir::Files);
    EXPECT_FALSE(Tavrel::AddLogString(QStringLiteral("x\n")));
    EXPECT_EQ(QDir(QDir::tempPath()).entryList(QDir::Files), before);

    // The other way to have no log: a name is set, but its folder does not exist, so the append
    // must answer false.
    LogTempFile = QDir::temp().filePath(QStringLiteral("no-such-folder/log.$$$"));
    EXPECT_FALSE(Tavrel::AddLogString(QStringLiteral("x\n")));
}

TEST_F(RunLog, ANormalCloseDeletesIt)
{
    LogTempFile = Tavrel::GetTimpFilePath();
    // Copied first, because DeleteLogFile empties LogTempFile.
    const QString path = LogTempFile;
    EXPECT_TRUE(Tavrel::AddLogString(QStringLiteral("x")));
    Tavrel::DeleteLogFile();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(LogTempFile.isEmpty());
}

} // namespace

// The template project made by the build beside the program: the sqlcipher shell opens
// its database with the project key and finds the base tables, and a copy of it opens
// through the program and reaches the current schema.
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/ProjectSchema.h"
#include "foundation/dao/nsDAO.h"
#include "tests/support/TempFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString kTemplate = QStringLiteral(TAVREL_TEMPLATE_DIR);
const QString kTemplateDataBase = kTemplate + QStringLiteral("/tvpro.mdb");

// Runs the sqlcipher shell on a file with the given commands on its input.
QString Shell(const QString& path, const QString& commands, int* exitCode = nullptr)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), {QStringLiteral("-batch"), path});
    EXPECT_TRUE(shell.waitForStarted());
    shell.write(commands.toUtf8());
    // Closing the input gives the shell its end of file, so it quits after the last command.
    // Without this it would wait for more, and waitForFinished would run into its 30-second limit.
    shell.closeWriteChannel();
    EXPECT_TRUE(shell.waitForFinished(30000));
    if (exitCode)
        *exitCode = shell.exitCode();
    // Standard error is appended to standard output, so an error message reaches the caller as
    // text. In the table and column checks such a message becomes an extra line and fails the
    // comparison.
    return QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError());
}

// The output lines, without the "ok" that newer shells print for the key.
QStringList Lines(const QString& text)
{
    QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    lines.removeAll(QStringLiteral("ok"));
    return lines;
}

QByteArray Hash(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

TEST(TemplateProject, HasItsImageFolder)
{
    EXPECT_TRUE(QFileInfo(kTemplate + QStringLiteral("/IMAGE")).isDir());
    EXPECT_TRUE(QFileInfo(kTemplateDataBase).isFile());
}

TEST(TemplateProject, ShellOpensItWithTheKeyAndFindsTheBaseTables)
{
    const QString key = QStringLiteral("PRAGMA key = 'KWRAMDELTIVOHP6257';\n");
    const QStringList tables =
        Lines(Shell(kTemplateDataBase, key + "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;\n"));
    // The expected names come from the program's own schema at version 0. Both lists are then
    // sorted by QString, so the shell's ORDER BY need not sort Japanese text the same way.
    QStringList expected;
    for (const ProjectSchema::Table* table : ProjectSchema::TablesAt(0))
        expected << QString::fromUtf16(table->Name);
    expected.sort();
    QStringList sorted = tables;
    sorted.sort();
    EXPECT_EQ(sorted, expected);
    // The written-out list pins the schema itself: a table lost from both the schema and the
    // template would still pass the comparison above.
    EXPECT_EQ(expected, (QStringList{"データ入力", "出庫表示設定", "在庫データ", "在庫フォルダ", "表示設定", "販売データ"}));

    for (const ProjectSchema::Table* table : ProjectSchema::TablesAt(0)) {
        const QString name = QString::fromUtf16(table->Name);
        QStringList columns;
        // table_info prints one line per column with the fields index, name, type and so on,
        // joined by '|'. Section 1 of "0|品番|TEXT|0||0" is thus 品番. These lists are not sorted, so
        // the column order has to match too.
        for (const QString& line :
             Lines(Shell(kTemplateDataBase, key + QStringLiteral("PRAGMA table_info('%1');\n").arg(name))))
            columns << line.section(u'|', 1, 1);
        QStringList wanted;
        for (const UnicodeString& column : ProjectSchema::ColumnNamesAt(*table, 0))
            wanted << column;
        EXPECT_EQ(columns, wanted) << name.toStdString();
    }
}

TEST(TemplateProject, ShellWithoutTheKeyCannotReadIt)
{
    // With no key the shell takes the encrypted file for a plain one and rejects its header. The
    // message is looked for in the joined output of both channels.
    const QString out = Shell(kTemplateDataBase, QStringLiteral("SELECT count(*) FROM sqlite_master;\n"));
    EXPECT_TRUE(out.contains(QStringLiteral("not a database"))) << out.toStdString();
}

TEST(TemplateProject, CopyOpensAndReachesTheCurrentVersion)
{
    testing_support::TempFolder folder;
    const QString copy = folder.File(QStringLiteral("tvpro.mdb"));
    ASSERT_TRUE(QFile::copy(kTemplateDataBase, copy));
    // Taken before the program opens the copy, so the comparison at the end shows that the upgrade
    // left the template's own bytes alone.
    const QByteArray original = Hash(kTemplateDataBase);

    ASSERT_TRUE(Tavrel::ConnectDAO());
    ASSERT_TRUE(Tavrel::OpenDataBase(copy));
    // Closed before the shell reads the copy, so that no connection of the program still holds the
    // file.
    ASSERT_TRUE(Tavrel::CloseDataBase());

    const QString version =
        Shell(copy, QStringLiteral("PRAGMA key = 'KWRAMDELTIVOHP6257';\nSELECT VERSION FROM VERSION;\n")).trimmed();
    EXPECT_EQ(version, QStringLiteral("44"));
    EXPECT_EQ(Hash(kTemplateDataBase), original);
}

} // namespace

// The goods master import as case folders under cases/gmaster-*, run from the goods master
// window's CSV取り込み button as the main window's menu opens it:
// - input.csv: the file picked (UTF-8 here, written as CP932 the way the program reads it);
//   "{INPUT}" stands for the folder it lies in; or input.bytes: the file picked, byte for
//   byte (its encoding and line ends as they stand);
// - answers.txt: "yes", "no" or "ok" for each box in order; without it every box gets OK;
// - in/: files laid beside input.csv (photos, sub-folders); outside/: files laid in the folder
//   above it, where "../" reaches them;
// - setup.sql: statements run on the project first, one a line;
// - project/: files put into the project folder first, each replacing what lies at its path
//   (a plain file "IMAGE" leaves the image store no folder);
// - expected: boxes.txt (the start of each box, in order, "\n" a line break, "{INPUT}" as
//   above), master.tsv (a line of column names, then the rows of 商品マスタ by 商品ID,
//   tab-separated), images.txt
//   (each stored photo: its reference, the first three bytes in hex and the picture's size;
//   no other file but thumbnails in the store), and result.txt ("closed=yes|no": whether the
//   import dialog closed); details.txt: the lines behind the last box's details button, when
//   the case gives them.
// Every case also checks that the process's current folder is the one it was before.
#include "exchange/ImportForms.h"
#include "mainwindow/MainFrm.h"
#include "masters/GoodsMasterFrm.h"
#include "model/imaging/ImagePaths.h"
#include "movements/WarehousingFrm.h"
#include "tests/exchange/CaseFolders.h"
#include "platform/vcl/WholeFile.h"
#include "tests/exchange/ImportProject.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/media/SampleMedia.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

using exchange_cases::FileBytes;
using exchange_cases::Lines;

// "reference<TAB>head<TAB>WxH" of one stored photo.
QString DescribeStored(const QString& ref)
{
    const QString path = Tavrel::GetImageFullPath(ref);
    const QSize size = QImageReader(path).size();
    return ref + u'\t' + QString::fromLatin1(FileBytes(path).left(3).toHex().toUpper()) + u'\t' +
           u"%1x%2"_s.arg(size.width()).arg(size.height());
}

class GoodsMasterImportCase : public testing_support::ImportProject, public ::testing::WithParamInterface<QString> {
protected:
    void TearDown() override
    {
        WarehousingForm->ManageMode = 0;
        ImportProject::TearDown();
    }

    void PutProjectFiles(const QDir& dir) const
    {
        const QString source = dir.filePath(u"project"_s);
        for (const auto& [relative, bytes] : exchange_cases::FilesUnder(source)) {
            const QString path = QDir(ProjectFolder()).filePath(relative);
            if (QFileInfo(path).isDir()) {
                ASSERT_TRUE(QDir(path).removeRecursively()) << path.toStdString();
            }
        }
        exchange_cases::CopyTree(source, ProjectFolder());
    }
};

TEST_P(GoodsMasterImportCase, EndsWithItsMasterRowsAndFiles)
{
    const QDir dir(exchange_cases::CaseFolder(GetParam()));
    Exec(u"DELETE FROM 商品マスタ"_s);
    for (const QString& statement : Lines(dir.filePath(u"setup.sql"_s)))
        Exec(statement);
    const QString folder = input_.Path() + u"/in"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    exchange_cases::CopyTree(dir.filePath(u"in"_s), folder);
    if (dir.exists(u"outside"_s))
        exchange_cases::CopyTree(dir.filePath(u"outside"_s), input_.Path());
    QString csv = folder + u"/input.csv"_s;
    if (dir.exists(u"input.bytes"_s)) {
        ASSERT_TRUE(QFile::copy(dir.filePath(u"input.bytes"_s), csv));
    } else {
        csv = WriteCsv(QString::fromUtf8(FileBytes(dir.filePath(u"input.csv"_s))).replace(u"{INPUT}"_s, folder),
                       u"in/input.csv"_s);
    }
    ShowMainWindow();
    PutProjectFiles(dir);

    AnswerNames({u"マスタ取込"_s});
    const QStringList boxes = Lines(dir.filePath(u"boxes.txt"_s));
    const QStringList answers = dir.exists(u"answers.txt"_s) ? Lines(dir.filePath(u"answers.txt"_s)) : QStringList();
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const QString answer = i < answers.size() ? answers[i] : u"ok"_s;
        boxes_.Answer(answer == u"yes"_s ? vcl::IDYES : answer == u"no"_s ? vcl::IDNO : vcl::IDOK);
    }
    const QString cwd = QDir::currentPath();
    const bool closed = RunGoodsMasterCommand(csv);

    EXPECT_EQ(QDir::currentPath(), cwd);
    EXPECT_EQ(closed ? u"yes"_s : u"no"_s, exchange_cases::ReadFields(dir.filePath(u"result.txt"_s))[u"closed"_s]);
    ASSERT_EQ(boxes_.Shown().size(), static_cast<std::size_t>(boxes.size()));
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const QString& shown = boxes_.Shown()[static_cast<std::size_t>(i)].text;
        EXPECT_TRUE(shown.startsWith(QString(boxes[i]).replace(u"\\n"_s, u"\n"_s).replace(u"{INPUT}"_s, folder)))
            << shown.toStdString();
    }
    if (dir.exists(u"details.txt"_s)) {
        ASSERT_FALSE(boxes_.Shown().empty());
        EXPECT_EQ(boxes_.Last().details.split(u'\n'), Lines(dir.filePath(u"details.txt"_s)))
            << boxes_.Last().details.toStdString();
    }
    const QStringList master = Lines(dir.filePath(u"master.tsv"_s));
    ASSERT_FALSE(master.isEmpty());
    QStringList actual{master.front()};
    for (const QStringList& row : Rows(u"SELECT %1 FROM 商品マスタ ORDER BY 商品ID"_s.arg(master.front())))
        actual << row.join(u'\t');
    EXPECT_EQ(actual, master) << actual.join(u'\n').toStdString();

    // Thumbnails ("SI" before the stored name) are made whenever the list draws a photo.
    const QString root = Tavrel::GetImageRootPath();
    QStringList stored;
    for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QFileInfo file(it.next());
        if (!file.fileName().startsWith(u"SI"_s))
            stored << DescribeStored(QDir(root).relativeFilePath(file.filePath()).replace(u'/', u'\\'));
    }
    stored.sort();
    EXPECT_EQ(stored, Lines(dir.filePath(u"images.txt"_s))) << stored.join(u'\n').toStdString();
}

class GoodsMasterImportStore : public testing_support::ImportProject {
protected:
    void TearDown() override
    {
        WarehousingForm->ManageMode = 0;
        ImportProject::TearDown();
    }
};

// An IMAGE folder that refuses new files, as on a write-protected drive: the photo is named
// among the problems with the system's reason, its row is stored without it and the import
// ends as usual; nothing is said of a missing folder.
TEST_F(GoodsMasterImportStore, APhotoTheImageFolderRefusesIsNamedWithTheSystemsReason)
{
    Exec(u"DELETE FROM 商品マスタ"_s);
    const QString folder = input_.Path() + u"/in"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    testing_support::WriteSamplePicture(folder + u"/p.png"_s, 8, 8);
    const QString csv = WriteCsv(u"商品ID,商品名,写真１\nK-1,写真,p.png\n"_s, u"in/input.csv"_s);
    ShowMainWindow();
    const QString root = Tavrel::GetImageRootPath();
    ASSERT_TRUE(QDir().mkpath(root + u"/000"_s));
    const testing_support::ReadOnlyMount readOnly(root);
    SKIP_UNLESS_MOUNTED(readOnly);

    AnswerNames({u"マスタ取込"_s});
    boxes_.Answer(vcl::IDOK).Answer(vcl::IDOK);
    const bool closed = RunGoodsMasterCommand(csv);

    EXPECT_TRUE(closed);
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    const QString& problems = boxes_.Shown()[0].text;
    EXPECT_TRUE(problems.startsWith(u"取り込めなかった写真があります。\n画像/動画ファイル["_s + folder +
                                    u"/p.png]の取り込み失敗しました。 ファイル["_s + root + u"/000/"_s))
        << problems.toStdString();
    EXPECT_TRUE(problems.endsWith(vcl::SystemErrorText(EROFS))) << problems.toStdString();
    EXPECT_TRUE(boxes_.Shown()[1].text.startsWith(u"CSVファイルからから商品マスタデータの取り込みが終了しました。"_s))
        << boxes_.Shown()[1].text.toStdString();
    EXPECT_EQ(Rows(u"SELECT 商品ID, 商品名, 写真１ FROM 商品マスタ"_s),
              (std::vector<QStringList>{{u"K-1"_s, u"写真"_s, QString()}}));
    EXPECT_TRUE(QDir(root + u"/000"_s).entryList(QDir::Files).isEmpty());
}

const QStringList& GoodsMasterCaseNames()
{
    static const QStringList names = exchange_cases::CaseNames(u"gmaster-"_s);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Folders, GoodsMasterImportCase, ::testing::ValuesIn(GoodsMasterCaseNames().begin(), GoodsMasterCaseNames().end()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return info.param.mid(8).replace(u'-', u'_').toStdString();
                         });

} // namespace

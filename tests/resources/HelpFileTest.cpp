// The help page the build puts beside the program under the name the help command opens,
// and F1 and the help menu of the main window opening it. The build puts a copy beside
// this test program too, so that the command finds it as it finds the one beside tavrel.
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "platform/shell/OpenUrl.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kHelpFile = QStringLiteral(TAVREL_HELP_FILE);

QString HelpText()
{
    QFile file(kHelpFile);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << kHelpFile.toStdString();
    return QString::fromUtf8(file.readAll());
}

TEST(HelpFile, LiesBesideTheProgramAsAJapaneseHtmlPageNamingTheKeys)
{
    const QString text = HelpText();
    // The desktop knows no ".ide" files: the start of the content must say HTML.
    EXPECT_TRUE(text.startsWith(u"<!DOCTYPE html>\n<html"_s)) << text.left(40).toStdString();
    EXPECT_TRUE(text.contains(u"<meta charset=\"utf-8\">"_s));
    for (const QString& key : {u"F1</td><td>ヘルプ"_s, u"F2</td><td>在庫変更"_s, u"F3</td><td>入庫"_s,
                               u"F4</td><td>在庫追加"_s, u"F5</td><td>最新情報"_s, u"F6</td><td>出庫参照"_s,
                               u"F7</td><td>出庫"_s, u"F8</td><td>在庫参照"_s, u"F12</td><td>日付"_s,
                               u"ESC</td><td>ｷｬﾝｾﾙ"_s, u"Shift+Enter</td><td>確定"_s})
        EXPECT_TRUE(text.contains(key)) << key.toStdString();
    for (const QString& step : {u"在庫案件作成"_s, u"在庫管理実行"_s, u"入庫"_s, u"出庫"_s, u"在庫参照"_s, u"ﾛｸﾞｱｳﾄ"_s})
        EXPECT_TRUE(text.contains(step)) << step.toStdString();
}

TEST(HelpFile, TheDesktopTakesItForHtml)
{
    const QString mime = QStandardPaths::findExecutable(u"xdg-mime"_s);
    if (mime.isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed";
    QProcess query;
    query.start(mime, {u"query"_s, u"filetype"_s, kHelpFile});
    ASSERT_TRUE(query.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(query.readAllStandardOutput()).trimmed(), u"text/html"_s);
}

class HelpCommand : public testing_support::MainWindowProject {};

TEST_F(HelpCommand, F1AndTheHelpMenuOpenThePageWithoutABox)
{
    const QString besideThisProgram = QCoreApplication::applicationDirPath() + u"/VADav.ide"_s;
    ASSERT_TRUE(QFile::exists(besideThisProgram));
    ShowMainWindow();
    QApplication::setActiveWindow(MainForm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
    testing_support::ScriptedBoxes boxes; // any box fails the test
    std::vector<QUrl> opened;
    testing_support::ScopedSeam opener{shell::SetUrlOpener, shell::UrlOpener([&opened](const QUrl& url) {
                                           opened.push_back(url);
                                           return true;
                                       })};
    QTest::keyClick(MainForm->StockGrid, Qt::Key_F1);
    MainForm->HelpMenu->trigger();
    const QUrl page = QUrl::fromLocalFile(besideThisProgram);
    EXPECT_EQ(opened, (std::vector<QUrl>{page, page}));
    EXPECT_TRUE(boxes.Shown().empty());
}

} // namespace

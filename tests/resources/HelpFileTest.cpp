// The help page the build puts beside the program under the name the help command opens,
// and F1 and the help menu of the main window opening it. The build puts a copy beside
// this test program too, so that the command finds it as it finds the one beside tavrel.
// The page names every command of the main window as the built window captions it, and
// tells of nothing built as missing.
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "platform/shell/OpenUrl.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocumentFragment>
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

// What the browser shows of the page: its text without the tags, entities read.
QString ShownText()
{
    return QTextDocumentFragment::fromHtml(HelpText()).toPlainText();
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

// A caption as the help names it: without its access key, "(&C)", and the dots of a dialog.
QString Named(QString caption)
{
    static const QRegularExpression accessKey(u"\\(&.\\)"_s);
    caption.remove(accessKey);
    if (caption.endsWith(u"..."_s))
        caption.chop(3);
    return caption.remove(u'&').trimmed();
}

// Every command of the menus, the submenus' titles with them; a menu filled only as it
// opens (the folders to move to) gives nothing here.
void AddMenuCaptions(const QList<QAction*>& actions, QStringList& captions)
{
    for (const QAction* action : actions) {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        captions << Named(action->text());
        if (const QMenu* menu = action->menu())
            AddMenuCaptions(menu->actions(), captions);
    }
}

class HelpPage : public testing_support::MainWindowProject {};

TEST_F(HelpPage, NamesEveryCommandOfTheMainWindowsMenusAndBars)
{
    QStringList captions;
    AddMenuCaptions(MainForm->MainMenu->actions(), captions);
    ASSERT_GT(captions.size(), 50); // the menu bar was read
    for (const QMenu* menu : {MainForm->PopupMenu, MainForm->SrchBtnPopupMenu})
        AddMenuCaptions(menu->actions(), captions);
    for (const QWidget* bar : {MainForm->ControlBar, MainForm->ToolBar1})
        for (const QAbstractButton* button : bar->findChildren<QAbstractButton*>())
            if (!button->text().isEmpty())
                captions << Named(button->text());
    const QString text = ShownText();
    for (const QString& caption : QSet<QString>(captions.begin(), captions.end())) {
        // Named in quotes, as the page names a caption; one with quotes of its own as it stands.
        const QString named = caption.contains(u'「') ? caption : u'「' + caption + u'」';
        EXPECT_TRUE(text.contains(named)) << named.toStdString();
    }
}

TEST(HelpFile, TellsOfNothingBuiltAsMissing)
{
    const QString text = ShownText();
    for (const QString& claim : {u"準備中"_s, u"今の版"_s, u"未実装"_s, u"未対応"_s, u"工事中"_s, u"まだでき"_s,
                                 u"予定です"_s, u"空のまま"_s})
        EXPECT_FALSE(text.contains(claim)) << claim.toStdString();
}

// The direct warehousing of a set ships its components when the set is new and leaves them
// alone when stock is added to it: the page says both, not one for the two.
TEST(HelpFile, TellsWhatTheDirectWarehousingOfASetDoesToItsComponentsOnEachRoad)
{
    const QString text = ShownText();
    const qsizetype at = text.indexOf(u"「そのまま入庫」："_s);
    ASSERT_GE(at, 0);
    const QString item = text.mid(at, text.indexOf(u'\n', at) - at);
    EXPECT_TRUE(item.contains(u"「入庫」では、構成商品がセットに使われたものとして出庫され、構成商品の在庫は減ります"_s))
        << item.toStdString();
    EXPECT_TRUE(item.contains(u"「在庫追加」では、構成商品の在庫は変わりません"_s)) << item.toStdString();
}

// An edited photo is a new file; with the goods master option on (its default) the master of
// the item's goods ID takes it at the commit too, as that option writes the item's photos there.
TEST(HelpFile, TellsThatTheGoodsMasterOptionHandsAnEditedPhotoToTheMaster)
{
    const QString text = ShownText();
    const qsizetype at = text.indexOf(u"写真を右クリックすると"_s);
    ASSERT_GE(at, 0);
    const QString item = text.mid(at, text.indexOf(u'\n', at) - at);
    EXPECT_FALSE(item.contains(u"この商品だけ"_s)) << item.toStdString();
    EXPECT_TRUE(item.contains(u"「入庫/在庫変更時に商品マスタを更新」にチェックが入っているとき（初めは入っています）は、"
                              u"商品IDのある商品ではその商品IDの商品マスタにも新しい写真が付きます"_s))
        << item.toStdString();
}

QSet<QString> Captured(const QString& text, const QRegularExpression& pattern)
{
    QSet<QString> found;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(text))
        found << match.captured(1);
    return found;
}

TEST(HelpFile, ItsContentsLeadToEverySectionAndItLoadsNothingFromOutside)
{
    const QString text = HelpText();
    const QSet<QString> sections = Captured(text, QRegularExpression(u"<h2 id=\"([^\"]+)\">"_s));
    const QSet<QString> anchors = Captured(text, QRegularExpression(u" id=\"([^\"]+)\""_s));
    const QSet<QString> linked = Captured(text, QRegularExpression(u"href=\"#([^\"]*)\""_s));
    EXPECT_GE(sections.size(), 10);
    const QSet<QString> unlinked = QSet<QString>(sections).subtract(linked);
    EXPECT_TRUE(unlinked.isEmpty()) << QStringList(unlinked.begin(), unlinked.end()).join(u' ').toStdString();
    const QSet<QString> nowhere = QSet<QString>(linked).subtract(anchors);
    EXPECT_TRUE(nowhere.isEmpty()) << QStringList(nowhere.begin(), nowhere.end()).join(u' ').toStdString();
    for (const QString& outside : {u"src="_s, u"<link"_s, u"url("_s, u"@import"_s, u"://"_s})
        EXPECT_FALSE(text.contains(outside)) << outside.toStdString();
}

} // namespace

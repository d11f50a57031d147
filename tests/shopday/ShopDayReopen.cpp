// The end of the day: the list sorted and the window moved before closing, the project opened
// again as it was left, the file read by the independent sqlcipher shell with the project's
// key, and nothing of the day left behind.
#include "app/ManageFrm.h"
#include "controls/XnsGrid.h"
#include "foundation/dao/ProjectPassword.h"
#include "mainwindow/MainFrm.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "tests/shopday/ShopDay.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace shopday {

namespace {

QStringList ListedGoods()
{
    QStringList goods;
    for (int row = 2; row < MainForm->StockGrid->RowCount(); ++row)
        goods << StockCell(row, dfGoodsTurn) + u'|' + StockCell(row, dfStockCount);
    return goods;
}

QString Header(int id)
{
    return MainForm->StockGrid->GetCells(DSets[static_cast<std::size_t>(id)].GridCol, 0);
}

} // namespace

void ShopDay::LeaveTheList()
{
    // Sorted by the stock count, largest first, and the window moved aside.
    const TRect title = MainForm->StockGrid->CellRect(DSets[dfStockCount].GridCol, 0);
    for (int click = 0; click < 2; ++click)
        QTest::mouseClick(MainForm->StockGrid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint((title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2));
    EXPECT_EQ(Header(dfStockCount), u"△在庫数"_s);
    left_.order = ListedGoods();
    EXPECT_EQ(left_.order,
              (QStringList{u"A-002|23"_s, u"A-003|16"_s, u"B-001|10"_s, u"A-001|8"_s, u"S-001|2"_s}));
    MainForm->move(MainForm->pos() + QPoint(37, 21));
    left_.place = MainForm->geometry();
    left_.folder = SelectStockFolder.ID();
    left_.selected = MainForm->GetSelStockGoodsTurn();
}

void ShopDay::FindAsLeft()
{
    EXPECT_EQ(ListedGoods(), left_.order);
    EXPECT_EQ(Header(dfStockCount), u"△在庫数"_s);
    EXPECT_EQ(MainForm->geometry(), left_.place);
    EXPECT_EQ(SelectStockFolder.ID(), left_.folder);
    EXPECT_EQ(MainForm->GetSelStockGoodsTurn(), left_.selected);
}

QStringList ShopDay::Shell(const QString& statements, const QString& project) const
{
    QString key = Tavrel::GetProjectDBPassword();
    key.replace(u'\'', u"''"_s);
    QProcess shell;
    shell.start(u"sqlcipher"_s, {u"-batch"_s, u"-list"_s, project + u"/tvpro.mdb"_s});
    if (!shell.waitForStarted()) {
        ADD_FAILURE() << "the sqlcipher shell did not start";
        return {};
    }
    // What the shell prints for the key differs between its versions: the answers start after a mark.
    shell.write((u"PRAGMA key = '"_s + key + u"';\nSELECT '--';\n"_s + statements).toUtf8());
    shell.closeWriteChannel();
    EXPECT_TRUE(shell.waitForFinished());
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(shell.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const qsizetype mark = lines.indexOf(u"--"_s);
    EXPECT_GE(mark, 0) << "the key was taken";
    return mark < 0 ? QStringList() : lines.mid(mark + 1);
}

void ShopDay::ShellReadsTheDay(const QString& project)
{
    EXPECT_EQ(Shell(u"SELECT 品番, 商品ID, 在庫数 FROM 在庫データ ORDER BY 品番;\n"_s, project),
              (QStringList{u"A-001||8"_s, u"A-002||23"_s, u"A-003||16"_s, u"B-001|G-002|10"_s, u"S-001||2"_s}));
    EXPECT_EQ(Shell(u"SELECT 種別, COUNT(*), SUM(出庫数) FROM 販売データ GROUP BY 種別 ORDER BY 種別;\n"_s, project),
              (QStringList{u"2|3|6"_s, u"3|1|2"_s, u"6|1|1"_s, u"7|2|9"_s}));
    EXPECT_EQ(Shell(u"SELECT 種別, COUNT(*), SUM(入庫数) FROM 入庫履歴 GROUP BY 種別 ORDER BY 種別;\n"_s, project),
              (QStringList{u"0|4|72"_s, u"1|1|1"_s, u"4|1|23"_s, u"5|1|3"_s, u"8|2|3"_s}));
}

void ShopDay::NothingLeftBehind()
{
    EXPECT_EQ(Shell(u"PRAGMA integrity_check;\n"_s, project_), QStringList{u"ok"_s});
    // Our temporary files are gone: the program's temporary folder holds only the test's own
    // folders, and the closed project no lock file.
    QStringList left;
    const QDir temp(QString::fromLocal8Bit(qgetenv("TMPDIR")));
    const QStringList ours{folder_.Path(), input_.Path(), output_.Path(), backup_.Path()};
    for (const QFileInfo& entry : temp.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (!ours.contains(entry.absoluteFilePath()))
            left << entry.fileName();
    EXPECT_TRUE(left.isEmpty()) << left.join(u", "_s).toStdString();
    EXPECT_FALSE(QFileInfo::exists(project_ + u"/tvpro.ldb"_s));
    // No window of the day is still open but the project window, which the shop closes last.
    QStringList open;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != ManageForm)
            open << QString::fromLatin1(w->metaObject()->className()) + u':' + w->windowTitle();
    EXPECT_TRUE(open.isEmpty()) << open.join(u", "_s).toStdString();
}

} // namespace shopday

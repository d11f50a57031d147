// The stock import dialog's column linking, pattern box and OK road, opened by the main
// window's command and played through its real controls.
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "masters/GoodsMasterFrm.h"
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "model/exchange/ImportPattern.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/ComCtrls.h"
#include "foundation/dao/ProjectDataBase.h"
#include "model/imaging/ImagePaths.h"
#include "platform/vcl/WholeFile.h"
#include "foundation/nsLib.h"
#include "tests/exchange/ImportProject.h"
#include "tests/support/AnotherCopy.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/SmallDisk.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QScopedValueRollback>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ImportDialog : public testing_support::ImportProject {
protected:
    void SetUp() override
    {
        ImportProject::SetUp();
        ShowMainWindow();
    }
    // Stores patterns of the stock dialog and remembers the one at `remembered` (-1: none).
    std::vector<typImportPatternMaster> StorePatterns(std::vector<typImportPatternMaster> patterns, int remembered)
    {
        for (auto& p : patterns) {
            p.FORM_NAME = u"InportForm"_s;
            EXPECT_TRUE(Tavrel::SaveImportPattern(u"InportForm"_s, p));
        }
        RateInf.STOCKCSVPATTERN = remembered < 0 ? u"{消えた}"_s : patterns[static_cast<std::size_t>(remembered)].ID;
        return patterns;
    }
    int StockRows() const { return Rows(u"SELECT COUNT(*) FROM 在庫データ"_s).front().front().toInt(); }

    testing_support::ScopedGlobal<RateStru> rate_{RateInf};
};

TEST_F(ImportDialog, LinksFollowThePatternOrEqualNames)
{
    struct Case {
        const char* name;
        std::vector<typImportPatternMaster> patterns;
        int remembered;
        QString csv;
        QString patternShown, links, readItems, headingRow;
        bool firstRowNames;
    };
    const Case cases[] = {
        {"no patterns: equal names", {}, -1, u"品番,商品名,仕入先,何か\r\nA,B,C,D\r\n"_s, u"新規パターン"_s,
         u"品番<-品番;仕入先<-仕入先;商品名<-商品名"_s, u"何か"_s, u"品番|商品名|仕入先|何か"_s, true},
        {"a vanished remembered pattern", {{{}, {}, 0, u"古い"_s, 0, {{u"何か"_s, u"備考"_s}}}}, -1,
         u"品番,何か\r\nA,B\r\n"_s, u"新規パターン"_s, u"品番<-品番"_s, u"何か"_s, u"品番|何か"_s, true},
        {"a pattern of the other first-row setting", {{{}, {}, 0, u"列名"_s, 1, {{u"列2"_s, u"商品名"_s}, {u"列1"_s, u"品番"_s}}}},
         0, u"x,y\r\nA,B\r\n"_s, u"列名"_s, u"品番<-列1;商品名<-列2"_s, u""_s, u"列1|列2"_s, false},
        {"missing columns and taken targets are skipped",
         {{{}, {}, 0, u"重複"_s, 0, {{u"A"_s, u"品番"_s}, {u"B"_s, u"品番"_s}, {u"Z"_s, u"商品名"_s}}}}, 0,
         u"A,B,C\r\n1,2,3\r\n"_s, u"重複"_s, u"品番<-B"_s, u"A;C"_s, u"A|B|C"_s, true},
        {"two read columns of one name: the later", {}, -1, u"品番,品番\r\n1,2\r\n"_s, u"新規パターン"_s, u"品番<-品番"_s,
         u"品番"_s, u"品番|品番"_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StorePatterns(c.patterns, c.remembered);
        QString links, readItems, heading, patternShown, linkedHeading;
        bool checked = false;
        int rowCount = 0;
        RunStockCommand(WriteCsv(c.csv), [&](TInportForm& form) {
            patternShown = form.PatternCBox->currentText();
            links = Links(form);
            readItems = ReadItems(form);
            QStringList row1, row0;
            for (int col = 0; col < form.Grid->ColCount(); ++col) {
                row1 << form.Grid->GetCells(col, 1);
                row0 << form.Grid->GetCells(col, 0);
            }
            heading = row1.join(u'|');
            linkedHeading = row0.join(u'|');
            checked = form.FirstRowItemNameChkBox->Checked();
            rowCount = form.Grid->RowCount();
            EXPECT_FALSE(form.LinkChanged);
        });
        EXPECT_EQ(patternShown, c.patternShown);
        EXPECT_EQ(links, c.links);
        EXPECT_EQ(readItems, c.readItems);
        EXPECT_EQ(heading, c.headingRow);
        EXPECT_EQ(checked, c.firstRowNames);
        EXPECT_EQ(rowCount, c.firstRowNames ? 3 : 4);
        EXPECT_FALSE(linkedHeading.isEmpty() && !links.isEmpty());
        Exec(u"DELETE FROM 取込パターンデータ"_s);
        Exec(u"DELETE FROM 取込パターンマスタ"_s);
    }
}

TEST_F(ImportDialog, HandLinksUncheckingAndThePatternBox)
{
    StorePatterns({{{}, {}, 0, u"備考へ"_s, 0, {{u"何か"_s, u"備考"_s}}}}, -1);
    RunStockCommand(WriteCsv(u"品番,何か\r\nA,B\r\n"_s), [&](TInportForm& form) {
        SelectRead(form, u"何か"_s);
        SelectTarget(form, u"商品名"_s);
        form.LinkBtn->click();
        EXPECT_EQ(Links(form), u"品番<-品番;商品名<-何か"_s);
        EXPECT_EQ(form.Grid->GetCells(1, 0), u"商品名"_s);
        EXPECT_TRUE(form.LinkChanged);

        SelectTarget(form, u"品番"_s);
        form.UnlinkBtn->click();
        EXPECT_EQ(Links(form), u"商品名<-何か"_s);
        EXPECT_EQ(ReadItems(form), u"品番"_s);
        EXPECT_EQ(form.Grid->GetCells(0, 0), QString());

        // Unchecked: columns by number, the first row becomes data; equal names find nothing.
        form.FirstRowItemNameChkBox->click();
        EXPECT_EQ(ReadItems(form), u"列1;列2"_s);
        EXPECT_EQ(form.Grid->GetCells(0, 2), u"品番"_s);
        EXPECT_EQ(form.Grid->RowCount(), 4);
        EXPECT_TRUE(form.LinkChanged);

        // The pattern: the box follows it, the links are rebuilt from it.
        QTest::keyClick(form.PatternCBox, Qt::Key_Down);
        EXPECT_TRUE(form.FirstRowItemNameChkBox->Checked());
        EXPECT_EQ(Links(form), u"備考<-何か"_s);
        EXPECT_FALSE(form.LinkChanged);

        // Entry 0 cannot be deleted.
        boxes_.Answer(vcl::IDOK);
        QTest::keyClick(form.PatternCBox, Qt::Key_Up);
        form.DeleteBtn->click();
        EXPECT_EQ(boxes_.Last().text, u"「新規パターン」は削除できません。"_s);

        // The missing 品番 stops 取り込み before any question.
        SelectTarget(form, u"品番"_s);
        form.UnlinkBtn->click();
        boxes_.Answer(vcl::IDOK);
        form.OkBtn->click();
        EXPECT_EQ(boxes_.Last().text, u"在庫データの[品番]が割り付けられていません。\nこのデータ割り付けは必須です。"_s);
        EXPECT_TRUE(form.OkBtn->isEnabled());
    });
    EXPECT_TRUE(asked_.empty());
    EXPECT_EQ(StockRows(), 0);
}

TEST_F(ImportDialog, EachTargetIsListedOnce)
{
    RunStockCommand(WriteCsv(u"品番\r\nA\r\n"_s), [&](TInportForm& form) {
        QStringList names;
        for (int i = 0; i < form.StockDataLV->topLevelItemCount(); ++i)
            names << form.StockDataLV->topLevelItem(i)->text(1).trimmed();
        EXPECT_EQ(names.count(u"仕入先"_s), 1);
        EXPECT_EQ(names.removeDuplicates(), 0) << names.join(u',').toStdString();
    });
}

TEST_F(ImportDialog, CtrlCCopiesTheSelectedPreviewRows)
{
    QApplication::clipboard()->clear();
    RunStockCommand(WriteCsv(u"品番,何か\r\nA1,B1\r\nA2,B2\r\n"_s), [&](TInportForm& form) {
        form.Grid->setFocus();
        form.Grid->SetRow(3);
        QTest::keyClick(form.Grid, Qt::Key_C, Qt::ControlModifier);
    });
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(u"A2"_s)) << copied.toStdString();
    EXPECT_TRUE(copied.contains(u"B2"_s)) << copied.toStdString();
    EXPECT_FALSE(copied.contains(u"A1"_s)) << copied.toStdString();
    QApplication::clipboard()->clear();
}

TEST_F(ImportDialog, AReadColumnsNameStandsInTheRowOfItsRedTargetSelectedOrNot)
{
    RunStockCommand(WriteCsv(u"品番,何か\r\nA,B\r\n"_s), [&](TInportForm& form) {
        QTreeWidget& list = *form.StockDataLV;
        QTreeWidgetItem* linked = nullptr;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->text(1).trimmed() == u"品番"_s)
                linked = list.topLevelItem(i);
        ASSERT_NE(linked, nullptr);
        ASSERT_EQ(linked->text(0), u"品番"_s);
        list.scrollToItem(linked);
        // Selected: sky blue under the same black name and red target.
        list.setCurrentItem(linked);
        const QImage shown = list.viewport()->grab().toImage();
        // The first and last pixel rows that hold ink of a colour within an area.
        const auto inkRows = [&](const QRect& area, bool red) {
            int first = -1, last = -1;
            for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), shown.height() - 1); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor c(shown.pixel(x, y));
                    const bool ink = red ? c.red() > 150 && c.green() < 110 && c.blue() < 110
                                         : c.red() < 110 && c.green() < 110 && c.blue() < 110;
                    if (ink) {
                        first = first < 0 ? y : first;
                        last = y;
                        break;
                    }
                }
            return std::pair(first, last);
        };
        const QRect row = list.visualItemRect(linked);
        // Each row is as tall as a line of its text: a name never reads as standing between two targets.
        EXPECT_GE(row.height(), list.fontMetrics().height());
        const int split = list.columnWidth(0);
        // The read name, looked for a row above and below its own; the target in its row.
        const auto readName = inkRows(QRect(0, row.top() - row.height(), split, 3 * row.height()), false);
        const auto target = inkRows(QRect(split, row.top(), list.columnWidth(1), row.height()), true);
        ASSERT_GE(readName.first, 0);
        ASSERT_GE(target.first, 0);
        // The same two characters in the same face: the same rows of ink.
        EXPECT_EQ(readName, target);
        EXPECT_EQ(QColor(shown.pixel(split - 4, row.center().y())), QColor(0xA6, 0xCA, 0xF0));
    });
}

// A long photo name in the preview's last column was drawn past the grid's right edge, over
// the empty area beside the last column: each cell's text stays inside its cell.
TEST_F(ImportDialog, APreviewCellsTextStaysInsideItsCell)
{
    const QString photo = u"とても長い写真の名前_"_s.repeated(4) + u".jpg"_s;
    RunStockCommand(WriteCsv(u"品番,商品名,写真１\r\nA1,名前,%1\r\n"_s.arg(photo)), [&](TInportForm& form) {
        XnsGrid& grid = *form.Grid;
        const int last = grid.ColCount() - 1;
        ASSERT_EQ(grid.GetCells(last, 2), photo);
        const TRect cell = grid.CellRect(last, 2);
        const QImage shown = grid.viewport()->grab().toImage();
        ASSERT_GT(grid.Canvas().TextWidth(photo), cell.Width()) << "the name is wider than its cell";
        // Right of the last column and its grid line, the grid's own colour only.
        const QColor empty = vcl::ResolveColor(grid.Color());
        ASSERT_LT(cell.Right + 2, shown.width());
        int painted = 0;
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Right + 2; x < shown.width(); ++x)
                painted += QColor(shown.pixel(x, y)) != empty ? 1 : 0;
        EXPECT_EQ(painted, 0);
    });
}

TEST_F(ImportDialog, DeletingAPatternForgetsItAndRelinks)
{
    const auto stored = StorePatterns({{{}, {}, 0, u"消す"_s, 1, {{u"列1"_s, u"品番"_s}}}}, 0);
    RunStockCommand(WriteCsv(u"品番\r\nA\r\n"_s), [&](TInportForm& form) {
        EXPECT_FALSE(form.FirstRowItemNameChkBox->Checked());
        boxes_.Answer(vcl::IDNO);
        form.DeleteBtn->click();
        EXPECT_EQ(form.PatternCBox->count(), 2);
        boxes_.Answer(vcl::IDYES);
        form.DeleteBtn->click();
        EXPECT_EQ(boxes_.Last().text, u"関連付けパターン[消す]を削除してもよろしいですか"_s);
        EXPECT_EQ(form.PatternCBox->count(), 1);
        EXPECT_TRUE(form.FirstRowItemNameChkBox->Checked());
        EXPECT_EQ(Links(form), u"品番<-品番"_s);
    });
    EXPECT_TRUE(RateInf.STOCKCSVPATTERN.isEmpty());
    EXPECT_TRUE(Rows(u"SELECT * FROM 取込パターンマスタ"_s).empty());
}

TEST_F(ImportDialog, APatternDeleteWhileAnotherCopyWritesSaysSoAndKeepsThePattern)
{
    StorePatterns({{{}, {}, 0, u"消す"_s, 1, {{u"列1"_s, u"品番"_s}}}}, 0);
    RunStockCommand(WriteCsv(u"品番\r\nA\r\n"_s), [&](TInportForm& form) {
        boxes_.Answer(vcl::IDYES).Answer(vcl::IDOK);
        {
            const testing_support::AnotherCopyWriting other;
            form.DeleteBtn->click();
        }
        EXPECT_EQ(boxes_.Last().text, QString::fromUtf16(nsLib::kOtherCopyWritingMsg));
        EXPECT_EQ(form.PatternCBox->count(), 2);
    });
    EXPECT_EQ(Rows(u"SELECT NAME FROM 取込パターンマスタ"_s), (std::vector<QStringList>{{u"消す"_s}}));
}

TEST_F(ImportDialog, TheNameQuestionSavesRemembersOrStops)
{
    struct Case {
        const char* name;
        std::vector<std::optional<QString>> answers;
        std::vector<int> boxAnswers; // the overwrite question's answers
        bool imported;
        QString patterns; // stored names by rank
    };
    const Case cases[] = {
        {"cancel imports nothing", {std::nullopt}, {}, false, u"既存"_s},
        {"a new name", {u"新しい"_s}, {}, true, u"既存,新しい"_s},
        {"an empty name is refused and asked again", {u""_s, u"新しい"_s}, {vcl::IDOK}, true, u"既存,新しい"_s},
        {"overwrite: No asks again", {u"既存"_s, u"別名"_s}, {vcl::IDNO}, true, u"既存,別名"_s},
        {"overwrite: Yes", {u"既存"_s}, {vcl::IDYES}, true, u"既存"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 在庫データ"_s);
        StorePatterns({{{}, {}, 0, u"既存"_s, 0, {{u"x"_s, u"備考"_s}}}}, -1);
        AnswerNames(c.answers);
        asked_.clear();
        for (const int answer : c.boxAnswers)
            boxes_.Answer(answer);
        if (c.imported)
            boxes_.Answer(vcl::IDOK);
        bool open = false;
        RunStockCommand(WriteCsv(u"品番\r\nA\r\n"_s), [&](TInportForm& form) {
            form.OkBtn->click();
            open = form.ModalResult() != mrOk;
            EXPECT_TRUE(form.OkBtn->isEnabled());
        });
        EXPECT_EQ(open, !c.imported);
        EXPECT_EQ(StockRows(), c.imported ? 1 : 0);
        ASSERT_FALSE(asked_.empty());
        EXPECT_EQ(asked_.front(), u"関連付けパターン名称の設定|関連付けパターン登録"_s);
        QStringList names;
        for (const QStringList& row : Rows(u"SELECT NAME FROM 取込パターンマスタ ORDER BY RANK"_s))
            names << row.front();
        EXPECT_EQ(names.join(u','), c.patterns);
        const auto id = Rows(u"SELECT ID FROM 取込パターンマスタ WHERE NAME='%1'"_s.arg(c.patterns.section(u',', -1)));
        if (c.imported) {
            ASSERT_EQ(id.size(), 1u);
            EXPECT_EQ(RateInf.STOCKCSVPATTERN, id.front().front());
            const auto links = Rows(u"SELECT P_FROM,P_TO FROM 取込パターンデータ WHERE ID='%1'"_s.arg(id.front().front()));
            EXPECT_EQ(links, (std::vector<QStringList>{{u"品番"_s, u"品番"_s}}));
        }
        Exec(u"DELETE FROM 取込パターンデータ"_s);
        Exec(u"DELETE FROM 取込パターンマスタ"_s);
    }
}

// Another copy of the program changes the stock dialog's patterns on its own connection while
// this copy's dialog shows them; this copy then saves a pattern. Only that pattern is written:
// what the other stored of the rest stays, and a pattern both saved takes this copy's, the later.
TEST_F(ImportDialog, ASavedPatternLeavesAnotherCopysPatternsAsTheyAre)
{
    const struct {
        const char* name;
        std::vector<QString> other; // statements of the other copy while the dialog shows
        QString answer;             // this copy's pattern name
        bool overwrite;             // the overwrite question is asked and answered Yes
        QString patterns;           // stored names by rank
        QString links;              // stored links of this copy's pattern
    } cases[] = {
        {"this copy alone", {}, u"新しい"_s, false, u"既存,新しい"_s, u"品番>品番"_s},
        {"the other added a pattern",
         {u"INSERT INTO 取込パターンマスタ (ID,FORM_NAME,RANK,NAME,TYPE) VALUES ('{他}','InportForm',1,'他',0)"_s,
          u"INSERT INTO 取込パターンデータ (ID,P_FROM,P_TO) VALUES ('{他}','y','備考')"_s},
         u"新しい"_s, false, u"既存,他,新しい"_s, u"品番>品番"_s},
        {"the other renamed the stored pattern", {u"UPDATE 取込パターンマスタ SET NAME='改名'"_s}, u"新しい"_s, false,
         u"改名,新しい"_s, u"品番>品番"_s},
        {"both saved the stored pattern: the later wins", {u"UPDATE 取込パターンデータ SET P_FROM='他'"_s}, u"既存"_s, true,
         u"既存"_s, u"品番>品番"_s},
        {"the other added a pattern of the name this copy saves: asked, and Yes saves onto it",
         {u"INSERT INTO 取込パターンマスタ (ID,FORM_NAME,RANK,NAME,TYPE) VALUES ('{他}','InportForm',1,'新しい',0)"_s,
          u"INSERT INTO 取込パターンデータ (ID,P_FROM,P_TO) VALUES ('{他}','y','備考')"_s},
         u"新しい"_s, true, u"既存,新しい"_s, u"品番>品番"_s},
        {"the other deleted the pattern this copy saves: stored again",
         {u"DELETE FROM 取込パターンデータ"_s, u"DELETE FROM 取込パターンマスタ"_s}, u"既存"_s, true, u"既存"_s,
         u"品番>品番"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 在庫データ"_s);
        StorePatterns({{{}, {}, 0, u"既存"_s, 0, {{u"x"_s, u"備考"_s}}}}, -1);
        AnswerNames({c.answer});
        if (c.overwrite)
            boxes_.Answer(vcl::IDYES);
        boxes_.Answer(vcl::IDOK);
        RunStockCommand(WriteCsv(u"品番\r\nA\r\n"_s), [&](TInportForm& form) {
            for (const QString& sql : c.other)
                testing_support::InAnotherCopy(sql);
            form.OkBtn->click();
        });
        EXPECT_EQ(StockRows(), 1);
        QStringList names;
        for (const QStringList& row : Rows(u"SELECT NAME FROM 取込パターンマスタ ORDER BY RANK"_s))
            names << row.front();
        EXPECT_EQ(names.join(u','), c.patterns);
        QStringList links;
        for (const QStringList& row : Rows(u"SELECT P_FROM,P_TO FROM 取込パターンデータ WHERE ID IN "
                                           u"(SELECT ID FROM 取込パターンマスタ WHERE NAME='%1')"_s.arg(c.answer)))
            links << row.join(u'>');
        EXPECT_EQ(links.join(u';'), c.links);
        const auto id = Rows(u"SELECT ID FROM 取込パターンマスタ WHERE NAME='%1'"_s.arg(c.answer));
        ASSERT_EQ(id.size(), 1u);
        EXPECT_EQ(RateInf.STOCKCSVPATTERN, id.front().front());
        Exec(u"DELETE FROM 取込パターンデータ"_s);
        Exec(u"DELETE FROM 取込パターンマスタ"_s);
    }
}

TEST_F(ImportDialog, ARefusedPatternSaveShowsItsBoxKeepsTheRememberedPatternAndImports)
{
    const auto stored = StorePatterns({{{}, {}, 0, u"元"_s, 0, {{u"x"_s, u"備考"_s}}}}, 0);
    Exec(u"CREATE TRIGGER refuse BEFORE INSERT ON 取込パターンマスタ WHEN NEW.NAME='拒否' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    AnswerNames({u"拒否"_s});
    boxes_.Answer(vcl::IDOK).Answer(vcl::IDOK);
    RunStockCommand(WriteCsv(u"品番\r\nA\r\n"_s), [&](TInportForm& form) {
        QTest::keyClick(form.PatternCBox, Qt::Key_Up);
        form.OkBtn->click();
    });
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    EXPECT_TRUE(boxes_.Shown()[0].text.startsWith(u"関連付けパターン[拒否]を保存できませんでした。"_s));
    EXPECT_EQ(RateInf.STOCKCSVPATTERN, stored[0].ID);
    EXPECT_EQ(Rows(u"SELECT NAME FROM 取込パターンマスタ"_s), (std::vector<QStringList>{{u"元"_s}}));
    EXPECT_EQ(StockRows(), 1);
}

// A required target linked by hand to a read column whose heading is empty: the link is
// the one the import uses, so its rows are written, not skipped behind a closing box.
TEST_F(ImportDialog, ARequiredLinkToAColumnWithoutHeadingIsUsed)
{
    Exec(u"DELETE FROM 商品マスタ"_s);
    const QString path = WriteCsv(u",商品名\r\nG-1,名前\r\n"_s);
    AnswerNames({u"見出しなし"_s});
    boxes_.Answer(vcl::IDOK);
    QString linkedHeading;
    bool closed = false;
    picker_.emplace(shell::SetFilePicker, [path](const shell::FilePickRequest&) { return std::optional<QString>(path); });
    modal_.On<TGoodsMasterInportForm>([&](TGoodsMasterInportForm& form) {
        SelectRead(form, QString());
        SelectTarget(form, u"商品ID"_s);
        form.LinkBtn->click();
        linkedHeading = form.Grid->GetCells(0, 0);
        form.OkBtn->click();
        closed = form.ModalResult() == mrOk;
    });
    modal_.On<TGoodsMasterForm>([](TGoodsMasterForm& form) {
        form.CSVInputBtn->click();
        form.CancelBtn->click();
    });
    // The window's import commands are open while the warehousing form shows a stock row.
    const QScopedValueRollback<int> mode(WarehousingForm->ManageMode, 1);
    MainForm->GoodsMasterMenu->trigger();
    EXPECT_EQ(linkedHeading, u"商品ID"_s);
    EXPECT_TRUE(closed);
    EXPECT_EQ(boxes_.Last().text, u"CSVファイルからから商品マスタデータの取り込みが終了しました。"_s);
    EXPECT_EQ(Rows(u"SELECT 商品ID,商品名 FROM 商品マスタ"_s), (std::vector<QStringList>{{u"G-1"_s, u"名前"_s}}));
    // The pattern keeps the link under the empty heading.
    EXPECT_EQ(Rows(u"SELECT P_FROM FROM 取込パターンデータ WHERE P_TO='商品ID'"_s), (std::vector<QStringList>{{QString()}}));
}

TEST_F(ImportDialog, TheShipmentDialogAsksForItsRequiredLinksInTurn)
{
    struct Case {
        QString header;
        QString missing;
    };
    const Case cases[] = {{u"何か"_s, u"品番"_s}, {u"品番"_s, u"出庫数"_s}, {u"品番,出庫数"_s, u"販売日"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        const QString path = WriteCsv(c.header + u"\r\n"_s);
        picker_.emplace(shell::SetFilePicker, [path](const shell::FilePickRequest&) { return std::optional<QString>(path); });
        boxes_.Answer(vcl::IDOK);
        QString caption, heading;
        modal_.On<TDelivImportForm>([&](TDelivImportForm& form) {
            caption = form.Caption();
            heading = form.StockDataLV->headerItem()->text(1);
            form.OkBtn->click();
        });
        MainForm->InputDelivDataMenu->trigger();
        EXPECT_EQ(caption, u"出庫データ取り込み"_s);
        EXPECT_EQ(heading, u"出庫データ項目"_s);
        EXPECT_EQ(boxes_.Last().text, u"出庫データの["_s + c.missing + u"]が割り付けられていません。\nこのデータ割り付けは必須です。"_s);
    }
    EXPECT_TRUE(asked_.empty());
}

} // namespace

namespace {

// Counts the paints a widget gets.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

// The goods master import shows its progress while it runs (the dialog paints) and takes
// its cancel, which leaves the master as it was and the dialog open for another try.
TEST_F(ImportDialog, TheGoodsMasterImportPaintsItsProgressAndTakesItsCancel)
{
    Exec(u"DELETE FROM 商品マスタ"_s);
    Exec(u"INSERT INTO 商品マスタ (商品ID,商品名) VALUES ('G-OLD','前から')"_s);
    const auto before = Rows(u"SELECT 商品ID,商品名 FROM 商品マスタ ORDER BY 商品ID"_s);
    QString csv = u"商品ID,商品名\r\nG-OLD,変えた\r\n"_s;
    for (int i = 0; i < 20; ++i)
        csv += u"G-%1,新\r\n"_s.arg(i);
    const QString path = WriteCsv(csv);
    AnswerNames({u"取込"_s});
    boxes_.Answer(vcl::IDOK);
    CancelledRun run;
    bool barShown = false;
    int paints = 0;
    picker_.emplace(shell::SetFilePicker, [path](const shell::FilePickRequest&) { return std::optional<QString>(path); });
    modal_.On<TGoodsMasterInportForm>([&](TGoodsMasterInportForm& form) {
        const PaintCount painted(form.ProgressBar);
        run = RunAndCancel(form, [&] {
            barShown = form.ProgressBar->isVisible();
            paints = painted.count;
        });
        form.CancelBtn->click();
    });
    modal_.On<TGoodsMasterForm>([](TGoodsMasterForm& form) {
        form.CSVInputBtn->click();
        form.CancelBtn->click();
    });
    const QScopedValueRollback<int> mode(WarehousingForm->ManageMode, 1);
    MainForm->GoodsMasterMenu->trigger();
    EXPECT_TRUE(barShown);
    EXPECT_GT(paints, 0) << "the progress was painted during the run";
    EXPECT_TRUE(run.open);
    EXPECT_TRUE(run.enabled);
    EXPECT_TRUE(run.hidden);
    EXPECT_EQ(boxes_.Last().text, u"商品マスタデータ取り込みはユーザによって中断されました。\n商品マスタに変更はありません。"_s);
    EXPECT_EQ(Rows(u"SELECT 商品ID,商品名 FROM 商品マスタ ORDER BY 商品ID"_s), before);
}

namespace {

// The photos in the project's image store, thumbnails ("SI" before the stored name) aside.
QStringList StoredPhotos()
{
    const QString root = Tavrel::GetImageRootPath();
    QStringList stored;
    for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QFileInfo file(it.next());
        if (!file.fileName().startsWith(u"SI"_s))
            stored << QDir(root).relativeFilePath(file.filePath()).replace(u'/', u'\\');
    }
    stored.sort();
    return stored;
}

} // namespace

// The disk fills in the middle of the goods master import's saves, the engine writing changed
// pages out before the commit: the engine undoes the whole run by itself. The run stops
// there, its box says the master is unchanged and names the disk's reason, the file reopened
// holds no row of it and the image store none of its photos. The same file imported again
// once there is room gives every row once, each with its photo in the store.
TEST_F(ImportDialog, AGoodsMasterImportOnADiskThatFillsInItsMiddleStoresNothingAndAgainEveryRowOnce)
{
    testing_support::SmallDisk disk(u"16m"_s);
    SKIP_UNLESS_MOUNTED(disk);
    Exec(u"DELETE FROM 商品マスタ"_s);
    const auto ownFile = OpenCopyIn(disk.Path());
    ASSERT_FALSE(HasFailure());
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(input_.File(u"p.png"_s)));
    constexpr int kRows = 600;
    QString csv = u"商品ID,商品名,写真１\r\n"_s;
    for (int i = 0; i < kRows; ++i)
        csv += u"G-%1,%2,p.png\r\n"_s.arg(i, 4, 10, QChar(u'0')).arg(QString(300, u'長'));
    const QString path = WriteCsv(csv);
    picker_.emplace(shell::SetFilePicker, [path](const shell::FilePickRequest&) { return std::optional<QString>(path); });
    modal_.On<TGoodsMasterForm>([](TGoodsMasterForm& form) {
        form.CSVInputBtn->click();
        form.CancelBtn->click();
    });
    bool closed = true;
    modal_.On<TGoodsMasterInportForm>([&closed](TGoodsMasterInportForm& form) {
        form.OkBtn->click();
        closed = form.ModalResult() == mrOk;
        if (!closed)
            form.CancelBtn->click();
    });
    // The window's import commands are open while the warehousing form shows a stock row.
    const QScopedValueRollback<int> mode(WarehousingForm->ManageMode, 1);
    disk.Fill(400 * 1024);
    AnswerNames({u"取込"_s});
    boxes_.Answer(vcl::IDOK);
    MainForm->GoodsMasterMenu->trigger();
    EXPECT_FALSE(closed);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Last().text, u"商品マスタデータの取り込みに失敗しました。\n商品マスタに変更はありません。"_s);
    const QString details = boxes_.Last().details;
    EXPECT_TRUE(details.contains(u"disk is full"_s) || details.contains(vcl::SystemErrorText(ENOSPC))) << details.toStdString();
    EXPECT_FALSE(details.contains(u"RELEASE"_s)) << "failed in the middle of the saves: " << details.toStdString();
    ASSERT_TRUE(Tavrel::CloseDataBase());
    ASSERT_TRUE(Tavrel::OpenDataBase(disk.File(u"tvpro.mdb"_s)));
    EXPECT_EQ(Rows(u"SELECT count(*) FROM 商品マスタ"_s).at(0).at(0), u"0"_s);
    EXPECT_EQ(StoredPhotos(), QStringList());

    disk.Empty();
    WarehousingForm->ManageMode = 1; // the window's import commands are open again
    AnswerNames({u"取込2"_s});
    boxes_.Answer(vcl::IDOK);
    MainForm->GoodsMasterMenu->trigger();
    EXPECT_TRUE(closed);
    EXPECT_EQ(boxes_.Last().text, u"CSVファイルからから商品マスタデータの取り込みが終了しました。"_s);
    ASSERT_TRUE(Tavrel::CloseDataBase());
    ASSERT_TRUE(Tavrel::OpenDataBase(disk.File(u"tvpro.mdb"_s)));
    const QString rows = QString::number(kRows);
    EXPECT_EQ(Rows(u"SELECT count(*), count(DISTINCT 商品ID), count(DISTINCT 写真１) FROM 商品マスタ"_s),
              (std::vector<QStringList>{{rows, rows, rows}}));
    QStringList named;
    for (const QStringList& row : Rows(u"SELECT 写真１ FROM 商品マスタ ORDER BY 写真１"_s))
        named << row.at(0);
    EXPECT_EQ(StoredPhotos(), named);
}

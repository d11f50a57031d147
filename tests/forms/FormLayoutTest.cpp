// Every form at its default size, as a person sees it: captions that fit their controls,
// controls inside their parents, no control lying on another unless the form stacks them.
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/MainStatusBar.h"
#include "mainwindow/StockFolderFrm.h"
#include "mainwindow/StockFolderFrmControls.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "tests/support/forms/FormShots.h"
#include "tests/support/forms/LayoutCheck.h"

#include <QFontMetrics>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testing_support::StackedPair;

class FormLayout : public testing_support::SampleProject {};

// Controls that a form lays on one another on purpose: the history grids cover the label
// that says there is no history, which shows when the grid hides. The loading window's back
// picture (a backdrop) lies under everything and reaches beyond the window.
const std::vector<StackedPair>& Stacked()
{
    static const std::vector<StackedPair> pairs{
        {QStringLiteral("TLabel:出庫は行われていません"), QStringLiteral("XnsGrid:ShipmentGrid")},
        {QStringLiteral("TLabel:入庫・出庫は行われていません"), QStringLiteral("XnsGrid:ShipmentGrid")},
        // The document page: its lines and boxes lie under the texts, and a few labels and
        // fields of the printed page touch by a pixel or two, as the page is designed.
        {QStringLiteral("TDocumentShape:"), QString()},
        {QStringLiteral("QWidget:YearLabel"), QStringLiteral("TEdit:")},
        {QStringLiteral("QWidget:MonthLabel"), QStringLiteral("TEdit:")},
        {QStringLiteral("QWidget:DayLabel"), QStringLiteral("TEdit:")},
        {QStringLiteral("QWidget:NumberLabel"), QStringLiteral("TEdit:")},
        {QStringLiteral("QWidget:TitleLabel"), QStringLiteral("TEdit:")},
        {QStringLiteral("QWidget:ChargedAmountLabel"), QStringLiteral("TEdit:")},
        {QStringLiteral("XnsGrid:Grid"), QStringLiteral("QWidget:SubtotalEdit")},
        {QStringLiteral("QWidget:SubtotalEdit"), QStringLiteral("QWidget:TaxEdit")},
        {QStringLiteral("QWidget:TaxEdit"), QStringLiteral("QWidget:TotalEdit")},
        {QStringLiteral("TDocumentImage:StampImage1"), QStringLiteral("TDocumentImage:StampImage2")},
    };
    return pairs;
}

TEST_F(FormLayout, EveryFormFitsAtItsDefaultSize)
{
    for (const testing_support::FormShot& shot : Shots()) {
        shot.bring([&shot](QWidget& window) {
            for (const testing_support::LayoutFinding& finding :
                 testing_support::CheckLayout(window, Stacked(), {QStringLiteral("BackImage")}))
                ADD_FAILURE() << shot.name.toStdString() << ": " << finding.what.toStdString();
        });
    }
}

// The stock list's and the history's columns, as they are shown by default: each title and a
// typical value of the column's kind fit the column's default width in the grid's font.

constexpr int kCellMargins = 6; // the grid draws its text 4 pixels in and keeps 2 at the right

// A typical value of the column: a date, a sum of money, a count, a ratio, a unit.
QString TypicalValue(int dataType, const QString& title)
{
    if (title == u"単位")
        return QStringLiteral("セット");
    // The history keeps its dates as text columns; their titles tell them.
    if (dataType == dftDate || title.endsWith(u'日'))
        return QStringLiteral("2026/12/31");
    if (dataType != dftNumber)
        return {};
    if (title.contains(u'率'))
        return QStringLiteral("100.00");
    if (title.endsWith(u'数') || title.endsWith(u'点') || title.endsWith(u'量') || title == u"通し番号")
        return QStringLiteral("9,999");
    return QStringLiteral("9,999,999");
}

void ExpectColumnsFit(XnsGrid& grid, const std::vector<DFldStru>& sets)
{
    const QFontMetrics metrics(grid.GetFontFromNumber(1).Qt);
    for (const DFldStru& set : sets) {
        if (!set.IsDisp || set.GridCol < 0 || set.DataType == dftPhoto)
            continue;
        const QString title = set.GetDispName();
        const int room = grid.ColWidths(set.GridCol) - kCellMargins;
        for (const QString& text : {title, TypicalValue(set.DataType, title)})
            EXPECT_LE(metrics.horizontalAdvance(text), room)
                << "column " << title.toStdString() << " (" << grid.ColWidths(set.GridCol) << " pixels) cuts \""
                << text.toStdString() << "\"";
    }
}

TEST_F(FormLayout, ListColumnsFitTheirTitlesAndTypicalValues)
{
    MainForm->show();
    MainForm->DispLatestInfo(false, false);
    QTest::qWait(20);
    {
        SCOPED_TRACE("stock list");
        ExpectColumnsFit(*MainForm->StockGrid, DSets);
    }
    MainForm->StockGrid->SetRow(2);
    MainForm->StockRefBtn->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return !WarehousingForm->HistoryRefTimer.isActive(); }, 3000));
    SCOPED_TRACE("history");
    ExpectColumnsFit(*WarehousingForm->ShipmentGrid, OSets);
}

// The import forms' preview shows each read column at the grid's default width: a date and
// a goods name of five full-width letters are read whole.
TEST_F(FormLayout, ImportPreviewColumnsShowADateAndAShortName)
{
    int looked = 0;
    for (const testing_support::FormShot& shot : Shots()) {
        if (!shot.name.contains(u"mportForm") && !shot.name.contains(u"InportForm"))
            continue;
        shot.bring([&](QWidget& window) {
            for (XnsGrid* grid : window.findChildren<XnsGrid*>()) {
                ++looked;
                const QFontMetrics metrics(grid->GetFontFromNumber(1).Qt);
                for (const QString& text : {QStringLiteral("京都の抹茶"), QStringLiteral("2026/12/31")})
                    EXPECT_LE(metrics.horizontalAdvance(text), grid->DefaultColWidth() - kCellMargins)
                        << shot.name.toStdString() << " cuts \"" << text.toStdString() << "\"";
            }
        });
    }
    EXPECT_GE(looked, 2);
}

// The folder tree at its default width shows a shop's name of five full-width letters whole
// on its root, the project's node.
TEST_F(FormLayout, TheFolderTreeShowsAShortProjectNameWhole)
{
    MainForm->show();
    QTest::qWait(20);
    TStockTreeView* tree = StockFolderForm->StockTreeView;
    ASSERT_GT(tree->topLevelItemCount(), 0);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    root->setText(0, QStringLiteral("テスト商店"));
    const QRect cell = tree->visualItemRect(root);
    const int textLeft = cell.left() + tree->iconSize().width() + 4;
    EXPECT_LE(textLeft + tree->fontMetrics().horizontalAdvance(root->text(0)), tree->viewport()->width())
        << "the tree's viewport is " << tree->viewport()->width() << " pixels wide";
}

TEST_F(FormLayout, StatusBarPanelsShowTheirWholeTexts)
{
    MainForm->show();
    const QFontMetrics metrics = MainForm->StatusBar->fontMetrics();
    for (const TMainStatusBar::Panel& panel : MainForm->StatusBar->Panels()) {
        if (panel.Text.isEmpty())
            continue;
        EXPECT_LE(metrics.horizontalAdvance(panel.Text) + 4, panel.Width) << panel.Text.toStdString();
    }
}

} // namespace

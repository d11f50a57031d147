// The main window at the size it opens with: its bars, the detail form docked below the
// list and the bars between the areas.
#include "controls/XnsGrid.h"
#include "mainwindow/DockSplitHost.h"
#include "mainwindow/MainFrm.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using testing_support::MainWindowProject;

class MainFrmLayout : public MainWindowProject {
protected:
    // Every shown control under `root` whose rectangle leaves the visible part of one of
    // its parents, up to the window.
    static QStringList CutControls(QWidget* root)
    {
        QStringList cut;
        for (QWidget* control : root->findChildren<QWidget*>()) {
            if (!control->isVisible() || control->isWindow())
                continue;
            QRect rect = control->rect();
            QWidget* at = control;
            while (!at->isWindow()) {
                rect.translate(at->pos());
                at = at->parentWidget();
                if (!at->rect().contains(rect)) {
                    cut << u"%1 (%2) in %3"_s.arg(control->objectName(),
                                                   QString::fromLatin1(control->metaObject()->className()),
                                                   at->objectName());
                    break;
                }
            }
        }
        return cut;
    }
};

TEST_F(MainFrmLayout, AtTheSizeItOpensWithEveryControlOfTheBarsAndTheDockedFormIsInView)
{
    AddStock(u"A"_s);
    ShowMainWindow();   // nothing stored: the window and its areas take their defaults
    ASSERT_EQ(WarehousingForm->parentWidget(), MainForm->BottomPanel);
    ASSERT_TRUE(WarehousingForm->isVisible());
    ASSERT_EQ(WarehousingForm->ManageMode, 1) << "the detail form shows the selected row";
    Settle();

    EXPECT_EQ(CutControls(MainForm->ControlBar), QStringList());
    EXPECT_EQ(CutControls(MainForm->ToolBar1), QStringList());
    EXPECT_EQ(CutControls(WarehousingForm), QStringList());
    for (QWidget* end : {static_cast<QWidget*>(MainForm->EndBtn), static_cast<QWidget*>(MainForm->QuickSrchBtn),
                         static_cast<QWidget*>(MainForm->BarCodeEdit)})
        EXPECT_TRUE(end->isVisible()) << end->objectName().toStdString();
    // The window grows no more than its controls need.
    EXPECT_EQ(MainForm->size(), MainForm->size().boundedTo(MainForm->LeastWindowSize().expandedTo({930, 650})));

    // The warehousing mode shows the inputs the reference hides: still all in view.
    MainForm->WarehousingBtn->click();
    ASSERT_EQ(WarehousingForm->ManageMode, 2);
    EXPECT_EQ(CutControls(WarehousingForm), QStringList());
    WarehousingForm->CancelBtn->click();
}

TEST_F(MainFrmLayout, DetailAreaKeepsItsFormWholeAndStillCollapsesWhenTheFormCloses)
{
    AddStock(u"A"_s);
    ShowMainWindow();
    const int whole = MainForm->BottomPanel->height();
    MainForm->BottomPanel->resize(MainForm->BottomPanel->width(), 120);   // as a stored small area
    EXPECT_EQ(MainForm->BottomPanel->height(), whole);
    EXPECT_EQ(CutControls(WarehousingForm), QStringList());

    MainForm->StockRefBtn->click();   // up: the form closes
    EXPECT_EQ(MainForm->BottomPanel->height(), 4);
    MainForm->StockRefBtn->click();   // down: whole again
    EXPECT_EQ(MainForm->BottomPanel->height(), whole);
    EXPECT_EQ(CutControls(WarehousingForm), QStringList());
}

TEST_F(MainFrmLayout, BarsBetweenTheAreasCanBeSeenAndDragged)
{
    AddStock(u"A"_s);
    ShowMainWindow();
    const struct {
        TDockSplitHost* host;
        Qt::CursorShape cursor;
        bool across;   // the bar runs across the window (it sizes a height)
    } bars[] = {{MainForm->Panel3, Qt::SplitVCursor, true}, {MainForm->MainPanel, Qt::SplitHCursor, false}};
    for (const auto& b : bars) {
        QWidget* bar = b.host->SplitBar();
        ASSERT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->cursor().shape(), b.cursor);
        EXPECT_GE(b.across ? bar->height() : bar->width(), 5);
        EXPECT_EQ(b.across ? bar->width() : bar->height(), b.across ? b.host->width() : b.host->height());
        // Painted, not a hole in the window: a raised edge of light and dark lines.
        const QImage look = bar->grab().toImage();
        const QColor first = look.pixelColor(0, 0);
        const QColor last = look.pixelColor(look.width() - 1, look.height() - 1);
        EXPECT_GT(first.lightness(), last.lightness());
    }

    // Dragging the bar beside the folders widens them.
    QWidget* side = MainForm->MainPanel->SplitBar();
    const int before = MainForm->LeftPanel->width();
    const QPoint grip(side->width() / 2, side->height() / 2);
    QTest::mousePress(side, Qt::LeftButton, Qt::NoModifier, grip);
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(40, 0)), side->mapToGlobal(QPointF(grip + QPoint(40, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(side, &move);
    QTest::mouseRelease(side, Qt::LeftButton, Qt::NoModifier, grip + QPoint(40, 0));
    EXPECT_EQ(MainForm->LeftPanel->width(), before + 40);
}

} // namespace

// The two docked forms dragged by their grip strips out of their areas and back, the
// rectangle that shows where they would land, and the refresh whose folder is gone.
#include "controls/XnsGrid.h"
#include "foundation/DockingRect.h"
#include "mainwindow/DockGrabber.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/StockFolderFrm.h"
#include "model/Globals.h"
#include "model/StockFolderList.h"
#include "movements/WarehousingFrm.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QTest>
#include <QTreeWidgetItem>

using namespace Qt::StringLiterals;

namespace {

using testing_support::MainWindowProject;

class MainFrmDock : public MainWindowProject {
protected:
    void AddFolder(int id, const QString& name) const
    {
        Exec(u"INSERT INTO 在庫フォルダ (フォルダＩＤ, 名称, PARENT, RANK, OPEN, FSID) VALUES (%1, '%2', 0, 1, 0, '%3')"_s
                 .arg(id)
                 .arg(name, QString::fromUtf16(Tavrel::kStandardFolderSet)));
    }

    // Presses the form's grip strip and moves the mouse, still pressed, to each point (in
    // screen coordinates) in turn.
    static TDockGrabber* StartDrag(QWidget* form, std::initializer_list<QPoint> through)
    {
        TDockGrabber* grabber = MainForm->DockGrabberOf(form);
        EXPECT_NE(grabber, nullptr);
        if (!grabber)
            return nullptr;
        EXPECT_TRUE(grabber->isVisible());
        const QPoint press(grabber->width() / 2, grabber->height() / 2);
        QTest::mousePress(grabber, Qt::LeftButton, Qt::NoModifier, press);
        QTest::mouseMove(grabber, press + QPoint(8, 8));
        for (const QPoint& at : through)
            QTest::mouseMove(grabber, grabber->mapFromGlobal(at));
        return grabber;
    }

    static void Drop(TDockGrabber* grabber, const QPoint& at)
    {
        QTest::mouseRelease(grabber, Qt::LeftButton, Qt::NoModifier, grabber->mapFromGlobal(at));
    }

    static QPoint Centre(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

    static QStringList TreeTexts()
    {
        QStringList texts;
        for (const QTreeWidgetItem* node : StockFolderForm->StockTreeView->AllNodes())
            texts << node->text(0);
        return texts;
    }

    static QRect Preview()
    {
        const QWidget* preview = MainForm->DockPreview();
        return preview && preview->isVisible() ? preview->geometry() : QRect();
    }
};

TEST_F(MainFrmDock, FolderPanelDraggedOutFloatsWithAnEmptyTreeAndDockedBackShowsItsFolders)
{
    AddFolder(5, u"棚Ａ"_s);
    ShowMainWindow();
    ASSERT_TRUE(TreeTexts().contains(u"棚Ａ"_s));
    const int width = MainForm->LeftPanel->width();

    // Out over the list: the form would float where it is let go.
    const QPoint overList = Centre(MainForm->Panel2);
    TDockGrabber* grabber = StartDrag(StockFolderForm, {overList});
    ASSERT_NE(grabber, nullptr);
    const QRect floatFrame = Preview();
    EXPECT_FALSE(floatFrame.isNull());
    // The form's size under the strip, widened to what its controls need at least.
    EXPECT_EQ(floatFrame.height(), StockFolderForm->height() + TDockGrabber::kHeight);
    EXPECT_GE(floatFrame.width(), StockFolderForm->width());
    Drop(grabber, overList);
    EXPECT_FALSE(MainForm->DockPreview()->isVisible());
    EXPECT_NE(StockFolderForm->window(), MainForm);
    EXPECT_TRUE(StockFolderForm->window()->isVisible());
    EXPECT_EQ(StockFolderForm->window()->geometry(), floatFrame);
    EXPECT_TRUE(TreeTexts().isEmpty()) << "the tree is emptied when the panel floats";
    EXPECT_EQ(MainForm->LeftPanel->width(), 4);
    EXPECT_EQ(MainForm->LeftDockWidth, width);

    // Back over the collapsed area: it shows the width it will open to.
    const QPoint overArea = MainForm->LeftPanel->mapToGlobal(QPoint(1, MainForm->LeftPanel->height() / 2));
    grabber = StartDrag(StockFolderForm, {overArea});
    ASSERT_NE(grabber, nullptr);
    EXPECT_EQ(Preview(),
              QRect(MainForm->LeftPanel->mapToGlobal(QPoint(0, 0)), QSize(width, MainForm->LeftPanel->height())));
    Drop(grabber, overArea);
    QWidget* const floatWindow = grabber->window();
    EXPECT_EQ(StockFolderForm->parentWidget(), MainForm->LeftPanel);
    EXPECT_FALSE(floatWindow->isVisible());
    EXPECT_EQ(MainForm->LeftPanel->width(), width);
    EXPECT_TRUE(TreeTexts().contains(u"棚Ａ"_s)) << "docked again, the tree is filled";
    EXPECT_EQ(StockFolderForm->StockTreeView->Selected(), StockFolderForm->StockTreeView->topLevelItem(0));
}

TEST_F(MainFrmDock, DetailFormDraggedOutAndBackKeepsItsAreaHeight)
{
    AddStock(u"A"_s);
    ShowMainWindow();
    ASSERT_FALSE(WarehousingForm->isHidden()) << "the default layout shows the detail form";
    const int height = MainForm->BottomPanel->height();

    const QPoint overList = Centre(MainForm->Panel2);
    TDockGrabber* grabber = StartDrag(WarehousingForm, {overList});
    ASSERT_NE(grabber, nullptr);
    Drop(grabber, overList);
    EXPECT_NE(WarehousingForm->window(), MainForm);
    EXPECT_FALSE(WarehousingForm->isHidden());
    EXPECT_EQ(MainForm->BottomPanel->height(), 4);

    // Closing the floating form takes its window with it; shown again, both come back.
    WarehousingForm->hide();
    EXPECT_FALSE(WarehousingForm->window()->isVisible());
    WarehousingForm->show();
    EXPECT_TRUE(WarehousingForm->window()->isVisible());

    const QPoint overArea = MainForm->BottomPanel->mapToGlobal(QPoint(MainForm->BottomPanel->width() / 2, 2));
    grabber = StartDrag(WarehousingForm, {overArea});
    ASSERT_NE(grabber, nullptr);
    const QPoint bottomLeft = MainForm->BottomPanel->mapToGlobal(QPoint(0, MainForm->BottomPanel->height()));
    EXPECT_EQ(Preview(), QRect(bottomLeft.x(), bottomLeft.y() - MainForm->BottomDockHeight,
                               MainForm->BottomPanel->width(), MainForm->BottomDockHeight));
    Drop(grabber, overArea);
    EXPECT_EQ(WarehousingForm->parentWidget(), MainForm->BottomPanel);
    EXPECT_EQ(MainForm->BottomPanel->height(), height);
}

TEST_F(MainFrmDock, ThePreviewFollowsTheAreaUnderTheMouseAndTheCommandBarTakesNoForm)
{
    AddFolder(5, u"棚Ａ"_s);
    AddStock(u"A"_s);
    ShowMainWindow();
    ASSERT_GT(MainForm->BottomPanel->height(), 4);

    // Over an open area the rectangle is the one of the zone under the mouse.
    const QPoint inBottom(MainForm->BottomPanel->width() / 10, MainForm->BottomPanel->height() / 2);
    TRect zone;
    Tavrel::ComputeDockingRect(MainForm->BottomPanel, zone, inBottom);
    TDockGrabber* grabber = StartDrag(StockFolderForm, {MainForm->BottomPanel->mapToGlobal(inBottom)});
    ASSERT_NE(grabber, nullptr);
    EXPECT_EQ(Preview(), QRect(QPoint(zone.Left, zone.Top), QPoint(zone.Right, zone.Bottom)));

    // Over the command bar there is nothing to show, and letting go there changes nothing.
    const QPoint overBar = Centre(MainForm->ControlBar);
    QTest::mouseMove(grabber, grabber->mapFromGlobal(overBar));
    EXPECT_TRUE(Preview().isNull());
    Drop(grabber, overBar);
    EXPECT_EQ(StockFolderForm->parentWidget(), MainForm->LeftPanel);
    EXPECT_TRUE(TreeTexts().contains(u"棚Ａ"_s));
    EXPECT_GT(MainForm->LeftPanel->width(), 4);
}

// How the folder the list showed went away.
enum class Gone { FolderRowDeleted, FolderTableEmptied, FolderListUnreadable };

class MainFrmGoneFolder : public MainFrmDock, public ::testing::WithParamInterface<Gone> {};

TEST_P(MainFrmGoneFolder, ARefreshListsTheRoot)
{
    AddFolder(5, u"棚Ａ"_s);
    AddStock(u"A"_s);
    Exec(u"INSERT INTO 在庫データ (品番, 商品名, フォルダＩＤ) VALUES ('B', 'Bの名', 5)"_s);
    ShowMainWindow();
    ASSERT_TRUE(StockFolderForm->SelectFolderIDNode(nsLong(5)));
    ASSERT_GE(RowOf(u"B"_s), 0);
    ASSERT_EQ(RowOf(u"A"_s), -1);

    // Another copy of the program (a second connection to the file) removes the folder; this
    // copy reads its folder list again, as a tab switch or a folder command does.
    switch (GetParam()) {
    case Gone::FolderRowDeleted:
        Exec(u"DELETE FROM 在庫フォルダ WHERE フォルダＩＤ=5"_s);
        ASSERT_TRUE(Tavrel::GetStockFolderList(QString::fromUtf16(Tavrel::kStandardFolderSet)));
        break;
    case Gone::FolderTableEmptied:
        Exec(u"DELETE FROM 在庫フォルダ"_s);
        ASSERT_TRUE(Tavrel::GetStockFolderList(QString::fromUtf16(Tavrel::kStandardFolderSet)));
        break;
    case Gone::FolderListUnreadable:
        StockFolderList.clear();
        break;
    }
    ASSERT_EQ(SelectStockFolder.Get(), nullptr);

    MainForm->DispNewInfoMenu->trigger();
    EXPECT_GE(RowOf(u"A"_s), 0) << "the root's rows";
    EXPECT_EQ(RowOf(u"B"_s), -1);
    if (GetParam() != Gone::FolderListUnreadable) {
        EXPECT_EQ(SelectStockFolder.ID(), Tavrel::kRootFolderID);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, MainFrmGoneFolder,
                         ::testing::Values(Gone::FolderRowDeleted, Gone::FolderTableEmptied,
                                           Gone::FolderListUnreadable));

} // namespace

// The stock list's titles under the mouse: a column's edge dragged with real mouse events, and
// what is stored of it while another copy of the program changes the column settings on its
// own connection.
#include "controls/XnsGrid.h"
#include "mainwindow/MainFrm.h"
#include "model/ColumnSettings.h"
#include "model/DisplaySettingsReset.h"
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "tests/support/AnotherCopy.h"
#include "tests/support/GridDrag.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

using testing_support::InAnotherCopy;
using testing_support::MainWindowProject;

class MainFrmColumns : public MainWindowProject {
protected:
    void SetUp() override
    {
        MainWindowProject::SetUp();
        AddStock(u"B"_s);
        AddStock(u"A"_s);
        ShowMainWindow();
    }
    // The installation's column settings stored, read and shown, as after opening the project.
    void StartFromTheInstallationColumns()
    {
        ASSERT_TRUE(Tavrel::ReinitWarehousingTable());
        MainForm->StockGrid->SetColCount(Tavrel::ReadDSets(false));
        MainForm->SetTitlePart();
        MainForm->DispLatestInfo(false, false);
        ASSERT_EQ(ColOf(dfTradeName), ColOf(dfSupplier) + 1) << "商品名 right of 仕入先";
    }
    // The point exactly on the edge between 仕入先's title and 商品名's.
    static QPoint SupplierEdge()
    {
        const TRect title = MainForm->StockGrid->CellRect(ColOf(dfSupplier), 0);
        return {title.Right, (title.Top + title.Bottom) / 2};
    }
    // 表示名称, 表示, 表示順位 and 表示幅 of a column's stored row.
    QStringList StoredRow(const QString& item) const
    {
        const std::vector<QStringList> rows =
            Rows(u"SELECT 表示名称, 表示, 表示順位, 表示幅 FROM 表示設定 WHERE 項目='%1'"_s.arg(item));
        return rows.size() == 1 ? rows.front() : QStringList{u"rows: %1"_s.arg(rows.size())};
    }
    // The ranks two or more stored rows share.
    std::vector<QStringList> SharedRanks() const
    {
        return Rows(u"SELECT 表示順位 FROM 表示設定 GROUP BY 表示順位 HAVING COUNT(*) > 1"_s);
    }
    // Every stored row but 仕入先's.
    QStringList OtherRows() const
    {
        QStringList rows;
        for (const QStringList& row : Rows(u"SELECT * FROM 表示設定 WHERE 項目 <> '仕入先' ORDER BY 項目"_s))
            rows << row.join(u'|');
        return rows;
    }
    static QString Header(int id) { return MainForm->StockGrid->GetCells(ColOf(id), 0); }
};

// A press exactly on the edge between two titles sizes the column left of it: dragged right,
// the width is stored; neither that press nor a double click on the edge sorts the list or
// stores a sort. A press inside a title sorts by it (the control).
TEST_F(MainFrmColumns, APressOnATitlesEdgeSizesTheColumnAndSortsNothing)
{
    StartFromTheInstallationColumns();
    enum class Press { EdgeDragged, EdgeDoubleClicked, InsideTitle };
    const struct {
        const char* name;
        Press press;
        int widened;
        QString sort;
    } cases[] = {
        {"the edge between 仕入先 and 商品名 dragged right", Press::EdgeDragged, 30, {}},
        {"the edge double-clicked", Press::EdgeDoubleClicked, 0, {}},
        {"inside 商品名's title", Press::InsideTitle, 0, u"商品名"_s},
    };
    XnsGrid& grid = *MainForm->StockGrid;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridSortStockList = {};
        Tavrel::SetTVCondtion();
        MainForm->SetTitlePart();
        const int width = grid.ColWidths(ColOf(dfSupplier));
        const QString stored = StoredRow(u"仕入先"_s).value(3);
        switch (c.press) {
        case Press::EdgeDragged:
            testing_support::DragGridAcross(grid, SupplierEdge(), c.widened);
            break;
        case Press::EdgeDoubleClicked:
            testing_support::DoubleClickGrid(grid, SupplierEdge());
            break;
        case Press::InsideTitle: {
            const TRect title = grid.CellRect(ColOf(dfTradeName), 0);
            testing_support::DragGridAcross(grid, QPoint((title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2), 0);
            break;
        }
        }
        EXPECT_EQ(grid.ColWidths(ColOf(dfSupplier)), width + c.widened);
        EXPECT_EQ(StoredRow(u"仕入先"_s).value(3), c.widened ? QString::number(width + c.widened) : stored);
        EXPECT_EQ(GridSortStockList.FldName, c.sort);
        EXPECT_EQ(Header(dfTradeName), c.sort.isEmpty() ? u"商品名"_s : u"▽商品名"_s);
        GridSortStockList = {};
        Tavrel::GetTVCondtion();
        EXPECT_EQ(GridSortStockList.FldName, c.sort) << "as stored";
    }
}

// Another copy changes the column settings on its own connection while this copy shows the
// list; this copy then drags the right edge of 仕入先's title 30 pixels right. Only the width
// is written: the other's new name of the column, its hiding and its move stay, and no two
// rows share a rank; a width both changed takes this copy's, the later save.
TEST_F(MainFrmColumns, ADraggedWidthWritesTheWidthAlone)
{
    const QString movedLast = u"UPDATE 表示設定 SET 表示順位 = CASE WHEN 項目 = '仕入先' THEN 40 "
                              u"WHEN 表示順位 > 6 THEN 表示順位 - 1 ELSE 表示順位 END"_s;
    const struct {
        const char* name;
        QString other;
        QStringList stored; // 表示名称, 表示, 表示順位 of 仕入先; its 表示幅 is this copy's
    } cases[] = {
        {"this copy alone", {}, {u"仕入先"_s, u"1"_s, u"6"_s}},
        {"the other renamed 仕入先 「取引先」", u"UPDATE 表示設定 SET 表示名称 = '取引先' WHERE 項目 = '仕入先'"_s,
         {u"取引先"_s, u"1"_s, u"6"_s}},
        {"the other hid 仕入先", u"UPDATE 表示設定 SET 表示 = 0 WHERE 項目 = '仕入先'"_s, {u"仕入先"_s, u"0"_s, u"6"_s}},
        {"the other moved 仕入先 last", movedLast, {u"仕入先"_s, u"1"_s, u"40"_s}},
        {"both widened 仕入先: the later wins", u"UPDATE 表示設定 SET 表示幅 = 150 WHERE 項目 = '仕入先'"_s,
         {u"仕入先"_s, u"1"_s, u"6"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartFromTheInstallationColumns();
        ASSERT_EQ(StoredRow(u"仕入先"_s).value(2), u"6"_s);
        const int width = MainForm->StockGrid->ColWidths(ColOf(dfSupplier));
        if (!c.other.isEmpty())
            InAnotherCopy(c.other);
        const QStringList othersAfterTheOther = OtherRows();
        testing_support::DragGridAcross(*MainForm->StockGrid, SupplierEdge(), 30);
        EXPECT_EQ(MainForm->StockGrid->ColWidths(ColOf(dfSupplier)), width + 30) << "the list shows the dragged width";
        EXPECT_EQ(StoredRow(u"仕入先"_s), c.stored + QStringList{QString::number(width + 30)});
        EXPECT_TRUE(SharedRanks().empty());
        EXPECT_EQ(OtherRows(), othersAfterTheOther) << "the other columns as the other copy left them";
    }
}

} // namespace

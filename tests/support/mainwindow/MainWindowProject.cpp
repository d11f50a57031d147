/*
 * A test fixture that brings the program's global state to where loading a project leaves it, and
 * afterwards takes it back to empty. SetUp clears the settings, opens a project database, creates
 * the forms and then fills the global lists and selects from them; TearDown frees the forms first
 * and the data behind them after. The other methods add rows, work the main window as a user
 * would, or read back what it shows and stores. They act on the same globals, so they are meant
 * for the time between SetUp and TearDown.
 */
#include "tests/support/mainwindow/MainWindowProject.h"

#include "app/FormList.h"
#include "controls/XnsGrid.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/nsDAO.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/StockFolderFrm.h"
#include "model/FolderSetData.h"
#include "movements/HistoryDlgFrm.h"
#include "model/AnkenRecords.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/RunLog.h"
#include "model/StockData.h"
#include "model/StockFolderList.h"
#include "model/TVRegIni.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

namespace testing_support {

void MainWindowProject::SetUp()
{
    // Cleared here as well as in TearDown, so that settings left by a run that broke off do not
    // reach this test. SelectProject depends on it, as it expects to find exactly one project.
    ClearSettings();
    project_.emplace();
    ASSERT_TRUE(project_->IsOpen());
    Tavrel::CreateForms();

    SelectProject(project_->Folder(), Symbol(), QStringLiteral("主画面試験"));
    // The assertions inside SelectProject return only from that function, so its failure has to be
    // asked for here before the lists are read.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(Tavrel::ReadOSets(false), 0);
    ASSERT_TRUE(Tavrel::GetFolderSetList());
    SelectFolderSet = Tavrel::GetFolderSetDataFromID(QString::fromUtf16(Tavrel::kStandardFolderSet));
    ASSERT_TRUE(Tavrel::GetStockFolderList(QString::fromUtf16(Tavrel::kStandardFolderSet)));
    // The selection refers to an element of StockFolderList, so it is made only after the list has
    // been read.
    SelectStockFolder.Set(&StockFolderList[0]);
    Stock.clear();
    AllSSList.clear();
    AllWSList.clear();
    Stock.LoadLastGoodsTurn();
    LogTempFile = Tavrel::GetTimpFilePath();
    // The first opening's full read is a test of its own.
    RateInf.STOCKREMAINFIXED = true;

    // Picture 0 becomes the mark for on and picture 1 the mark for off. The ids come from this
    // grid, so they are fetched again in each SetUp, after the forms have been made anew.
    TBitmap picture;
    MainForm->ChkImgList.GetBitmap(0, picture);
    MainForm->CheckOnImageId = MainForm->StockGrid->LoadBitmapObject(picture);
    MainForm->ChkImgList.GetBitmap(1, picture);
    MainForm->CheckOffImageId = MainForm->StockGrid->LoadBitmapObject(picture);
    MainForm->SetTitlePart();
}

void SelectProject(const QString& folder, const QString& symbol, const QString& name)
{
    ClsAnkenData record;
    record.symbol = symbol;
    record.NAME = name;
    record.DIR = folder;
    ASSERT_TRUE(Tavrel::RefAnken(&record));
    ASSERT_TRUE(Tavrel::GetAnkenList(AnkenList));
    ASSERT_EQ(AnkenList.size(), 1u);
    // Taken from the list that was read back and not from the local record, which is gone when
    // this function returns. The pointer holds only as long as AnkenList is left unchanged.
    SelectAnken = &AnkenList[0];

    // What loading a project fills, in its order.
    Tavrel::GetTVCondtion();
    ASSERT_GT(Tavrel::ReadDSets(false), 0);
}

void MainWindowProject::TearDown()
{
    // TearDown also runs after a SetUp that stopped early, when the forms may not have been
    // created yet.
    if (MainForm && MainForm->isVisible()) {
        // The handler is taken off before the window goes, so that no question about closing can
        // come up during the clean-up.
        MainForm->OnCloseQuery = nullptr;
        MainForm->hide();
    }
    // The forms go before the lists, the selections and the database, so that none of them is left
    // showing data that has been cleared.
    Tavrel::FreeForms();
    Stock.clear();
    AllSSList.clear();
    AllWSList.clear();
    Sales.clear();
    Tavrel::DeleteLogFile();
    // Selections are dropped before the lists they point into, here and for the folder set and the
    // project below.
    SelectStockFolder.Clear();
    StockFolderList.clear();
    SelectFolderSet = nullptr;
    FolderSetList.clear();
    SelectAnken = nullptr;
    AnkenList.clear();
    RateInf = RateStru{};
    ColorInf = ColorStru{};
    GridSortStockList = GridSortStru{};
    project_.reset();
    ClearSettings();
}

void MainWindowProject::AddStock(const QString& goods, const QString& columns, const QString& values) const
{
    // The extra columns and values get a leading comma only when given. Goods A1 with 在庫数 and 5
    // gives the values 'A1', 'A1の名', 0, 5. Both strings go into the statement as they are, so the
    // caller quotes texts and keeps the two in the same order.
    Exec(QStringLiteral("INSERT INTO 在庫データ (品番, 商品名, フォルダＩＤ%1) VALUES ('%2', '%2の名', 0%3)")
             .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columns, goods,
                  values.isEmpty() ? QString() : QStringLiteral(", ") + values));
}

void MainWindowProject::AddShipment(const QString& goods, double count) const
{
    // Static, so the numbers go on through all tests of the process and no ID is used twice. The
    // stock row is not changed by the shipment.
    static int id = 0;
    Exec(QStringLiteral("INSERT INTO 販売データ (品番, ID, 出庫数, 販売日, 時刻, 種別) "
                        "VALUES ('%1', 'MS%2', %3, '2026/06/01', '120000', 2)")
             .arg(goods)
             .arg(++id)
             .arg(count));
}

void MainWindowProject::ShowMainWindow()
{
    MainForm->show();
    // The folder panel's selection fills the list; the root is selected here already.
    MainForm->DispLatestInfo(false, false);
    Settle();
}

void MainWindowProject::ShowColumns(const std::vector<int>& ids)
{
    // All columns are hidden first, then the named ones get ranks in the order given, and the
    // hidden ones continue the count so that no rank occurs twice. With five columns and ids 3 and
    // 1, column 3 gets rank 1, column 1 rank 2, and 0, 2 and 4 get 3 to 5. The ids index DSets
    // directly and must lie within it.
    for (DFldStru& entry : DSets)
        entry.IsDisp = false;
    int rank = 1;
    for (const int id : ids) {
        DSets[static_cast<std::size_t>(id)].IsDisp = true;
        DSets[static_cast<std::size_t>(id)].DispRank = rank++;
    }
    for (DFldStru& entry : DSets)
        if (!entry.IsDisp)
            entry.DispRank = rank++;
    Tavrel::SetColFromDSets();
    MainForm->SetTitlePart();
}

void MainWindowProject::SelectNewFolder(int id, const QString& virtualSearchId)
{
    ClsStockFolderData folder;
    folder.ID = id;
    folder.NAME = QStringLiteral("フォルダ%1").arg(id);
    folder.VIRTUAL = virtualSearchId;
    folder.FSID = SelectFolderSet ? SelectFolderSet->FSID : QString();
    StockFolderList.push_back(folder);
    // Selected after the append and from the list's own element, since the local folder ends with
    // this function. The folder exists in memory only; no row is stored for it.
    SelectStockFolder.Set(&StockFolderList.back());
}

void MainWindowProject::StoreShelfFolder() const
{
    // Leaves the shelf as the only stored folder. Its ID 5 and its name 棚 are what
    // ExpectShelfFolderGone looks for, so the two methods must change together.
    Exec(QStringLiteral("DELETE FROM 在庫フォルダ"));
    Exec(QStringLiteral("INSERT INTO 在庫フォルダ (フォルダＩＤ, 名称, PARENT, RANK, OPEN, FSID) VALUES (5, '棚', 0, 1, 0, '%1')")
             .arg(QString::fromUtf16(Tavrel::kStandardFolderSet)));
    ASSERT_TRUE(Tavrel::GetStockFolderList(QString::fromUtf16(Tavrel::kStandardFolderSet)));
}

QString MainWindowProject::TreeFolders()
{
    QStringList names;
    for (QTreeWidgetItemIterator it(StockFolderForm->StockTreeView); *it; ++it)
        names << (*it)->text(0);
    return names.join(QLatin1Char(' '));
}

void MainWindowProject::ExpectShelfFolderGone()
{
    EXPECT_FALSE(TreeFolders().contains(QStringLiteral("棚"))) << TreeFolders().toStdString();
    EXPECT_EQ(Tavrel::GetStockFolderDataFromID(5), nullptr);
}

void MainWindowProject::ReopenDataBase() const
{
    ASSERT_TRUE(Tavrel::OpenDataBase(project_->DataBasePath()));
}

std::unique_ptr<void, void (*)(void*)> MainWindowProject::OpenCopyIn(const QString& folder) const
{
    const QString copy = folder + QStringLiteral("/tvpro.mdb");
    // Closed before copying, so that the file is not copied while this connection has it open.
    // These checks do not stop the method, because it has to return the guard that brings the
    // project's own file back.
    EXPECT_TRUE(Tavrel::CloseDataBase());
    EXPECT_TRUE(QFile::copy(project_->DataBasePath(), copy));
    EXPECT_TRUE(Tavrel::OpenDataBase(copy));
    // Limits SQLite's page cache to 8 pages, so that little of the copy stays in memory and larger
    // reads have to go to its file.
    project_->Execute(QStringLiteral("PRAGMA cache_size=8"));
    // The guard carries the project itself: it reopens the project's own file.
    return {const_cast<MainWindowProject*>(this), [](void* self) {
                static_cast<void>(Tavrel::CloseDataBase()); // the own file is opened either way
                static_cast<const MainWindowProject*>(self)->ReopenDataBase();
            }};
}

QString MainWindowProject::HistoryTotal(THistoryDlgForm& form, OFldDef id)
{
    // A column counts as shown when its GridCol is above 0. The grid is scrolled to it and painted
    // at once by grab() before row 1 is read, so the result does not wait for the event loop.
    for (const DFldStru& column : form.HistoryColumns)
        if (column.FieldID == id && column.GridCol > 0) {
            form.ShipmentGrid->SetLeftCol(column.GridCol);
            form.ShipmentGrid->grab();
            return form.ShipmentGrid->ReadCell(1, column.GridCol);
        }
    return QStringLiteral("<hidden>");
}

int MainWindowProject::RowOf(const QString& goods)
{
    return MainForm->GetRowFromGoodsTurn(goods);
}

int MainWindowProject::ColOf(int id)
{
    return DSets[static_cast<std::size_t>(id)].GridCol;
}

void MainWindowProject::SelectRows(int first, int last)
{
    XnsGrid* grid = MainForm->StockGrid;
    grid->SetRow(first);
    // The block leaves out column 0 and reaches to the last column. It is set after the current
    // row, so that the whole range is what remains selected.
    grid->SetSelection({1, first, grid->ColCount() - 1, last});
}

void MainWindowProject::SelectNode(int folderID)
{
    TStockTreeView* const tree = StockFolderForm->StockTreeView;
    for (QTreeWidgetItem* node : tree->AllNodes())
        if (TStockTreeView::FolderID(node) == folderID)
            tree->SetSelected(node);
    // The folder is chosen through the tree and the global selection is expected to follow. An ID
    // without a node changes nothing in the tree, and the assertions below then report it unless
    // that folder was selected already.
    Settle();
    ASSERT_NE(SelectStockFolder.Get(), nullptr);
    ASSERT_EQ(SelectStockFolder.Get()->ID.value, folderID);
}

void MainWindowProject::EmptyTrashFromTheMenu()
{
    SelectNode(kTrashFolderID);
    // The menu is not opened here, so the signal it would send is sent by hand for its items to be
    // brought up to date. The check after it matters because a disabled action ignores trigger().
    MainForm->SettingMenu->aboutToShow();
    ASSERT_TRUE(MainForm->VoidTrushBoxMenu->isEnabled());
    MainForm->VoidTrushBoxMenu->trigger();
}

void MainWindowProject::ClickCell(int col, int row, Qt::KeyboardModifiers modifiers)
{
    XnsGrid* grid = MainForm->StockGrid;
    // Scrolled into view first, as a person would.
    if (const TRect shown = grid->CellRect(col, row); shown.Bottom == 0 || shown.Bottom > grid->viewport()->height())
        grid->SetTopRow(row);
    // Read again, because scrolling moves the cell. The click goes to its middle: edges at 40 and
    // 100 give x = 70.
    const TRect cell = grid->CellRect(col, row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                      QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
}

void MainWindowProject::Settle(int milliseconds)
{
    QTest::qWait(milliseconds);
}

QString MainWindowProject::StoredFolders() const
{
    QStringList out;
    // Ordered by goods, so the text can be compared as a whole: two goods in folders 0 and 5 read
    // "A0001:0 A0002:5".
    for (const QStringList& row : Rows(QStringLiteral("SELECT 品番, フォルダＩＤ FROM 在庫データ ORDER BY 品番")))
        out << row.join(u':');
    return out.join(u' ');
}

void MainWindowProject::Scan(const QString& code)
{
    MainForm->BarCodeEdit->setFocus();
    // With the old code selected, the first key typed replaces it, so scans can follow one another
    // without clearing the field.
    MainForm->BarCodeEdit->selectAll();
    QTest::keyClicks(MainForm->BarCodeEdit, code);
    QTest::keyClick(MainForm->BarCodeEdit, Qt::Key_Return);
}

void MainWindowProject::Type(QWidget* control, const QString& text)
{
    control->setFocus();
    // Only line edits and plain text fields are emptied first. In another kind of control the keys
    // are added to whatever it holds.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->clear();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->clear();
    QTest::keyClicks(control, text);
}

void MainWindowProject::ClearSettings()
{
    TVRegItems items;
    QStringList sections;
    // The names are collected first and erased afterwards, so the list being walked does not
    // change under the loop.
    items.ReadSections(sections);
    for (const QString& section : sections)
        items.EraseSection(section);
    TVRegIni ini;
    ini.EraseSection(u"STANDARD");
    ini.EraseSection(u"RUNNING_COPIES"); // the marks of the copies that opened a project
    ini.EraseSection(u"SYSTEM_SETTING");
}

} // namespace testing_support

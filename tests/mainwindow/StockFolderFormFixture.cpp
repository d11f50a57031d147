/*
 * Runs the real folder panel against a project database and lets a test compare what is stored
 * with what is shown. The constructor points the program's globals at a test project and hooks the
 * stock list's refresh; the destructor puts the globals back. A test first writes rows with the
 * Add methods, then calls Load, which reads them into the global lists and fills the panel. After
 * that, mouse clicks and prepared dialog answers drive the panel, and Shape, StoredFolders and the
 * recorded refreshes show the result. Rows added after Load reach the table but not the lists
 * already read.
 */
#include "tests/mainwindow/StockFolderFormFixture.h"

#include "foundation/setFolderNameFrm.h"
#include "model/FolderSetData.h"
#include "model/SrchCondTable.h"
#include "model/StockFolderList.h"

#include <QTest>

#include <functional>

namespace mainwindow_testing {

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Refresh; it makes
// failed comparisons readable.
void PrintTo(const Refresh& refresh, std::ostream* out)
{
    *out << '{' << refresh.folder << ", " << refresh.condition.toStdString() << ", " << refresh.goodsTurn.toStdString()
         << '}';
}

void PrintTo(const AskedName& asked, std::ostream* out)
{
    *out << '{' << asked.caption.toStdString() << ", " << asked.message.toStdString() << ", "
         << asked.item.toStdString() << ", " << asked.initial.toStdString() << ", " << asked.maxLength << '}';
}

StockFolderFormFixture::StockFolderFormFixture()
    : links_(Tavrel::SetMainListLinks, Tavrel::MainListLinks{[this](bool, bool) {
                 // Folder and condition are read at the moment of the refresh. A null ID is
                 // recorded as 0, which is how tests name the root, and no selection as -1. The
                 // record is made before onRefresh_ runs, so a refresh that fails there is still
                 // listed.
                 const ClsStockFolderData* folder = SelectStockFolder.Get();
                 refreshes_.push_back({folder ? (folder->ID.IsNull() ? 0 : folder->ID.value) : -1,
                                       Tavrel::GetNowSrchCondID(), Srchs.GoodsTurn});
                 if (onRefresh_)
                     onRefresh_();
             },
                                                                 {}})
{
    anken_.symbol = QStringLiteral("TEST");
    anken_.NAME = QStringLiteral("試験案件");
    anken_.DIR = project_.Folder();
    savedAnken_ = std::exchange(SelectAnken, &anken_);
    savedSets_ = FolderSetList;
    savedSelectedSet_ = SelectFolderSet;
    FolderSetList.clear();
    SelectFolderSet = nullptr;
    // The panel is made last, when the globals already describe the test project.
    panel_ = std::make_unique<::TStockFolderForm>();
}

StockFolderFormFixture::~StockFolderFormFixture()
{
    // The panel goes first, while the globals still point at the project it was made for.
    panel_.reset();
    SelectAnken = savedAnken_;
    FolderSetList = savedSets_;
    SelectFolderSet = savedSelectedSet_;
}

void StockFolderFormFixture::SetUp()
{
    // A fatal failure in SetUp keeps the test body from running without a project.
    ASSERT_TRUE(project_.IsOpen());
}

void StockFolderFormFixture::AddSet(const QString& fsid, const QString& name, int rank) const
{
    Exec(QStringLiteral("INSERT INTO フォルダセット (FSID,NAME,RANK,FOLDERID) VALUES ('%1','%2',%3,0)").arg(fsid, name).arg(rank));
}

void StockFolderFormFixture::AddFolder(int id, const QString& name, int parent, int rank, int open,
                                       const QString& searchId, const QString& fsid) const
{
    // Each arg call fills the lowest number left, so the calls must keep the order of the markers;
    // the last one fills %6 and %7 together. NULL is written without quotes, since a quoted one
    // would be a text.
    Exec(QStringLiteral("INSERT INTO 在庫フォルダ (フォルダＩＤ,名称,PARENT,RANK,OPEN,VIRTUAL,FSID) VALUES (%1,'%2',%3,%4,%5,%6,'%7')")
             .arg(id)
             .arg(name)
             .arg(parent)
             .arg(rank)
             .arg(open)
             .arg(searchId.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(searchId), fsid));
}

void StockFolderFormFixture::AddStock(const QString& goods, int folder) const
{
    // The goods number is used twice: A1 gets the name A1の名.
    Exec(QStringLiteral("INSERT INTO 在庫データ (品番, 商品名, フォルダＩＤ) VALUES ('%1', '%1の名', %2)").arg(goods).arg(folder));
}

void StockFolderFormFixture::Refuse(const QString& kind, const QString& table) const
{
    // The name holds just the kind, as in refuse_INSERT, so a project can have one such trigger
    // per kind. It fires per row: a DELETE that matches no row still succeeds.
    Exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(kind, table));
}

void StockFolderFormFixture::Load(const QString& savedSet, std::optional<int> savedFolder)
{
    // The sets must be read before one can be looked up, and the folders are read for the set
    // found.
    ASSERT_TRUE(Tavrel::GetFolderSetList());
    SelectFolderSet = Tavrel::GetFolderSetDataFromID(savedSet);
    ASSERT_NE(SelectFolderSet, nullptr);
    ASSERT_TRUE(Tavrel::GetStockFolderList(SelectFolderSet->FSID));
    SelectStockFolder.Set(&StockFolderList.front());
    panel_->show();
    panel_->MakeFolderSetTab();
    panel_->MakeProjectTree();
    panel_->SelectFolderSetTab(SelectFolderSet->FSID);
    // Without a saved folder, or when its node is not found, the root is selected.
    if (!panel_->SelectFolderIDNode(savedFolder ? nsLong(*savedFolder) : nsLong()))
        panel_->SelectRootNode();
}

QTreeWidgetItem* StockFolderFormFixture::Node(int folderId) const
{
    // The root is found as 0 and the trash box as 999999; an unknown ID gives null.
    for (QTreeWidgetItem* node : panel_->StockTreeView->AllNodes())
        if (TStockTreeView::FolderID(node) == folderId)
            return node;
    return nullptr;
}

QString StockFolderFormFixture::Shape() const
{
    const std::function<QString(const QTreeWidgetItem*)> shape = [&](const QTreeWidgetItem* node) {
        QString text = node->text(0);
        if (node == panel_->StockTreeView->currentItem())
            text += u'*';
        // A node without children returns here, so it never gets a plus or brackets, even when it
        // is marked expanded.
        if (node->childCount() == 0)
            return text;
        if (node->isExpanded())
            text += u'+';
        QStringList children;
        for (int i = 0; i < node->childCount(); ++i)
            children << shape(node->child(i));
        return text + u'[' + children.join(u' ') + u']';
    };
    QStringList top;
    for (int i = 0; i < panel_->StockTreeView->topLevelItemCount(); ++i)
        top << shape(panel_->StockTreeView->topLevelItem(i));
    return top.join(u' ');
}

QStringList StockFolderFormFixture::StoredFolders(const QString& fsid) const
{
    QStringList folders;
    for (const QStringList& row :
         Rows(QStringLiteral("SELECT フォルダＩＤ,名称,PARENT,RANK,OPEN FROM 在庫フォルダ WHERE FSID='%1' ORDER BY RANK").arg(fsid)))
        folders << row.join(u':');
    return folders;
}

QString StockFolderFormFixture::FolderOfStock(const QString& goods) const
{
    // The stock row must exist, since the first row is read unchecked.
    return Rows(QStringLiteral("SELECT フォルダＩＤ FROM 在庫データ WHERE 品番='%1'").arg(goods))[0][0];
}

void StockFolderFormFixture::ClickNode(QTreeWidgetItem* node) const
{
    TStockTreeView* tree = panel_->StockTreeView;
    // The item is scrolled into view first, because its rectangle is in viewport coordinates and
    // the click must land inside the viewport.
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

void StockFolderFormFixture::RightClickNode(QTreeWidgetItem* node) const
{
    TStockTreeView* tree = panel_->StockTreeView;
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualItemRect(node).center());
}

void StockFolderFormFixture::RightClickEmptySpace() const
{
    TStockTreeView* tree = panel_->StockTreeView;
    // The point is five pixels above the lower edge, which is empty as long as the nodes do not
    // fill the panel.
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, QPoint(10, tree->viewport()->height() - 5));
}

void StockFolderFormFixture::AnswerName(testing_support::ScriptedModal& modal, std::optional<QString> answer)
{
    // The handler runs later, when the dialog opens, so it keeps its own copy of the answer. It
    // records the fields before typing, so that the initial text is the panel's and not the
    // answer.
    modal.On<TsetFolderNameForm>([this, answer](TsetFolderNameForm& form) {
        asked_.push_back({form.Caption(), form.MessageLabel->Caption(), form.InputItemLabel->Caption(),
                          form.FolderNameEdit->Text(), form.FolderNameEdit->maxLength()});
        if (!answer) {
            form.CancelBtn->click();
            return;
        }
        form.FolderNameEdit->SetText(*answer);
        form.ShipmentChangeBtn->click();
    });
}

QPoint StockFolderFormFixture::TabCenter(int index) const
{
    return panel_->FolderSetTabControl->tabRect(index).center();
}

} // namespace mainwindow_testing

/*
 * Keeps the folder set tabs, the folder tree and the shared selections SelectFolderSet and
 * SelectStockFolder in step. Choosing a tab selects its set, reads that set's folders, rebuilds
 * the tree and selects the root; selecting a node then sets the current folder, loads its search
 * condition and refreshes the stock list. The order matters, since the read takes its set from
 * SelectFolderSet and nodes can be looked up only in the rebuilt tree. The popup handlers show or
 * hide commands according to the selected set and folder.
 */
#include "mainwindow/StockFolderFrm.h"

#include "foundation/nsLib.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/SearchFrm.h"
#include "model/Globals.h"
#include "model/MainListLinks.h"
#include "model/SrchCondTable.h"
#include "model/StockFolderList.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Trim.h"

#include <QAction>
#include <QMenu>

TStockFolderForm* StockFolderForm = nullptr;

TStockFolderForm::TStockFolderForm(QWidget* parent) : TForm(parent)
{
    BuildControls();
}

UnicodeString TStockFolderForm::SelectedSetID() const
{
    // With no set selected the standard one stands in, so callers get a usable ID without testing
    // for null.
    return SelectFolderSet ? SelectFolderSet->FSID : UnicodeString::fromUtf16(Tavrel::kStandardFolderSet);
}

bool TStockFolderForm::StandardSetSelected() const
{
    return SelectedSetID() == Tavrel::kStandardFolderSet;
}

ClsStockFolderData* TStockFolderForm::getDataFromFolderID(nsLong folderId) const
{
    // A null ID counts as the root folder here, whereas SelectFolderIDNode refuses it.
    return Tavrel::GetStockFolderDataFromID(folderId.IsNull() ? Tavrel::kRootFolderID : folderId.value);
}

QTreeWidgetItem* TStockFolderForm::FindNode(int32_t folderId) const
{
    for (QTreeWidgetItem* node : StockTreeView->AllNodes())
        if (TStockTreeView::FolderID(node) == folderId)
            return node;
    return nullptr;
}

bool TStockFolderForm::IsTrashNode(const QTreeWidgetItem* node) const
{
    // The test for null matters while trashNode_ is itself null: without it a null node would pass
    // for the trash box.
    return node && node == trashNode_;
}

void TStockFolderForm::MakeFolderSetTab()
{
    FolderSetTabControl->Clear();
    for (const ClsFolderSetData& set : FolderSetList)
        FolderSetTabControl->AddSetTab(set.NAME, set.FSID);
}

int TStockFolderForm::StandardTabIndex() const
{
    for (int i = 0; i < FolderSetTabControl->count(); ++i)
        if (FolderSetTabControl->SetID(i) == Tavrel::kStandardFolderSet)
            return i;
    return FolderSetTabControl->count() > 0 ? 0 : -1;
}

void TStockFolderForm::ReadFolders()
{
    // A failed read is only reported; the callers still go on to rebuild the tree.
    if (!Tavrel::GetStockFolderList(SelectedSetID()))
        nsLib::ErrMsgBox(this, u"フォルダの一覧を読み込めませんでした。");
}

void TStockFolderForm::ShowFolderSet(int tabIndex)
{
    // StandardTabIndex gives -1 when there are no tabs, and then nothing changes.
    if (tabIndex < 0)
        return;
    // SetTabIndex does not raise the strip's OnChange, so switching the tab here cannot start a
    // second round of loading. SelectFolderSet must be set before ReadFolders, which asks
    // SelectedSetID which set to read.
    FolderSetTabControl->SetTabIndex(tabIndex);
    SelectFolderSet = Tavrel::GetFolderSetDataFromID(FolderSetTabControl->SetID(tabIndex));
    ReadFolders();
    MakeProjectTree();
    SelectRootNode();
}

bool TStockFolderForm::SelectFolderSetTab(const UnicodeString& folderSetId)
{
    for (int i = 0; i < FolderSetTabControl->count(); ++i)
        if (FolderSetTabControl->SetID(i) == folderSetId) {
            ShowFolderSet(i);
            return true;
        }
    // An unknown set still leaves a usable panel, showing the standard set; the false result tells
    // the caller that its own choice was not found.
    ShowFolderSet(StandardTabIndex());
    return false;
}

bool TStockFolderForm::SelectFolderIDNode(nsLong folderId)
{
    if (folderId.IsNull())
        return false;
    // When the folder has no node the present selection stays, unlike ReloadFolders, which falls
    // back to the root.
    QTreeWidgetItem* node = FindNode(folderId.value);
    if (!node)
        return false;
    StockTreeView->SetSelected(node);
    return true;
}

void TStockFolderForm::SelectRootNode()
{
    if (StockTreeView->topLevelItemCount() > 0)
        StockTreeView->SetSelected(StockTreeView->topLevelItem(0));
}

void TStockFolderForm::ReloadFolders(int32_t folderId)
{
    // The folder travels through the rebuild as an ID and its node is looked up afterwards,
    // because a node pointer taken earlier would belong to the old tree.
    ReadFolders();
    MakeProjectTree();
    if (QTreeWidgetItem* node = FindNode(folderId))
        StockTreeView->SetSelected(node);
    else
        SelectRootNode();
}

void TStockFolderForm::ShowStoredFolders()
{
    // The ID is copied out before the reload starts, so the lookup afterwards does not depend on
    // the old folder record.
    ReloadFolders(SelectStockFolder.IsSelected() ? SelectStockFolder.ID() : Tavrel::kRootFolderID);
}

void TStockFolderForm::StockTreeViewChange(QTreeWidgetItem* node)
{
    // The tree reports a null node when nothing is current any more; the folder selected before
    // then stays selected.
    if (!node)
        return;
    SelectStockFolder.Set(Tavrel::GetStockFolderDataFromID(TStockTreeView::FolderID(node)));
    // A failure here used to be swallowed, leaving the previous folder's rows listed under
    // the newly selected folder; the person is told instead.
    try {
        static_cast<void>(Tavrel::GetSrchCondTblFromDB(Tavrel::GetNowSrchCondID())); // a failed read is reported by the list
        Tavrel::DispLatestInfo(false, false);
        // The commands follow the folder: a virtual one takes no new stock.
        if (MainForm)
            MainForm->UpdateSrchCondDisp();
        if (SearchForm)
            SearchForm->UpdateSrchCondDisp(false);
    } catch (const Exception& e) {
        nsLib::ErrMsgBox(this, u"フォルダ[%s]の在庫一覧の読み込みに失敗しました\n%s", node->text(0), e.Message);
    } catch (const std::exception& e) {
        nsLib::ErrMsgBox(this, u"フォルダ[%s]の在庫一覧の読み込みに失敗しました\n%s", node->text(0),
                         UnicodeString::fromLocal8Bit(e.what()));
    }
}

void TStockFolderForm::StockTreeViewRightPress(QTreeWidgetItem* node, const QPoint& globalPos)
{
    // A press on the empty area below the nodes arrives as null and gets the root's menu.
    if (!node || node == rootNode_) {
        RootNodeMenu->popup(globalPos);
        return;
    }
    if (IsTrashNode(node)) {
        TrushBoxMenu->popup(globalPos);
        return;
    }
    // A node whose ID finds no folder record gets no menu.
    if (Tavrel::GetStockFolderDataFromID(TStockTreeView::FolderID(node)))
        FolderNodeMenu->popup(globalPos);
}

void TStockFolderForm::RootNodeMenuPopup()
{
    // AskNewFolder refuses a real folder outside the standard set as well; hiding the command
    // spares the user a click without effect.
    NewFolderMenu->setVisible(StandardSetSelected());
}

void TStockFolderForm::FolderNodeMenuPopup()
{
    NewFolderFromFolderMenu->setVisible(StandardSetSelected());
    const ClsStockFolderData* folder = SelectStockFolder.Get();
    // A folder is virtual when VIRTUAL holds more than blanks: a value of two spaces trims to
    // empty and hides the command.
    VirtualSrchCondMenu->setVisible(folder && !vcl::Trim(folder->VIRTUAL).isEmpty());
}

void TStockFolderForm::FolderSetPopupMenuPopup()
{
    // The standard set is offered neither renaming nor deletion; StandardTabIndex and
    // SelectedSetID fall back on it.
    const bool other = !StandardSetSelected();
    ChangeFolderSetNameMenu->setVisible(other);
    DeleteTabMenu->setVisible(other);
}

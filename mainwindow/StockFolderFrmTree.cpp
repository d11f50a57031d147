// The folder tree: building it from StockFolderList, writing it back, and the four buttons
// that move the selected folder.
#include "mainwindow/StockFolderFrm.h"

#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/StockFolderList.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Trim.h"

namespace {

// A search condition made only of blanks counts as none, so such a folder is drawn as a real one.
bool IsVirtual(const ClsStockFolderData& folder)
{
    return !vcl::Trim(folder.VIRTUAL).isEmpty();
}

// Walks up from `node` to the top. A node counts as within itself, which also stops a folder that
// names itself as parent.
bool IsWithin(const QTreeWidgetItem* node, const QTreeWidgetItem* ancestor)
{
    for (; node; node = node->parent())
        if (node == ancestor)
            return true;
    return false;
}

} // namespace

// The two stored pointers refer to nodes that ClearNodes deletes, so they are reset with them;
// other methods compare nodes against them.
void TStockFolderForm::ClearAllNodes()
{
    StockTreeView->ClearNodes();
    rootNode_ = nullptr;
    trashNode_ = nullptr;
}

// Rebuilds the tree and selects the current folder again. If that folder has no node, the first
// top-level node is taken, and with an empty tree nothing is selected. MakeProjectTree's Quiet
// scope has ended by then, so the selection needs its own to raise no OnChange.
void TStockFolderForm::RefillTree()
{
    MakeProjectTree();
    const ClsStockFolderData* folder = SelectStockFolder.Get();
    QTreeWidgetItem* node = FindNode(folder && !folder->ID.IsNull() ? folder->ID.value : Tavrel::kRootFolderID);
    if (!node && StockTreeView->topLevelItemCount() > 0)
        node = StockTreeView->topLevelItem(0);
    const TStockTreeView::Quiet quiet(*StockTreeView);
    StockTreeView->SetSelected(node);
}

// Builds the tree in two passes: first each folder goes directly under the root, then each moves
// under its parent. A single pass would fail where a child stands before its parent in the list.
// While the form is hidden, the existing nodes are left as they are.
void TStockFolderForm::MakeProjectTree()
{
    if (isHidden())
        return;
    ClearAllNodes();
    const TStockTreeView::Quiet quiet(*StockTreeView);
    rootNode_ = StockTreeView->AddNode(nullptr, SelectAnken ? SelectAnken->NAME : UnicodeString(),
                                       Tavrel::kRootFolderID, 0, 0);
    std::vector<QTreeWidgetItem*> folderNodes;
    // Entry 0 is skipped because the root node above already stands for it.
    for (size_t i = 1; i < StockFolderList.size(); ++i) {
        const ClsStockFolderData& folder = StockFolderList[i];
        if (!folder.ID.IsNull() && folder.ID.value == kTrashFolderID)
            continue;
        const bool virtualFolder = IsVirtual(folder);
        folderNodes.push_back(StockTreeView->AddNode(rootNode_, folder.NAME, folder.ID.IsNull() ? 0 : folder.ID.value,
                                                     virtualFolder ? 5 : 1, virtualFolder ? 6 : 2));
    }
    // Added after the folders so that it is the root's last child. SaveFolderInfo stops at it and
    // DownBtnClick relies on it being last.
    if (const ClsStockFolderData* trash = Tavrel::GetStockFolderDataFromID(kTrashFolderID))
        trashNode_ = StockTreeView->AddNode(rootNode_, trash->NAME, kTrashFolderID, 3, 3);
    rootNode_->setExpanded(true);

    // Folders go under their parents; one whose parent no longer exists stays under the root.
    for (QTreeWidgetItem* node : folderNodes) {
        const ClsStockFolderData* folder = Tavrel::GetStockFolderDataFromID(TStockTreeView::FolderID(node));
        if (!folder || folder->PARENT.IsNull() || folder->PARENT.value == 0)
            continue;
        // The node list is taken afresh for each folder, as earlier moves have changed the tree.
        // If 7 and 8 name each other as parent, 7 goes under 8; then 8 finds its target 7 inside
        // itself and stays under the root. Moved folders are appended, so siblings keep the order
        // of the list.
        for (QTreeWidgetItem* target : StockTreeView->AllNodes())
            if (TStockTreeView::FolderID(target) == folder->PARENT.value) {
                // Parents that name each other cannot put a folder inside itself.
                if (!IsWithin(target, node))
                    StockTreeView->MoveNode(node, target, target->childCount());
                break;
            }
    }
    SetFolderOpenClose();
}

// Applies the stored open state to the folders. A null OPEN, or a node without folder data, counts
// as closed; the root is left expanded as MakeProjectTree set it.
void TStockFolderForm::SetFolderOpenClose()
{
    for (QTreeWidgetItem* node : StockTreeView->AllNodes()) {
        if (node == rootNode_ || node == trashNode_)
            continue;
        const ClsStockFolderData* folder = Tavrel::GetStockFolderDataFromID(TStockTreeView::FolderID(node));
        node->setExpanded(folder && !folder->OPEN.IsNull() && folder->OPEN.value != 0);
    }
}

// Writes the tree's order, open state and nesting into StockFolderList, then stores the list for
// the selected set. The ranks run through all levels in display order: A with child A1, followed
// by B, gives 1, 2 and 3.
bool TStockFolderForm::SaveFolderInfo()
{
    int rank = 0;
    for (QTreeWidgetItem* node : StockTreeView->AllNodes()) {
        if (node == rootNode_)
            continue;
        // Stopping is enough here, since the trash box comes after the folders. Without a trash
        // node the loop simply runs to the end.
        if (node == trashNode_)
            break;
        ++rank;
        ClsStockFolderData* folder = Tavrel::GetStockFolderDataFromID(TStockTreeView::FolderID(node));
        if (!folder)
            continue;
        folder->RANK = rank;
        // A node without children is never open, as the tree control of the platform has it.
        folder->OPEN = node->isExpanded() && node->childCount() > 0 ? 1 : 0;
        // A folder directly under the root has level 1 and stores parent 0, which MakeProjectTree
        // reads back as staying under the root.
        folder->PARENT = TStockTreeView::Level(node) >= 2 ? TStockTreeView::FolderID(node->parent()) : 0;
    }
    return Tavrel::SaveStockFolderList(SelectedSetID());
}

// Saves the tree, or on failure reports the reason and reloads the folders with the same folder ID
// selected, falling back to the root. False tells the caller that the nodes may have been
// replaced.
bool TStockFolderForm::SaveFolderInfoOrReload()
{
    const vcl::FailureWatch failure;
    if (SaveFolderInfo())
        return true;
    nsLib::FailureMsgBox(this, u"フォルダ情報の保存に失敗しました", failure.Reason());
    const QTreeWidgetItem* selected = StockTreeView->Selected();
    ReloadFolders(selected ? TStockTreeView::FolderID(selected) : Tavrel::kRootFolderID);
    return false;
}

// The parent is expanded before saving, so the moved folder stays visible and the parent is stored
// as open. Callers must not use their node pointers afterwards, because a failed save reloads the
// folders.
void TStockFolderForm::MoveFolderNode(QTreeWidgetItem* node, QTreeWidgetItem* parent, int index)
{
    StockTreeView->MoveNode(node, parent, index);
    parent->setExpanded(true);
    SaveFolderInfoOrReload();
}

// Gives null for no selection, the root, the trash box or any other top-level node, so the buttons
// can use parent() without checking it.
QTreeWidgetItem* TStockFolderForm::SelectedFolderNode() const
{
    QTreeWidgetItem* node = StockTreeView->Selected();
    return node && node != rootNode_ && node != trashNode_ && node->parent() ? node : nullptr;
}

void TStockFolderForm::UpBtnClick(QObject* /*Sender*/)
{
    QTreeWidgetItem* node = SelectedFolderNode();
    if (!node)
        return;
    QTreeWidgetItem* parent = node->parent();
    const int index = parent->indexOfChild(node);
    if (index > 0)
        MoveFolderNode(node, parent, index - 1);
}

// With A, B and the trash box under the root, A at index 0 passes the test (2 < 3) and lands at
// index 1, while B at index 1 does not (3 < 3).
void TStockFolderForm::DownBtnClick(QObject* /*Sender*/)
{
    QTreeWidgetItem* node = SelectedFolderNode();
    if (!node)
        return;
    QTreeWidgetItem* parent = node->parent();
    const int index = parent->indexOfChild(node);
    // In front of the sibling after the next one: the last sibling (the trash box under the
    // root) is never passed.
    if (index + 2 < parent->childCount())
        MoveFolderNode(node, parent, index + 1);
}

// Puts the folder right behind its former parent. Level 2 is the minimum, as a folder at level 1
// would end up beside the root. The old parent stands before the trash box, so the folder does
// too.
void TStockFolderForm::LeftBtnClick(QObject* /*Sender*/)
{
    QTreeWidgetItem* node = SelectedFolderNode();
    if (!node || TStockTreeView::Level(node) < 2)
        return;
    QTreeWidgetItem* parent = node->parent();
    QTreeWidgetItem* grandParent = parent->parent();
    MoveFolderNode(node, grandParent, grandParent->indexOfChild(parent) + 1);
}

// Makes the folder the last child of the sibling above it; the first child has none and stays. The
// trash box, being last, is never that sibling.
void TStockFolderForm::RightBtnClick(QObject* /*Sender*/)
{
    QTreeWidgetItem* node = SelectedFolderNode();
    if (!node)
        return;
    QTreeWidgetItem* parent = node->parent();
    const int index = parent->indexOfChild(node);
    if (index > 0) {
        QTreeWidgetItem* sibling = parent->child(index - 1);
        MoveFolderNode(node, sibling, sibling->childCount());
    }
}

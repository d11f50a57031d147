#pragma once
// The folder panel "在庫フォルダ", docked left of the stock list: one tab per folder set over
// the folder tree of the selected set. Selecting a node makes its folder the one whose stock
// the main window lists; the panel creates, renames, deletes and moves folders, empties the
// trash box and keeps the folder sets.
#include "foundation/nsNumber.h"
#include "mainwindow/StockFolderFrmControls.h"
#include "model/StockFolderData.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QTreeWidgetItem;

// One item of the stock list's 在庫を移動 submenu: the index of its folder in
// StockFolderList, its caption and the picture of the main window's image list.
struct typMoveStockItem {
    int FolderIndex = 0;
    UnicodeString Caption;
    int ImageIndex = 0;
};

class TStockFolderForm : public TForm {
    Q_OBJECT
public:
    explicit TStockFolderForm(QWidget* parent = nullptr);

    TFolderSetTabControl* FolderSetTabControl = nullptr;
    TStockTreeView* StockTreeView = nullptr;
    TLabel* MoveLabel = nullptr;
    TSpeedButton* UpBtn = nullptr;
    TSpeedButton* DownBtn = nullptr;
    TSpeedButton* LeftBtn = nullptr;
    TSpeedButton* RightBtn = nullptr;

    QMenu* RootNodeMenu = nullptr;
    QAction* NewFolderMenu = nullptr;
    QAction* NewVirtualFolderMenu = nullptr;
    QMenu* FolderNodeMenu = nullptr;
    QAction* VirtualSrchCondMenu = nullptr;
    QAction* NewFolderFromFolderMenu = nullptr;
    QAction* NewVirtualFolderFromFolderMenu = nullptr;
    QAction* ChangeFolderNameMenu = nullptr;
    QAction* DeleteFolderMenu = nullptr;
    QMenu* TrushBoxMenu = nullptr;
    QAction* VoidTrushBoxMenu = nullptr;
    QMenu* FolderSetPopupMenu = nullptr;
    QAction* ChangeFolderSetNameMenu = nullptr;
    QAction* NewFolderSetMenu = nullptr;
    QAction* DeleteTabMenu = nullptr;

    // One tab per folder set, the tree of the selected set's folders, and the selections
    // the main window makes when it is shown.
    void MakeFolderSetTab();
    void MakeProjectTree();
    bool SelectFolderSetTab(const UnicodeString& folderSetId);
    bool SelectFolderIDNode(nsLong folderId);
    void SelectRootNode();

    // The selection handling: the node's folder becomes SelectStockFolder, its condition is
    // loaded and the stock list refreshed.
    void StockTreeViewChange(QTreeWidgetItem* node);
    void StockTreeViewRightPress(QTreeWidgetItem* node, const QPoint& globalPos);
    void RootNodeMenuPopup();
    void FolderNodeMenuPopup();
    void FolderSetPopupMenuPopup();

    // The folder commands, also called by the main window's menu and button.
    void NewFolderMenuClick(QObject* Sender);
    void NewVirtualFolderMenuClick(QObject* Sender);
    void VirtualSrchCondMenuClick(QObject* Sender);
    void ChangeFolderNameMenuClick(QObject* Sender);
    void DeleteFolderMenuClick(QObject* Sender);
    void VoidTrushBoxMenuClick(QObject* Sender);
    // Creates a folder named `name` under `parent`; false when the name is taken or no
    // new folder ID could be had.
    bool NewFolderMenuClick(QTreeWidgetItem* parent, const UnicodeString& name);
    bool NewVirtualFolder(QTreeWidgetItem* parent, const UnicodeString& name);

    // Moving the selected folder; each move is saved at once.
    void UpBtnClick(QObject* Sender);
    void DownBtnClick(QObject* Sender);
    void LeftBtnClick(QObject* Sender);
    void RightBtnClick(QObject* Sender);

    // The folder sets.
    void FolderSetTabControlChange(QObject* Sender);
    void FolderSetTabControlMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FolderSetTabControlMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void NewFolderSetMenuClick(QObject* Sender);
    void ChangeFolderSetNameMenuClick(QObject* Sender);
    void DeleteTabMenuClick(QObject* Sender);

    // Writes ranks, open flags and parents from the tree into StockFolderList and stores the
    // set; false when the store refused.
    bool SaveFolderInfo();
    void SetFolderOpenClose();
    ClsStockFolderData* getDataFromFolderID(nsLong folderId) const;
    void ClearAllNodes();
    // Builds the tree again after it was emptied (the panel floated or closed) and marks the
    // folder the list shows, without listing it again.
    void RefillTree();

    // The 在庫を移動 submenu of the stock list: the root under the project's name first, then
    // every real folder, the trash box last; virtual folders are left out.
    static std::vector<typMoveStockItem> MoveStockItems();
    // Moves the stock rows of these goods numbers into the folder at `folderIndex` of
    // StockFolderList and refreshes the list; a negative index does nothing. A refused move
    // is reported in an error box (false).
    bool MoveStockToFolder(const std::vector<UnicodeString>& goodsNumbers, int folderIndex);
    // Reads the folders again and rebuilds the tree, the folder the list shows selected again
    // (the root when another copy deleted it).
    void ShowStoredFolders();
    // Whether the standard set is selected: the only set given new real folders.
    bool StandardSetSelected() const;

private:
    void BuildControls();
    // The selected set's ID ("STANDARD" when none is selected).
    UnicodeString SelectedSetID() const;
    // Makes the set of a tab the selected one, loads its folders, rebuilds the tree and
    // selects the root.
    void ShowFolderSet(int tabIndex);
    void ReadFolders(); // the folders of the selected set, a box when they cannot be read
    // The tab of the standard set, else the first tab (-1 when there is none).
    int StandardTabIndex() const;
    // After a change of the set list: the tabs again, the standard set with its root.
    void ShowStandardSetAfterSetChange();
    // Reloads the set's folders, rebuilds the tree and selects the folder again (the root
    // when it is gone), which runs the selection handling.
    void ReloadFolders(int32_t folderId);
    // Saves after a new folder or a move; a refused save is reported and the list and tree
    // are read again, so that no folder lives on screen only (false).
    bool SaveFolderInfoOrReload();
    // Puts the node at `index` of `parent`, opens the parent and saves the tree.
    void MoveFolderNode(QTreeWidgetItem* node, QTreeWidgetItem* parent, int index);
    bool CreateFolder(QTreeWidgetItem* parent, const UnicodeString& name, const UnicodeString& searchId);
    void AskNewFolder(bool virtualFolder);
    QTreeWidgetItem* FindNode(int32_t folderId) const;
    // The selected node when it is a folder's (not the root's or the trash box's), else null.
    QTreeWidgetItem* SelectedFolderNode() const;
    bool IsTrashNode(const QTreeWidgetItem* node) const;

    QTreeWidgetItem* rootNode_ = nullptr;
    QTreeWidgetItem* trashNode_ = nullptr;
    std::uint32_t tabSwitchTick_ = 0;
    int dragTabIndex_ = -1;
    // The last left press on the tab strip: a press soon after it is a double click.
    std::optional<std::uint32_t> lastLeftPressTick_;
};

extern TStockFolderForm* StockFolderForm;

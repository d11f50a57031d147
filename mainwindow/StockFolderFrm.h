#pragma once
// The folder panel, docked left of the stock list.
#include "platform/vcl/Forms.h"
#include "foundation/nsNumber.h"

class TStockFolderForm : public TForm {
    Q_OBJECT
public:
    explicit TStockFolderForm(QWidget* parent = nullptr);

    // One tab per folder set, the tree of the selected set's folders, and the selections
    // the main window makes when it is shown.
    void MakeFolderSetTab();
    void MakeProjectTree();
    bool SelectFolderSetTab(const UnicodeString& folderSetId);
    bool SelectFolderIDNode(nsLong folderId);
    void SelectRootNode();
};

extern TStockFolderForm* StockFolderForm;

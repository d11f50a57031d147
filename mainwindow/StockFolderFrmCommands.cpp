// The folder commands of the tree's menus, also called by the main window's menu and button:
// new folders, the search condition of a virtual folder, rename, delete, emptying the trash.
#include "mainwindow/StockFolderFrm.h"

#include "foundation/InputQueryEX.h"
#include "foundation/nsLib.h"
#include "mainwindow/SearchFrm.h"
#include "model/Globals.h"
#include "model/HeldComponent.h"
#include "model/MovementWrite.h"
#include "model/StockFolderList.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/Trim.h"

#include <algorithm>

using namespace Qt::StringLiterals;

void TStockFolderForm::NewFolderMenuClick(QObject* /*Sender*/)
{
    AskNewFolder(false);
}

void TStockFolderForm::NewVirtualFolderMenuClick(QObject* /*Sender*/)
{
    AskNewFolder(true);
}

void TStockFolderForm::AskNewFolder(bool virtualFolder)
{
    QTreeWidgetItem* parent = StockTreeView->Selected();
    // Real folders only in the standard set: another set's tab is deleted with its folders.
    if (!parent || (!virtualFolder && !StandardSetSelected()))
        return;
    UnicodeString name;
    const int answer = virtualFolder ? Tavrel::InputQueryEX(name, u"新しい仮想フォルダ名"_s, u"フォルダ名"_s,
                                                            u"新しい仮想フォルダ名入力"_s, Tavrel::itText, 32, false)
                                     : Tavrel::InputQueryEX(name, u"新しいフォルダ名を入力"_s, u"フォルダ名"_s,
                                                            u"新しいフォルダ"_s, Tavrel::itText, 32, false);
    if (answer != mrOk || name.isEmpty())
        return;
    if (virtualFolder ? !NewVirtualFolder(parent, name) : !NewFolderMenuClick(parent, name))
        nsLib::ErrMsgBox(this, virtualFolder ? u"仮想フォルダ[%s]の作成に失敗しました" : u"フォルダ[%s]の作成に失敗しました",
                         name);
}

bool TStockFolderForm::NewFolderMenuClick(QTreeWidgetItem* parent, const UnicodeString& name)
{
    return CreateFolder(parent, name, {});
}

bool TStockFolderForm::NewVirtualFolder(QTreeWidgetItem* parent, const UnicodeString& name)
{
    // No condition is stored yet: until one is saved under the new ID the folder lists nothing.
    return CreateFolder(parent, name, Tavrel::NewMovementID());
}

bool TStockFolderForm::CreateFolder(QTreeWidgetItem* parent, const UnicodeString& name, const UnicodeString& searchId)
{
    if (std::any_of(StockFolderList.begin(), StockFolderList.end(),
                    [&name](const ClsStockFolderData& f) { return f.NAME == name; }))
        return false;
    // The folder's ID is drawn by the save, with the file held, so that two copies making a
    // folder at once never give both the same one.
    const bool virtualFolder = !searchId.isEmpty();
    QTreeWidgetItem* node =
        StockTreeView->AddNode(parent, name, Tavrel::kNewFolderID, virtualFolder ? 5 : 1, virtualFolder ? 6 : 2);
    if (parent == rootNode_ && trashNode_)
        StockTreeView->MoveNode(node, rootNode_, rootNode_->indexOfChild(trashNode_));
    ClsStockFolderData folder;
    folder.ID = Tavrel::kNewFolderID;
    folder.NAME = name;
    folder.VIRTUAL = searchId;
    if (!virtualFolder)
        folder.FSID = UnicodeString::fromUtf16(Tavrel::kStandardFolderSet);
    StockFolderList.push_back(folder);
    // The parent opens once the folder is stored; a refused save has rebuilt the tree.
    if (SaveFolderInfoOrReload()) {
        const auto stored = std::find_if(StockFolderList.begin(), StockFolderList.end(),
                                         [&name](const ClsStockFolderData& f) { return f.NAME == name; });
        if (stored != StockFolderList.end())
            StockTreeView->SetFolderID(node, stored->ID.value);
        parent->setExpanded(true);
    }
    return true;
}

void TStockFolderForm::VirtualSrchCondMenuClick(QObject* /*Sender*/)
{
    // The search dialog edits the selected folder's condition beside the main window.
    if (SearchForm)
        SearchForm->show();
}

void TStockFolderForm::ChangeFolderNameMenuClick(QObject* /*Sender*/)
{
    const QTreeWidgetItem* node = StockTreeView->Selected();
    const ClsStockFolderData* folder = node ? Tavrel::GetStockFolderDataFromID(TStockTreeView::FolderID(node)) : nullptr;
    if (!folder)
        return;
    const UnicodeString oldName = folder->NAME;
    const int32_t folderId = TStockTreeView::FolderID(node);
    UnicodeString name = oldName;
    if (Tavrel::InputQueryEX(name, u"変更後のフォルダ名入力"_s, u"フォルダ名"_s, u"フォルダ名編集"_s, Tavrel::itText, 32, false) !=
            mrOk ||
        name == oldName)
        return;
    const vcl::FailureWatch failure;
    if (Tavrel::ChangeStockFolderName(SelectedSetID(), folderId, name))
        ReloadFolders(folderId);
    else
        nsLib::FailureMsgBox(this, vcl::Format(u"フォルダ[%s]の名称変更に失敗しました", oldName), failure.Reason());
}

void TStockFolderForm::DeleteFolderMenuClick(QObject* /*Sender*/)
{
    const ClsStockFolderData* selected = SelectStockFolder.Get();
    if (!StockTreeView->Selected() || !selected)
        return;
    const ClsStockFolderData folder = *selected;
    const bool virtualFolder = !vcl::Trim(folder.VIRTUAL).isEmpty();
    const int answer =
        virtualFolder ? nsLib::YesNoMsgBox(this,
                                           u"仮想フォルダ[%s]を削除してもよろしいですか。\n"
                                           u"(※)フォルダを削除しても在庫情報には変化はありません。",
                                           folder.NAME)
                      : nsLib::YesNoMsgBox(this,
                                           u"フォルダ[%s]を削除してもよろしいですか。\n"
                                           u"(※)フォルダに存在する在庫情報はルートフォルダに移動します。",
                                           folder.NAME);
    if (answer != 0)
        return;
    const vcl::FailureWatch failure;
    if (Tavrel::DeleteStockFolder(SelectedSetID(), folder))
        ReloadFolders(Tavrel::kRootFolderID);
    else
        nsLib::FailureMsgBox(this, vcl::Format(u"フォルダ[%s]の削除に失敗しました", folder.NAME), failure.Reason());
}

void TStockFolderForm::VoidTrushBoxMenuClick(QObject* /*Sender*/)
{
    QTreeWidgetItem* node = StockTreeView->Selected();
    if (!node)
        return;
    if (nsLib::YesNoMsgBox(this, u"ごみ箱にある在庫情報を削除すると復活できません。\nごみ箱を空にしますか。") != 0)
        return;
    Tavrel::HeldComponent held;
    const vcl::FailureWatch failure;
    if (Tavrel::DeleteDataFromFolderID(kTrashFolderID, &held))
        StockTreeViewChange(node);
    else if (!held.Set.isEmpty())
        nsLib::ErrMsgBox(this, Tavrel::kHeldComponentMsg, held.Component, held.Set);
    else
        nsLib::FailureMsgBox(this, u"ごみ箱の内容削除に失敗しました", failure.Reason());
}

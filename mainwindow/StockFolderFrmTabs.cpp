// The folder-set tabs: switching, reordering by dragging, and new, renamed and deleted sets.
#include "mainwindow/StockFolderFrm.h"

#include "foundation/InputQueryEX.h"
#include "foundation/nsLib.h"
#include "model/FolderSetData.h"
#include "model/Globals.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/TickCount.h"
#include "platform/vcl/Trim.h"

#include <QGuiApplication>
#include <QMenu>
#include <QStyleHints>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// A press on the active tab starts a drag only this long after switching to it.
constexpr std::uint32_t kDragDelay = 300;

} // namespace

// Runs when the person picks a tab. The tick is taken after the set is shown, so time spent
// showing it does not count towards the drag delay.
void TStockFolderForm::FolderSetTabControlChange(QObject* /*Sender*/)
{
    ShowFolderSet(FolderSetTabControl->TabIndex());
    tabSwitchTick_ = vcl::GetTickCount();
}

// A left press may arm a drag for FolderSetTabControlMouseUp by storing the tab in dragTabIndex_.
// A right press opens the tab menu for the tab under the pointer.
void TStockFolderForm::FolderSetTabControlMouseDown(QObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/,
                                                    int X, int Y)
{
    const std::uint32_t now = vcl::GetTickCount();
    if (Button == mbLeft) {
        const auto doubleClick = static_cast<std::uint32_t>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        // With an interval of 400 ms, presses 250 ms apart make the later one a second press,
        // which never arms a drag. The tick is renewed on each left press, so in a run of quick
        // clicks every one after the first counts as second.
        const bool secondPress = lastLeftPressTick_ && now - *lastLeftPressTick_ <= doubleClick;
        lastLeftPressTick_ = now;
        // Cleared before any return, so a drag left over from a press whose release never arrived
        // cannot be finished by a later one.
        dragTabIndex_ = -1;
        if (secondPress)
            return;
        const int tab = FolderSetTabControl->IndexOfTabAt(X, Y);
        // The tab must already be active and the delay must have passed: after a switch at tick
        // 1000, a press at 1300 arms nothing and one at 1301 does.
        if (tab >= 0 && tab == FolderSetTabControl->TabIndex() && now - tabSwitchTick_ > kDragDelay)
            dragTabIndex_ = tab;
        return;
    }
    if (Button != mbRight)
        return;
    const int tab = FolderSetTabControl->IndexOfTabAt(X, Y);
    if (tab < 0)
        return;
    // The menu's rename and delete work on the active tab, so a right press on another tab
    // switches to it before the menu opens.
    if (tab != FolderSetTabControl->TabIndex()) {
        ShowFolderSet(tab);
        tabSwitchTick_ = now;
    }
    FolderSetPopupMenu->popup(FolderSetTabControl->mapToGlobal(QPoint(X, Y)));
}

// Completes a drag by exchanging two tabs, not by inserting one: with tabs A B C D, dropping A on
// C gives C B A D. A release outside the tabs or on the starting tab changes nothing.
void TStockFolderForm::FolderSetTabControlMouseUp(QObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/, int X,
                                                  int Y)
{
    if (Button != mbLeft || dragTabIndex_ < 0)
        return;
    // Reading and clearing the index in one step means a press leads to one exchange at most,
    // whichever return is taken below.
    const int from = std::exchange(dragTabIndex_, -1);
    const int to = FolderSetTabControl->IndexOfTabAt(X, Y);
    if (to < 0 || to == from)
        return;
    // The two sets change places in the tabs and in the set list alike, so that tabs rebuilt
    // from the list later keep the order.
    const UnicodeString fromId = FolderSetTabControl->SetID(from);
    const UnicodeString toId = FolderSetTabControl->SetID(to);
    // The sets are looked up by ID, since a tab's position need not match a position in the list.
    // If either is missing, the method ends before anything has changed.
    ClsFolderSetData* fromSet = Tavrel::GetFolderSetInfFromID(fromId);
    ClsFolderSetData* toSet = Tavrel::GetFolderSetInfFromID(toId);
    if (!fromSet || !toSet)
        return;
    // This exchanges the contents, not the pointers: afterwards fromSet points to the set that was
    // the drop target. The code below therefore goes by the saved IDs.
    std::swap(*fromSet, *toSet);
    const UnicodeString fromCaption = FolderSetTabControl->tabText(from);
    FolderSetTabControl->setTabText(from, FolderSetTabControl->tabText(to));
    FolderSetTabControl->SetSetID(from, toId);
    FolderSetTabControl->setTabText(to, fromCaption);
    FolderSetTabControl->SetSetID(to, fromId);
    // Ranks are renumbered from 0 by tab position, after the IDs on the tabs have been exchanged.
    // In the example above C gets 0 and A gets 2.
    for (int i = 0; i < FolderSetTabControl->count(); ++i)
        if (ClsFolderSetData* set = Tavrel::GetFolderSetInfFromID(FolderSetTabControl->SetID(i)))
            set->RANK = i;
    if (!Tavrel::SaveFolderSetList())
        nsLib::ErrMsgBox(this, u"フォルダセットの並び順を保存できませんでした。");
    // The dragged set now sits at `to`, while the tab at `from` carries the other one, so this
    // keeps the dragged set on view.
    ShowFolderSet(to);
    tabSwitchTick_ = vcl::GetTickCount();
}

// The tabs are rebuilt first, because adding or deleting a set can shift positions and
// StandardTabIndex has to answer for the new strip.
void TStockFolderForm::ShowStandardSetAfterSetChange()
{
    MakeFolderSetTab();
    ShowFolderSet(StandardTabIndex());
}

void TStockFolderForm::NewFolderSetMenuClick(QObject* /*Sender*/)
{
    UnicodeString name;
    if (Tavrel::InputQueryEX(name, u"新しいタブ名を入力"_s, u"タブ名"_s, u"新しいタブ名編集"_s, Tavrel::itText, 16, false) != mrOk)
        return;
    // The comparison is exact, so names that differ only in case count as different.
    if (std::any_of(FolderSetList.begin(), FolderSetList.end(),
                    [&name](const ClsFolderSetData& set) { return set.NAME == name; })) {
        nsLib::ErrMsgBox(this, u"タブ[%s]は既に存在します。", name);
        return;
    }
    // The watch is created ahead of the call so that its Reason can cover a failure inside it. An
    // empty ID from AddFolderSet means the set was not stored.
    const vcl::FailureWatch failure;
    if (Tavrel::AddFolderSet(name).isEmpty()) {
        nsLib::FailureMsgBox(this, vcl::Format(u"新規タブ[%s]の保存に失敗しました。", name), failure.Reason());
        return;
    }
    ShowStandardSetAfterSetChange();
}

// Renames the active set. A selected tree node is required too, because its folder ID is handed to
// the reload at the end.
void TStockFolderForm::ChangeFolderSetNameMenuClick(QObject* /*Sender*/)
{
    const int tab = FolderSetTabControl->TabIndex();
    ClsFolderSetData* set = tab >= 0 ? Tavrel::GetFolderSetInfFromID(FolderSetTabControl->SetID(tab)) : nullptr;
    const QTreeWidgetItem* node = StockTreeView->Selected();
    if (!node || !set)
        return;
    const UnicodeString oldName = set->NAME;
    UnicodeString name = oldName;
    if (Tavrel::InputQueryEX(name, u"新しいタブ名称を入力"_s, u"タブ名"_s, u"新しいタブ名称編集"_s, Tavrel::itText, 32, false) !=
        mrOk)
        return;
    // Trimming comes before the comparison, so adding only blanks around the old name ends here
    // without a write.
    name = vcl::Trim(name);
    if (name == oldName)
        return;
    const vcl::FailureWatch failure;
    // The name is stored first; the tab and the list entry follow only on success, so a refused
    // rename leaves both with the old name.
    if (!Tavrel::ChangeFolderSetName(set->FSID, name)) {
        nsLib::FailureMsgBox(this, vcl::Format(u"タブ[%s]の名称変更に失敗しました", oldName), failure.Reason());
        return;
    }
    FolderSetTabControl->setTabText(tab, name);
    set->NAME = name;
    // The folder ID is read from the node before the reload starts, so the reload does not depend
    // on the node surviving it.
    ReloadFolders(TStockTreeView::FolderID(node));
}

void TStockFolderForm::DeleteTabMenuClick(QObject* /*Sender*/)
{
    const int tab = FolderSetTabControl->TabIndex();
    const ClsFolderSetData* set = tab >= 0 ? Tavrel::GetFolderSetInfFromID(FolderSetTabControl->SetID(tab)) : nullptr;
    if (!set)
        return;
    // A copy, because the failure message needs the name after DeleteFolderSet has worked on the
    // set.
    const UnicodeString name = set->NAME;
    // New real folders are made in the standard set only, but a project from an earlier
    // version may hold stock in another set's folders: the question says where it goes.
    const int answer = Tavrel::FolderSetHoldsStock(set->FSID)
                           ? nsLib::YesNoMsgBox(this,
                                                u"タブ[%ls]を削除してもよろしいですか。\n"
                                                u"(※)タブのフォルダに存在する在庫情報はごみ箱に移動します。",
                                                name)
                           : nsLib::YesNoMsgBox(this, u"タブ[%ls]を削除してもよろしいですか。", name);
    // YesNoMsgBox answers 0 for yes; any other value cancels the deletion.
    if (answer != 0)
        return;
    const vcl::FailureWatch failure;
    if (!Tavrel::DeleteFolderSet(set)) {
        nsLib::FailureMsgBox(this, vcl::Format(u"タブ[%ls]の削除に失敗しました", name), failure.Reason());
        return;
    }
    ShowStandardSetAfterSetChange();
}

/*
 * Runs the dialog that links the columns of a read table to target items and then hands the linked
 * targets to the import of the derived form. DispData fills everything from ReadTable and the
 * remembered pattern, so ReadTable has to be set before it is called. A link lives in three places
 * that change together: LinkedColumn in TargetList, the two list views, and row 0 of the preview
 * grid. LinkChanged records whether the user departed from the automatic links, which decides if
 * OkBtnClick asks for a pattern name. During an import, the disabled OkBtn turns the cancel button
 * into a request that the import polls.
 */
#include "exchange/ImportForms.h"

#include "controls/XnsGrid.h"
#include "foundation/InputQueryEX.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/Wait.h"

#include <QScopedValueRollback>
#include <QTreeWidget>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

TInportForm* InportForm = nullptr;
TGoodsMasterInportForm* GoodsMasterInportForm = nullptr;
TDelivImportForm* DelivImportForm = nullptr;

namespace {

// In ReadDataLV the role holds the column index in the read table, in StockDataLV the index into
// TargetList. Neither is the item's position in its list.
constexpr int kDataRole = Qt::UserRole;

// Column 0 becomes 列1. These captions are also stored in patterns as P_FROM when the first row
// holds no names, so another wording would no longer match saved links.
UnicodeString ColumnName(int column) { return vcl::Format(u"列%d", column + 1); }

} // namespace

UnicodeString ImportTarget::Name() const
{
    const UnicodeString disp = Def.GetDispName();
    return disp.isEmpty() ? Def.GetFieldName() : disp;
}

// The controls have to exist before the double click is connected. A double click links the read
// column to the selected target, just as LinkBtn does.
TImportLinkForm::TImportLinkForm(const ImportDialogKind& kind, QWidget* parent) : TForm(parent), kind_(kind)
{
    setObjectName(UnicodeString::fromUtf16(kind.FormName));
    SetCaption(UnicodeString::fromUtf16(kind.Caption));
    BuildControls();
    vcl::ConnectHandler(ReadDataLV, &QTreeWidget::itemDoubleClicked, this, [this] { LinkBtnClick(LinkBtn); });
}

// Entry 0 of the box is 新規パターン, so entry 2 stands for PatternList[1]. Null means a new pattern or
// no valid selection. The pointer goes into PatternList and is lost when the list is reloaded or
// grows.
const typImportPatternMaster* TImportLinkForm::SelectedPattern() const
{
    const int index = PatternCBox->ItemIndex();
    if (index < 1 || static_cast<std::size_t>(index) > PatternList.size())
        return nullptr;
    return &PatternList[static_cast<std::size_t>(index - 1)];
}

// The order matters: the selected pattern sets the first-row box, the box decides the headings and
// data rows, and the links come last because they need both lists and write into the grid.
void TImportLinkForm::DispData()
{
    if (ProgressBar)
        ProgressBar->setVisible(false);
    MakeImportPatternMasterCBox();
    SelectImportPatternMasterCBoxItem();
    SetFirstRowItemNameCBox();
    previewFirstRowNames_ = -1;
    MakeGridValue(false);
    MakeReadDataListView();
    MakeTargetDataListView();
    AutomaticSetReadStockItem();
}

void TImportLinkForm::MakeImportPatternMasterCBox()
{
    // A failed load shows the patterns read until then.
    static_cast<void>(Tavrel::GetImportPatternMasteFromFormName(UnicodeString::fromUtf16(kind_.FormName), PatternList));
    // Refilling the box must not raise its change signal, which would rebuild the links from a
    // half-filled list.
    const QSignalBlocker quiet(PatternCBox);
    PatternCBox->ClearItems();
    PatternCBox->AddItem(u"新規パターン"_s);
    for (const typImportPatternMaster& pattern : PatternList)
        PatternCBox->AddItem(pattern.NAME);
}

void TImportLinkForm::SelectImportPatternMasterCBoxItem()
{
    // The member pointer picks the project option that belongs to this kind of dialog. An ID that
    // is empty or no longer in the list leaves index 0, the new pattern.
    const UnicodeString& remembered = RateInf.*kind_.RememberedPattern;
    int index = 0;
    if (!remembered.isEmpty()) {
        for (std::size_t i = 0; i < PatternList.size(); ++i) {
            if (PatternList[i].ID == remembered) {
                index = static_cast<int>(i) + 1;
                break;
            }
        }
    }
    const QSignalBlocker quiet(PatternCBox);
    PatternCBox->SetItemIndex(index);
}

void TImportLinkForm::SetFirstRowItemNameCBox()
{
    // Only TYPE 1 clears the box; another type or no pattern sets it. SaveLinksAsPattern writes
    // the matching values, 0 for set and 1 for cleared.
    const typImportPatternMaster* pattern = SelectedPattern();
    // The box's click handler does not run for this change.
    const QScopedValueRollback<bool> guard(settingBox_, true);
    FirstRowItemNameChkBox->SetChecked(!(pattern && pattern->TYPE == 1));
}

void TImportLinkForm::MakeGridValue(bool keepRows)
{
    const bool names = FirstRowItemNameChkBox->Checked();
    // The first row sets the width of the whole preview, also when it is data and not headings.
    const std::size_t columns = ReadTable.empty() ? 0 : ReadTable.front().size();
    // A change of pattern can keep the rows already copied, but not when the first-row setting
    // differs, because row 0 of the table then moves into or out of the data.
    if (!keepRows || previewFirstRowNames_ != static_cast<int>(names)) {
        previewRows_.clear();
        for (std::size_t r = names ? 1 : 0; r < ReadTable.size(); ++r) {
            // With a first row of 3 cells, a row of 5 keeps its first 3 and a row of 2 gets an
            // empty third. Code that indexes by linked column relies on this equal length.
            std::vector<UnicodeString> row(ReadTable[r].begin(),
                                           ReadTable[r].begin() + static_cast<std::ptrdiff_t>(std::min(columns, ReadTable[r].size())));
            row.resize(columns); // a short row's missing cells are empty
            previewRows_.push_back(std::move(row));
        }
        previewFirstRowNames_ = static_cast<int>(names);
    }
    Grid->SetColCount(std::max<int>(1, static_cast<int>(columns)));
    // Two heading rows and at least one data row, empty when there is none.
    Grid->SetRowCount(std::max<int>(3, 2 + static_cast<int>(previewRows_.size())));
    Grid->SetFixedRows(2);
    // Grid row 0 is for the names of linked targets and starts blank, row 1 shows the headings,
    // and data row r goes to grid row r + 2.
    for (int c = 0; c < Grid->ColCount(); ++c) {
        Grid->SetCells(c, 0, UnicodeString());
        const bool real = static_cast<std::size_t>(c) < columns;
        Grid->SetCells(c, 1, !real ? UnicodeString() : names ? ReadTable.front()[static_cast<std::size_t>(c)] : ColumnName(c));
        for (int r = 0; r + 2 < Grid->RowCount(); ++r) {
            const bool filled = real && static_cast<std::size_t>(r) < previewRows_.size();
            Grid->SetCells(c, r + 2, filled ? previewRows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] : UnicodeString());
        }
    }
    Grid->GridReDraw();
}

void TImportLinkForm::MakeReadDataListView()
{
    ReadDataLV->clear();
    const bool names = FirstRowItemNameChkBox->Checked();
    const std::size_t columns = ReadTable.empty() ? 0 : ReadTable.front().size();
    for (std::size_t c = 0; c < columns; ++c) {
        auto* item = new QTreeWidgetItem(ReadDataLV);
        item->setText(0, names ? ReadTable.front()[c] : ColumnName(static_cast<int>(c)));
        item->setData(0, kDataRole, static_cast<int>(c));
    }
    // In file order: by column index, not by caption.
    std::vector<QTreeWidgetItem*> items;
    // takeTopLevelItem gives up ownership, so the items belong to this vector until they are added
    // again.
    while (ReadDataLV->topLevelItemCount() > 0)
        items.push_back(ReadDataLV->takeTopLevelItem(0));
    std::sort(items.begin(), items.end(),
              [](QTreeWidgetItem* a, QTreeWidgetItem* b) { return a->data(0, kDataRole).toInt() < b->data(0, kDataRole).toInt(); });
    for (QTreeWidgetItem* item : items)
        ReadDataLV->addTopLevelItem(item);
}

void TImportLinkForm::MakeTargetDataListView()
{
    StockDataLV->clear();
    // Making the targets anew drops all links and invalidates pointers into the old list.
    TargetList = MakeTargets();
    std::vector<std::size_t> order(TargetList.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Only the indexes are sorted; TargetList keeps its order, and equal ranks keep theirs. Ranks
    // 3, 1, 1 give the order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return TargetList[a].Def.DispRank < TargetList[b].Def.DispRank; });
    for (const std::size_t i : order) {
        auto* item = new QTreeWidgetItem(StockDataLV);
        // The leading space is for show only: links are matched by ImportTarget::Name, not by this
        // text.
        item->setText(1, u" "_s + TargetList[i].Name());
        item->setForeground(1, QColor(Qt::red));
        item->setData(0, kDataRole, static_cast<int>(i));
    }
    // The targets are unlinked now, so names of earlier links must leave the heading row.
    for (int c = 0; c < Grid->ColCount(); ++c)
        Grid->SetCells(c, 0, UnicodeString());
    Grid->GridReDraw();
}

void TImportLinkForm::SetReadStockItem(QTreeWidgetItem* readItem, QTreeWidgetItem* targetItem)
{
    if (!readItem || !targetItem)
        return;
    ImportTarget& target = TargetList[static_cast<std::size_t>(targetItem->data(0, kDataRole).toInt())];
    // An existing link is not replaced; it has to be undone with UnlinkBtn first.
    if (target.LinkedColumn >= 0)
        return;
    const int column = readItem->data(0, kDataRole).toInt();
    targetItem->setText(0, readItem->text(0));
    target.LinkedColumn = column;
    Grid->SetCells(column, 0, target.Name());
    Grid->GridReDraw();
    // Removing the read item keeps a column from being linked twice. The caller's readItem is gone
    // after this; its caption lives on in the target item, from which UnlinkBtnClick makes it
    // again.
    delete ReadDataLV->takeTopLevelItem(ReadDataLV->indexOfTopLevelItem(readItem));
}

void TImportLinkForm::AutomaticSetReadStockItem()
{
    // Maps a read heading to a target name. With a pattern the saved pairs are used, and of two
    // pairs with one P_FROM the later wins; without one, each target name maps to itself, which
    // links equal names.
    std::map<UnicodeString, UnicodeString> lookup;
    if (const typImportPatternMaster* pattern = SelectedPattern()) {
        for (const typImportPatternData& link : pattern->links)
            lookup[link.P_FROM] = link.P_TO;
    } else {
        for (const ImportTarget& target : TargetList)
            lookup[target.Name()] = target.Name();
    }
    // From the last read column back, so that of two columns of one name the later is linked.
    for (int i = ReadDataLV->topLevelItemCount() - 1; i >= 0; --i) {
        // SetReadStockItem removes this item from the list. Going backwards, only positions
        // already visited shift.
        QTreeWidgetItem* readItem = ReadDataLV->topLevelItem(i);
        const auto found = lookup.find(readItem->text(0));
        if (found == lookup.end())
            continue;
        for (int t = 0; t < StockDataLV->topLevelItemCount(); ++t) {
            QTreeWidgetItem* targetItem = StockDataLV->topLevelItem(t);
            const ImportTarget& target = TargetList[static_cast<std::size_t>(targetItem->data(0, kDataRole).toInt())];
            if (target.LinkedColumn < 0 && target.Name() == found->second) {
                SetReadStockItem(readItem, targetItem);
                break;
            }
        }
    }
    // Automatic links count as unchanged, so a saved pattern used as it is needs no new save.
    // Callers that want LinkChanged set have to do so after this method.
    LinkChanged = false;
}

// Links made by hand are lost here, since the targets are created again and linked from the
// pattern or by equal names.
void TImportLinkForm::RebuildLinks()
{
    MakeGridValue(true);
    MakeReadDataListView();
    MakeTargetDataListView();
    AutomaticSetReadStockItem();
}

void TImportLinkForm::LinkBtnClick(QObject* /*Sender*/)
{
    QTreeWidgetItem* readItem = ReadDataLV->currentItem();
    QTreeWidgetItem* targetItem = StockDataLV->currentItem();
    // The current item can be one that is not selected, so both are tested.
    if (!readItem || !targetItem || !readItem->isSelected() || !targetItem->isSelected())
        return;
    // SetReadStockItem would refuse this silently, and LinkChanged would then be set without any
    // change.
    if (TargetList[static_cast<std::size_t>(targetItem->data(0, kDataRole).toInt())].LinkedColumn >= 0)
        return;
    SetReadStockItem(readItem, targetItem);
    LinkChanged = true;
}

void TImportLinkForm::UnlinkBtnClick(QObject* /*Sender*/)
{
    QTreeWidgetItem* targetItem = StockDataLV->currentItem();
    if (!targetItem || !targetItem->isSelected())
        return;
    ImportTarget& target = TargetList[static_cast<std::size_t>(targetItem->data(0, kDataRole).toInt())];
    if (target.LinkedColumn < 0)
        return;
    auto* readItem = new QTreeWidgetItem;
    readItem->setText(0, targetItem->text(0));
    readItem->setData(0, kDataRole, target.LinkedColumn);
    // Finds the place that keeps file order: with columns 0, 2 and 5 still listed, column 3 goes
    // in at position 2.
    int at = 0;
    while (at < ReadDataLV->topLevelItemCount() && ReadDataLV->topLevelItem(at)->data(0, kDataRole).toInt() < target.LinkedColumn)
        ++at;
    ReadDataLV->insertTopLevelItem(at, readItem);
    // LinkedColumn is still needed here to find the heading cell, so it is reset only afterwards.
    Grid->SetCells(target.LinkedColumn, 0, UnicodeString());
    Grid->GridReDraw();
    targetItem->setText(0, UnicodeString());
    target.LinkedColumn = -1;
    LinkChanged = true;
}

void TImportLinkForm::FirstRowItemNameChkBoxClick(QObject* /*Sender*/)
{
    if (settingBox_)
        return;
    RebuildLinks();
    // Set after RebuildLinks, which ends by clearing it. The first-row setting is part of a
    // pattern, so changing it calls for a save.
    LinkChanged = true;
}

void TImportLinkForm::PatternCBoxChange(QObject* /*Sender*/)
{
    // The box has to follow the pattern first, as RebuildLinks takes headings and rows from it.
    SetFirstRowItemNameCBox();
    RebuildLinks();
}

void TImportLinkForm::DeleteBtnClick(QObject* /*Sender*/)
{
    const typImportPatternMaster* pattern = SelectedPattern();
    if (!pattern) {
        nsLib::ErrMsgBox(this, u"「新規パターン」は削除できません。");
        return;
    }
    const UnicodeString name = pattern->NAME;
    // YesNoMsgBox gives 0 for Yes.
    if (nsLib::YesNoMsgBox(this, u"関連付けパターン[%s]を削除してもよろしいですか", name) != 0)
        return;
    const vcl::FailureWatch failure;
    if (!Tavrel::DeleteImportPatternMaster(pattern->ID)) {
        nsLib::FailureMsgBox(this, vcl::Format(u"関連付けパターン[%s]の削除に失敗しました。", name), failure.Reason());
        return;
    }
    (RateInf.*kind_.RememberedPattern).clear();
    Tavrel::SetTVCondtion();
    // With the remembered ID cleared, the reloaded box falls back to 新規パターン and the links are made
    // by equal names.
    MakeImportPatternMasterCBox();
    SelectImportPatternMasterCBoxItem();
    SetFirstRowItemNameCBox();
    RebuildLinks();
}

void TImportLinkForm::CancelBtnClick(QObject* /*Sender*/)
{
    // OkBtn is disabled only while OkBtnClick works. The dialog then stays open and the import
    // ends when it next polls CancelRequest.
    if (kind_.RunsWithProgress && !OkBtn->isEnabled()) {
        CancelRequest = true;
        return;
    }
    SetModalResult(mrCancel);
}

void TImportLinkForm::ShowProgress(int position)
{
    // Only a run reports progress.
    if (running_)
        running_->Progress(position);
}

// True means the import may go on, not that the pattern was saved: a failed save is told to the
// user and still returns true. False comes only from leaving the name question.
bool TImportLinkForm::SaveLinksAsPattern(const std::vector<std::pair<const ImportTarget*, UnicodeString>>& links)
{
    const typImportPatternMaster* selected = SelectedPattern();
    // A copy, because changes to PatternList below invalidate the selected pointer.
    const UnicodeString proposed = selected ? selected->NAME : UnicodeString();
    const UnicodeString formName = UnicodeString::fromUtf16(kind_.FormName);
    // The list as it was: a refused save leaves the stored patterns, and the remembered one.
    const std::vector<typImportPatternMaster> before = PatternList;
    UnicodeString name = proposed;
    for (;;) {
        if (Tavrel::InputQueryEX(name, UnicodeString::fromUtf16(kind_.NameMessage), u"パターン名称"_s,
                                 UnicodeString::fromUtf16(kind_.NameCaption), Tavrel::itText, 32, false) != mrOk)
            return false;
        if (name.isEmpty()) {
            nsLib::ErrMsgBox(this, u"関連付けパターン名称が未入力です。");
            continue;
        }
        // Keeping the selected pattern's name updates that pattern without a question. For another
        // name the search starts at 1 to skip 新規パターン.
        if (name != proposed) {
            bool taken = false;
            for (int i = 1; i < PatternCBox->count(); ++i)
                taken = taken || PatternCBox->itemText(i) == name;
            // After No the name is asked again.
            if (taken && !OverwriteAsked())
                continue;
        }
        auto found = std::find_if(PatternList.begin(), PatternList.end(), [&name](const auto& p) { return p.NAME == name; });
        if (found == PatternList.end()) {
            typImportPatternMaster fresh;
            // The new pattern goes last: with 3 patterns in the list its rank is 3.
            fresh.RANK = static_cast<int>(PatternList.size());
            PatternList.push_back(fresh);
            // push_back may move the elements, so the iterator is taken again.
            found = PatternList.end() - 1;
        }
        found->FORM_NAME = formName;
        found->NAME = name;
        found->TYPE = FirstRowItemNameChkBox->Checked() ? 0 : 1;
        found->links.clear();
        for (const auto& [target, readName] : links)
            found->links.push_back({readName, target->Name()});
        // Only this pattern is written: the others stay as another copy may have changed them.
        const vcl::FailureWatch failure;
        UnicodeString takenBy;
        if (Tavrel::SaveImportPattern(formName, *found, &takenBy)) {
            RateInf.*kind_.RememberedPattern = found->ID;
            return true;
        }
        // An empty takenBy means that the save failed for a reason other than the name. The list
        // goes back to its former state, and the remembered pattern stays.
        if (takenBy.isEmpty()) {
            nsLib::FailureMsgBox(this, vcl::Format(u"関連付けパターン[%s]を保存できませんでした。", name), failure.Reason());
            PatternList = before;
            return true;
        }
        // Another copy saved a pattern of this name since the list was read: asked as when the
        // list shows it, now that the save is rolled back. Yes saves onto that pattern.
        typImportPatternMaster stored = *found;
        // The copy was taken before PatternList is restored, which invalidates found. Under the
        // other pattern's ID the save replaces that one; after No the loop asks for a name again.
        stored.ID = takenBy;
        PatternList = before;
        if (OverwriteAsked()) {
            if (Tavrel::SaveImportPattern(formName, stored)) {
                RateInf.*kind_.RememberedPattern = stored.ID;
                return true;
            }
            nsLib::FailureMsgBox(this, vcl::Format(u"関連付けパターン[%s]を保存できませんでした。", name), failure.Reason());
            return true;
        }
    }
}

bool TImportLinkForm::OverwriteAsked()
{
    return nsLib::YesNoMsgBox(this, u"関連付けパターン名称が重複しています。上書きしますか？") == 0;
}

void TImportLinkForm::OkBtnClick(QObject* /*Sender*/)
{
    // Enabled again when the handler ends, whichever way.
    struct Enable {
        TButton* button;
        ~Enable() { button->setEnabled(true); }
    } const enable{OkBtn};
    if (kind_.RunsWithProgress)
        OkBtn->setEnabled(false);

    // Both lists point into TargetList, which must not be rebuilt before RunImport returns. One
    // carries the read headings for the pattern, the other goes to the import.
    std::vector<std::pair<const ImportTarget*, UnicodeString>> named;
    std::vector<const ImportTarget*> links;
    for (int t = 0; t < StockDataLV->topLevelItemCount(); ++t) {
        const QTreeWidgetItem* item = StockDataLV->topLevelItem(t);
        const ImportTarget* target = &TargetList[static_cast<std::size_t>(item->data(0, kDataRole).toInt())];
        // The linked targets, a read column without a heading included: the required links
        // below are checked on the very links the import uses.
        if (target->LinkedColumn < 0)
            continue;
        named.emplace_back(target, item->text(0));
        links.push_back(target);
    }
    // Checked before anything is saved, so a linking that lacks a required target does not become
    // a pattern.
    if (const ImportTarget* missing = MissingRequiredLink()) {
        nsLib::ErrMsgBox(this, QStringView(kind_.MissingLink), missing->Def.GetDispName());
        return;
    }
    // A new pattern or changed links lead to the name question; a saved pattern with untouched
    // links is only remembered.
    if (PatternCBox->ItemIndex() <= 0 || LinkChanged) {
        if (!SaveLinksAsPattern(named))
            return;
    } else if (const typImportPatternMaster* pattern = SelectedPattern()) {
        RateInf.*kind_.RememberedPattern = pattern->ID;
    }
    Tavrel::SetTVCondtion();
    // While the import runs only its cancel takes input, in this dialog and behind it.
    vcl::Wait wait(kind_.RunsWithProgress ? CancelBtn : nullptr);
    wait.OnProgress = [this](int position) {
        if (ProgressBar->Position() != position)
            ProgressBar->SetPosition(position); // repaints only when the bar moves
    };
    // Declared after wait and so undone before it is destroyed, also on an exception; ShowProgress
    // cannot reach a wait that is gone.
    const QScopedValueRollback<vcl::Wait*> running(running_, &wait);
    // On false the dialog stays open, and OkBtn is enabled again by the struct above.
    if (RunImport(links))
        SetModalResult(mrOk);
}

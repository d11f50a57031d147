/*
 * Lists the backups and drives the restore of a chosen one into a new project. FormShow fills
 * entries_ and the list view in the same order, so a row number indexes both, and the button
 * handlers rely on that. NewAnkenBtnClick gathers the target from AddAnkenForm, checks the folder,
 * asks for confirmation and hands the work to RestoreBackupAsNewProject, whose result decides the
 * box shown and whether the dialog closes.
 */
#include "app/RestoreFrm.h"

#include "app/AddAnkenFrm.h"
#include "app/BackupRewriteFrm.h"
#include "app/ProjectFolderBoxes.h"
#include "foundation/nsLib.h"
#include "model/AnkenRecords.h"
#include "model/BackupSettings.h"
#include "model/Globals.h"
#include "model/RunLog.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/Trim.h"
#include "platform/vcl/Wait.h"

#include <QDir>
#include <QHeaderView>
#include <QPainter>

using namespace Qt::StringLiterals;

TRestoreForm* RestoreForm = nullptr;

TBackupListView::TBackupListView(QWidget* parent)
    : TRowListView({u"案件記号"_s, u"日付"_s, u"時刻"_s}, {175, 75, 75}, parent)
{
    // This centres the header captions only; the cells are placed by the dialog's own drawing.
    headerItem()->setTextAlignment(1, Qt::AlignCenter);
    headerItem()->setTextAlignment(2, Qt::AlignCenter);
}

void TBackupListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Without a handler the tree draws its rows in the standard way.
    if (!OnDrawItem) {
        QTreeWidget::drawRow(painter, option, index);
        return;
    }
    // The handler changes the pen; saving and restoring keeps that from leaking into the rows
    // drawn next.
    painter->save();
    OnDrawItem(painter, index.row(), option.rect);
    painter->restore();
}

TRestoreForm::TRestoreForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"RestoreForm"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetClientSize(368, 334);
    SetCaption(u"在庫案件復帰"_s);
    OnShow = [this](QObject* s) { FormShow(s); };

    HeadLabel = vcl::Place<TLabel>(this, {8, 8}, u"バックアップ案件一覧"_s);
    TFont bold = HeadLabel->Font();
    bold.Qt.setBold(true);
    HeadLabel->SetFont(bold);

    BackupListView = new TBackupListView(this);
    BackupListView->setGeometry(8, 28, 352, 236);
    BackupListView->OnDrawItem = [this](QPainter* p, int row, const QRect& r) { BackupListViewCustomDrawItem(p, row, r); };

    ReturnLbl = vcl::Place<TLabel>(this, {8, 270}, u"復帰処理中…"_s);
    TFont blue = bold;
    blue.Color = clBlue;
    ReturnLbl->SetFont(blue);
    // Shown only while a restore runs.
    ReturnLbl->SetVisible(false);

    RewriteBtn = vcl::Place<TButton>(this, {8, 292, 120, 34}, u"既存の案件に上書き"_s);
    RewriteBtn->OnClick = [this](QObject* s) { RewriteBtnClick(s); };
    RewriteBtn->SetVisible(false);
    RewriteBtn->SetEnabled(false);
    NewAnkenBtn = vcl::Place<TButton>(this, {132, 292, 120, 34}, u"新規案件にセット"_s);
    NewAnkenBtn->SetDefault(true);
    NewAnkenBtn->OnClick = [this](QObject* s) { NewAnkenBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {260, 292, 100, 34}, u"ｷｬﾝｾﾙ"_s);
    CancelBtn->SetCancel(true);
    // The button has no click handler: its ModalResult alone ends the dialog.
    CancelBtn->ModalResult = mrCancel;
}

void TRestoreForm::FormShow(QObject* /*Sender*/)
{
    HideReturnLabel();
    BackupListView->clear();
    // The entries arrive sorted, newest first, and the rows are added in that order. Sorting the
    // view alone would make a row point at the wrong backup.
    entries_ = Tavrel::ListBackupEntries(Tavrel::LoadBackupDir());
    for (const Tavrel::BackupEntry& entry : entries_) {
        auto* item = new QTreeWidgetItem(BackupListView);
        item->setText(0, entry.Symbol);
        item->setText(1, entry.Date);
        item->setText(2, entry.Time);
    }
}

// Gives -1 when `a` was written later, 1 when earlier and 0 for equal times: 10:00 against 09:00
// gives -1. FormShow has no need to call it, as ListBackupEntries sorts by the same rule.
int TRestoreForm::BackupListViewCompare(const Tavrel::BackupEntry& a, const Tavrel::BackupEntry& b)
{
    return Tavrel::CompareBackupEntries(a, b);
}

void TRestoreForm::BackupListViewCustomDrawItem(QPainter* painter, int row, const QRect& rowRect)
{
    const QTreeWidgetItem* item = BackupListView->topLevelItem(row);
    if (!item)
        return;
    const bool selected = row == BackupListView->ItemIndex();
    // The base drawing is skipped for this row, so the background, selected or not, has to be
    // painted here before the text.
    painter->fillRect(rowRect, vcl::ToQColor(selected ? clBlue : clWhite));
    painter->setPen(vcl::ToQColor(selected ? clWhite : clBlack));
    for (int column = 0; column < 3; ++column) {
        // Taking the cell from visualRect makes the text follow column widths and scrolling.
        const QRect cell = BackupListView->visualRect(BackupListView->model()->index(row, column));
        const QString text = column == 0 ? u' ' + item->text(0) : item->text(column);
        painter->drawText(cell.adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    }
}

void TRestoreForm::HideReturnLabel()
{
    ReturnLbl->SetVisible(false);
}

void TRestoreForm::NewAnkenBtnClick(QObject* /*Sender*/)
{
    const int row = BackupListView->ItemIndex();
    // ItemIndex is negative when nothing is selected; the upper bound guards the access to
    // entries_.
    if (row < 0 || row >= static_cast<int>(entries_.size())) {
        nsLib::ErrMsgBox(this, u"復帰するバックアップデータを選択してください。");
        return;
    }
    // A copy, so the chosen backup stays valid through the modal dialogs below even if entries_ is
    // refilled.
    const Tavrel::BackupEntry entry = entries_[static_cast<size_t>(row)];
    const UnicodeString description = entry.Date + u' ' + entry.Time;

    AddAnkenForm->AnkenList = &AnkenList;
    AddAnkenForm->RestoreMode = true;
    // The backup's symbol is offered as the new one and can be edited; the name starts empty.
    AddAnkenForm->SymbolEdit->SetText(entry.Symbol);
    AddAnkenForm->NameEdit->SetText({});
    if (AddAnkenForm->ShowModal() != mrOk)
        return;
    ClsAnkenData rec;
    rec.symbol = vcl::Trim(AddAnkenForm->SymbolEdit->Text());
    rec.NAME = vcl::Trim(AddAnkenForm->NameEdit->Text());
    rec.DIR = AddAnkenForm->PrjPosEdit->Text();
    // With `true`, a missing target folder is made here, one level deep.
    if (!Tavrel::CheckProjectFolderWithBoxes(this, rec.DIR, true))
        return;
    // Zero is the answer that goes on; any other ends the handler with the dialog still open.
    if (nsLib::YesNoMsgBox(this, u"[%s]にバックアップした、案件記号[%s]を案件記号[%s]に復帰してよろしいですか。", description,
                           entry.Symbol, rec.symbol) != 0)
        return;
    const UnicodeString source = QDir(Tavrel::LoadBackupDir()).filePath(entry.Name);
    const UnicodeString lockedBox =
        u"復帰先在庫案件[%s]はロックされています。\n共有を含めて復帰先在庫案件から全てログアウトしてください。"_s;
    // A tvpro.ldb counts as a lock only when DeleteLockFile fails on it, so this test may itself
    // remove a leftover file. The restore tests again after copying, and its Locked result shows
    // the same box.
    if (Tavrel::IsProjectLocked(rec.DIR)) {
        nsLib::ErrMsgBox(this, lockedBox, rec.symbol);
        return;
    }

    ReturnLbl->SetVisible(true);
    UnicodeString reason;
    // The project is registered only once the backup's data is in its folder and checked; the
    // copy and its check run behind the wait.
    vcl::Wait wait;
    // Only the copy step goes through wait.Run. Making the folder, registering the project and
    // importing the settings run directly in this call, before and after it.
    const Tavrel::RestoreResult result = Tavrel::RestoreBackupAsNewProject(
        source, rec, entry.Symbol, &reason, [&wait](const Tavrel::RestoreStep& copy) { return wait.Run(copy); });
    // Hidden before any result box appears, so the label does not claim work is still running.
    HideReturnLabel();
    if (result != Tavrel::RestoreResult::Done)
        static_cast<void>(Tavrel::AddLogString(reason + u"\n"_s)); // kept where a run log is open
    // Done leaves the switch for the success box. AddFailed, Locked, CopyFailed and CheckFailed
    // return with the dialog open, so another attempt can follow. ImportRefused still ends with
    // mrOk, because the project is already registered by then.
    switch (result) {
    case Tavrel::RestoreResult::Done:
        break;
    case Tavrel::RestoreResult::AddFailed:
        nsLib::FailureMsgBox(this, u"在庫案件の追加に失敗しました", reason);
        return;
    case Tavrel::RestoreResult::Locked:
        nsLib::ErrMsgBox(this, lockedBox, rec.symbol);
        return;
    case Tavrel::RestoreResult::CopyFailed:
        nsLib::FailureMsgBox(this, vcl::Format(Tavrel::kRestoreCopyFailedBox, rec.symbol), reason);
        return;
    case Tavrel::RestoreResult::CheckFailed:
        nsLib::FailureMsgBox(this, vcl::Format(Tavrel::kRestoreCheckFailedBox, rec.symbol), reason);
        return;
    case Tavrel::RestoreResult::ImportRefused:
        // The files are back and checked; the settings stay as the project was created with.
        nsLib::ErrMsgBox(this, u"復帰先在庫案件[%s]の設定(item.dat)の復帰に失敗しました。\n%s", rec.symbol, reason);
        Tavrel::SetSelAnken(rec.symbol);
        SetModalResult(mrOk);
        return;
    }
    nsLib::InfMsgBox(this, u"復帰先在庫案件[%s]は復帰処理が完了しました。", rec.symbol);
    Tavrel::SetSelAnken(rec.symbol);
    SetModalResult(mrOk);
}

void TRestoreForm::RewriteBtnClick(QObject* /*Sender*/)
{
    const int row = BackupListView->ItemIndex();
    // Returns without a box, unlike NewAnkenBtnClick, and also when BackupRewriteForm has not been
    // created.
    if (row < 0 || row >= static_cast<int>(entries_.size()) || !BackupRewriteForm)
        return;
    // The entry must be set before ShowModal, which returns only after that dialog has closed.
    BackupRewriteForm->Entry = entries_[static_cast<size_t>(row)];
    BackupRewriteForm->ShowModal();
}

/*
 * Restores one backup over a project that is already registered. Entry must be filled before each
 * showing. FormShow reads the registered projects into projects_ and adds one row for each in the
 * same order, so a row number is also the index into projects_ for ItemLook and for the restore
 * handler. The handler asks, checks the lock, runs the restore behind a wait and turns its result
 * into a box.
 */
#include "app/BackupRewriteFrm.h"

#include "foundation/nsLib.h"
#include "model/AnkenRecords.h"
#include "model/BackupSettings.h"
#include "platform/shell/NetworkMount.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/Wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>

using namespace Qt::StringLiterals;

TBackupRewriteForm* BackupRewriteForm = nullptr;

TBackupRewriteForm::TBackupRewriteForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"BackupRewriteForm"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetClientSize(340, 300);
    SetCaption(u"既存の案件に復帰"_s);
    OnShow = [this](QObject* s) { FormShow(s); };

    AnkenListView = new TManageListView(this);
    AnkenListView->setGeometry(8, 8, 324, 242);
    AnkenListView->setColumnCount(2);
    AnkenListView->setHeaderLabels({u"記号"_s, u"名称"_s});
    AnkenListView->OnItemLook = [this](int row) { return ItemLook(row); };

    RewriteBtn = vcl::Place<TButton>(this, {100, 258, 124, 34}, u"選択既存案件に復帰"_s);
    RewriteBtn->SetDefault(true);
    RewriteBtn->OnClick = [this](QObject* s) { RewriteBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {232, 258, 100, 34}, u"ｷｬﾝｾﾙ"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->ModalResult = mrCancel;
}

void TBackupRewriteForm::FormShow(QObject* /*Sender*/)
{
    // The list shows what could be read, as the project window's does.
    static_cast<void>(Tavrel::GetAnkenList(projects_));
    AnkenListView->clear();
    // -1 stands for no selection and remains when no project matches; the restore handler then
    // asks for one.
    int selectIndex = -1;
    for (size_t i = 0; i < projects_.size(); ++i) {
        auto* item = new QTreeWidgetItem(AnkenListView);
        item->setText(0, projects_[i].symbol);
        item->setText(1, projects_[i].NAME);
        // Preselects the project the backup came from, ignoring case: a backup of "ABC" selects
        // "abc". The search does not stop at a match, so the last one wins.
        if (projects_[i].symbol.compare(Entry.Symbol, Qt::CaseInsensitive) == 0)
            selectIndex = static_cast<int>(i);
    }
    AnkenListView->SetItemIndex(selectIndex);
}

TManageItemLook TBackupRewriteForm::ItemLook(int row) const
{
    TManageItemLook look;
    // projects_ is refilled before the old rows are cleared, so a row number can lie beyond it;
    // such a row gets the default look.
    if (row < 0 || row >= static_cast<int>(projects_.size()))
        return look;
    const ClsAnkenData& rec = projects_[static_cast<size_t>(row)];
    const bool selected = row == AnkenListView->ItemIndex();
    // Image 1 marks a project in a network folder, image 0 any other.
    look.ImageIndex = shell::IsNetworkFolder(rec.DIR) ? 1 : 0;
    look.Symbol = rec.symbol;
    look.Name = rec.NAME;
    look.Background = selected ? clBlue : vcl::FromQColor(AnkenListView->palette().color(QPalette::Base));
    look.TextColor = selected ? clWhite : clBlack;
    look.DateColor = look.TextColor;
    return look;
}

void TBackupRewriteForm::RewriteBtnClick(QObject* /*Sender*/)
{
    const int row = AnkenListView->ItemIndex();
    if (row < 0 || row >= static_cast<int>(projects_.size())) {
        nsLib::ErrMsgBox(this, u"復帰先在庫案件を選択してください");
        return;
    }
    // A copy, not a reference, so the project the user confirms stays the one restored, whatever
    // happens to projects_ while the boxes and the wait are up.
    const ClsAnkenData target = projects_[static_cast<size_t>(row)];
    if (nsLib::YesNoMsgBox(this, u"[%s]にバックアップした、案件記号[%s]を案件記号[%s]に復帰してよろしいですか。",
                           Entry.Date + u' ' + Entry.Time, Entry.Symbol, target.symbol) != 0)
        return;
    // Shared by the check below and by the Locked result, since a project can become locked
    // between the two.
    const UnicodeString lockedBox =
        u"復帰先在庫案件[%s]はロックされています。\n共有を含めて復帰先在庫案件から全てログアウトしてください。"_s;
    if (Tavrel::IsProjectLocked(target.DIR)) {
        nsLib::ErrMsgBox(this, lockedBox, target.symbol);
        return;
    }
    UnicodeString reason;
    // Entry.Name is the folder's name inside the backup folder: /bk and 20240305101500_A1 give
    // /bk/20240305101500_A1.
    const UnicodeString source = QDir(Tavrel::LoadBackupDir()).filePath(Entry.Name);
    // The project keeps its name: only its folder is written into the settings. The copies and
    // their check run behind the wait.
    vcl::Wait wait;
    const Tavrel::RestoreResult result =
        Tavrel::RestoreBackupInto(source, target.DIR, Entry.Symbol, target.symbol, std::nullopt, &reason,
                                  [&wait](const Tavrel::RestoreStep& copy) { return wait.Run(copy); });
    switch (result) {
    case Tavrel::RestoreResult::Done:
        break;
    case Tavrel::RestoreResult::Locked:
        nsLib::ErrMsgBox(this, lockedBox, target.symbol);
        return;
    case Tavrel::RestoreResult::AddFailed: // only a new project is added
    case Tavrel::RestoreResult::CopyFailed:
        // Returns without a modal result, as the Locked and CheckFailed cases do, so the dialog
        // stays open for another try or another project.
        nsLib::FailureMsgBox(this, vcl::Format(Tavrel::kRestoreCopyFailedBox, target.symbol), reason);
        return;
    case Tavrel::RestoreResult::CheckFailed:
        nsLib::FailureMsgBox(this, vcl::Format(Tavrel::kRestoreCheckFailedBox, target.symbol), reason);
        return;
    case Tavrel::RestoreResult::ImportRefused:
        // Unlike the other failures this closes with OK, as Done does: the box reports only the
        // settings as not restored.
        nsLib::ErrMsgBox(this, u"復帰先在庫案件[%s]の設定(item.dat)の復帰に失敗しました。\n%s", target.symbol, reason);
        SetModalResult(mrOk);
        return;
    }
    nsLib::InfMsgBox(this, u"復帰先在庫案件[%s]は復帰処理が完了しました。", target.symbol);
    SetModalResult(mrOk);
}

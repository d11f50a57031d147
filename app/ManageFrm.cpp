#include "app/ManageFrm.h"

#include "mainwindow/AboutBox.h"
#include "mainwindow/MainFrm.h"

#include "app/BackupAnkenFrm.h"
#include "app/BackupFolderFrm.h"
#include "app/BackupTimes.h"
#include "app/CutOffLeftovers.h"
#include "app/FormList.h"
#include "app/RestoreFrm.h"
#include "exchange/OldVersionImport.h"
#include "foundation/nsLib.h"
#include "model/AnkenRecords.h"
#include "model/BackupAge.h"
#include "model/ErrorEnd.h"
#include "model/BackupSettings.h"
#include "model/Globals.h"
#include "controls/WindowPos.h"
#include "platform/shell/NetworkMount.h"
#include "platform/vcl/Graphics.h"

#include <QMenu>

#include <algorithm>

using namespace Qt::StringLiterals;

TManageForm* ManageForm = nullptr;

namespace {

constexpr const char16_t* kCaption = u"Tavrel Zodazoruzivi Revarir";
constexpr int kAnkenIndexRole = Qt::UserRole;
constexpr int kNetworkRole = Qt::UserRole + 1;
constexpr int kLastBackupRole = Qt::UserRole + 2;
constexpr TColor kYellow = 0x00F0F0; // red 240, green 240
constexpr TColor kOlive = 0x007070;  // red 112, green 112

// The date colour by the backup's age, on a selected row and on another.
TColor DateColor(int age, bool selected)
{
    switch (age) {
    case 0:
        return selected ? clWhite : clBlack;
    case 1:
        return selected ? kYellow : kOlive;
    default:
        return clRed;
    }
}

} // namespace

TManageForm::TManageForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"ManageForm"_s);
    BuildControls();
    OnShow = [this](QObject* s) { FormShow(s); };
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](QObject* s, Word& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

void TManageForm::FormCreate(QObject* /*Sender*/)
{
    nsLib::SetMsgBoxTitle(kCaption);
    static_cast<void>(Tavrel::SetWindowPos(this, true)); // a stored place is a convenience only
}

void TManageForm::FormShow(QObject* /*Sender*/)
{
    SetCaption(QString::fromUtf16(kCaption));
    // Before anything can start: on the start timer, a backup begun at once would race the
    // clean-up for its own working folder.
    if (!leftoversCleared_) {
        leftoversCleared_ = true;
        Tavrel::ClearCutOffLeftovers();
    }
    DispAnkenList();
    StocksListView->setFocus();
    StartTimer->SetEnabled(true);
}

void TManageForm::FormClose(QObject* /*Sender*/, TCloseAction& /*Action*/)
{
    static_cast<void>(Tavrel::SaveWindowPos(this, true)); // a stored place is a convenience only
}

// Alt+F4 is taken from the window so that it closes only through its buttons, menu
// or close box.
void TManageForm::FormKeyDown(QObject* /*Sender*/, Word& Key, TShiftState Shift)
{
    constexpr Word kF4 = VK_F1 + 3;
    if (Key == kF4 && (Shift & ssAlt))
        Key = 0;
}

void TManageForm::StartTimerTimer(QObject* /*Sender*/)
{
    // The other forms are made right after the window's first paint; the checks, which
    // may open the restore dialog, wait for them.
    if (!Tavrel::FormsMade())
        return;
    StartTimer->SetEnabled(false);
    if (!Tavrel::LoadErrorEnd())
        return;
    nsLib::ExcMsgBox(this, u"前回、Tavrelは異常終了しました。\n必要があれば次に表示される「在庫案件復帰」で過去のデータを復元して下さい。");
    if (RestoreForm)
        RestoreForm->ShowModal();
    DispAnkenList();
}

void TManageForm::DispAnkenList()
{
    const UnicodeString selected = Tavrel::GetSelAnken();
    // The open project's record stays designated in the list read again.
    const UnicodeString open = SelectAnken ? SelectAnken->symbol : UnicodeString();
    SelectAnken = RebuildAnkenList(open);
    StocksListView->clear();
    // Start-up backups leave only their folders: the date shown is the newest backup of any kind.
    const std::vector<Tavrel::BackupEntry> backups = Tavrel::ListBackupEntries(Tavrel::LoadBackupDir());
    int selectIndex = -1;
    for (size_t i = 0; i < AnkenList.size(); ++i) {
        const ClsAnkenData& rec = AnkenList[i];
        const double lastBackup = Tavrel::NewestBackupTime(rec.LAST_BKTIME, backups, rec.symbol);
        auto* item = new QTreeWidgetItem(StocksListView);
        item->setText(0, rec.symbol);
        item->setText(1, rec.NAME);
        item->setText(2, Tavrel::BackupDateText(lastBackup));
        item->setData(2, kLastBackupRole, lastBackup);
        item->setData(0, kAnkenIndexRole, static_cast<int>(i));
        item->setData(0, kNetworkRole, shell::IsNetworkFolder(rec.DIR));
        if (rec.symbol == selected)
            selectIndex = static_cast<int>(i);
    }
    StocksListView->SetItemIndex(selectIndex);
}

ClsAnkenData* TManageForm::RebuildAnkenList(const UnicodeString& symbol)
{
    // The list shows what could be read; a project missing from it can be registered again.
    static_cast<void>(Tavrel::GetAnkenList(AnkenList));
    if (symbol.isEmpty())
        return nullptr;
    const auto found = std::find_if(AnkenList.begin(), AnkenList.end(),
                                    [&](const ClsAnkenData& rec) { return rec.symbol == symbol; });
    return found == AnkenList.end() ? nullptr : &*found;
}

TManageItemLook TManageForm::StocksListViewItemLook(int row) const
{
    TManageItemLook look;
    const QTreeWidgetItem* item = StocksListView->topLevelItem(row);
    if (!item)
        return look;
    const bool selected = row == StocksListView->ItemIndex();
    const double lastBackup = item->data(2, kLastBackupRole).toDouble();
    look.ImageIndex = item->data(0, kNetworkRole).toBool() ? 1 : 0;
    look.Symbol = item->text(0);
    look.Name = item->text(1);
    look.Date = item->text(2);
    look.Background = selected ? clBlue : vcl::FromQColor(StocksListView->palette().color(QPalette::Base));
    look.TextColor = selected ? clWhite : clBlack;
    look.DateColor = DateColor(Tavrel::getBkTimeDateCheckResult(lastBackup), selected);
    return look;
}

ClsAnkenData* TManageForm::SelectedAnken() const
{
    const int row = StocksListView->ItemIndex();
    if (row < 0)
        return nullptr;
    const int index = StocksListView->topLevelItem(row)->data(0, kAnkenIndexRole).toInt();
    return index >= 0 && index < static_cast<int>(AnkenList.size()) ? &AnkenList[index] : nullptr;
}

ClsAnkenData* TManageForm::RequireSelectedAnken()
{
    ClsAnkenData* rec = SelectedAnken();
    if (!rec)
        nsLib::ErrMsgBox(this, u"在庫案件を選択してください");
    return rec;
}

void TManageForm::StocksListViewRightPress(const QPoint& globalPos)
{
    if (SelectedAnken())
        PopupMenu->popup(globalPos);
}

void TManageForm::EndBtnClick(QObject* /*Sender*/)
{
    Close();
}

void TManageForm::BackupBtnClick(QObject* Sender)
{
    BackupMenuClick(Sender);
}

void TManageForm::BackupMenuClick(QObject* /*Sender*/)
{
    ClsAnkenData* rec = RequireSelectedAnken();
    if (!rec || !BackupAnkenForm)
        return;
    BackupAnkenForm->AnkenSymbol = rec->symbol;
    BackupAnkenForm->AnkenName = rec->NAME;
    BackupAnkenForm->pAnken = rec;
    if (BackupAnkenForm->ShowModal() == mrOk)
        DispAnkenList();
}

void TManageForm::BackupFolderBtnClick(QObject* /*Sender*/)
{
    if (BackupFolderForm)
        BackupFolderForm->ShowModal();
}

void TManageForm::RestoreMenuClick(QObject* /*Sender*/)
{
    if (RestoreForm)
        RestoreForm->ShowModal();
    DispAnkenList();
}

// The support mail and the about box come with their own steps.
void TManageForm::ImportTV12MenuClick(QObject* /*Sender*/)
{
    Tavrel::ImportOldVersionData(this, AnkenList);
    DispAnkenList();
}
void TManageForm::SupportMailMenuClick(QObject* Sender)
{
    if (MainForm)
        MainForm->SupportMailMenuClick(Sender);
}

void TManageForm::VersionMenuClick(QObject* /*Sender*/)
{
    if (AboutBox)
        AboutBox->ShowModal();
}

// The commands that open a dialog: summaries, printing, documents, settings, masters,
// folders and help.
#include "mainwindow/MainFrm.h"

#include "analysis/SummaryFrm.h"
#include "exchange/ExportFrm.h"
#include "exchange/MakeGoodsPageFrm.h"
#include "controls/XnsGrid.h"
#include "foundation/nsLib.h"
#include "mainwindow/AboutBox.h"
#include "mainwindow/ChangeRowSetFrm.h"
#include "mainwindow/MainWindowLinks.h"
#include "mainwindow/OptionFrm.h"
#include "mainwindow/StockFolderFrm.h"
#include "mainwindow/StockListSettingFrm.h"
#include "mainwindow/SupportMail.h"
#include "masters/GoodsMasterFrm.h"
#include "masters/SmallMasterFrm.h"
#include "movements/ShipmentListSettingFrm.h"
#include "model/Globals.h"
#include "model/HelpFile.h"
#include "model/ProjectOptions.h"
#include "model/SystemInfo.h"
#include "model/TavrelSettings.h"
#include "controls/WindowPos.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"
#include "printing/DocumentFrm.h"
#include "printing/PrintForms.h"

#include <QMenu>

using namespace Qt::StringLiterals;

// Opens the program's dialogs from menu and button clicks, and brings the main window up to date
// afterwards where the dialog may have changed what it shows. Handlers check their form pointer
// first, so a form that does not exist makes the command do nothing. Commands that work on the
// listed stock pass through ListShownFor, and the summary and sort commands first end a running
// input through CancelRunningInput. ShowModal returns only when the dialog closes, so a refresh
// placed after it sees the finished changes.
void TMainForm::CancelRunningInput()
{
    if (!WarehousingForm || !WarehousingForm->CancelBtn)
        return;
    TButton* const cancel = WarehousingForm->CancelBtn;
    // Cancelling goes through the button itself, so the docked form's own cancel handling runs. A
    // hidden or disabled button is taken to mean that no input is running. isVisibleTo asks about
    // the button within its form, so the answer holds even while the form itself is hidden.
    if (cancel->isVisibleTo(WarehousingForm) && cancel->isEnabled())
        cancel->click();
}

// A hidden grid stands for an empty list. The person is told so here, and callers need only stop
// on false.
bool TMainForm::ListShownFor(const UnicodeString& command)
{
    if (!StockGrid->isHidden())
        return true;
    // The command name is passed twice because the message names it in both sentences.
    nsLib::ExcMsgBox(this,
                     u"現在、在庫情報が一件も表示されてないため、%sを実行する事が出来ません。\n"
                     u"詳細検索などの設定で在庫情報を表示した状態で、%sを選択してください。",
                     command, command);
    return false;
}

void TMainForm::SummaryBtnClick(QObject* /*Sender*/)
{
    CancelRunningInput();
    if (!SummaryForm)
        return;
    static_cast<void>(Tavrel::SetWindowPos(SummaryForm, false)); // a stored place is a convenience only
    SummaryForm->ShowModal();
}

void TMainForm::SortStockBtnClick(QObject* /*Sender*/)
{
    CancelRunningInput();
    // The dialog edits SortStockList in place through the pointer. The list is read again only
    // when it reports a change to apply; a cancelled dialog costs no refresh.
    if (ChangeRowSetForm && ChangeRowSetForm->CallChangeRowSetting(&SortStockList)) {
        Tavrel::SetTVCondtion();
        DispLatestInfo(false, false);
    }
}

void TMainForm::MakeGoodsPageMenuClick(QObject* /*Sender*/)
{
    PopupMenu->close();
    if (!ListShownFor(u"商品ページ作成"_s) || !MakeGoodsPageForm)
        return;
    ClsStockData* const rec = GetSelStockInfo();
    if (!rec)
        return;
    // The form receives the pointer to the selected record, not a copy, so that record has to stay
    // in Stock while the dialog is open.
    MakeGoodsPageForm->StockInfo = rec;
    MakeGoodsPageForm->ShowModal();
}

void TMainForm::OutputStockDataMenuClick(QObject* /*Sender*/)
{
    // The list is checked before the form pointer, so the message about an empty list comes first.
    if (ListShownFor(u"在庫データ外部出力"_s) && ExportForm)
        ExportForm->ShowModal();
}

void TMainForm::OutputDelivDataMenuClick(QObject* /*Sender*/)
{
    if (ListShownFor(u"出庫データ外部出力"_s) && DelivExportForm)
        DelivExportForm->ShowModal();
}

void TMainForm::StockListPrintMenuClick(QObject* /*Sender*/)
{
    if (ListShownFor(u"在庫一覧印刷"_s) && StockListPrintForm)
        StockListPrintForm->ShowModal();
}

void TMainForm::InventoryListPrintMenuClick(QObject* /*Sender*/)
{
    if (ListShownFor(u"棚卸支援表印刷"_s) && InventoryListPrintForm)
        InventoryListPrintForm->ShowModal();
}

void TMainForm::ItemDisplayMenuClick(QObject* /*Sender*/)
{
    if (!ListShownFor(u"現品票印刷"_s) || !ItemDisplayPrintForm)
        return;
    ItemDisplayPrintForm->ShowModal();
    repaint();
}

void TMainForm::DocumentMenuClick(QObject* /*Sender*/)
{
    if (!DocumentForm)
        return;
    // Both records are cleared so that the dialog opens without a sale or stock row left from an
    // earlier use.
    DocumentForm->SalesData = nullptr;
    DocumentForm->StockData = nullptr;
    DocumentForm->ShowModal();
}

void TMainForm::NewPasswordMenuClick(QObject* /*Sender*/)
{
    // The password dialog is reached through a link that may be unset; an empty function is
    // skipped instead of called, which would throw.
    if (const auto& show = Tavrel::GetMainWindowLinks().ShowPassChangeForm)
        show();
}

void TMainForm::StockListSettingMenuClick(QObject* /*Sender*/)
{
    // Only OK refreshes the list, as a cancelled dialog has nothing to apply.
    if (StockListSettingForm && StockListSettingForm->ShowModal() == mrOk)
        DispLatestInfo(false, false);
}

void TMainForm::ShipmentListSettingMenuClick(QObject* /*Sender*/)
{
    // These settings concern the selected row's details, so only those are shown again and the
    // stock list is not read.
    if (ShipmentListSettingForm && ShipmentListSettingForm->ShowModal() == mrOk)
        DispSelRowStockInf();
}

void TMainForm::GoodsMasterMenuClick(QObject* /*Sender*/)
{
    if (!GoodsMasterForm)
        return;
    const ClsStockData* const record = GetSelStockInfo();
    // With no row selected the ID is emptied, so the master does not open on the goods of an
    // earlier call.
    GoodsMasterForm->CurGoodsID = record ? record->商品ID : UnicodeString();
    // No movie file stays open while the goods master may change or delete files.
    if (WarehousingForm)
        WarehousingForm->CloseMovies();
    GoodsMasterForm->ShowModal();
    // Refreshed however the dialog was closed, because its result does not tell whether goods were
    // changed.
    DispLatestInfo(false, false);
}

void TMainForm::StockPlaceMasterMenuClick(QObject* /*Sender*/)
{
    if (StockPlaceMasterForm)
        StockPlaceMasterForm->ShowModal();
}

void TMainForm::ChargePersonMasterMenuClick(QObject* /*Sender*/)
{
    if (ChargePersonMasterForm)
        ChargePersonMasterForm->ShowModal();
}

void TMainForm::DelivChargePersonMasterMenuClick(QObject* /*Sender*/)
{
    if (DelivShipmentNameMasterForm)
        DelivShipmentNameMasterForm->ShowModal();
}

void TMainForm::SupplierMasterMenuClick(QObject* /*Sender*/)
{
    if (SupplierMasterForm)
        SupplierMasterForm->ShowModal();
}

void TMainForm::UnitMasterMenuClick(QObject* /*Sender*/)
{
    if (UnitMasterForm)
        UnitMasterForm->ShowModal();
}

void TMainForm::CompanyInfoMenuClick(QObject* /*Sender*/)
{
    if (CompanyInfoForm)
        CompanyInfoForm->ShowModal();
}

void TMainForm::OptionMenuClick(QObject* /*Sender*/)
{
    if (OptionForm)
        OptionForm->ShowModal();
    // Whatever the dialog's end, the grids take the mouse-wheel option as it stands.
    if (const auto& scroll = Tavrel::GetMainWindowLinks().SetGridScroll)
        scroll();
}

void TMainForm::VirtualFolderCondBtnClick(QObject* /*Sender*/)
{
    // The search condition command belongs to the folder form; the button is handed over as its
    // sender.
    if (StockFolderForm)
        StockFolderForm->VirtualSrchCondMenuClick(VirtualFolderCondBtn);
}

void TMainForm::ScreenKeyboardBtnClick(QObject* /*Sender*/)
{
    static_cast<void>(Tavrel::dispScreenKeyboard(this)); // it tells the user itself when it cannot start
}

void TMainForm::HelpMenuClick(QObject* /*Sender*/)
{
    static_cast<void>(Tavrel::OpenHelpFile(this)); // it tells the person itself when it cannot
}

void TMainForm::ReleaseStockRefBtn()
{
    // The button is released first, since SetSpeedButtonDisp is then called to bring its look in
    // line with the new state.
    StockRefBtn->SetDown(false);
    SetSpeedButtonDisp(StockRefBtn);
}

void TMainForm::SupportMailMenuClick(QObject* /*Sender*/)
{
    Tavrel::SendSupportMail(this);
}

void TMainForm::VersionMenuClick(QObject* /*Sender*/)
{
    if (AboutBox)
        AboutBox->ShowModal();
}

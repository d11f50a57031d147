// The main window's creation and showing, and the enabling of its commands by the command
// state.
#include "mainwindow/MainFrm.h"

#include "controls/XnsGrid.h"
#include "mainwindow/DockSplitHost.h"
#include "mainwindow/MainStatusBar.h"
#include "mainwindow/StockFolderFrm.h"
#include "model/Globals.h"
#include "model/OpeningSums.h"
#include "model/TavrelSettings.h"
#include "controls/WindowPos.h"
#include "model/StartSettings.h"
#include "movements/WarehousingFrm.h"
#include "platform/shell/TrayIcon.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QRubberBand>

using namespace Qt::StringLiterals;

TMainForm* MainForm = nullptr;
std::map<UnicodeString, UnicodeString> SrchGUID;

namespace {

// The column settings entry with this id, null when the settings are not loaded.
const DFldStru* DSetOf(DFldDef id)
{
    return static_cast<std::size_t>(id) < DSets.size() ? &DSets[static_cast<std::size_t>(id)] : nullptr;
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : TForm(parent)
{
    BuildControls();
    ShowStockRows();
}

TMainForm::~TMainForm()
{
    // The rows go with the window that shows them.
    Tavrel::StockRowModel& rows = Tavrel::ShownStock();
    rows.SetView({});
    rows.Resize(0);
}

void TMainForm::FormCreate(QObject* /*Sender*/)
{
    SrchGUID[u"OrgSrchBtn00"_s] = u"{E26731B6-6672-48BF-A333-24A286655420}"_s;
    SrchGUID[u"OrgSrchBtn01"_s] = u"{3E54C31B-9C34-4764-967E-10CD92A758F2}"_s;
    SrchGUID[u"OrgSrchBtn02"_s] = u"{07D71D9A-0BB2-4564-B619-3E0CBD894210}"_s;
    SrchGUID[u"OrgSrchBtn03"_s] = u"{07D71D9A-0BB2-4564-B619-3E0CBD8942E7}"_s;
}

void TMainForm::FormShow(QObject* /*Sender*/)
{
    SavedWindowState = Qt::WindowNoState;
    // Taken at every showing, so that no later showing mistakes an old load for its own.
    const bool everySumRead = Tavrel::TakeEverySumRead();
    if (!RateInf.STOCKREMAINFIXED) {
        // The first opening: every row once with its sums, so that the stored stock counts
        // agree with the history from now on. The project's load has just read every sum; only
        // when it did not, or the data changed since, are they read here.
        // The flag says the rows were loaded with their sums: a load that failed leaves it off,
        // and the next opening tries again.
        ClsStockDataList scratch;
        if (everySumRead || scratch.LoadAllGoodTurn()) {
            RateInf.STOCKREMAINFIXED = true;
            Tavrel::SetTVCondtion();
        }
    }
    SetButtonAndMenuEnabled(0);

    const UnicodeString setId = SelectAnken ? SelectAnken->SELECT_FOLDERSET : UnicodeString();
    const nsLong folderId = SelectAnken ? SelectAnken->SELECT_FOLDER : nsLong();
    SelectFolderSet = Tavrel::GetFolderSetDataFromID(setId);
    Tavrel::LoadWinPos();
    // The stored size, or its default, may be too small for the controls laid out in pixels.
    FitWindowToControls();
    if (StockFolderForm) {
        StockFolderForm->MakeFolderSetTab();
        StockFolderForm->MakeProjectTree();
        StockFolderForm->SelectFolderSetTab(setId);
        if (!StockFolderForm->SelectFolderIDNode(folderId))
            StockFolderForm->SelectRootNode();
    }
    if (const DFldStru* goods = DSetOf(dfGoodsTurn))
        GoodsTurnLbl->SetCaption(goods->GetDispName());
    if (const DFldStru* name = DSetOf(dfTradeName))
        TradeNameLbl->SetCaption(name->GetDispName());
    UpdateSrchCondBtnCaption();
    // Lays the docked form out anew.
    BottomPanel->resize(BottomPanel->width(), BottomPanel->height() + 1);
    BottomPanel->resize(BottomPanel->width(), BottomPanel->height() - 1);
    SetCaption(u"Tavrel Zodazoruzivi Revarir"_s);
    BarCodeChangeTick = 0;

    FolderDispBtn->SetDown(RateInf.MODE_ISFOLDERDISP);
    LeftPanel->setVisible(FolderDispBtn->Down());
    RateInf.MODE_ISFOLDERDISP = FolderDispBtn->Down();
    ContinuousCaptureBtn->SetDown(RateInf.MODE_CONTINUOUSCAPTURE);
    StockRefBtn->SetDown(WarehousingForm && !WarehousingForm->isHidden());
    TSpeedButton* const modes[] = {BarWarehousingBtn, BarShipmentReturnBtn, BarInventoryBtn, BarShipmentBtn,
                                   BarWareHousingReturnBtn};
    const int mode = RateInf.MODE_BARMODE;
    for (TSpeedButton* button : modes)
        button->SetDown(false);
    if (mode >= 0 && mode < 5)
        modes[mode]->SetDown(true);
    BarWarehousingBtnClick(this);
    (RateInf.MODE_BARSRCHKEY == 1 ? BarGoodsIDBtn : BarGoodsTurnBtn)->SetDown(true);
    BarGoodsTurnBtnClick(this);
    for (TSpeedButton* button : {StockRefBtn, ContinuousCaptureBtn, FolderDispBtn, BarWarehousingBtn, BarShipmentBtn,
                                 BarShipmentReturnBtn, BarInventoryBtn, BarWareHousingReturnBtn, BarGoodsTurnBtn,
                                 BarGoodsIDBtn})
        SetSpeedButtonDisp(button);
    BarCodeEdit->SetFocus();

    SetFontSize(Tavrel::LoadStockListFontSize());
    ShowAfterTimer->SetEnabled(true);
    BarEditTimer->SetEnabled(true);
}

void TMainForm::AfterFormShow(QObject* /*Sender*/)
{
    ShowAfterTimer->SetEnabled(false);
    if (!SelectAnken) {
        OnCloseQuery = nullptr;
        setGeometry(0, 768, 1, 1);
        Close();
        return;
    }
    if (StockGrid->isVisible())
        StockGrid->setFocus();
    if (Tavrel::LoadMinimizeRun())
        showMinimized();
}

void TMainForm::SetButtonAndMenuEnabled(typUserCommands state)
{
    const ClsStockData* record = GetSelStockInfo();
    // Only asked: the shared Sales list is the movement forms' and stays as they left it.
    const bool hasSales = record && ClsSalesDataList::HasRowsOfGoodsTurn(record->品番);
    const ClsStockFolderData* folder = SelectStockFolder.Get();
    const bool isVirtual = folder && !folder->VIRTUAL.isEmpty();
    const bool idle = state == 0;
    // The commands on a row stay off while the list shows none.
    const bool onRow = idle && record != nullptr;

    BarCodeEdit->SetReadOnly(!idle);
    BarCodeEdit->SetColor(idle ? clWindow : kReadOnlyColor);
    WarehousingBtn->setEnabled(state <= 1 && !isVirtual);
    AddStockBtn->setEnabled(onRow || state == 2);
    DeleteStockBtn->setEnabled(onRow);
    StockChangeBtn->setEnabled(onRow || state == 3);
    WarehousingRefBtn->setEnabled(onRow);
    ShipmentReferenceBtn->setEnabled(idle && hasSales);
    ShipmentBtn->setEnabled(onRow);
    PasteFromExcelMenu->setEnabled(idle);
    ShipmentReturnBtn->setEnabled(idle && hasSales);
    InventoryBtn->setEnabled(onRow);
    WareHousingReturnBtn->setEnabled(onRow);
    DivideBtn->setEnabled(onRow && record->群体);
    if (!idle)
        return;
    SummaryBtn->setEnabled(true);
    SummaryMenu->setEnabled(true);
    if (WarehousingForm) {
        WarehousingForm->ShipmentReferenceBtn->setEnabled(hasSales);
        WarehousingForm->WarehousingManagementBtn->setEnabled(!isVirtual);
        WarehousingForm->AddStockBtn->setEnabled(onRow && !isVirtual);
        WarehousingForm->ChangeStockBtn->setEnabled(onRow && !isVirtual);
    }
    BarWarehousingBtn->setEnabled(!isVirtual);
    for (TSpeedButton* button : {BarShipmentReturnBtn, BarInventoryBtn, BarShipmentBtn, BarWareHousingReturnBtn})
        button->setEnabled(true);
}

void TMainForm::SetSpeedButtonDisp(TSpeedButton* button)
{
    TFont font = button->Font();
    font.Color = button->Down() ? clBlue : clBlack;
    button->SetFont(font);
}

void TMainForm::FolderDispBtnClick(QObject* /*Sender*/)
{
    LeftPanel->setVisible(FolderDispBtn->Down());
    RateInf.MODE_ISFOLDERDISP = FolderDispBtn->Down();
    SetSpeedButtonDisp(FolderDispBtn);
}

void TMainForm::StockRefBtnClick(QObject* /*Sender*/)
{
    SetSpeedButtonDisp(StockRefBtn);
    if (!WarehousingForm)
        return;
    if (StockRefBtn->Down()) {
        WarehousingForm->show();
        UpdateDockPanelSizeOnShow(WarehousingForm);
        DispSelRowStockInf();
        MainPanel->Arrange();
    } else {
        WarehousingForm->Close();
    }
}

void TMainForm::StatusBarDispMenuClick(QObject* /*Sender*/)
{
    StatusBar->setVisible(StatusBar->isHidden());
}

void TMainForm::DispMenuClick(QObject* /*Sender*/)
{
    StatusBarDispMenu->setChecked(!StatusBar->isHidden());
    StockRefMenu->setChecked(StockRefBtn->Down());
    SummaryMenu->setEnabled(SummaryBtn->isEnabled());
    ScreenKeyBoardMenu->setEnabled(ScreenKeyboardBtn->isEnabled());
}

void TMainForm::WarehousingBtnClick(QObject* /*Sender*/)
{
    PopupMenu->close();
    SetButtonAndMenuEnabled(1);
    // A second press while the warehousing is open commits it: the form decides by its mode.
    if (WarehousingForm)
        WarehousingForm->CallWarehousingManage();
}

#include "movements/WarehousingFrm.h"

#include "controls/XnsSrchItemEdit.h"
#include "movements/MovementsLinks.h"
#include "platform/vcl/StdCtrls.h"

TWarehousingForm* WarehousingForm = nullptr;

TWarehousingForm::TWarehousingForm(QWidget* parent) : TForm(parent)
{
    BuildControls();
    OnShow = [this](QObject* s) { FormShow(s); };
    OnCloseQuery = [this](QObject* s, bool& can) { FormCloseQuery(s, can); };
    FormCreate(this);
}

TWarehousingForm::~TWarehousingForm()
{
    if (WarehousingForm == this)
        WarehousingForm = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Life

void TWarehousingForm::FormCreate(QObject*)
{
    MakePossibleAllInputControl();
}

void TWarehousingForm::FormShow(QObject*)
{
    LastWarehousedList.clear();
    SetTitlePart();
    if (ManageMode == 3) {
        LoadRememberedTradeNames();
        TradeNameEdit->SetFocus();
    } else if (ManageMode == 2) {
        LoadRememberedTradeNames();
        GoodsTurnEdit->SetFocus();
    }
    if (const auto& restore = Tavrel::GetMovementsLinks().UpdateDockPanelSizeOnShow)
        restore(this);
}

void TWarehousingForm::FormCloseQuery(QObject*, bool& CanClose)
{
    ManageMode = 0;
    GoodsIDEdit->SetText({});
    hide();
    if (const auto& release = Tavrel::GetMovementsLinks().ReleaseStockRefBtn)
        release();
    MakePossibleAllInputControl();
    CanClose = true;
}


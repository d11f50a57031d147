/*
 * Ties the form's handlers to its show and close and keeps the photo thread running between the
 * two. Showing reads ManageMode, so the mode has to be set beforehand; closing puts it back to 0.
 * The destructor stops the thread too, for a form destroyed while shown.
 */
#include "movements/WarehousingFrm.h"

#include "controls/FigureField.h"
#include "controls/XnsSrchItemEdit.h"
#include "model/Globals.h"
#include "movements/MovementsLinks.h"
#include "movements/WarehousingPhotoThread.h"
#include "platform/media/MoviePlayer.h"
#include "platform/vcl/StdCtrls.h"

TWarehousingForm* WarehousingForm = nullptr;

TWarehousingForm::TWarehousingForm(QWidget* parent)
    : TForm(parent), stockViewer_(Stock, [this](const ClsStockData* going) {
          // A null `going` drops whatever record is shown; the address of another record leaves
          // CurrentStock as it is.
          if (!going || going == CurrentStock)
              CurrentStock = nullptr;
      })
{
    BuildControls();
    BuildFigureInputs();
    OnShow = [this](QObject* s) { FormShow(s); };
    OnCloseQuery = [this](QObject* s, bool& can) { FormCloseQuery(s, can); };
    FormCreate(this);
}

TWarehousingForm::~TWarehousingForm()
{
    StopPhotoThread();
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
    // Modes 0 and 1 load no trade names and leave the focus alone.
    if (ManageMode == 3) {
        LoadRememberedTradeNames();
        TradeNameEdit->SetFocus();
    } else if (ManageMode == 2) {
        LoadRememberedTradeNames();
        GoodsTurnEdit->SetFocus();
    }
    if (const auto& restore = Tavrel::GetMovementsLinks().UpdateDockPanelSizeOnShow)
        restore(this);
    StartPhotoThread();
}

void TWarehousingForm::FormCloseQuery(QObject*, bool& CanClose)
{
    ManageMode = 0;
    GoodsIDEdit->SetText({});
    // The thread shows and plays the slots' movies, so it ends before they are closed below.
    StopPhotoThread();
    hide();
    if (const auto& release = Tavrel::GetMovementsLinks().ReleaseStockRefBtn)
        release();
    // A hidden form plays nothing and holds no movie file open (a project closed on a
    // removable drive can then be taken away); the next show opens the row's movies again.
    CloseMovies();
    MakePossibleAllInputControl();
    CanClose = true;
}


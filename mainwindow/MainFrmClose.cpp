// Closing the main window: what the next opening restores is saved, the project's database
// and the window's forms are closed, and the opening ends normally.
#include "mainwindow/MainFrm.h"

#include "controls/XnsGrid.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/nsDAO.h"
#include "mainwindow/SearchFrm.h"
#include "mainwindow/StockFolderFrm.h"
#include "model/AnkenRecords.h"
#include "model/ErrorEnd.h"
#include "model/Globals.h"
#include "model/RunLog.h"
#include "controls/WindowPos.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/Buttons.h"

#include <QAbstractButton>

#include <exception>

namespace {

// A step of the close sequence: a failure loses only what the step saves, and the
// sequence goes on.
template <class Step>
void Quietly(Step step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace

void TMainForm::FormCloseQuery(QObject* /*Sender*/, bool& CanClose)
{
    CanClose = true;
    RateInf.SRCHBUTTON.clear();
    for (TSpeedButton* button : {OrgSrchBtn00, OrgSrchBtn01, OrgSrchBtn02, OrgSrchBtn03})
        if (button->Down()) {
            RateInf.SRCHBUTTON = button->objectName();
            break;
        }
    Quietly(Tavrel::SetTVCondtion);
    BarEditTimer->SetEnabled(false);
    Quietly(Tavrel::SaveWinPos);
    const UnicodeString goodsTurn = GetSelStockGoodsTurn();
    Quietly([] { Stock.SaveLastGoodsTurn(); });
    if (SelectAnken) {
        SelectAnken->SELECT_FOLDERSET = SelectFolderSet ? SelectFolderSet->FSID : UnicodeString();
        SelectAnken->SELECT_FOLDER = SelectStockFolder.ID();
        SelectAnken->SELECT_GOODSTURN = goodsTurn;
        // Closing goes on: the remembered place is a convenience for the next opening.
        Quietly([] { static_cast<void>(Tavrel::ModifyAnken(SelectAnken)); });
    }
    static_cast<void>(Tavrel::CloseDataBase()); // the project is left whatever the engine answers
    for (TForm* form : std::initializer_list<TForm*>{WarehousingForm, StockFolderForm, SearchForm})
        if (form)
            form->Close();
    DetachGridRows();
    Tavrel::DeleteLogFile();
    Quietly([] { Tavrel::SaveErrorEnd(false); });
    Stock.clear();
    AllSSList.clear();
    AllWSList.clear();
    DB.Close();
    HideTrayIcon();
}

void TMainForm::FormClose(QObject* /*Sender*/, TCloseAction& /*Action*/) {}

void TMainForm::EndSysBtnClick(QObject* /*Sender*/)
{
    CancelRunningInput();
    Close();
}

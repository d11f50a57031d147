/*
 * Runs the reference side of an entry dialog: ShipmentReference loads one goods number, locks the
 * header, sets ManageMode to 1 and opens the window modally. During an input (ManageMode 2) the
 * cancel button and a grid click call it again to drop what was typed, and Redisplay does so after
 * a write. Those calls find the window already visible, so they refresh it and return without a
 * second modal loop.
 */
#include "movements/EntryDlgFrm.h"

#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "controls/WindowPos.h"
#include "platform/vcl/Placement.h"

#include <QSpinBox>

TEntryDlgForm::TEntryDlgForm(QWidget* parent) : THistoryDlgForm(parent)
{
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };
    OnShow = [this](QObject* s) { FormShow(s); };
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
}

std::vector<QWidget*> TEntryDlgForm::AllControls() const
{
    std::vector<QWidget*> controls = THistoryDlgForm::AllControls();
    controls.insert(controls.end(), {CommitButton(), UndoButton()});
    return controls;
}

void TEntryDlgForm::ResetInputs()
{
    // AllControls asks for the commit and undo buttons, which are pure virtual here, so this must
    // not run before the derived dialog has made them.
    for (QWidget* control : AllControls())
        MakePossibleInputControl(control, true);
}

void TEntryDlgForm::FormCreate(QObject*)
{
    ResetInputs();
}

void TEntryDlgForm::FormShow(QObject*)
{
    SetTitlePart();
    SetChargePersonList();
    if (ManageMode == 1)
        ReferenceFocus()->setFocus();
}

void TEntryDlgForm::FormClose(QObject*, TCloseAction&)
{
    // Where the dialog stood is a convenience: closing goes on when it cannot be stored.
    static_cast<void>(Tavrel::SaveWindowPos(this, false));
    CancelBtn->SetCaption(QStringLiteral("閉じる"));
    ResetInputs();
}

bool TEntryDlgForm::ShipmentReference(const UnicodeString& goodsTurn, bool restorePosition)
{
    GoodsTurn = goodsTurn;
    SetControlDataFromDesignatedGoodsTurn(goodsTurn);
    ReloadHistory(goodsTurn);
    // SelectedRow reads the grid, so the row is shown only after ReloadHistory has refilled it.
    DispShipmentData(SelectedRow());
    for (QWidget* control : {static_cast<QWidget*>(ShipmentNameEdit), static_cast<QWidget*>(QuantityEdit),
                             static_cast<QWidget*>(DateEdit), static_cast<QWidget*>(ChargePersonEdit),
                             static_cast<QWidget*>(DayRefBtn)})
        InputImpossibleControl(control);
    DateUpDown->setVisible(false);
    // Set before ShowModal, which returns only after closing: FormShow reads the mode to place the
    // focus.
    ManageMode = 1;
    // Centred on the screen when it opens, then where it was left, when that was saved.
    if (!isVisible())
        vcl::CentreOnScreen(this);
    if (restorePosition)
        static_cast<void>(Tavrel::SetWindowPos(this, false)); // a stored place is a convenience only
    if (!isVisible())
        ShowModal();
    return true;
}

void TEntryDlgForm::Redisplay()
{
    ManageMode = 1;
    CancelBtn->SetCaption(QStringLiteral("閉じる"));
    // Stored first, because the call below restores the stored place and would otherwise move the
    // window back to an older one.
    static_cast<void>(Tavrel::SaveWindowPos(this, false)); // a convenience only
    ShipmentReference(GoodsTurn, true);
    // Back where the opening puts it: the button just pressed would start the command again.
    ReferenceFocus()->setFocus();
    TellMainWindow(false);
}

void TEntryDlgForm::CancelBtnClick(QObject*)
{
    if (ManageMode == 2) {
        CancelBtn->SetCaption(QStringLiteral("閉じる"));
        UndoButton()->setVisible(true);
        UndoButton()->SetEnabled(true);
        ShipmentReference(GoodsTurn, false);
        return;
    }
    Close();
}

void TEntryDlgForm::ShipmentGridClick(QObject*)
{
    if (ManageMode == 2) {
        UndoButton()->setVisible(true);
        UndoButton()->SetEnabled(true);
        // The refill may change the grid's current row; with the click event suspended it cannot
        // come back into this handler.
        WithoutGridClick([this] { ShipmentReference(GoodsTurn, true); });
        return;
    }
    DispShipmentData(SelectedRow());
}

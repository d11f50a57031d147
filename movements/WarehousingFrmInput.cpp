// The input rules of the warehousing form's fields: key filters, the rewrite on leaving a
// field, focus colours, the field keys, remembered trade names, the date buttons and the
// master candidate lists.
#include "movements/WarehousingFrm.h"

#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "movements/CalendarFrm.h"
#include "movements/InputControlState.h"
#include "movements/MovementTexts.h"
#include "movements/MovementsLinks.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTextBlock>

using namespace Qt::StringLiterals;

namespace {

constexpr Word kF2 = VK_F1 + 1;
constexpr Word kF12 = VK_F1 + 11;

// Replaces the key in place with whatever the filter returns; the argument is a reference, so the
// control goes on with the changed character.
void FilterKey(char16_t& key, char16_t (*filter)(char16_t))
{
    key = filter(key);
}

} // namespace

bool TWarehousingForm::IsInputControl(const QWidget* widget) const
{
    // Compares by address against inputs_, which also holds StockingDayRefBtn, so true does not
    // mean the widget takes text. A null widget matches no entry.
    return std::any_of(inputs_.begin(), inputs_.end(), [widget](const InputControl& i) { return i.widget == widget; });
}

// Tests the Qt base classes, so one check serves single-line and memo fields. Null, buttons and
// other widgets fall through to false, which lets the focus handlers pass a failed cast straight
// in.
bool TWarehousingForm::IsEditable(const QWidget* widget) const
{
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return !edit->isReadOnly() && edit->isEnabled();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(widget))
        return !memo->isReadOnly() && memo->isEnabled();
    return false;
}

// ---------------------------------------------------------------------------------------------
// Key filters

void TWarehousingForm::InputRelatedMoneyKeyPress(QObject*, char16_t& Key)
{
    FilterKey(Key, Tavrel::checkRealNumberKey);
}

void TWarehousingForm::InputRelatedDateKeyPress(QObject*, char16_t& Key)
{
    FilterKey(Key, Tavrel::checkDayKey);
}

void TWarehousingForm::GoodsTurnEditKeyPress(QObject*, char16_t& Key)
{
    FilterKey(Key, Tavrel::checkGoodTurnKey);
    // Upper-casing comes after the filter, so the filter judges the key as it was typed.
    Tavrel::UpperCaseKey(Key);
}

void TWarehousingForm::TradeNameEditKeyPress(QObject*, char16_t& Key)
{
    // Return has its own meaning on key down, where GoodsTurnEditKeyDown moves the focus; its
    // character is dropped here.
    if (Key == u'\r')
        Key = 0;
}

// ---------------------------------------------------------------------------------------------
// Leaving a field

void TWarehousingForm::DecimalPointModificationMoneyExit(QObject* Sender)
{
    LeaveFigure(Sender);
    // The figure rule takes the place of the plain exit handler in OnExit, so it has to reset the
    // colour itself or the field would keep its focus colour.
    GoodsTurnEditExit(Sender);
}

void TWarehousingForm::IntegerEditExit(QObject* Sender)
{
    // Quantities keep their own two decimals whatever the money accuracy.
    LeaveFigure(Sender);
    GoodsTurnEditExit(Sender);
}

// Returns false only for text that cannot be read as a date; an empty field counts as valid. The
// OnExit hook ignores the result, while ApplyFocusedExitRule passes it on to its caller.
bool TWarehousingForm::AmendmentDateFormEditExit(QObject* Sender)
{
    GoodsTurnEditExit(Sender);
    auto* edit = qobject_cast<TEdit*>(Sender);
    if (!edit || edit->Text().isEmpty())
        return true;
    const QDate date = Tavrel::ConvertMovementDate(edit->Text());
    if (!date.isValid()) {
        nsLib::ErrMsgBox(this, u"日付の入力に誤りがあります");
        // The field is emptied before it gets the focus back, so leaving it again takes the empty
        // path above and does not repeat the message.
        edit->Clear();
        edit->SetFocus();
        return false;
    }
    edit->SetText(Tavrel::MovementDateText(date));
    return true;
}

// Runs the exit rule of the field that still has the focus, for a command started without leaving
// it, since OnExit has not fired then. Plain text and search fields have no rule and give true.
bool TWarehousingForm::ApplyFocusedExitRule()
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !IsInputControl(focused))
        return true;
    if (focused == StockingDayEdit || focused == FirstStockingDayEdit)
        return AmendmentDateFormEditExit(focused);
    // These two are memos as well, so they must be tested before the general TMemo branch.
    if (focused == NStockEdit || focused == OPEdit)
        IntegerEditExit(focused);
    else if (qobject_cast<TMemo*>(focused) && focused != ProductsMemo)
        DecimalPointModificationMoneyExit(focused);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Focus

void TWarehousingForm::GoodsTurnEditEnter(QObject* Sender)
{
    auto* widget = qobject_cast<QWidget*>(Sender);
    const bool editable = IsEditable(widget);
    if (editable)
        Tavrel::SetInputColor(widget, Tavrel::kFocusInputColor);
    // Only memos with Tag 0 go through EnterFigure. StockNumEdit is created with Tag 1 and is
    // therefore just selected.
    if (auto* memo = qobject_cast<TMemo*>(widget); memo && memo != ProductsMemo) {
        if (editable && memo->Tag == 0)
            EnterFigure(memo);
        memo->selectAll();
    } else if (qobject_cast<QLineEdit*>(widget)) {
        // Selection in a line edit waits for the timer, because a mouse click that brings the
        // focus also places the caret and would undo a selection made here.
        selectTarget_ = widget;
        EditSelTimer.start();
    }
}

void TWarehousingForm::GoodsTurnEditExit(QObject* Sender)
{
    auto* widget = qobject_cast<QWidget*>(Sender);
    if (IsEditable(widget))
        Tavrel::SetInputColor(widget, clWindow);
}

void TWarehousingForm::EditSelTimerTimer()
{
    // The timer repeats by default. Without this stop the text would be selected again every 100
    // ms while the user types.
    EditSelTimer.stop();
    if (auto* edit = qobject_cast<QLineEdit*>(selectTarget_))
        edit->selectAll();
}

// Puts the focus on the control, or on the next tab stop when the control cannot be edited.
void TWarehousingForm::SetFirstFocus(QWidget* control)
{
    if (control && control->isEnabled() && control->isVisible() && IsEditable(control)) {
        control->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The unusable control is focused first to give the tab search its starting point. With null
    // the search starts from the present focus.
    if (control)
        control->setFocus(Qt::OtherFocusReason);
    vcl::FocusNextTabStop(*this, true);
}

// ---------------------------------------------------------------------------------------------
// Keys

void TWarehousingForm::GoodsTurnEditKeyDown(QObject* Sender, Word& Key, TShiftState Shift)
{
    auto* widget = qobject_cast<QWidget*>(Sender);
    auto* search = qobject_cast<XnsSrchItemEdit*>(widget);
    if (Key == kF12) {
        if (ManageMode == 2 || ManageMode == 4)
            ShowCalendarOn(StockingDayEdit);
        else if (ManageMode == 3)
            ShowCalendarOn(FirstStockingDayEdit);
        return;
    }
    if (Key == kF2) {
        if (widget == TradeNameEdit)
            TradeNameEdit->DispRefList();
        else if (widget == StockingDayEdit && StockingDayRefBtn->Visible())
            ShowCalendarOn(StockingDayEdit);
        return;
    }
    // Shift+Return commits, and so does any key pressed while both Shift and Ctrl are down. F12
    // and F2 have already returned above.
    const bool commitKeys = (Key == VK_RETURN && (Shift & ssShift)) || ((Shift & ssShift) && (Shift & ssCtrl));
    if (commitKeys && ManageMode >= 2 && ManageMode <= 4) {
        // Cleared before the command runs, so that the same Return does not also move the focus.
        Key = 0;
        // The second press of the mode's own command: each input mode commits what it holds.
        if (ManageMode == 3) {
            WarehousingBtnClick(ChangeStockBtn);
        } else if (ManageMode == 4) {
            WarehousingBtnClick(AddStockBtn);
        } else {
            if (const auto& set = Tavrel::GetMovementsLinks().SetButtonAndMenuEnabled)
                set(1);
            CallWarehousingManage();
        }
        return;
    }
    if (Key == VK_UP) {
        // An open candidate list needs Up for its own selection, so the key is left to the
        // control.
        if (search && search->GetListShowing())
            return;
        vcl::FocusNextTabStop(*this, false);
        Key = 0;
        return;
    }
    if (Key == VK_RETURN) {
        // Return is left to the list only when an entry is selected. With the list open and index
        // -1 it moves the focus like in any other field.
        if (search && search->GetListShowing() && search->GetItemIndex() >= 0)
            return;
        // Return jumps to GoodsTurnEdit from the stocking day in modes 2 and 3. In mode 3 with a
        // read-only stocking day, the jump already happens from the note.
        const bool toGoodsTurn = (widget == StockingDayEdit && (ManageMode == 2 || ManageMode == 3)) ||
                                 (widget == NoteEdit && ManageMode == 3 && StockingDayEdit->ReadOnly());
        if (toGoodsTurn)
            GoodsTurnEdit->SetFocus();
        else
            vcl::FocusNextTabStop(*this, true);
        Key = 0;
    }
}

bool TWarehousingForm::eventFilter(QObject* watched, QEvent* event)
{
    // Qt moves the focus on Tab before a control sees the key, so the note swallows it here.
    if (watched == NoteEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return true;
    }
    return TForm::eventFilter(watched, event);
}

void TWarehousingForm::ShipmentDitailEditKeyDown(QObject*, Word& Key, TShiftState Shift)
{
    // A read-only description leaves the key untouched for the memo's default handling.
    if (ProductsMemo->ReadOnly())
        return;
    if (Key == 'Z' && (Shift & ssCtrl)) {
        ProductsMemo->undo();
        // Clearing the key keeps the memo from undoing a second time by itself.
        Key = 0;
    } else if (Key == VK_UP && ProductsMemo->textCursor().block().blockNumber() == 0) {
        // Up leaves the memo only from its first paragraph, block 0; further down it remains a
        // caret move.
        vcl::FocusNextTabStop(*this, false);
        Key = 0;
    }
}

// With KeyPreview on, the form gets these keys ahead of the focused control. Each handled key is
// cleared so the control does not repeat the undo or selection.
void TWarehousingForm::FormKeyDown(QObject*, Word& Key, TShiftState Shift)
{
    QWidget* active = QApplication::focusWidget();
    if ((Shift & ssCtrl) && (Key == 'Z' || Key == 'A')) {
        if (auto* edit = qobject_cast<QLineEdit*>(active)) {
            Key == 'Z' ? edit->undo() : edit->selectAll();
            Key = 0;
        } else if (active == ProductsMemo) {
            Key == 'Z' ? ProductsMemo->undo() : ProductsMemo->selectAll();
            Key = 0;
        }
    } else if (Key == VK_F1) {
        if (const auto& help = Tavrel::GetMovementsLinks().HelpMenuClick)
            help();
    }
}

// ---------------------------------------------------------------------------------------------
// Remembered trade names

void TWarehousingForm::LoadRememberedTradeNames()
{
    TStringList names;
    // The remembered names are stored under the control's object name, so renaming the control
    // would cut it off from its saved entries.
    Inpts.GetInputDataList(TradeNameEdit->objectName(), &names);
    TradeNameEdit->SetItems(names);
}

void TWarehousingForm::TradeNameEditMouseDown(QObject* Sender, TMouseButton Button, TShiftState, int X, int Y)
{
    if (Sender == TradeNameEdit) {
        if (Button == mbLeft)
            TradeNameEdit->DispRefList();
        return;
    }
    // A press on the candidate list.
    auto* list = qobject_cast<QListWidget*>(Sender);
    // Only a right press on an actual entry opens the delete menu; itemAt gives null on the empty
    // part of the list.
    if (Button != mbRight || !list)
        return;
    if (const QListWidgetItem* item = list->itemAt(X, Y))
        TradeNameCandidatePopup(item->text(), list->mapToGlobal(QPoint(X, Y)));
}

// popup returns at once, so the field and the candidate are kept in members until UDelMenuClick
// reads them.
void TWarehousingForm::TradeNameCandidatePopup(const UnicodeString& candidate, const QPoint& at)
{
    RefListEdit = TradeNameEdit;
    RefListText = candidate;
    UtiPopupMenu->popup(at);
}

void TWarehousingForm::UDelMenuClick()
{
    if (!RefListEdit)
        return;
    RefListEdit->HideRefList();
    // Deletion goes ahead only on result 0.
    if (nsLib::YesNoMsgBox(this, u"項目[%s]を削除してもよろしいですか。", RefListText) != 0)
        return;
    Inpts.DeleteInputData(RefListEdit->objectName(), RefListText);
    // The list is read back after the deletion, so the field offers what is still stored.
    TStringList names;
    Inpts.GetInputDataList(RefListEdit->objectName(), &names);
    RefListEdit->SetItems(names);
}

// ---------------------------------------------------------------------------------------------
// Dates

void TWarehousingForm::StepDate(TEdit* edit, int days)
{
    const UnicodeString text = edit->Text().trimmed();
    if (text.isEmpty())
        return;
    const QDate date = Tavrel::ConvertMovementDate(text);
    // Empty or unreadable text stays as it is, without a message. Steps cross month ends: 31
    // January with days = 1 becomes 1 February.
    if (date.isValid())
        edit->SetText(Tavrel::MovementDateText(date.addDays(days)));
}

void TWarehousingForm::StockingDayNextBtn_Click(QObject*) { StepDate(StockingDayEdit, 1); }
void TWarehousingForm::StockingDayPrevBtn_Click(QObject*) { StepDate(StockingDayEdit, -1); }
void TWarehousingForm::FirstStockingDayNextBtnClick(QObject*) { StepDate(FirstStockingDayEdit, 1); }
void TWarehousingForm::FirstStockingDayPrevBtnClick(QObject*) { StepDate(FirstStockingDayEdit, -1); }

void TWarehousingForm::ShowCalendarOn(TEdit* edit)
{
    TCalendarForm* calendar = Tavrel::GetCalendarForm();
    // The target must be set before ShowModal, which does not return until the calendar closes.
    calendar->TargetEdit = edit;
    calendar->ShowModal();
}

void TWarehousingForm::StockingDayRefBtnClick(QObject*) { ShowCalendarOn(StockingDayEdit); }
void TWarehousingForm::FirstStockingDayRefBtnClick(QObject*) { ShowCalendarOn(FirstStockingDayEdit); }

// ---------------------------------------------------------------------------------------------
// Master candidate lists

void TWarehousingForm::SetStockPlaceList()
{
    TStringList names;
    for (const typStockPlaceMaster& entry : StockPlaceMaster)
        names.Add(entry.保管場所);
    StockPlaceEdit->SetItems(names);
}

// Fills the charge person, supplier and unit lists. The storage places are not included and need
// SetStockPlaceList.
void TWarehousingForm::SetMasterData()
{
    // The name column comes in as a pointer to member, so one lambda serves three unrelated record
    // types.
    const auto fill = [](XnsSrchItemEdit* edit, const auto& master, auto name) {
        TStringList names;
        for (const auto& entry : master)
            names.Add(entry.*name);
        edit->SetItems(names);
    };
    fill(ChargePersonEdit, ChargePersonMaster, &typChargePersonMaster::担当者);
    fill(SupplierEdit, SupplierMaster, &typSupplierMaster::仕入先);
    fill(UnitEdit, UnitNameMaster, &typUnitNameMaster::単位);
}

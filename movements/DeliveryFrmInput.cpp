// The shipment window's input mechanics: key filters, number and date rewriting on exit,
// focus colours, moving with Enter and Up, the input-target table and the edit menus.
#include "controls/MemoEnterKey.h"
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/InputTarget.h"
#include "movements/DeliveryFrm.h"
#include "movements/DeliveryFrmText.h"
#include "movements/InputControlState.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/EventBoundary.h"

#include <QAction>
#include <QDate>
#include <QMenu>
#include <QTextBlock>

namespace {

// The form name half of the key to an input-target setting; the control's object name is the other
// half. Closing inputs, filling the menus and toggling all look settings up under it, so a
// different value here would no longer find the ones stored.
const char16_t kFormName[] = u"DeliveryForm";
constexpr Word kF2 = VK_F1 + 1;

// Every TMemo except the description counts as a one-line input; ProcFocusCtrl treats such a memo
// as a money figure.
bool IsOneLineMemo(const QWidget* control, const TMemo* productsMemo)
{
    return qobject_cast<const TMemo*>(control) && control != productsMemo;
}

// Zero is the answer both for an untagged control and for a kind not tested here, such as a
// button, so either one can be an input target.
int ControlTag(const QWidget* control)
{
    if (auto* edit = qobject_cast<const TEdit*>(control))
        return edit->Tag;
    if (auto* memo = qobject_cast<const TMemo*>(control))
        return memo->Tag;
    if (auto* search = qobject_cast<const XnsSrchItemEdit*>(control))
        return search->Tag;
    return 0;
}

// Decides whether Cut and Copy are offered; a control that is neither kind of text input has no
// selection to act on.
bool HasSelection(const QWidget* control)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->hasSelectedText();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(control))
        return memo->textCursor().hasSelection();
    return false;
}

bool HasText(const QWidget* control)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return !edit->text().isEmpty();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(control))
        return !memo->toPlainText().isEmpty();
    return false;
}

} // namespace

void TDeliveryForm::InputRelatedMoneyKeyPress(QObject*, char16_t& Key)
{
    Key = Tavrel::checkRealNumberKey(Key);
}

void TDeliveryForm::SalesNumberEditKeyPress(QObject*, char16_t& Key)
{
    Key = Tavrel::checkRealNumberKey(Key);
}

void TDeliveryForm::InputRelatedDateKeyPress(QObject*, char16_t& Key)
{
    Key = Tavrel::checkDayKey(Key);
}

void TDeliveryForm::ShipmentNameEditKeyPress(QObject*, char16_t& Key)
{
    // The Enter character is swallowed, and every other key passes unchanged.
    if (Key == u'\r')
        Key = 0;
}

void TDeliveryForm::TradeNameEditKeyPress(QObject*, char16_t& Key)
{
    if (Key == u'\r')
        Key = 0;
}

void TDeliveryForm::DecimalPointModificationMoneyExit(QObject* Sender)
{
    // This window writes money with two decimals whatever the project's accuracy.
    if (auto* memo = qobject_cast<TMemo*>(Sender))
        CutOnLeaving(memo);
    // Runs for any sender, while the cut above applies to memos alone: a plain edit only gets its
    // colour back.
    ProcDeFocusCtrl(qobject_cast<QWidget*>(Sender));
}

void TDeliveryForm::IntegerEditExit(QObject* Sender)
{
    if (auto* memo = qobject_cast<TMemo*>(Sender))
        CutOnLeaving(memo);
    ProcDeFocusCtrl(qobject_cast<QWidget*>(Sender));
}

void TDeliveryForm::AmendmentDateFormEditExit(QObject* Sender)
{
    auto* edit = qobject_cast<TEdit*>(Sender);
    ProcDeFocusCtrl(edit);
    // The edit already has its normal colour when the date text is amended.
    Tavrel::AmendDateInput(this, edit);
}

void TDeliveryForm::GoodsTurnEditEnter(QObject* Sender)
{
    ProcFocusCtrl(qobject_cast<QWidget*>(Sender));
}

void TDeliveryForm::GoodsTurnEditExit(QObject* Sender)
{
    ProcDeFocusCtrl(qobject_cast<QWidget*>(Sender));
}

void TDeliveryForm::ProcFocusCtrl(QWidget* control)
{
    // A read-only input keeps its no-input look; ProcDeFocusCtrl skips it in the same way, so
    // focus never repaints it.
    if (!control || Tavrel::IsReadOnlyInput(control))
        return;
    if (auto* memo = qobject_cast<TMemo*>(control); memo && IsOneLineMemo(memo, ProductsMemo)) {
        // The editing form of the figure goes in first, so that the selection made last covers the
        // text the person will type over.
        ShowMoneyForEditing(memo);
        memo->SetColor(Tavrel::kFocusInputColor);
        memo->selectAll();
        return;
    }
    // Plain edits and the description only change colour; their selection stays as it was.
    Tavrel::SetInputColor(control, Tavrel::kFocusInputColor);
}

void TDeliveryForm::ProcDeFocusCtrl(QWidget* control)
{
    if (control && !Tavrel::IsReadOnlyInput(control))
        Tavrel::SetInputColor(control, clWindow);
}

void TDeliveryForm::GoodsTurnEditKeyDown(QObject* Sender, Word& Key, TShiftState)
{
    // Up goes to the input before in the tab order, and is taken whether or not it moved.
    const auto focusBefore = [this] {
        static_cast<void>(vcl::FocusNextTabStop(*this, false));
        return true;
    };
    // Focus movement has first claim on the key. Only a key it did not take can open the date
    // picker, and only from the sales day while its button is visible.
    if (Tavrel::StepInputFocus(*this, Sender, Key, focusBefore))
        return;
    if (Key == kF2 && Sender == SalesDayEdit && SalesDayRefBtn->Visible())
        SalesDayRefBtnClick(SalesDayRefBtn);
}

void TDeliveryForm::FormKeyDown(QObject*, Word& Key, TShiftState Shift)
{
    // There is no help key and no key that ships in this window.
    if ((Shift & ssCtrl) == 0)
        return;
    // May be null when nothing has focus; the casts and comparisons below then match nothing. A
    // focused one-line memo matches nothing here either.
    QWidget* focused = focusWidget();
    if (Key == 'Z') {
        if (auto* edit = qobject_cast<QLineEdit*>(focused))
            edit->undo();
        else if (focused == ProductsMemo)
            ProductsMemo->undo();
    } else if (Key == 'A') {
        if (auto* edit = qobject_cast<QLineEdit*>(focused))
            edit->selectAll();
        else if (focused == ProductsMemo)
            ProductsMemo->selectAll();
    }
}

void TDeliveryForm::ShipmentDitailEditKeyDown(QObject*, Word& Key, TShiftState Shift)
{
    // Enter is offered to the shared memo rule before Up is looked at; ShipmentDitailEditKeyPress
    // later drops the character of an Enter that moved the focus.
    if (Tavrel::MoveOnFromMemoByEnter(*this, *ProductsMemo, Key, Shift))
        return;
    // Block 0 is the whole first paragraph. If it wraps over three screen lines, Up leaves the
    // memo from any of the three; from the second paragraph on, Up moves the cursor as usual.
    if (Key == VK_UP && !ProductsMemo->ReadOnly() && ProductsMemo->textCursor().blockNumber() == 0) {
        vcl::FocusNextTabStop(*this, false);
        // Cleared so that the memo does not act on the same key after losing the focus.
        Key = 0;
    }
}

void TDeliveryForm::ShipmentDitailEditKeyPress(QObject*, char16_t& Key)
{
    Tavrel::DropEnterThatLeftMemo(*ProductsMemo, Key);
}

void TDeliveryForm::EPanelEnter(QObject*)
{
    ProductsMemo->SetFocus();
}

void TDeliveryForm::InputImpossibleControl(QWidget* control)
{
    Tavrel::MakeInputImpossible(control, MemoLook(control));
}

// Shuts the inputs whose stored setting says they take no input. It must run after the inputs are
// opened, as EnterChangeInput does, or opening them would undo it, and before SetFirstFocus, which
// skips what was shut here.
void TDeliveryForm::MakeImpossibleAllNoInputTargetControl()
{
    std::vector<QWidget*> controls = RowInputs();
    controls.push_back(SalesDayRefBtn);
    for (QWidget* control : controls) {
        // A tagged control cannot be switched off, matching EditPopupMenuPopup, which hides the
        // setting for it. The description is exempt from this test whatever its tag.
        if (ControlTag(control) != 0 && control != ProductsMemo)
            continue;
        if (Tavrel::GetInputTarget(UnicodeString::fromUtf16(kFormName), control->objectName()).INPUT_NG)
            InputImpossibleControl(control);
    }
}

void TDeliveryForm::MakePossibleInputControl(QWidget* control, bool clear)
{
    Tavrel::MakeInputPossible(control, clear, MemoLook(control));
}

Tavrel::MemoInputLook TDeliveryForm::MemoLook(const QWidget* control) const
{
    // The description keeps its own alignment and is left by Tab; the figures right-align.
    if (control == ProductsMemo)
        return {.NoInputAlignment = std::nullopt, .InputAlignment = std::nullopt, .TabStop = false};
    // Right-aligned while shut, left-aligned while open for typing.
    return {.NoInputAlignment = Qt::AlignRight, .InputAlignment = Qt::AlignLeft, .TabStop = true};
}

// Gives focus to the first usable input from the given one onward. If that one was shut, the next
// is tried; a control not among the row inputs starts the search at the first. There is no wrap to
// the top, and if none qualifies the focus stays where it is.
void TDeliveryForm::SetFirstFocus(QWidget* control)
{
    const std::vector<QWidget*> inputs = RowInputs();
    auto from = std::find(inputs.begin(), inputs.end(), control);
    if (from == inputs.end())
        from = inputs.begin();
    for (auto it = from; it != inputs.end(); ++it) {
        // Tests the Tab bit of the policy: StrongFocus contains it and passes, ClickFocus does
        // not.
        if ((*it)->isEnabled() && (*it)->isVisible() && !Tavrel::IsReadOnlyInput(*it) && (*it)->focusPolicy() & Qt::TabFocus) {
            (*it)->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void TDeliveryForm::EditPopupMenuPopup(QWidget* control, const QPoint& at)
{
    // Remembered because popup() returns at once, and the chosen command runs later against this
    // control.
    popupControl_ = control;
    const bool editable = control->isEnabled() && !Tavrel::IsReadOnlyInput(control);
    UndoMenuItem->setEnabled(editable);
    PasteMenuItem->setEnabled(editable);
    CutMenuItem->setEnabled(editable && HasSelection(control));
    CopyMenuItem->setEnabled(HasSelection(control));
    SelectAllMenuItem->setEnabled(HasText(control));
    InputTargetMenu->setVisible(ControlTag(control) == 0);
    // The mark means "takes input", the inverse of INPUT_NG.
    InputTargetMenu->setChecked(
        !Tavrel::GetInputTarget(UnicodeString::fromUtf16(kFormName), control->objectName()).INPUT_NG);
    EditPopupMenu->popup(at);
}

void TDeliveryForm::ProductsMemoMouseDown(const QPoint& at)
{
    popupControl_ = ProductsMemo;
    const bool editable = !ProductsMemo->ReadOnly();
    UndoMenuItem->setEnabled(editable);
    CutMenuItem->setEnabled(editable);
    PasteMenuItem->setEnabled(editable);
    CopyMenuItem->setEnabled(true);
    SelectAllMenuItem->setEnabled(true);
    // The menu is shared, and EditPopupMenuPopup may have hidden this item for a tagged control,
    // so it is shown again explicitly.
    InputTargetMenu->setVisible(true);
    InputTargetMenu->setEnabled(true);
    InputTargetMenu->setChecked(
        !Tavrel::GetInputTarget(UnicodeString::fromUtf16(kFormName), ProductsMemo->objectName()).INPUT_NG);
    EditPopupMenu->popup(at);
}

namespace {

// Inverts whether the control is an input target; the menu item then shows the stored state.
void ToggleInputTarget(QWidget* control, QAction* item)
{
    // The whole record is read and one flag flipped, so its other fields are written back as they
    // were.
    typInputTarget target = Tavrel::GetInputTarget(UnicodeString::fromUtf16(kFormName), control->objectName());
    target.INPUT_NG = !target.INPUT_NG;
    // The check mark reads the stored state back, so a write that failed shows as no change.
    static_cast<void>(Tavrel::UpdateInputTarget(target));
    item->setChecked(!Tavrel::GetInputTarget(UnicodeString::fromUtf16(kFormName), control->objectName()).INPUT_NG);
}

} // namespace

void TDeliveryForm::InputTargetMenuClick(QObject*)
{
    if (!popupControl_)
        return;
    ToggleInputTarget(popupControl_, InputTargetMenu);
    // In these modes the inputs were opened under the old setting, so the person is told it counts
    // from the next entry.
    if (ManageMode == 2 || ManageMode == 3)
        nsLib::InfMsgBox(this, u"入力対象の有無の設定を行いました。\n次回入力時(出庫、出庫変更)に反映されます。");
}

void TDeliveryForm::InputTarget1MenuClick(QObject*)
{
    // Bound to the description, whatever control popupControl_ holds.
    ToggleInputTarget(ProductsMemo, InputTarget1Menu);
    if (ManageMode == 2 || ManageMode == 3)
        nsLib::InfMsgBox(this, u"入力対象の有無の設定を行いました。\n次回入力時(出庫、出庫変更)に反映されます。");
}

void TDeliveryForm::ConnectEditMenus()
{
    // The command is generic because QLineEdit and QPlainTextEdit have no common base offering
    // these calls. The target is looked up when the item is triggered, not when it is connected,
    // so one menu serves every input; with no remembered control nothing happens.
    const auto onPopup = [this](QAction* action, auto command) {
        vcl::ConnectHandler(action, &QAction::triggered, this, [this, command] {
            if (auto* edit = qobject_cast<QLineEdit*>(popupControl_))
                command(*edit);
            else if (auto* memo = qobject_cast<QPlainTextEdit*>(popupControl_))
                command(*memo);
        });
    };
    onPopup(UndoMenuItem, [](auto& c) { c.undo(); });
    onPopup(CutMenuItem, [](auto& c) { c.cut(); });
    onPopup(CopyMenuItem, [](auto& c) { c.copy(); });
    onPopup(PasteMenuItem, [](auto& c) { c.paste(); });
    onPopup(SelectAllMenuItem, [](auto& c) { c.selectAll(); });
    // The second set of items belongs to the description alone and is wired straight to it,
    // without popupControl_.
    connect(UndoMenu1, &QAction::triggered, ProductsMemo, &QPlainTextEdit::undo);
    connect(CutMenu1, &QAction::triggered, ProductsMemo, &QPlainTextEdit::cut);
    connect(CopyMenu1, &QAction::triggered, ProductsMemo, &QPlainTextEdit::copy);
    connect(PasteMenu1, &QAction::triggered, ProductsMemo, &QPlainTextEdit::paste);
    connect(SelectAllMenu1, &QAction::triggered, ProductsMemo, &QPlainTextEdit::selectAll);
    vcl::ConnectHandler(InputTargetMenu, &QAction::triggered, this, [this] { InputTargetMenuClick(InputTargetMenu); });
    vcl::ConnectHandler(InputTarget1Menu, &QAction::triggered, this, [this] { InputTarget1MenuClick(InputTarget1Menu); });
}

// Input targets: which inputs the person has switched off for this form, and the reset
// of every control before a mode applies them; the edit pop-up menu that toggles them.
#include "movements/WarehousingFrm.h"

#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "movements/InputControlState.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"

#include <QAction>
#include <QMenu>

namespace {

// Keeps a stored flag per form name and control name that says whether an input is locked.
// MakePossibleInputControl brings a control back to its open state, and
// MakeImpossibleAllNoInputTargetControl locks the inputs whose flag is set, so a reset made after
// the locking would undo it. EditPopupMenuPopup records the control under the menu in
// popupControl_, which InputTargetMenuClick later reads to flip that control's flag.
UnicodeString TextOf(const QObject* widget)
{
    if (auto* memo = qobject_cast<const TMemo*>(widget))
        return memo->Text();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    return {};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Input targets

void TWarehousingForm::InputImpossibleControl(QWidget* control)
{
    // The description is rich text, never right-aligned.
    Tavrel::MakeInputImpossible(control, control == ProductsMemo ? Tavrel::MemoInputLook{}
                                                                 : Tavrel::MemoInputLook{Qt::AlignRight, std::nullopt});
}

void TWarehousingForm::MakeImpossibleAllNoInputTargetControl()
{
    for (const InputControl& input : inputs_) {
        // Inputs with a nonzero tag are left alone; ProductsMemo is checked whatever its tag.
        if (input.tag != 0 && input.widget != ProductsMemo)
            continue;
        if (Tavrel::GetInputTarget(objectName(), input.widget->objectName()).INPUT_NG)
            InputImpossibleControl(input.widget);
    }
}

void TWarehousingForm::MakePossibleInputControl(QWidget* control, bool clear)
{
    // Only the first matching branch runs, and a control of none of these kinds passes through
    // unchanged.
    if (auto* search = qobject_cast<XnsSrchItemEdit*>(control)) {
        search->SetVisible(true);
        search->SetEnabled(true);
        search->setReadOnly(false);
        search->SetColor(clWindow);
        search->SetTabStop(true);
        if (clear)
            search->SetText({});
        // The button follows the control's own ButtonUse setting instead of being switched on for
        // each search input.
        search->SetButtonDisp(search->ButtonUse());
        search->ShowList = true;
    } else if (auto* edit = qobject_cast<TEdit*>(control)) {
        edit->SetVisible(true);
        edit->SetEnabled(true);
        edit->SetReadOnly(false);
        edit->SetColor(clWindow);
        edit->SetTabStop(true);
        if (clear)
            edit->Clear();
    } else if (auto* memo = qobject_cast<TMemo*>(control)) {
        memo->SetReadOnly(false);
        memo->SetColor(clWindow);
        if (clear)
            memo->Clear();
        memo->SetTabStop(memo != ProductsMemo);
        // InputImpossibleControl asks for right alignment on controls other than ProductsMemo, so
        // left has to be put back here.
        memo->document()->setDefaultTextOption(QTextOption(Qt::AlignLeft));
        memo->SetEnabled(true);
        memo->SetVisible(true);
    } else if (auto* speed = qobject_cast<TSpeedButton*>(control)) {
        speed->SetVisible(true);
        speed->SetFlat(false);
        speed->SetEnabled(true);
    } else if (auto* button = qobject_cast<TButton*>(control)) {
        button->SetVisible(true);
        button->SetEnabled(true);
    } else if (auto* label = qobject_cast<TLabel*>(control)) {
        label->SetVisible(true);
    } else if (control == static_cast<QWidget*>(ShipmentGrid)) {
        // The grid is the one control this reset hides instead of showing.
        control->hide();
    }
}

void TWarehousingForm::EditPopupMenuPopup(QWidget* control)
{
    // Kept because the menu click comes later and does not get the control as an argument.
    popupControl_ = control;
    const bool editable = IsEditable(control);
    // Stays false for a control that is neither a line edit nor a plain text edit, which leaves
    // Cut and Copy disabled.
    bool selection = false;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        selection = edit->hasSelectedText();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        selection = memo->textCursor().hasSelection();
    UndoMenuItem->setEnabled(editable);
    PasteMenuItem->setEnabled(editable);
    CutMenuItem->setEnabled(editable && selection);
    CopyMenuItem->setEnabled(selection);
    SelectAllMenuItem->setEnabled(!TextOf(control).isEmpty());
    const auto found = std::find_if(inputs_.begin(), inputs_.end(), [control](const InputControl& i) { return i.widget == control; });
    const bool targetable = found != inputs_.end() && found->tag == 0;
    InputTargetMenu->setVisible(targetable);
    // The check mark is the inverse of the flag: with INPUT_NG true the item is shown unchecked.
    if (targetable)
        InputTargetMenu->setChecked(!Tavrel::GetInputTarget(objectName(), control->objectName()).INPUT_NG);
}

void TWarehousingForm::InputTargetMenuClick()
{
    if (!popupControl_)
        return;
    typInputTarget target = Tavrel::GetInputTarget(objectName(), popupControl_->objectName());
    target.INPUT_NG = !target.INPUT_NG;
    // The check mark reads the stored state back, so a write that failed shows as no change.
    static_cast<void>(Tavrel::UpdateInputTarget(target));
    InputTargetMenu->setChecked(!Tavrel::GetInputTarget(objectName(), popupControl_->objectName()).INPUT_NG);
    // Just the stored flag has changed; the inputs on the open form stay as they are, which is
    // what the message in modes 2 to 4 tells the person.
    if (ManageMode >= 2 && ManageMode <= 4) {
        nsLib::InfMsgBox(this, popupControl_ == ProductsMemo
                                   ? u"入力対象の有無の設定を行いました。\n次回入力時(入庫、在庫変更)に反映されます。"
                                   : u"入力対象の有無の設定を行いました。\n次回入力時(入庫、在庫追加、在庫変更)に反映されます。");
    }
}


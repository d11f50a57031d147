/*
 * Switches a single form control between taking input and refusing it, and handles Enter, Up and
 * date entry for such inputs. The two switching functions, like the colour function, try a chain
 * of casts; the first class that matches decides what is set, and a control of no listed class is
 * left as it is. Memo alignment goes through one helper from both directions. Nothing is
 * remembered here: the state lives in the widgets, so a caller may switch a control repeatedly and
 * in either order.
 */
#include "movements/InputControlState.h"

#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/TextConversions.h"
#include "foundation/nsLib.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TabStops.h"

#include <QDate>
#include <QTextDocument>
#include <QTextOption>

namespace Tavrel {

void MakeInputImpossible(QWidget* control, const MemoInputLook& memoLook)
{
    if (auto* search = qobject_cast<XnsSrchItemEdit*>(control)) {
        search->SetColor(kNoInputColor);
        search->setReadOnly(true);
        search->SetTabStop(false);
        search->ShowList = false;
        search->SetButtonDisp(false);
    } else if (auto* edit = qobject_cast<TEdit*>(control)) {
        edit->SetColor(kNoInputColor);
        edit->SetReadOnly(true);
        edit->SetTabStop(false);
    } else if (auto* memo = qobject_cast<TMemo*>(control)) {
        memo->SetColor(kNoInputColor);
        memo->SetReadOnly(true);
        memo->SetTabStop(false);
        // An absent alignment leaves the memo's present one alone instead of resetting it to a
        // default.
        if (memoLook.NoInputAlignment)
            SetMemoAlignment(memo, *memoLook.NoInputAlignment);
    } else if (qobject_cast<TSpeedButton*>(control)) {
        // MakeInputPossible is the counterpart that shows the button again.
        control->setVisible(false);
    }
}

void MakeInputPossible(QWidget* control, bool clear, const MemoInputLook& memoLook)
{
    if (auto* search = qobject_cast<XnsSrchItemEdit*>(control)) {
        search->setVisible(true);
        search->setEnabled(true);
        search->setReadOnly(false);
        search->SetColor(clWindow);
        search->SetTabStop(true);
        search->SetButtonDisp(true);
        search->ShowList = true;
        // With clear false the present text survives, so a caller can open an input for correction
        // of what it already shows.
        if (clear)
            search->SetText({});
    } else if (auto* edit = qobject_cast<TEdit*>(control)) {
        edit->setVisible(true);
        edit->setEnabled(true);
        edit->SetReadOnly(false);
        edit->SetColor(clWindow);
        edit->SetTabStop(true);
        if (clear)
            edit->SetText({});
    } else if (auto* memo = qobject_cast<TMemo*>(control)) {
        memo->SetReadOnly(false);
        memo->SetColor(clWindow);
        if (clear)
            memo->SetText({});
        // Taking typing and being a tab stop are separate for a memo: with TabStop false it
        // becomes editable but Tab still passes it by.
        memo->SetTabStop(memoLook.TabStop);
        if (memoLook.InputAlignment)
            SetMemoAlignment(memo, *memoLook.InputAlignment);
        memo->setEnabled(true);
        memo->setVisible(true);
    } else if (auto* speed = qobject_cast<TSpeedButton*>(control)) {
        speed->setVisible(true);
        speed->SetFlat(false);
        speed->setEnabled(true);
    } else if (qobject_cast<XnsGrid*>(control)) {
        // The grid is the exception in this function: making input possible takes it off the
        // screen.
        control->setVisible(false);
    } else if (qobject_cast<TButton*>(control) || qobject_cast<TLabel*>(control)) {
        control->setVisible(true);
        control->setEnabled(true);
    }
}

bool IsReadOnlyInput(const QWidget* control)
{
    // The casts give null for a null control as well, so null answers false.
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->isReadOnly();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(control))
        return memo->isReadOnly();
    return false;
}

void SetInputColor(QWidget* control, TColor color)
{
    if (auto* search = qobject_cast<XnsSrchItemEdit*>(control))
        search->SetColor(color);
    else if (auto* edit = qobject_cast<TEdit*>(control))
        edit->SetColor(color);
    else if (auto* memo = qobject_cast<TMemo*>(control))
        memo->SetColor(color);
}

void SetMemoAlignment(TMemo* memo, Qt::Alignment alignment)
{
    // The whole option is read, changed and written back, so that wrapping, direction and the
    // other text settings stay as they were.
    QTextOption option = memo->document()->defaultTextOption();
    option.setAlignment(alignment);
    memo->document()->setDefaultTextOption(option);
}

bool StepInputFocus(QWidget& window, QObject* sender, Word& key, const std::function<bool()>& focusBack)
{
    if (key != VK_RETURN && key != VK_UP)
        return false;
    auto* search = qobject_cast<XnsSrchItemEdit*>(sender);
    if (key == VK_RETURN) {
        // The key is left unchanged here, so the search edit still receives Enter for its list.
        // With the list open but no item chosen, the index is below 0 and Enter moves the focus as
        // usual.
        if (search && search->GetListShowing() && search->GetItemIndex() >= 0)
            return true;
        vcl::FocusNextTabStop(window, true);
        key = 0;
        return true;
    }
    // Up belongs to the open list, so focusBack is not asked and the key passes through unchanged.
    if (search && search->GetListShowing())
        return true;
    // The key is swallowed only when the focus moved; the answer is true either way, because the
    // key was dealt with here.
    if (focusBack())
        key = 0;
    return true;
}

void AmendDateInput(QWidget* owner, TEdit* edit)
{
    // An empty date is no mistake here; a form that requires one must test for it itself, as the
    // stocktaking commit does.
    if (!edit || edit->Text().isEmpty())
        return;
    if (const QDate date = ConvertMovementDate(edit->Text()); date.isValid()) {
        edit->SetText(MovementDateText(date));
        return;
    }
    nsLib::ErrMsgBox(owner, u"日付の入力に誤りがあります");
    edit->SetText({});
    edit->SetFocus();
}

} // namespace Tavrel

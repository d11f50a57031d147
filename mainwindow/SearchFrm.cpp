/*
 * Carries the search condition between Srchs, the dialog's controls and the store. BuildControls
 * fills tables that pair controls with members of ClsSrchCond; apart from the radio buttons,
 * showing, reading and clearing loop over those tables. UpdateSrchCondDisp copies Srchs into the
 * controls and remembers what the store holds for the target ID. OkBtnClick reads the controls
 * back, makes the result the new Srchs and saves it together with that remembered copy.
 * ShowForSavingTo redirects the save to a given ID for one modal showing.
 */
#include "mainwindow/SearchFrm.h"

#include "foundation/nsLib.h"
#include "mainwindow/MainFrm.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "model/SrchCondTable.h"
#include "model/StrToHan.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/TabStops.h"
#include "platform/vcl/VirtualKeys.h"

#include <QApplication>
#include <QScopedValueRollback>

TSearchForm* SearchForm = nullptr;

using namespace Qt::StringLiterals;

namespace {

// An entry outside the table, negative or past its end, gives an empty text.
UnicodeString DisplayName(const std::vector<DFldStru>& sets, int entry)
{
    return entry >= 0 && static_cast<std::size_t>(entry) < sets.size() ? sets[static_cast<std::size_t>(entry)].GetDispName()
                                                                       : UnicodeString();
}

// A whole number as typed; anything that is not one is unset.
nsLong LongOf(const UnicodeString& text)
{
    const std::optional<int> value = Tavrel::TypedWholeNumber(text);
    return value ? nsLong(*value) : nsLong();
}

template <class Master, class Name>
void FillNames(TComboBox* box, const std::vector<Master>& master, Name name)
{
    TStringList names;
    for (const Master& entry : master)
        names.Add(entry.*name);
    box->SetItems(names);
}

} // namespace

TSearchForm::TSearchForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"SearchForm"_s);
    SetCaption(u"詳細検索"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    KeyPreview = true;
    BuildControls();
    OnShow = [this](QObject* s) { FormShow(s); };
    OnKeyDown = [this](QObject* s, Word& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

// The current window flags are passed along because Qt's setParent without them would turn the
// dialog into a plain child widget inside the main window.
void TSearchForm::FormCreate(QObject* /*Sender*/)
{
    SaveCaption = false;
    // A child window of the main window stays above it and centres on it.
    if (MainForm)
        setParent(MainForm, windowFlags());
}

int TSearchForm::ShowForSavingTo(const UnicodeString& id)
{
    // Back to search mode when the showing ends, however it ends.
    const QScopedValueRollback saveFlag(SaveToGivenID, true);
    // FormShow and TargetSrchID read these values while ShowModal runs; the rollbacks restore them
    // only after it has returned.
    const QScopedValueRollback givenId(GivenSrchID, id);
    const QScopedValueRollback caption(SaveCaption, true);
    return ShowModal();
}

void TSearchForm::SetStockPlaceList()
{
    FillNames(StockPlaceEdit, StockPlaceMaster, &typStockPlaceMaster::保管場所);
}

void TSearchForm::SetMasterData()
{
    FillNames(ChargePersonEdit, ChargePersonMaster, &typChargePersonMaster::担当者);
    FillNames(SupplierEdit, SupplierMaster, &typSupplierMaster::仕入先);
    FillNames(UnitEdit, UnitNameMaster, &typUnitNameMaster::単位);
}

void TSearchForm::UpdateSrchCondDisp(bool force)
{
    if (!isVisible() && !force)
        return;
    // A negative entry has no display name to follow, so that label keeps the caption
    // BuildControls gave it, as the unit's label does.
    for (const LabelSource& source : labels_)
        if (source.Entry >= 0)
            source.Label->SetCaption(DisplayName(source.History ? OSets : DSets, source.Entry));
    RememberStoredFor(TargetSrchID());
    for (const TextField& field : texts_) {
        if (field.Edit)
            field.Edit->SetText(Srchs.*field.Field);
        else
            field.Combo->SetText(Srchs.*field.Field);
    }
    for (const LongField& field : longs_)
        field.Control->SetText((Srchs.*field.Field).ToStr());
    for (const MoneyField& field : money_)
        field.Control->SetText((Srchs.*field.Field).ToStr(2, vtTruncate, true));
    // An unset value selects the button that leaves the criterion out, 1 the first choice and 0
    // the second; ReadControls turns the buttons back into the same three states.
    const auto check = [](const nsLong& value, TRadioButton* out, TRadioButton* one, TRadioButton* zero) {
        if (value.IsNull())
            out->SetChecked(true);
        else if (value.value == 1)
            one->SetChecked(true);
        else if (value.value == 0)
            zero->SetChecked(true);
    };
    check(Srchs.Inventory, CheckOutRBtn, CheckYesRBtn, CheckNoRBtn);
    check(Srchs.OrderPointCheck, OPCheckOutRBtn, OPLessRBtn, OPGreaterRBtn);
}

void TSearchForm::FormShow(QObject* /*Sender*/)
{
    UpdateSrchCondDisp(true);
    OkBtn->SetCaption(SaveCaption ? u"保存"_s : u"検索"_s);
    SerialNumberLowerEdit->SetFocus();
}

// Serves all six date edits. OkBtnClick also calls it directly, since an edit may still hold text
// that has not been through its exit handler. An empty edit passes, as it means no bound.
bool TSearchForm::StockingDayLowerEditExit(QObject* Sender)
{
    auto* const edit = qobject_cast<TEdit*>(Sender);
    if (!edit || edit->Text().isEmpty())
        return true;
    const QDate date = Tavrel::ConvertMovementDate(edit->Text());
    if (date.isValid()) {
        edit->SetText(Tavrel::MovementDateText(date));
        return true;
    }
    nsLib::ErrMsgBox(this, u"日付の入力に誤りがあります");
    // Emptied before the focus returns, so that leaving the edit again takes the empty branch and
    // shows no second message.
    edit->Clear();
    edit->SetFocus();
    return false;
}

// Fills only the members that have a control; the search ID is not among them and the caller sets
// it.
void TSearchForm::ReadControls(ClsSrchCond& cond) const
{
    for (const TextField& field : texts_)
        cond.*field.Field = field.Edit ? field.Edit->Text() : field.Combo->Text();
    for (const LongField& field : longs_)
        cond.*field.Field = LongOf(field.Control->Text());
    for (const MoneyField& field : money_)
        cond.*field.Field = Tavrel::TypedNumber(field.Control->Text());
    cond.Inventory = CheckYesRBtn->Checked() ? nsLong(1) : CheckNoRBtn->Checked() ? nsLong(0) : nsLong();
    cond.OrderPointCheck = OPLessRBtn->Checked() ? nsLong(1) : OPGreaterRBtn->Checked() ? nsLong(0) : nsLong();
}

// The ID given in save mode comes first, then the selected folder's own ID if it is a virtual one,
// then the main window's active search. Without a main window the null ID is used.
UnicodeString TSearchForm::TargetSrchID() const
{
    if (SaveToGivenID)
        return GivenSrchID;
    if (const ClsStockFolderData* folder = SelectStockFolder.Get(); folder && !folder->VIRTUAL.isEmpty())
        return folder->VIRTUAL;
    return MainForm ? MainForm->GetActiveSrchID() : UnicodeString::fromUtf16(Tavrel::kNullSrchID);
}

void TSearchForm::RememberStoredFor(const UnicodeString& id)
{
    // Recorded even when the read fails, so OkBtnClick does not read the store again for the same
    // ID.
    storedId_ = id;
    ClsSrchCond stored;
    if (Tavrel::GetStoredSrchCond(id, stored))
        stored_ = stored;
    else
        stored_.reset();
}

void TSearchForm::OkBtnClick(QObject* /*Sender*/)
{
    if (auto* edit = qobject_cast<TEdit*>(QApplication::focusWidget()); edit && isAncestorOf(edit))
        edit->SelectAll();
    // A refused date is emptied and the click goes on.
    for (TEdit* edit : {StockingDayLowerEdit, StockingDayUpperEdit, SalesDayLowerEdit, SalesDayUpperEdit,
                        FirstStockingDayLowerEdit, FirstStockingDayUpperEdit})
        static_cast<void>(StockingDayLowerEditExit(edit));

    // Kept so that a failed save can put the list's condition back.
    const ClsSrchCond before = Srchs;
    const UnicodeString id = TargetSrchID();
    // The target can change while the dialog stays open; comparing against another ID's stored
    // copy would pick the wrong fields as changed.
    if (id != storedId_)
        RememberStoredFor(id);
    // The condition saved is the one the dialog shows. What the person changed is each field it
    // shows otherwise than the store held when it was shown; the rest stays as stored, where
    // another copy may have changed it.
    ClsSrchCond edited;
    ReadControls(edited);
    edited.SrchID = id;
    // Must come before the save: SetSrchCondTblToDB is handed only the ID and the remembered copy,
    // not the edited condition.
    Srchs = edited;
    const vcl::FailureWatch failure;
    if (!Tavrel::SetSrchCondTblToDB(id, stored_)) {
        // The list keeps showing the stored condition; the input stays for another try.
        Srchs = before;
        nsLib::FailureMsgBox(this, u"検索条件を保存できませんでした。", failure.Reason());
        return;
    }
    if (MainForm) {
        MainForm->DispLatestInfo(false, false);
        // A goods number typed for an earlier quick search would otherwise stand beside a
        // list that no longer follows it.
        MainForm->ShowSrchCondInQuickSrch();
    }
    // Only a modal showing has a caller waiting for a result; ShowForSavingTo returns this mrOk.
    if (SaveToGivenID)
        SetModalResult(mrOk);
    else
        Close();
}

void TSearchForm::CancelBtnClick(QObject* /*Sender*/)
{
    Close();
}

// Empties the controls only. Srchs and the store keep their condition until OK, so closing the
// dialog afterwards changes nothing.
void TSearchForm::ClearSrchCondBtnClick(QObject* /*Sender*/)
{
    for (const TextField& field : texts_) {
        if (field.Edit)
            field.Edit->Clear();
        else
            field.Combo->SetText({});
    }
    for (const LongField& field : longs_)
        field.Control->Clear();
    for (const MoneyField& field : money_)
        field.Control->Clear();
    CheckOutRBtn->SetChecked(true);
    OPCheckOutRBtn->SetChecked(true);
}

void TSearchForm::FormKeyDown(QObject* /*Sender*/, Word& Key, TShiftState Shift)
{
    // Ctrl+A reaches the form before the focused edit because the constructor sets KeyPreview;
    // zeroing Key afterwards marks it as handled.
    if (Key != u'A' || !(Shift & ssCtrl))
        return;
    if (auto* edit = qobject_cast<TEdit*>(QApplication::focusWidget()); edit && isAncestorOf(edit)) {
        edit->SelectAll();
        Key = 0;
    }
}

// Shared by the edits and by the two lists built with keys, not just the one it is named after.
// Enter is swallowed, Down and Up walk the tab stops.
void TSearchForm::GoodsTurnEditKeyDown(QObject* Sender, Word& Key, TShiftState /*Shift*/)
{
    if (Key == VK_RETURN) {
        Key = 0;
        return;
    }
    if (Key == VK_DOWN) {
        if (Sender == GrossProfitUpperEdit)
            return;
        Key = 0;
        static_cast<void>(vcl::FocusNextTabStop(*this, true));
        return;
    }
    // Up never leaves the goods number, the field the dialog opens on.
    const auto* input = qobject_cast<const QWidget*>(Sender);
    // Up is consumed only when the focus really moved; otherwise the control still gets the key.
    if (Key == VK_UP && input && Sender != GoodsTurnEdit && vcl::FocusTabStopAbove(*this, *input))
        Key = 0;
}

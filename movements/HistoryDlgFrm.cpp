// The history dialogs' frame: layout, titles, the grid's looks and header sort, keys,
// focus colours and the input states shared by the stocktaking, take-back and
// warehousing-history reference dialogs.
#include "movements/HistoryDlgFrm.h"

#include "controls/HistoryGrid.h"
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/MovementCommit.h"
#include "model/StockData.h"
#include "model/StockRowGone.h"
#include "model/StrToHan.h"
#include "movements/CalendarFrm.h"
#include "movements/DeliveryFrmText.h"
#include "movements/InputControlState.h"
#include "movements/MovementTexts.h"
#include "movements/MovementsLinks.h"
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/TabStops.h"

#include <QScopeGuard>

#include <algorithm>
#include <limits>
#include <QSpinBox>
#include <QTextDocument>

namespace {

// The function keys have consecutive codes, so F2 is the one after VK_F1.
constexpr Word kF2 = VK_F1 + 1;
constexpr int kClientWidth = 780;
constexpr int kButtonTop = 392;

// Returns the control with its own type, so that naming can wrap the placing in a single
// expression.
template <class Control>
Control* Named(Control* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace

THistoryDlgForm::THistoryDlgForm(QWidget* parent) : TForm(parent)
{
    BuildFrame();
}

// Runs inside the base constructor, where the derived dialog's overrides cannot be reached yet.
// The header labels are therefore placed without text and get it later from SetTitlePart, and the
// handlers below are lambdas that call the virtual members only when an event arrives.
void THistoryDlgForm::BuildFrame()
{
    SetClientSize(kClientWidth, 432);
    // The form sees keys before the focused input does, which is how FormKeyDown can serve F1, F2
    // and the Ctrl keys for the whole dialog.
    KeyPreview = true;
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    CPanel = Named(vcl::Place<TPanel>(this, {0, 0, kClientWidth, 96}), "CPanel");
    CPanel->SetBevelOuter(bvNone);
    ShipmentNameLbl = Named(vcl::Place<TLabel>(CPanel, {10, 14, 0, 0}), "ShipmentNameLbl");
    ShipmentNameEdit = Named(vcl::Place<XnsSrchItemEdit>(CPanel, {90, 10, 250, 21}), "ShipmentNameEdit");
    ShipmentNameEdit->setMaxLength(128);
    ChargePersonLbl = Named(vcl::Place<TLabel>(CPanel, {370, 14, 0, 0}), "ChargePersonLbl");
    ChargePersonEdit = Named(vcl::Place<XnsSrchItemEdit>(CPanel, {450, 10, 200, 21}), "ChargePersonEdit");
    QuantityLbl = Named(vcl::Place<TLabel>(CPanel, {10, 43, 0, 0}), "QuantityLbl");
    QuantityEdit = Named(vcl::Place<TMemo>(CPanel, {90, 39, 90, 21}), "QuantityEdit");
    // Without returns, wrapping and scroll bars the memo behaves as a one-line input.
    QuantityEdit->WantReturns = false;
    QuantityEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    QuantityEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QuantityEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QuantityEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    // WholeNumber relies on this limit: nine digits reach 999,999,999 at most, below the int
    // maximum of 2,147,483,647. A longer input would need a wider type there.
    QuantityEdit->SetMaxLength(9);
    StockingDayLbl = Named(vcl::Place<TLabel>(CPanel, {200, 43, 0, 0}), "StockingDayLbl");
    DayRefBtn = Named(vcl::Place<TSpeedButton>(CPanel, {196, 38, 76, 23}), "DayRefBtn");
    DateEdit = Named(vcl::Place<TEdit>(CPanel, {280, 39, 100, 21}), "DateEdit");
    DateEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    DateEdit->SetMaxLength(10);
    DateUpDown = Named(new QSpinBox(CPanel), "DateUpDown");
    DateUpDown->setGeometry(381, 39, 18, 21);
    DateUpDown->setRange(-10000, 10000);
    DateUpDown->setButtonSymbols(QAbstractSpinBox::UpDownArrows);

    Label35 = Named(vcl::Place<TLabel>(this, {10, 100, 0, 0}, QStringLiteral("現在の入出庫情報")), "Label35");
    NoShipmentLabel = Named(vcl::Place<TLabel>(this, {10, 140, 0, 0}, QStringLiteral("入庫は行われていません")),
                            "NoShipmentLabel");
    NoShipmentLabel->SetFont(vcl::PixelFont(NoShipmentLabel->font().family(), 12, clRed));
    // The grid ends at 118 + 266 = 384, eight pixels above the button row at 392; a taller grid
    // would run into the buttons.
    ShipmentGrid = Named(vcl::Place<XnsGrid>(this, {0, 118, kClientWidth, 266}), "ShipmentGrid");
    Tavrel::SetHistoryGridLook(*ShipmentGrid);
    ShipmentGrid->SetCellBorderColor(0xB99D7F);
    const UnicodeString gothic = ShipmentGrid->font().family();
    ShipmentGrid->SetCustomFont1(vcl::PixelFont(gothic, 12, clBlue));
    ShipmentGrid->SetCustomFont2(vcl::PixelFont(gothic, 12, clBlack));
    ShipmentGrid->SetCustomFont3(vcl::PixelFont(gothic, 12, clRed));
    ShipmentGrid->SetCustomFont4(vcl::PixelFont(gothic, 12, clWindowText));
    // A hidden grid stands for "no rows": SelectedRow and ReloadHistory both read this state, so
    // hiding the grid for another reason would make the dialog act as if there were no history.
    ShipmentGrid->setVisible(false);
    CancelBtn = Named(vcl::Place<TButton>(this, {kClientWidth - 110, kButtonTop, 100, 30}, QStringLiteral("閉じる")),
                      "CancelBtn");
    CancelBtn->SetCancel(true);

    // Connections.
    OnKeyDown = [this](QObject* s, Word& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    Tavrel::ConnectHistoryGridEvents(*ShipmentGrid, *this);
    DayRefBtn->OnClick = [this](QObject* s) { SalesDayBtnClick(s); };
    vcl::ConnectHandler(DateUpDown, &QSpinBox::valueChanged, this, [this](int value) {
        // The stepper's number is a bare counter with no tie to the date; what counts is its
        // change since the last event. Going from 3 to 4 gives 1, going back to 3 gives -1. The
        // new value is remembered before the date is touched, so the next event measures from it.
        const int delta = value - stepperValue_;
        stepperValue_ = value;
        DateUpDownChangingEx(delta);
    });
    const auto enter = [this](QObject* s) { GoodsTurnEditEnter(s); };
    const auto keyDown = [this](QObject* s, Word& k, TShiftState sh) { GoodsTurnEditKeyDown(s, k, sh); };
    // The two name inputs share their handlers, which tell them apart by Sender; the quantity and
    // the date below keep the same enter and key-down handlers but have exit rules of their own.
    for (XnsSrchItemEdit* edit : {ShipmentNameEdit, ChargePersonEdit}) {
        edit->OnEnter = enter;
        edit->OnExit = [this](QObject* s) { GoodsTurnEditExit(s); };
        edit->OnKeyDown = keyDown;
        edit->OnKeyPress = [this](QObject*, char16_t& k) { NameKeyPress(k); };
    }
    QuantityEdit->OnEnter = enter;
    QuantityEdit->OnExit = [this](QObject*) { QuantityExit(); };
    QuantityEdit->OnKeyDown = keyDown;
    QuantityEdit->OnKeyPress = [this](QObject*, char16_t& k) { QuantityKeyPress(k); };
    DateEdit->OnEnter = enter;
    DateEdit->OnExit = [this](QObject* s) { AmendmentDateFormEditExit(s); };
    DateEdit->OnKeyDown = keyDown;
    DateEdit->OnKeyPress = [this](QObject*, char16_t& k) { DateKeyPress(k); };
    // Enter and Tab walk the header as it reads: supplier, quantity, date, person in charge.
    int order = 0;
    for (QWidget* input : {static_cast<QWidget*>(ShipmentNameEdit), static_cast<QWidget*>(QuantityEdit),
                           static_cast<QWidget*>(DateEdit), static_cast<QWidget*>(ChargePersonEdit)})
        vcl::SetTabOrderOf(*input, order++);
}

TButton* THistoryDlgForm::BottomButton(int index, const UnicodeString& caption, const char* name)
{
    // Buttons stand 108 pixels apart: index 0 starts at 10, index 1 at 118, index 2 at 226. The
    // close button starts at 670, so index 5 (550 to 650) is the last that fits beside it.
    TButton* const button = Named(vcl::Place<TButton>(this, {10 + index * 108, kButtonTop, 100, 30}, caption), name);
    // The close button stays last in the walk, after the buttons left of it.
    CancelBtn->SetTabOrder(std::numeric_limits<int>::max());
    return button;
}

std::vector<QWidget*> THistoryDlgForm::HeaderInputs() const
{
    return {ShipmentNameEdit, QuantityEdit, DateEdit, ChargePersonEdit, DayRefBtn, DateUpDown};
}

// A dialog that adds buttons extends this list, as TEntryDlgForm does, since its reset reaches
// just the controls named here.
std::vector<QWidget*> THistoryDlgForm::AllControls() const
{
    std::vector<QWidget*> controls = HeaderInputs();
    controls.insert(controls.end(), {ShipmentNameLbl, QuantityLbl, StockingDayLbl, ChargePersonLbl, Label35,
                                     NoShipmentLabel, ShipmentGrid, CancelBtn});
    return controls;
}

// ---------------------------------------------------------------------------------------------
// Titles, lists and rows

void THistoryDlgForm::SetTitlePart()
{
    // The same HistoryColumns and sort list serve the cell attributes, the row comparison and the
    // mouse handler, so the titles have to be set before those can match the grid.
    // ShipmentGridMouseDown passes this method on as a callback to have the titles drawn again.
    Tavrel::SetHistoryTitles(*ShipmentGrid, HistoryColumns, GridSortDeliveryShipmentList, 30);
    ShipmentNameLbl->SetCaption(Tavrel::HistoryName(ofSupplier));
    ChargePersonLbl->SetCaption(Tavrel::HistoryName(ofChargePerson));
    QuantityLbl->SetCaption(QuantityCaption());
    StockingDayLbl->SetCaption(DateCaption());
    // The label and the button lie on the same spot of the header (the button covers 196 to 272,
    // the label starts at 200), so both carry the caption and the date is named whichever of them
    // shows.
    DayRefBtn->SetCaption(DateCaption());
}

void THistoryDlgForm::SetChargePersonList()
{
    // Both lists are built anew from the masters on each call, so a later opening offers the
    // entries the masters hold by then.
    TStringList persons;
    for (const typChargePersonMaster& entry : ChargePersonMaster)
        persons.Add(entry.担当者);
    ChargePersonEdit->SetItems(persons);
    TStringList suppliers;
    for (const typSupplierMaster& entry : SupplierMaster)
        suppliers.Add(entry.仕入先);
    ShipmentNameEdit->SetItems(suppliers);
}

// Replaces the merged rows, so a pointer taken from SelectedRow before this call must not be used
// after it. Callers fetch the row again and show it, as ShipmentReference does with
// DispShipmentData(SelectedRow()).
void THistoryDlgForm::ReloadHistory(const UnicodeString& goodsTurn)
{
    Tavrel::ReloadMergedHistory(goodsTurn, WareHistList, SalesList, WSHistoryList, HeldHistory);
    // The rows the header showed belong to the lists just replaced.
    CurrentRow = nullptr;
    Tavrel::SetGridShipmentData(WSHistoryList, ShipmentGrid, 0);
    // isHidden asks for the grid's own state. isVisible would also be false while the dialog
    // itself is not shown yet, and the first load happens before ShowModal, so the label would
    // then appear even over a filled history.
    NoShipmentLabel->setVisible(ShipmentGrid->isHidden());
}

bool THistoryDlgForm::SetControlDataFromDesignatedGoodsTurn(const UnicodeString& goodsTurn)
{
    // Checked first, so that an unknown goods number leaves the typed quantity and date as they
    // are.
    if (!Stock.GetStockDataFromGoodsTurn(goodsTurn))
        return false;
    QuantityEdit->SetText({});
    DateEdit->SetText({});
    return true;
}

ClsStockData* THistoryDlgForm::GoodsTurnStock() const
{
    return Stock.GetStockDataFromGoodsTurn(GoodsTurn);
}

void THistoryDlgForm::TellMainWindow(bool refreshRow)
{
    const Tavrel::MovementsLinks& links = Tavrel::GetMovementsLinks();
    // Each link may be unset and is then skipped, so the dialog also works without a main window
    // attached to them.
    if (links.DispSelRowStockInf)
        links.DispSelRowStockInf();
    if (refreshRow && links.UpdateSelRowStockData)
        links.UpdateSelRowStockData();
}

// Commits in one go: the record is read afresh inside the commit, handed to writes, and the
// outcome is sorted into three ways out. A row found in the trash closes the dialog, another
// failure shows its message and leaves the dialog open, and success records the written rows and
// refreshes the main list. Both failures return false, so a caller must look at the result before
// it redisplays anything.
bool THistoryDlgForm::WriteHistory(const UnicodeString& readFailure,
                                   const std::function<bool(ClsStockData& record, UnicodeString& failure)>& writes,
                                   const WrittenRows& wrote)
{
    UnicodeString failure;
    // A copy, so that the reload after a failure and the read inside the commit concern the same
    // goods number even if the member changes meanwhile.
    const UnicodeString goodsTurn = GoodsTurn;
    // A row another copy moved into the trash since this copy read it: the commit refuses it.
    UnicodeString trashed;
    const Tavrel::MovementLists lists{.GoodsTurns = {goodsTurn},
                                      .WarehousingHistory = &WareHistList,
                                      .ReadAgain = [this, goodsTurn] { ReloadHistory(goodsTurn); },
                                      .Trashed = &trashed};
    // Created ahead of the commit, because its Reason is asked for after the commit has failed.
    const vcl::FailureWatch watch;
    // Opens a pair that OwnCommit closes further down. The order matters: this call comes before
    // anything is written, while OwnCommit is reached only when the commit was stored.
    HeldHistory.BeforeOwnCommit();
    const bool stored = Tavrel::CommitMovement(lists, [&] {
        ClsStockDataList fresh;
        // A failed read and an empty result are treated alike: without a current record there is
        // nothing to write on, and fresh[0] below needs at least one entry.
        if (!fresh.LoadFromGoodTurn(goodsTurn, false) || fresh.empty()) {
            failure = readFailure;
            return false;
        }
        // A local copy that ends with this lambda: writes has to store its changes itself, as
        // altering the members of record alone keeps nothing.
        ClsStockData record = fresh[0];
        // Members that cannot be read leave the stored ones alone.
        static_cast<void>(record.LoadColony());
        return writes(record, failure);
    });
    // Tested ahead of the general failure, since a trashed row also leaves stored false and would
    // otherwise get the ordinary message with the dialog still open on an item that is gone.
    if (!stored && !trashed.isEmpty()) {
        // The item is gone for this window: it closes, and the list drops the row.
        nsLib::ErrMsgBox(this, u"%s", Tavrel::StockRowGoneText(trashed));
        Close();
        if (const auto& drop = Tavrel::GetMovementsLinks().DropStockRow)
            drop(trashed);
        return false;
    }
    if (!stored) {
        // The commit can fail after writes has succeeded, or writes may name no cause; failure is
        // then empty and readFailure stands in, so the box does not open without a text.
        nsLib::FailureMsgBox(this, failure.isEmpty() ? readFailure : failure, watch.Reason());
        return false;
    }
    HeldHistory.OwnCommit(wrote ? wrote() : std::vector<Tavrel::HeldHistory::Written>{});
    // The main list's row shows the stored figures at once; its totals follow them.
    if (const auto& update = Tavrel::GetMovementsLinks().UpdateSelRowStockData)
        update();
    return true;
}

// Turns the three outcomes of a deletion into the pair that writes must give back. Gone and Failed
// each put their text in failure and return false, which makes the whole commit fail; Deleted
// returns true and leaves failure untouched.
bool THistoryDlgForm::RowDeleted(Tavrel::RowDeletion deletion, UnicodeString& failure, const UnicodeString& failedText)
{
    if (deletion == Tavrel::RowDeletion::Gone)
        failure = Tavrel::HistoryRowGoneText();
    else if (deletion == Tavrel::RowDeletion::Failed)
        failure = failedText;
    return deletion == Tavrel::RowDeletion::Deleted;
}

std::optional<long long> THistoryDlgForm::WholeNumber(const UnicodeString& text)
{
    // The field holds nine characters at most: every whole number it can show fits an int.
    const std::optional<int> value = Tavrel::TypedWholeNumber(text);
    // The test asks whether there is a value, not whether it is nonzero: "0" comes back as 0, and
    // text that is no whole number as none.
    return value ? std::optional<long long>(*value) : std::nullopt;
}

ClsWSHistory* THistoryDlgForm::SelectedRow() const
{
    // The grid keeps a current row number even while hidden, so the hidden state is tested before
    // that number is used.
    return ShipmentGrid->isHidden() ? nullptr : Tavrel::HistoryRowObject(*ShipmentGrid, ShipmentGrid->Row());
}

void THistoryDlgForm::WithoutGridClick(const std::function<void()>& work)
{
    // Moving leaves the old function object in an unspecified state, hence the explicit nullptr
    // after it. The guard puts the handler back when work returns and also when it throws; without
    // it one failed redisplay would leave the grid deaf to clicks.
    TNotifyEvent click = std::move(ShipmentGrid->OnClick);
    ShipmentGrid->OnClick = nullptr;
    const auto restore = qScopeGuard([this, &click] { ShipmentGrid->OnClick = std::move(click); });
    work();
}

// ---------------------------------------------------------------------------------------------
// Grid

void THistoryDlgForm::ShipmentGridCellAttr(QObject*, int ARow, int ACol, TColor&, int& FontNumber, StrPosX& PosX,
                                           StrPosY& PosY)
{
    // Row 1 is the totals row. It gets a record in which only 在庫数 is filled in, and the other
    // rows, or a totals row without a count, get a null pointer. The optional lives until the end
    // of the method, so the pointer stays valid for the call below.
    std::optional<ClsStockData> totals;
    if (ARow == 1) {
        if (const std::optional<nsDouble> count = TotalsStockCount()) {
            totals.emplace();
            totals->在庫数 = *count;
        }
    }
    Tavrel::HistoryCellAttr(*ShipmentGrid, HistoryColumns, totals ? &*totals : nullptr, GridStyle(), ARow, ACol,
                            FontNumber, PosX, PosY);
}

void THistoryDlgForm::ShipmentGridSort(QObject*, int Row1, int Row2, int& iSort)
{
    iSort = Tavrel::CompareHistoryRows(*ShipmentGrid, HistoryColumns, GridSortDeliveryShipmentList, Row1, Row2);
}

void THistoryDlgForm::ShipmentGridMouseDown(QObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // A right press only makes its row current: these dialogs have no history menu.
    static_cast<void>(Tavrel::HistoryGridMouseDown(*ShipmentGrid, Button, X, Y, GridSortDeliveryShipmentList,
                                                   HistoryColumns, WSHistoryList, [this] { SetTitlePart(); }));
}

// ---------------------------------------------------------------------------------------------
// Keys

void THistoryDlgForm::DateKeyPress(char16_t& key) const
{
    key = Tavrel::checkDayKey(key);
}

void THistoryDlgForm::NameKeyPress(char16_t& key) const
{
    // A key set to 0 is dropped, so Enter puts no character into the input; moving on is left to
    // the key-down handler.
    if (key == u'\r')
        key = 0;
}

// Pressing F2 does not move the focus, so no exit event comes by itself. This runs the same
// handlers by hand, and the input stays focused afterwards.
bool THistoryDlgForm::ExitFocusedInput()
{
    QWidget* focused = focusWidget();
    if (focused == QuantityEdit) {
        QuantityExit();
    } else if (focused == DateEdit) {
        const UnicodeString text = DateEdit->Text();
        // Judged before the exit handler runs, because that handler may change the text. An empty
        // date counts as valid here; whether a date is required is left to the commit.
        const bool valid = text.isEmpty() || Tavrel::ConvertMovementDate(text).isValid();
        AmendmentDateFormEditExit(DateEdit);
        return valid;
    } else if (focused == ShipmentNameEdit || focused == ChargePersonEdit) {
        GoodsTurnEditExit(focused);
    }
    return true;
}

void THistoryDlgForm::FormKeyDown(QObject*, Word& Key, TShiftState Shift)
{
    QWidget* focused = focusWidget();
    // Every Ctrl combination ends in this branch, so Ctrl+F1 and Ctrl+F2 neither open the help nor
    // commit. The two casts cover the single-line inputs and the quantity memo; with the focus
    // elsewhere the key has no effect here.
    if (Shift & ssCtrl) {
        if (Key == 'Z') {
            if (auto* edit = qobject_cast<QLineEdit*>(focused))
                edit->undo();
            else if (auto* memo = qobject_cast<QPlainTextEdit*>(focused))
                memo->undo();
        } else if (Key == 'A') {
            if (auto* edit = qobject_cast<QLineEdit*>(focused))
                edit->selectAll();
            else if (auto* memo = qobject_cast<QPlainTextEdit*>(focused))
                memo->selectAll();
        }
        return;
    }
    if (Key == VK_F1) {
        if (const auto& help = Tavrel::GetMovementsLinks().HelpMenuClick)
            help();
        return;
    }
    // F2 in the date input belongs to the calendar; elsewhere it presses the commit button
    // only as a person could, after the input left has checked its text.
    if (Key != kF2 || focused == DateEdit)
        return;
    // F2 must not do what the mouse could not, so a hidden or disabled button stops it. An
    // unreadable date stops it as well, before the click.
    TButton* commit = CommitButton();
    if (!commit->Visible() || !commit->Enabled())
        return;
    if (!ExitFocusedInput())
        return;
    commit->click();
}

void THistoryDlgForm::GoodsTurnEditKeyDown(QObject* Sender, Word& Key, TShiftState)
{
    // Up goes to the input above, unless there is none.
    const auto focusAbove = [this, Sender] {
        auto* input = qobject_cast<QWidget*>(Sender);
        return input && vcl::FocusTabStopAbove(*this, *input);
    };
    // Focus movement has the first claim on the key; only a key it did not use goes on to the
    // calendar check.
    if (Tavrel::StepInputFocus(*this, Sender, Key, focusAbove))
        return;
    // The other half of the F2 rule: FormKeyDown lets the key pass while the date is focused, and
    // it opens the calendar here. A hidden calendar button switches the shortcut off too, which
    // keeps the calendar out of reach when the dialog does not offer it.
    if (Key == kF2 && Sender == DateEdit && DayRefBtn->Visible())
        SalesDayBtnClick(DayRefBtn);
}

// ---------------------------------------------------------------------------------------------
// Focus and exits

bool THistoryDlgForm::TakesFocusColour(const QWidget*) const
{
    return true;
}

UnicodeString THistoryDlgForm::QuantityForEditing(const UnicodeString& text) const
{
    return Tavrel::TypedNumber(text).ToStr(2, vtTruncate, true);
}

void THistoryDlgForm::ProcFocusCtrl(QWidget* control)
{
    // The null test covers a Sender that is no widget. A control that TakesFocusColour turns down
    // also misses the rewriting and the selection below, not just the colour.
    if (!control || Tavrel::IsReadOnlyInput(control) || !TakesFocusColour(control))
        return;
    // A Tag other than 0 on the quantity input turns the rewriting off. An empty input is left
    // empty, so that no figure appears where none was typed.
    if (control == QuantityEdit && QuantityEdit->Tag == 0) {
        const UnicodeString text = QuantityEdit->Text();
        if (!text.isEmpty())
            QuantityEdit->SetText(QuantityForEditing(text));
    }
    Tavrel::SetInputColor(control, Tavrel::kFocusInputColor);
    // Selecting comes after the rewriting, since setting new text would drop the selection. With
    // everything selected, the first typed character replaces the old value.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    else if (control == QuantityEdit)
        QuantityEdit->selectAll();
}

void THistoryDlgForm::ProcDeFocusCtrl(QWidget* control)
{
    // The same conditions as on entering, so that an input which was not coloured there is not
    // recoloured here.
    if (control && !Tavrel::IsReadOnlyInput(control) && TakesFocusColour(control))
        Tavrel::SetInputColor(control, clWindow);
}

void THistoryDlgForm::GoodsTurnEditEnter(QObject* Sender)
{
    ProcFocusCtrl(qobject_cast<QWidget*>(Sender));
}

void THistoryDlgForm::GoodsTurnEditExit(QObject* Sender)
{
    ProcDeFocusCtrl(qobject_cast<QWidget*>(Sender));
}

void THistoryDlgForm::QuantityExit()
{
    // Undoes the plain form that ProcFocusCtrl gave the figure on entry and shows it as a quantity
    // again; an empty input stays empty.
    if (!QuantityEdit->Text().isEmpty())
        QuantityEdit->SetText(Tavrel::QuantityText(Tavrel::TypedNumber(QuantityEdit->Text())));
    ProcDeFocusCtrl(QuantityEdit);
}

void THistoryDlgForm::AmendmentDateFormEditExit(QObject* Sender)
{
    auto* edit = qobject_cast<TEdit*>(Sender);
    ProcDeFocusCtrl(edit);
    Tavrel::AmendDateInput(this, edit);
}

void THistoryDlgForm::SalesDayBtnClick(QObject*)
{
    TCalendarForm* calendar = Tavrel::GetCalendarForm();
    // Set before each showing, because the calendar comes from a shared getter and writes to the
    // input it was last given.
    calendar->TargetEdit = DateEdit;
    calendar->ShowModal();
}

void THistoryDlgForm::DateUpDownChangingEx(int delta)
{
    // The stepper needs a date to start from: with an empty input the arrows change only their own
    // counter.
    const UnicodeString text = DateEdit->Text().trimmed();
    if (text.isEmpty() || delta == 0)
        return;
    const QDate date = Tavrel::ConvertMovementDate(text);
    // Just the sign of delta counts: 1 and 5 both move the date one day on. addDays carries over
    // month ends, so 31 January becomes 1 February. Text that is no date is left as typed.
    if (date.isValid())
        DateEdit->SetText(Tavrel::MovementDateText(date.addDays(delta > 0 ? 1 : -1)));
}

// ---------------------------------------------------------------------------------------------
// Input states

namespace {

// The quantity memo centres its figure while it takes no typing.
const Tavrel::MemoInputLook kMemoLook{
    .NoInputAlignment = Qt::AlignHCenter, .InputAlignment = Qt::AlignLeft, .TabStop = true};

} // namespace

void THistoryDlgForm::InputImpossibleControl(QWidget* control)
{
    Tavrel::MakeInputImpossible(control, kMemoLook);
}

void THistoryDlgForm::MakePossibleInputControl(QWidget* control, bool clear)
{
    // The stepper has no text to empty, so clear plays no part for it. Showing it again matters
    // because the reference mode hides it, and enabling it alone would leave it out of sight.
    if (control == DateUpDown) {
        control->setVisible(true);
        control->setEnabled(true);
        return;
    }
    Tavrel::MakeInputPossible(control, clear, kMemoLook);
}

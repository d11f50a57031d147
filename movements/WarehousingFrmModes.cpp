// The form's life and its modes: reference, warehousing of new stock, stock change and
// stock add, the one dispatch of the three commands, and the titles of labels and grid.
#include "movements/WarehousingFrm.h"

#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/GoodsTurn.h"
#include "movements/MovementHistoryGrid.h"
#include "movements/MovementTexts.h"
#include "movements/MovementsLinks.h"
#include "movements/SetMethodFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Packs red into the low byte, green into the next and blue into the third, so Rgb(209, 255, 187)
// gives 0xBBFFD1. Nothing is masked: each part must lie in 0 to 255, or it spills into its
// neighbour.
constexpr TColor Rgb(int r, int g, int b)
{
    return static_cast<TColor>(r | (g << 8) | (b << 16));
}

constexpr TColor kReferenceColor = Rgb(209, 255, 187);
constexpr TColor kWarehousingColor = Rgb(255, 221, 221);
constexpr TColor kChangeColor = Rgb(255, 255, 176);
constexpr TColor kAddColor = Rgb(255, 216, 176);

// Reports the mode through a link that may be unset, in which case nothing happens. The numbers
// are not those of ManageMode: reference sends 0 (mode 1), warehousing 1 (mode 2), add 2 (mode 4)
// and change 3 (mode 3).
void SetCommandState(int state)
{
    if (const auto& set = Tavrel::GetMovementsLinks().SetButtonAndMenuEnabled)
        set(state);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Shared steps of the modes

void TWarehousingForm::SetPanelColor(TColor color)
{
    for (TPanel* panel : {CPanel, LPanel, RPanel})
        panel->SetColor(color);
}

// Locks the given inputs one by one. Callers run it after MakePossibleAllInputControl, which would
// otherwise open them again.
void TWarehousingForm::SetReadOnlyInputs(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls)
        InputImpossibleControl(control);
}

void TWarehousingForm::SetButtonsEnabled(std::initializer_list<QWidget*> buttons, bool enabled)
{
    for (QWidget* button : buttons)
        button->setEnabled(enabled);
}

void TWarehousingForm::SetButtonsVisible(std::initializer_list<QWidget*> buttons, bool visible)
{
    for (QWidget* button : buttons)
        button->setVisible(visible);
}

// The label and the edit go through the button helper too, since it takes plain widgets. The five
// controls show and hide as one group.
void TWarehousingForm::ShowFirstStockingDayControls(bool visible)
{
    SetButtonsVisible({FirstStockingDayLbl, FirstStockingDayEdit, FirstStockingDayNextBtn, FirstStockingDayPrevBtn,
                       FirstStockingDayRefBtn},
                      visible);
}

// Opens the inputs for a mode change and also forgets the photo references, so it must run before
// a row's photos are set, not after. It clears only the strings; the pictures on screen are left
// to the slot methods.
void TWarehousingForm::MakePossibleAllInputControl()
{
    // findChildren descends through the nested panels as well, so inputs at any depth are reached.
    // ProductsMemo is left for last.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child != ProductsMemo)
            MakePossibleInputControl(child, true);
    }
    MakePossibleInputControl(ProductsMemo, true);
    for (UnicodeString& path : PhotoPaths)
        path.clear();
}

// ---------------------------------------------------------------------------------------------
// Reference

void TWarehousingForm::StockReferenceManagement(const UnicodeString& goodsTurn)
{
    SetPanelColor(kReferenceColor);
    ShipmentGrid->SetActiveCellColor(ColorInf.COLOR_GRIDSELROWCOLOR);
    ShipmentGrid->SetSelectCellColor(ColorInf.COLOR_GRIDSELROWCOLOR);
    // The locking is needed only when coming from another mode; moving from row to row in
    // reference skips it. Opening everything comes first and the list of locked inputs second,
    // because the reverse order would undo the locks.
    if (ManageMode != 1) {
        MakePossibleAllInputControl();
        SetReadOnlyInputs({GoodsIDEdit, GoodsTurnEdit, TradeNameEdit, ProductsMemo, NoteEdit, OPEdit, OQEdit,
                           StockingFeeEdit, StockingTaxEdit, ProcessCostEdit, DiscrimDocFeeEdit, CostEdit,
                           StockNumEdit, UnitEdit, NStockEdit, StockMoneyEdit, PlannedPriceEdit, StockingDayEdit,
                           StockingDayRefBtn, FirstStockingDayEdit, URLEdit, ExStr1Edit, ExStr2Edit, ExStr3Edit,
                           ExStr4Edit, SupplierEdit, StockPlaceEdit, ChargePersonEdit});
        SetButtonsEnabled({AddSetBtn, ModifySetBtn, DeleteSetBtn}, false);
        SetButtonsVisible({ChangeStockBtn, AddStockBtn}, true);
        SetButtonsVisible({CancelBtn, GoodsMasterRefBtn, StockingDayNextBtn, StockingDayPrevBtn, FirstStockingDayRefBtn,
                           FirstStockingDayNextBtn, FirstStockingDayPrevBtn, NextGoodsTurnBtn, PrevGoodsTurnBtn},
                          false);
        SetCommandState(0);
    }
    if (!isVisible())
        return; // a hidden form keeps its mode and content
    SetControlDataFromDesignatedGoodsTurn(goodsTurn);
    // CurrentStock can be null here, so it is tested before its 群体 is read; with no row the
    // diagram button is disabled.
    DiagramBtn->setEnabled(CurrentStock && CurrentStock->群体);
    GoodsTurnEdit->update();
    TradeNameEdit->update();
    ManageMode = 1;
    SetCaption(u"在庫参照"_s);
    SetButtonsVisible({CPanel, LPanel, RPanel}, true);
}

// ---------------------------------------------------------------------------------------------
// Warehousing of new stock

void TWarehousingForm::CallWarehousingManage()
{
    // In mode 2 a further call means commit, not entry. The set list is checked first, and only
    // then is the new stock written.
    if (ManageMode == 2) {
        const UnicodeString goodsTurn = GoodsTurnEdit->Text().trimmed();
        // A set may not contain itself, so the goods number being entered is compared, trimmed,
        // with the first column of each listed component.
        for (int i = 0; i < SetListView->topLevelItemCount(); ++i) {
            if (Tavrel::SameGoodsTurn(SetListView->topLevelItem(i)->text(0), goodsTurn)) {
                nsLib::ErrMsgBox(this, u"セット商品構成の中で同じ品番は設定できません");
                return;
            }
        }
        // An empty list means ordinary goods and passes. One component is refused, and two or more
        // go on to the choice of method.
        if (SetListView->topLevelItemCount() == 1) {
            nsLib::ErrMsgBox(this, u"セット商品を構成する場合は、２個以上の商品を設定してください");
            return;
        }
        if (SetListView->topLevelItemCount() >= 2) {
            // Without the dialog, or when it is not confirmed, nothing is written and the form
            // stays in mode 2 with its inputs.
            if (!SetMethodForm || SetMethodForm->ShowModal() != mrOk)
                return;
            // CollectMode sends the set through WarehousingSets. The other choice falls through to
            // the ordinary commit below.
            if (SetMethodForm->CollectMode) {
                // This path does not pass through WarehousingBtnClick, which runs the exit rule
                // for the other commits, so the focused field's rule has to run here.
                if (!ApplyFocusedExitRule())
                    return;
                try {
                    WarehousingSets();
                } catch (const Exception& e) {
                    // The writes are rolled back; the list is not refreshed.
                    nsDebug::sprintf(u"set goods not warehoused: %s", e.Message);
                }
                return;
            }
        }
        // With ManageMode at 2 this call skips the reference branch of the dispatch, runs the exit
        // rule and reaches CommitNewStock, so the two methods do not call each other in a loop.
        WarehousingBtnClick(WarehousingManagementBtn);
        return;
    }

    // From here on the form enters the mode. Inputs are opened first and then narrowed, so that
    // the locks hold.
    SetListView->clear();
    MakePossibleAllInputControl();
    MakeImpossibleAllNoInputTargetControl();
    SetButtonsEnabled({ChangeStockBtn, AddStockBtn, NextRefBtn, PrevRefBtn, ShipmentBtn, ShipmentReferenceBtn,
                       ShipmentReturnSubBtn, ShipmentReturnBtn, DiagramBtn},
                      false);
    CancelBtn->setVisible(true);
    ShipmentGrid->SetActiveCellColor(ColorInf.COLOR_GRIDCOLOR);
    ShipmentGrid->SetSelectCellColor(ColorInf.COLOR_GRIDCOLOR);
    // Besides emptying the slots this replaces the photo thread's request with empty paths, so a
    // later round does not bring back the pictures of the row shown before.
    EmptyPhotoSlots();
    ProductsMemo->setVisible(true);

    // An empty proposal is not written into the field.
    UnicodeString proposal;
    Stock.GetLatestGoodsTurn(proposal);
    if (!proposal.isEmpty())
        GoodsTurnEdit->SetText(proposal);

    ManageMode = 2;
    InputImpossibleControl(StockNumEdit);
    // Both texts are set before StartNewFigures, which reads its starting count from StockNumEdit:
    // here 1.
    StockNumEdit->SetText(u"1"_s);
    NStockEdit->SetText(u"1"_s);
    StartNewFigures();
    StockingDayEdit->SetText(Tavrel::MovementDateText(vcl::Date()));

    ChargePersonEdit->SetText({});
    SupplierEdit->SetText({});
    // The emptied inputs; what the form proposes below is this warehousing's own.
    masterShown_ = GoodsMasterInputs();
    // Each proposal needs its option switched on and a master with at least one entry, since
    // front() on an empty container is undefined. Coming after masterShown_, the proposals are not
    // part of that snapshot.
    if (RateInf.ISSTOCKPLACESETTING && !StockPlaceMaster.empty())
        StockPlaceEdit->SetText(StockPlaceMaster.front().保管場所);
    if (RateInf.ISSUPPLIERMASTERSETTING && !SupplierMaster.empty())
        SupplierEdit->SetText(SupplierMaster.front().仕入先);

    InputImpossibleControl(StockMoneyEdit);
    ShowFirstStockingDayControls(false);
    SetPanelColor(kWarehousingColor);
    LoadRememberedTradeNames();

    SetCaption(u"入庫処理"_s);
    SetButtonsVisible({CPanel, LPanel, RPanel}, true);
    if (!isVisible())
        show();
    SetFirstFocus(GoodsIDEdit);
}

void TWarehousingForm::WarehousingManagementBtnClick(QObject*)
{
    // CallWarehousingManage does not report the command state itself, unlike the methods of the
    // other modes, so it is done here.
    SetCommandState(1);
    CallWarehousingManage();
}

// ---------------------------------------------------------------------------------------------
// Stock change and stock add

void TWarehousingForm::StockChangeManagement(const UnicodeString& goodsTurn)
{
    // The flag covers the opening of the inputs and the fill of the row, and is dropped straight
    // after the fill.
    holdGoodsIDChanges_ = true;
    // A repeated call in mode 3 does not reopen the inputs, and so does not clear the photo
    // references either.
    if (ManageMode != 3)
        MakePossibleAllInputControl();
    MakeImpossibleAllNoInputTargetControl();
    SetReadOnlyInputs({StockNumEdit, NStockEdit, StockMoneyEdit});
    SetButtonsEnabled({WarehousingManagementBtn, NextRefBtn, PrevRefBtn, AddStockBtn, DiagramBtn, ShipmentBtn,
                       ShipmentReferenceBtn, ShipmentReturnSubBtn, ShipmentReturnBtn},
                      false);
    ShipmentGrid->SetActiveCellColor(ColorInf.COLOR_GRIDCOLOR);
    ShipmentGrid->SetSelectCellColor(ColorInf.COLOR_GRIDCOLOR);
    SetControlDataFromDesignatedGoodsTurn(goodsTurn);
    holdGoodsIDChanges_ = false;
    NStockEdit->Clear();
    LoadRememberedTradeNames();
    // The baseline of the change is read from the inputs, so it holds the values as shown rather
    // than the raw row. It must come after the fill, or it would record what the form showed
    // before. With no current row changeShown_ stays empty.
    changeShown_ = ClsStockData();
    masterShown_ = GoodsMasterInputs();
    if (CurrentStock) {
        CopyInputsInto(changeShown_, CurrentStock->品番);
        SetListComponents(changeShown_);
    }
    ManageMode = 3;
    SetPanelColor(kChangeColor);
    SetCaption(u"在庫変更"_s);
    SetButtonsVisible({CPanel, LPanel, RPanel}, true);
    SetCommandState(3);
    if (!isVisible())
        show();
    SetFirstFocus(GoodsTurnEdit);
}

// Fills the form from the row, proposes a quantity and opens add mode. With continuous set it also
// commits at once, without waiting for a button.
void TWarehousingForm::StockAddManagement(const UnicodeString& goodsTurn, bool continuous)
{
    if (ManageMode != 4)
        MakePossibleAllInputControl();
    MakeImpossibleAllNoInputTargetControl();
    // The list leaves out the quantity bought, the fees, the cost, the stocking day, the supplier
    // and the person in charge: these belong to the purchase, while the locked inputs describe the
    // row.
    SetReadOnlyInputs({StockNumEdit, UnitEdit, GoodsIDEdit, GoodsTurnEdit, TradeNameEdit, ProductsMemo, URLEdit,
                       OPEdit, OQEdit, StockMoneyEdit, ExStr1Edit, ExStr2Edit, ExStr3Edit, ExStr4Edit, NoteEdit,
                       StockPlaceEdit, PlannedPriceEdit, FirstStockingDayEdit});
    ContinuousAdd = continuous;
    SetButtonsEnabled({AddSetBtn, ModifySetBtn, DeleteSetBtn, DiagramBtn, WarehousingManagementBtn, ChangeStockBtn,
                       NextRefBtn, PrevRefBtn},
                      false);
    SetButtonsVisible({FirstStockingDayNextBtn, FirstStockingDayPrevBtn, FirstStockingDayRefBtn, GoodsMasterRefBtn},
                      false);
    SetButtonsEnabled({ShipmentBtn, ShipmentReferenceBtn, ShipmentReturnSubBtn, ShipmentReturnBtn}, false);
    SetControlDataFromDesignatedGoodsTurn(goodsTurn);

    // A 発注量 on the row is proposed as the quantity, and the count becomes held plus that: 発注量 10
    // with 在庫数 3 shows 13. A null 在庫数 counts as 0, and the cast drops any fraction of the sum.
    if (CurrentStock && !CurrentStock->発注量.IsNull()) {
        NStockEdit->SetText(Tavrel::QuantityText(CurrentStock->発注量));
        const double held = CurrentStock->在庫数.IsNull() ? 0.0 : CurrentStock->在庫数.value;
        StockNumEdit->SetText(nsLong(static_cast<int32_t>(CurrentStock->発注量.value + held)).ToStrEX());
    } else if (continuous && CurrentStock) {
        // A continuous add without 発注量 proposes one piece: 在庫数 7 gives a count of 8, and a null
        // one gives 1.
        NStockEdit->SetText(u"1"_s);
        const nsDouble held = CurrentStock->在庫数;
        StockNumEdit->SetText(nsLong(held.IsNull() ? 1 : static_cast<int32_t>(held.value + 1)).ToStrEX());
    } else {
        // Nothing to propose: the quantity is left empty for the person, and the count stays as
        // the fill wrote it.
        NStockEdit->Clear();
    }
    // The money follows the count proposed, and from now on the count follows the quantity
    // the person gives.
    SetFigure(Tavrel::PurchaseFigures::Count, NumberOf(StockNumEdit));
    // The base handed over is the held 在庫数, not the count just proposed, which already includes
    // the proposed quantity.
    figures_.FollowBought(CurrentStock ? CurrentStock->在庫数 : nsDouble());
    StockingDayEdit->SetText(Tavrel::MovementDateText(vcl::Date()));
    if (CurrentStock) {
        ChargePersonEdit->SetText(CurrentStock->担当者);
        SupplierEdit->SetText(CurrentStock->仕入先);
    }
    LoadRememberedTradeNames();
    // The row as shown; the supplier proposed below is this add's own.
    masterShown_ = GoodsMasterInputs();
    // Replaces the row's own 仕入先 written a few lines above with the first entry of the master.
    if (RateInf.ISSUPPLIERMASTERSETTING && !SupplierMaster.empty())
        SupplierEdit->SetText(SupplierMaster.front().仕入先);

    // Coming from another mode, the figures above were shown before this line, so FigureText's
    // mode 4 rule for an empty quantity applies only from now on.
    ManageMode = 4;
    SetPanelColor(kAddColor);
    ShipmentGrid->SetActiveCellColor(clWhite);
    ShipmentGrid->SetSelectCellColor(clWhite);
    SetCaption(u"在庫追加"_s);
    SetButtonsVisible({CPanel, LPanel, RPanel}, true);
    SetCommandState(2);
    if (!isVisible())
        show();
    SetFirstFocus(SupplierEdit);
    // Has to stay last. The dispatch commits an add only in mode 4; with mode 1 still set the same
    // call would come back into this method with continuous false.
    if (ContinuousAdd)
        WarehousingBtnClick(AddStockBtn);
}

// ---------------------------------------------------------------------------------------------
// The one dispatch of 入庫, 在庫追加 and 在庫変更

void TWarehousingForm::WarehousingBtnClick(QObject* Sender)
{
    // In reference the three buttons open their modes and commit nothing.
    if (ManageMode == 1) {
        // New stock needs no current row, so this is decided before the null check that ends the
        // other two commands.
        if (Sender == WarehousingManagementBtn) {
            CallWarehousingManage();
            return;
        }
        if (!CurrentStock)
            return;
        // Gone, or moved into the trash by another copy since this copy read it: for the
        // command the same. Told before anything is asked; the commit checks again.
        if (!Stock.ReloadStockData(CurrentStock, true) || Tavrel::TrashedSinceRead(*CurrentStock)) {
            // The field's name comes from DSets when that list reaches the index, otherwise from
            // DSetsMaster.
            const UnicodeString field = static_cast<size_t>(dfGoodsTurn) < DSets.size()
                                            ? DSets[dfGoodsTurn].GetFieldName()
                                            : DSetsMaster[dfGoodsTurn].GetFieldName();
            // Copied before the row is dropped, so that DropGoneRow does not depend on a string
            // held by that row.
            const UnicodeString goodsTurn = CurrentStock->品番;
            nsLib::ErrMsgBox(this, u"指定の%s[%s]の在庫情報は他のTavrelによって削除されたか、%sが変更されました。", field,
                             CurrentGoodsTurn, field);
            DropGoneRow(goodsTurn);
            return;
        }
        // The row was reloaded just above, so the mode starts from current data. A sender other
        // than these two does nothing.
        if (Sender == ChangeStockBtn)
            StockChangeManagement(CurrentStock->品番);
        else if (Sender == AddStockBtn)
            StockAddManagement(CurrentStock->品番, false);
        return;
    }
    // A commit by key or from the main window leaves no field, so the focused field's own
    // rule runs first; a date it refuses stops the commit.
    if (!ApplyFocusedExitRule())
        return;
    // Mode and button must match. ChangeStockBtn arriving in mode 2, for instance, commits
    // nothing.
    if (ManageMode == 2 && Sender == WarehousingManagementBtn)
        CommitNewStock();
    else if (ManageMode == 3 && Sender == ChangeStockBtn)
        CommitStockChange();
    else if (ManageMode == 4 && Sender == AddStockBtn)
        CommitStockAdd();
}

// ---------------------------------------------------------------------------------------------
// Titles

void TWarehousingForm::SetTitlePart()
{
    Tavrel::SetHistoryTitles(*ShipmentGrid, HistoryColumns, GridSortWarehousingShipmentList, 20);

    const auto name = Tavrel::StockColumnDispName;
    // Each label is paired with the index of its column in StockColumnDispName. The indexes follow
    // no order here, so a changed column numbering has to be carried into every pair.
    const std::pair<TLabel*, int> labels[] = {
        {GoodsTurnLbl, 2},     {GoodsIDLbl, 3},       {TradeNameLbl, 7},     {PrdExplanLbl, 8},
        {StockingNumLbl, 11},  {SupplierLbl, 5},      {OPLbl, 12},           {OQLbl, 13},
        {NumberRemainLbl, 14}, {StockingFeeLbl, 17},  {StockingTaxLbl, 18},  {ProcessCostLbl, 19},
        {DiscrimDocLbl, 20},   {CostLbl, 21},         {PlannedPriceLbl, 23}, {StockingDayLbl, 24},
        {FirstStockingDayLbl, 25}, {StockMoneyLbl, 22}, {URLLabel, 9},       {NoteLbl, 10},
        {ExStr1Lbl, 33},       {ExStr2Lbl, 34},       {ExStr3Lbl, 35},       {ExStr4Lbl, 36},
        {StockPlaceLbl, 4},    {ChargePersonLbl, 6}};
    for (const auto& [label, index] : labels)
        label->SetCaption(name(index));
    // The two buttons repeat the captions of StockingDayLbl and FirstStockingDayLbl, so 24 and 25
    // must change here together with the table.
    StockingDayRefBtn->SetCaption(name(24));
    FirstStockingDayRefBtn->SetCaption(name(25));
}

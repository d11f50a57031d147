/*
 * Drives the shipment window's openings: ShipmentManagement prepares it for input,
 * ShipmentReference for viewing, and both set GoodsTurn and ManageMode before ShowModal because
 * the event handlers decide by them. Loading goes through SetControlDataFromDesignatedGoodsTurn,
 * which empties the money and has ReloadHistory fill the lists and the grid; DispShipmentData then
 * puts one history row into the inputs. The window object is reused, so FormClose resets every
 * control, and each opening locks, hides and shows what its mode needs. After the modal loop ends,
 * DropRowIfGone tidies the stock list.
 */
#include "movements/DeliveryFrm.h"

#include "controls/HistoryGrid.h"
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "controls/WindowPos.h"
#include "controls/WindowPosLinks.h"
#include "model/GoodsTurn.h"
#include "platform/vcl/Placement.h"
#include "movements/DeliveryFrmText.h"
#include "movements/MovementTexts.h"
#include "movements/MovementHistoryGrid.h"
#include "platform/vcl/Clock.h"

#include <algorithm>

TDeliveryForm* DeliveryForm = nullptr;

using Tavrel::QuantityText;
using Tavrel::HistoryName;
using Tavrel::StockColumnDispName;

TDeliveryForm::TDeliveryForm(QWidget* parent) : TForm(parent)
{
    BuildControls();
}

// The names are copied into local lists at the time of the call, so a later change to the masters
// appears only after another call.
void TDeliveryForm::SetMasterData()
{
    TStringList persons;
    for (const typChargePersonMaster& entry : ChargePersonMaster)
        persons.Add(entry.担当者);
    ChargePersonEdit->SetItems(persons);
    TStringList destinations;
    for (const typShipmentNameMaster& entry : ShipmentNameMaster)
        destinations.Add(entry.出庫先);
    ShipmentNameEdit->SetItems(destinations);
}

// Looked up at each call instead of being kept, because the row behind GoodsTurn can be reread or
// disappear while the window lives. Callers must handle null.
ClsStockData* TDeliveryForm::GoodsTurnStock() const
{
    return Stock.GetStockDataFromGoodsTurn(GoodsTurn);
}

std::vector<QWidget*> TDeliveryForm::RowInputs() const
{
    return {SalesNumberEdit, ShipmentMoneyEdit, SellingPriceEdit, FeeEdit,     PaymentMoneyEdit, ProcessCostEdit,
            GrossProfitEdit, SalesDayEdit,      ShipmentNameEdit, ChargePersonEdit, ProductsMemo, ZipNumberEdit,
            AddressEdit,     Address2Edit,      TELEdit,          FAXEdit,     MailEdit,         NoteEdit,
            ExStr1Edit,      ExStr2Edit};
}

// A control left out of this list keeps the lock or hidden state of one opening into the next, so
// a new input, label or button belongs here or in RowInputs.
std::vector<QWidget*> TDeliveryForm::AllControls() const
{
    std::vector<QWidget*> controls = RowInputs();
    controls.insert(controls.end(),
                    {ShipmentNameLbl, ChargePersonLbl, NumberDeliveryLbl, ShipmentMoneyLbl, SellingPriceLbl, FeeLbl,
                     PaymentPriceLbl, ShipmentCost, SalesDayLbl, GrossProfitLbl, ShipmentInfoLbl, ZipNumberLbl,
                     AddressLbl, Address2Lbl, TELLbl, FAXLbl, MailLbl, NoteLbl, ExStr1Lbl, ExStr2Lbl, NoShipmentLabel,
                     SalesDayRefBtn, ZipToAddressBtn, MapBtn, MailBtn, NextSalesDayBtn, PrevSalesDayBtn,
                     ShipmentManagementBtn, ShipmentChangeBtn, ShipmentCancelBtn, ReturnCancelBtn, cancelDivideBtn,
                     WarehousingReturnBtn, MakeBillBtn, CancelBtn, ShipmentGrid});
    return controls;
}

void TDeliveryForm::ResetInputs()
{
    for (QWidget* control : AllControls())
        MakePossibleInputControl(control, true);
    MakePossibleInputControl(ProductsMemo, true);
    // The money is state of its own beside the memos, so it has to be emptied along with them;
    // otherwise the next opening would start from old figures.
    StartMoney({}, false);
}

void TDeliveryForm::FormCreate(QObject*)
{
    ResetInputs();
}

void TDeliveryForm::FormShow(QObject*)
{
    // The timer is stopped before anything else so that no tick left from an earlier opening can
    // commit a shipment. Only a continuous shipment in mode 2 starts it again.
    DeliveryTimer->SetEnabled(false);
    SetTitlePart();
    if (ManageMode == 1) {
        CancelBtn->SetFocus();
    } else if (ManageMode == 2) {
        SetFirstFocus(ShipmentNameEdit);
        if (ContinuousShip)
            DeliveryTimer->SetEnabled(true);
    }
}

void TDeliveryForm::FormClose(QObject*, TCloseAction&)
{
    DeliveryTimer->SetEnabled(false);
    // Where the window stood is a convenience: closing goes on when it cannot be stored.
    static_cast<void>(Tavrel::SaveWindowPos(this, true));
    // Change and return input have their own way back through this button, so its caption is
    // restored here in case the window closes from one of those modes.
    CancelBtn->SetCaption(QStringLiteral("閉じる"));
    ResetInputs();
}

// In modes 3 and 4 the button steps back to the reference view and the window stays open; in the
// other modes it closes. ShipmentReference sees the visible window and refreshes it without a
// second modal loop.
void TDeliveryForm::CancelBtnClick(QObject*)
{
    if (ManageMode == 3) {
        CancelBtn->SetCaption(QStringLiteral("閉じる"));
        MakePossibleInputControl(ShipmentCancelBtn, false);
        ShipmentReference(GoodsTurn);
    } else if (ManageMode == 4) {
        CancelBtn->SetCaption(QStringLiteral("閉じる"));
        ShipmentReference(GoodsTurn);
    } else {
        Close();
    }
}

void TDeliveryForm::SetTitlePart()
{
    Tavrel::SetHistoryTitles(*ShipmentGrid, HistoryColumns, GridSortDeliveryShipmentList, 30);
    const std::pair<TLabel*, OFldDef> labels[] = {
        {ShipmentNameLbl, ofShipmentName}, {ChargePersonLbl, ofChargePerson},  {NumberDeliveryLbl, ofShipmentCount},
        {ShipmentMoneyLbl, ofShipmentAmount}, {SellingPriceLbl, ofSalesPrice}, {FeeLbl, ofFee},
        {PaymentPriceLbl, ofTransferAmount}, {ShipmentCost, ofShipmentExpense}, {SalesDayLbl, ofSalesDate},
        {GrossProfitLbl, ofGrossProfit},   {ShipmentInfoLbl, ofShipmentDetail}, {ZipNumberLbl, ofZipCode},
        {AddressLbl, ofAddress},           {Address2Lbl, ofAddress2},         {TELLbl, ofPhone},
        {FAXLbl, ofFax},                   {MailLbl, ofMail},                 {NoteLbl, ofRemarks},
        {ExStr1Lbl, ofAddition1},          {ExStr2Lbl, ofAddition2},
    };
    // Captions come from the history field names, so a label and the grid column of the same field
    // read alike.
    for (const auto& [label, id] : labels)
        label->SetCaption(HistoryName(id));
    SalesDayRefBtn->SetCaption(HistoryName(ofSalesDate));
}

// The merged rows carry pointers to sales rows, so CurrentSales must be dropped as soon as the
// lists are replaced; it would otherwise point at a row that no longer exists.
void TDeliveryForm::ReloadHistory(const UnicodeString& goodsTurn)
{
    Tavrel::ReloadMergedHistory(goodsTurn, WareHistList, SalesList, WSHistoryList, HeldHistory);
    // The rows shown no longer stand for the lists just replaced.
    CurrentSales = nullptr;
    Tavrel::SetGridShipmentData(WSHistoryList, ShipmentGrid, 0);
}

// An unknown goods number is reported and leaves the inputs, lists and grid untouched. On success
// only the money and the sales date are emptied; the other inputs keep their text.
bool TDeliveryForm::SetControlDataFromDesignatedGoodsTurn(const UnicodeString& goodsTurn)
{
    if (!Stock.GetStockDataFromGoodsTurn(goodsTurn)) {
        nsLib::ErrMsgBox(this, u"品番[%s]は存在しません", goodsTurn);
        return false;
    }
    StartMoney({}, false);
    SalesDayEdit->SetText({});
    ReloadHistory(goodsTurn);
    return true;
}

void TDeliveryForm::PresetShipmentInputs(const ClsStockData& stock)
{
    // One piece at the planned price, with the fee, transfer and profit that proposes.
    StartMoney(Tavrel::ShipmentMoney::NewShipment(MoneyRules(), stock.原価, stock.予定価格), true);
    SalesDayEdit->SetText(vcl::Date().toString(QStringLiteral("yyyy/MM/dd")));
}

void TDeliveryForm::PrepareShipmentInput(const ClsStockData& stock)
{
    // With the selected and active cell colours equal to the normal background, no history row
    // looks current while a new shipment is typed. ShipmentReference sets the highlight again.
    ShipmentGrid->SetSelectCellColor(ShipmentGrid->DefaultCellBackColor());
    ShipmentGrid->SetActiveCellColor(ShipmentGrid->DefaultCellBackColor());
    MakeImpossibleAllNoInputTargetControl();
    InputImpossibleControl(ShipmentMoneyEdit);
    // These commands act on an existing history row, which a new shipment does not have.
    // ShipmentReference makes them visible again.
    for (TButton* button : {ShipmentCancelBtn, ShipmentChangeBtn, MakeBillBtn, WarehousingReturnBtn, ReturnCancelBtn,
                            cancelDivideBtn})
        button->SetVisible(false);
    PresetShipmentInputs(stock);
}

bool TDeliveryForm::ShipmentManagement(const UnicodeString& goodsTurn, bool continuous)
{
    // Must come first: RereadStock and the money handlers find the stock row through GoodsTurn.
    GoodsTurn = goodsTurn;
    // The count the window opens on, and asks its questions from, is the file's now; the press
    // reads it again, which costs nothing while the file stays as it is.
    ClsStockData* stock = RereadStock();
    if (!stock)
        return false;
    NoteStockShown();
    SetControlDataFromDesignatedGoodsTurn(goodsTurn);
    // Only a count of exactly 0 asks here; a null count or -1 passes without this question. The
    // message box answers 0 for going on, and any other answer leaves before the window opens.
    if (!stock->在庫数.IsNull() && stock->在庫数.value == 0.0
        && nsLib::YesNoExcMsgBox(this, u"指定された%s[%s]の在庫はありません。\n出庫処理を続行しますか。",
                                 StockColumnDispName(dfGoodsTurn), goodsTurn) != 0)
        return false;

    PrepareShipmentInput(*stock);
    ShipmentManagementBtn->SetVisible(true);

    // FormShow runs inside ShowModal and reads both ManageMode and ContinuousShip to choose the
    // focus and start the timer, so both are set before it.
    ManageMode = 2;
    PlaceForOpening();
    ContinuousShip = continuous;
    SetCaption(QStringLiteral("出庫処理"));
    const bool shipped = ShowModal() == mrOk;
    // Waits until the window has closed, because the row must stay in the list while the window
    // still works on it.
    DropRowIfGone();
    return shipped;
}

void TDeliveryForm::PlaceForOpening()
{
    static_cast<void>(Tavrel::SetWindowPos(this, true)); // a stored place is a convenience only
    // Runs after the stored place is applied, so centring wins over it.
    if (centredOverOwner_)
        vcl::CentreOver(this, Tavrel::GetWindowPosLinks().MainForm);
}

// Serves two callers: a fresh opening, which goes on to ShowModal, and a window already open that
// returns from change or return input. The result is true on every path, so it says nothing about
// whether anything was shown.
bool TDeliveryForm::ShipmentReference(const UnicodeString& goodsTurn)
{
    // Set first, so that the money handlers run by the load look at this goods number.
    GoodsTurn = goodsTurn;
    if (GoodsTurnStock() && !isVisible())
        NoteStockShown(); // its 返品 commits from this view
    // The history is read once: a goods number without a stock row shows it read all the same.
    const bool loaded = SetControlDataFromDesignatedGoodsTurn(goodsTurn);
    ManageMode = 1;
    const bool hasSales = std::any_of(SalesList.begin(), SalesList.end(),
                                      [&goodsTurn](const ClsSalesData& row) { return Tavrel::SameGoodsTurn(row.GoodsTurn, goodsTurn); });
    // Everything below needs a sales row; without one a fresh call returns without opening the
    // window.
    if (!hasSales)
        return true;

    if (!loaded)
        ReloadHistory(GoodsTurn);
    const int row = ShipmentGrid->Row();
    const ClsWSHistory* merged = Tavrel::HistoryRowObject(*ShipmentGrid, row);
    // A warehousing row has no sales data, and neither does a missing row, so null goes in and the
    // inputs are emptied.
    DispShipmentData(merged ? merged->SalesData : nullptr, row);

    ShipmentGrid->SetSelectCellColor(Tavrel::kHistoryCurrentRowColor);
    ShipmentGrid->SetActiveCellColor(Tavrel::kHistoryCurrentRowColor);
    // The casts give the braced list a single element type; a mix of memo, edit and button
    // pointers would not compile.
    for (QWidget* control : {static_cast<QWidget*>(ShipmentMoneyEdit), static_cast<QWidget*>(ShipmentNameEdit),
                             static_cast<QWidget*>(ChargePersonEdit), static_cast<QWidget*>(SalesNumberEdit),
                             static_cast<QWidget*>(SellingPriceEdit), static_cast<QWidget*>(FeeEdit),
                             static_cast<QWidget*>(PaymentMoneyEdit), static_cast<QWidget*>(ProcessCostEdit),
                             static_cast<QWidget*>(SalesDayEdit), static_cast<QWidget*>(GrossProfitEdit),
                             static_cast<QWidget*>(ProductsMemo), static_cast<QWidget*>(ZipNumberEdit),
                             static_cast<QWidget*>(AddressEdit), static_cast<QWidget*>(Address2Edit),
                             static_cast<QWidget*>(TELEdit), static_cast<QWidget*>(FAXEdit),
                             static_cast<QWidget*>(MailEdit), static_cast<QWidget*>(NoteEdit),
                             static_cast<QWidget*>(SalesDayRefBtn), static_cast<QWidget*>(ExStr1Edit),
                             static_cast<QWidget*>(ExStr2Edit)})
        InputImpossibleControl(control);
    for (TButton* button : {ZipToAddressBtn, ShipmentManagementBtn, NextSalesDayBtn, PrevSalesDayBtn})
        button->SetVisible(false);
    // This only makes the commands visible. Which of them can be pressed was settled by
    // DispShipmentData from the kind of the row.
    for (TButton* button : {ShipmentChangeBtn, ShipmentCancelBtn, WarehousingReturnBtn, ReturnCancelBtn,
                            cancelDivideBtn, MakeBillBtn})
        button->SetVisible(true);

    // An open window is already in its modal loop, so its contents are refreshed and control goes
    // back to that loop.
    if (isVisible())
        return true;
    SetCaption(QStringLiteral("出庫参照"));
    PlaceForOpening();
    ShowModal();
    DropRowIfGone();
    return true;
}

// Fills the inputs from a sales row or empties them when there is none, and enables only the
// commands that fit the row. It does not lock the inputs; the caller does that.
bool TDeliveryForm::DispShipmentData(ClsSalesData* sales, int row)
{
    if (sales) {
        // Each kind has its own way to be undone: a shipment can be changed or cancelled, a return
        // taken back, a division cancelled. Enabling the wrong one would run a command on a row it
        // was not made for.
        ShipmentCancelBtn->SetEnabled(sales->Kind == skShipment);
        ShipmentChangeBtn->SetEnabled(sales->Kind == skShipment);
        ReturnCancelBtn->SetEnabled(sales->Kind == skReturn);
        cancelDivideBtn->SetEnabled(sales->Kind == skDivision);
        MakeBillBtn->SetEnabled(true);
        WarehousingReturnBtn->SetEnabled(false);
        // The row's money as stored; the shipment amount is its quantity at today's cost.
        const ClsStockData* stock = GoodsTurnStock();
        // Without a stock row the cost and planned price go in as empty values, so the sale can
        // still be shown. With one, 3 pieces at a 原価 of 200 show a shipment amount of 600, even if
        // the cost was different when they were sold.
        StartMoney(Tavrel::ShipmentMoney::StoredSale(MoneyRules(),
                                                     {sales->ShipmentCount, sales->SalesPrice, sales->Fee,
                                                      sales->TransferAmount, sales->ShipmentExpense, sales->GrossProfit},
                                                     stock ? stock->原価 : nsDouble(), stock ? stock->予定価格 : nsDouble()),
                   false);
        SalesDayEdit->SetText(sales->SalesDate);
        ShipmentNameEdit->SetText(sales->ShipmentName);
        ChargePersonEdit->SetText(sales->ChargePerson);
        ProductsMemo->SetText(sales->ShipmentInfo);
        ZipNumberEdit->SetText(sales->ZipCode);
        AddressEdit->SetText(sales->Address);
        Address2Edit->SetText(sales->Address2);
        TELEdit->SetText(sales->Phone);
        FAXEdit->SetText(sales->Fax);
        MailEdit->SetText(sales->Mail);
        NoteEdit->SetText(sales->Remarks);
        ExStr1Edit->SetText(sales->Addition1);
        ExStr2Edit->SetText(sales->Addition2);
    } else {
        for (TButton* button : {ShipmentCancelBtn, ShipmentChangeBtn, MakeBillBtn, ReturnCancelBtn, cancelDivideBtn})
            button->SetEnabled(false);
        const ClsWSHistory* merged = Tavrel::HistoryRowObject(*ShipmentGrid, row);
        // Goods can be returned only from a warehousing row. The row is looked up in the grid
        // because a null sales pointer alone does not tell a warehousing row from no row at all.
        WarehousingReturnBtn->SetEnabled(merged && merged->Kind == whWarehousing);
        StartMoney({}, false);
        ProductsMemo->SetText({});
        // The list holds TEdit pointers only; the memo and the two search inputs have other types
        // and are emptied separately.
        for (TEdit* edit : {SalesDayEdit, ZipNumberEdit, AddressEdit, Address2Edit, TELEdit, FAXEdit, MailEdit,
                            NoteEdit, ExStr1Edit, ExStr2Edit})
            edit->SetText({});
        ShipmentNameEdit->SetText({});
        ChargePersonEdit->SetText({});
    }
    // Remembers the row for later commands, null for a warehousing row. The pointer is good until
    // ReloadHistory replaces the lists and clears it.
    CurrentSales = sales;
    return true;
}

// The controls of the detailed search dialog: the text fields in the left column, the
// ranges in the right one, each column in tab order from top to bottom, so that Up and
// Down run through the rows as they stand on the screen.
#include "mainwindow/SearchFrm.h"

#include "foundation/KeyFilters.h"
#include "movements/MovementTexts.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/VirtualKeys.h"

using namespace Qt::StringLiterals;

namespace {

// The columns in numbers: the left controls end at 78 + 274 = 352, 8 before the right labels. In a
// range the lower edit ends at 550, the "～" takes 552 to 564 and the upper edit starts at 566.
// Changing one of these constants means checking the others.
constexpr int kRowStep = 22;
constexpr int kRowHeight = 20;
constexpr int kLeftLabel = 8;
constexpr int kLeftControl = 78;
constexpr int kLeftWidth = 274;
constexpr int kRightLabel = 360;
constexpr int kRightLower = 462;
constexpr int kRangeWidth = 88;
constexpr int kRightUpper = 566;

int RowTop(int row)
{
    // Row 0 starts at 8 and row 2 at 52; with controls 20 high, 2 pixels stay free between rows.
    return 8 + row * kRowStep;
}

// The edits and lists with the dialog's key handler take Enter themselves, so that it never
// reaches the default button from them.
class TSearchEdit : public TEdit {
public:
    using TEdit::TEdit;
    bool WantsDialogKey(Word key) const override { return key == VK_RETURN; }
};

class TSearchComboBox : public TComboBox {
public:
    using TComboBox::TComboBox;
    bool WantsDialogKey(Word key) const override { return key == VK_RETURN; }
};

enum class Keys { None, Number, RealNumber };

// Keys::None leaves the edit without a filter. The filters see single keystrokes only; whether the
// whole text is a number is decided when ReadControls parses it.
void FilterKeys(TEdit* edit, Keys keys)
{
    if (keys == Keys::Number)
        edit->OnKeyPress = [](QObject*, char16_t& k) { k = Tavrel::checkNumberKey(k); };
    else if (keys == Keys::RealNumber)
        edit->OnKeyPress = [](QObject*, char16_t& k) { k = Tavrel::checkRealNumberKey(k); };
}

} // namespace

// Runs once, from the constructor. Every helper below appends to the member tables, so a second
// run would enter each field twice. A new field needs its entry in texts_, longs_ or money_, or it
// is neither shown, read nor cleared.
void TSearchForm::BuildControls()
{
    const auto label = [this](int left, int row, int width, bool history, int entry) {
        auto* l = vcl::Place<TLabel>(this, {left, RowTop(row) + 3, width, 15});
        // The caption arrives later, from UpdateSrchCondDisp, and can be of any length; the fixed
        // size keeps it from growing over the control beside it.
        l->SetAutoSize(false);
        labels_.push_back({l, history, entry});
        return l;
    };
    // The handler outlives this function, so it captures only the form. The helpers below capture
    // by reference, which is fine because they are called only in here.
    const auto keyDown = [this](auto* control) {
        control->OnKeyDown = [this](QObject* s, Word& k, TShiftState sh) { GoodsTurnEditKeyDown(s, k, sh); };
    };
    // The label is returned through lbl and the edit as the result, so one call sets both members
    // of a row. The label is 78 - 8 - 2 = 68 wide, which leaves a gap of 2 before the edit.
    const auto text = [&](int row, int entry, int maxLength, UnicodeString ClsSrchCond::*field, TLabel*& lbl) {
        lbl = label(kLeftLabel, row, kLeftControl - kLeftLabel - 2, false, entry);
        auto* edit = vcl::Place<TSearchEdit>(this, {kLeftControl, RowTop(row), kLeftWidth, kRowHeight});
        edit->SetMaxLength(maxLength);
        keyDown(edit);
        texts_.push_back({edit, nullptr, field});
        return edit;
    };
    const auto combo = [&](int row, bool history, int entry, UnicodeString ClsSrchCond::*field, TLabel*& lbl,
                           bool withKeys) {
        lbl = label(kLeftLabel, row, kLeftControl - kLeftLabel - 2, history, entry);
        TComboBox* box = withKeys ? vcl::Place<TSearchComboBox>(this, {kLeftControl, RowTop(row), kLeftWidth, kRowHeight})
                                  : vcl::Place<TComboBox>(this, {kLeftControl, RowTop(row), kLeftWidth, kRowHeight});
        // With keys, Down and Up leave the list for the neighbouring field. Without them the list
        // keeps its own handling of the arrow keys, and of Enter as well, being a plain TComboBox.
        if (withKeys)
            keyDown(box);
        texts_.push_back({nullptr, box, field});
        return box;
    };
    // A lower and an upper edit with "～" between them.
    const auto range = [&](int row, int entry, TLabel*& lbl, TEdit*& lower, TEdit*& upper, Keys lowerKeys,
                           Keys upperKeys, bool imeOff = true) {
        // Exactly one entry goes into labels_ here, as the "～" is placed directly and not through
        // label(). dateRange relies on this.
        lbl = label(kRightLabel, row, kRightLower - kRightLabel - 2, false, entry);
        lower = vcl::Place<TSearchEdit>(this, {kRightLower, RowTop(row), kRangeWidth, kRowHeight});
        vcl::Place<TLabel>(this, {kRightLower + kRangeWidth + 2, RowTop(row) + 3, 12, 15}, u"～"_s);
        upper = vcl::Place<TSearchEdit>(this, {kRightUpper, RowTop(row), kRangeWidth, kRowHeight});
        for (TEdit* edit : {lower, upper}) {
            keyDown(edit);
            if (imeOff)
                edit->SetImeMode(imDisable);
        }
        FilterKeys(lower, lowerKeys);
        FilterKeys(upper, upperKeys);
    };
    const auto longRange = [&](int row, int entry, TLabel*& lbl, TEdit*& lower, TEdit*& upper,
                               nsLong ClsSrchCond::*min, nsLong ClsSrchCond::*max, Keys lowerKeys) {
        // The text of both edits passes through LongOf on OK, so anything that is not a whole
        // number leaves the bound unset.
        range(row, entry, lbl, lower, upper, lowerKeys, Keys::RealNumber);
        longs_.push_back({lower, min});
        longs_.push_back({upper, max});
    };
    const auto moneyRange = [&](int row, int entry, TLabel*& lbl, TEdit*& lower, TEdit*& upper,
                                nsDouble ClsSrchCond::*min, nsDouble ClsSrchCond::*max, bool imeOff = true,
                                Keys upperKeys = Keys::RealNumber) {
        range(row, entry, lbl, lower, upper, Keys::RealNumber, upperKeys, imeOff);
        money_.push_back({lower, min});
        money_.push_back({upper, max});
    };
    const auto dateRange = [&](int row, bool history, int entry, TLabel*& lbl, TEdit*& lower, TEdit*& upper,
                               UnicodeString ClsSrchCond::*min, UnicodeString ClsSrchCond::*max) {
        // The condition holds dates as text, so the edits join texts_ and not a number table. They
        // are stored as StockingDayLowerEditExit has written them.
        range(row, entry, lbl, lower, upper, Keys::Number, Keys::Number);
        // range() always registers a DSets label, so the entry it has just added is switched here.
        // It matters for the sales day: entry 17 of OSets is meant there, while entry 17 of DSets
        // captions the purchase price row.
        labels_.back().History = history;
        texts_.push_back({lower, nullptr, min});
        texts_.push_back({upper, nullptr, max});
        for (TEdit* edit : {lower, upper}) {
            dates_.push_back(edit);
            // The result is dropped because the handler has already emptied a refused edit and
            // taken the focus back.
            edit->OnExit = [this](QObject* s) { static_cast<void>(StockingDayLowerEditExit(s)); };
        }
    };
    const auto radios = [&](int row, int entry, TLabel*& lbl, TRadioButton*& out, TRadioButton*& first,
                            TRadioButton*& second, const UnicodeString& firstCaption,
                            const UnicodeString& secondCaption, int wide) {
        lbl = label(kLeftLabel, row, kLeftControl - kLeftLabel - 2, false, entry);
        // Radio buttons exclude each other within one parent. Each row gets its own, since
        // otherwise a choice in one row would clear the choice in the other.
        auto* group = vcl::Place<QWidget>(this, {kLeftControl, RowTop(row), kLeftWidth, kRowHeight});
        vcl::JoinTabOrder(*group); // its buttons are walked where the group stands
        out = vcl::Place<TRadioButton>(group, {0, 0, 62, kRowHeight}, u"検索外"_s);
        first = vcl::Place<TRadioButton>(group, {64, 0, wide, kRowHeight}, firstCaption);
        // The second button starts after the first plus a gap of 2. With a width of 104 it ends at
        // 66 + 104 + 104 = 274, exactly the group's width, so longer captions would need a wider
        // column.
        second = vcl::Place<TRadioButton>(group, {66 + wide, 0, wide, kRowHeight}, secondCaption);
    };

    radios(0, 1, CheckLbl, CheckOutRBtn, CheckYesRBtn, CheckNoRBtn, u"はい"_s, u"いいえ"_s, 60);
    // Entry 12 also captions the order point range in the right column; both labels follow the
    // same display name.
    radios(1, 12, OPCheckLbl, OPCheckOutRBtn, OPLessRBtn, OPGreaterRBtn, u"在庫数≦発注点"_s, u"在庫数＞発注点"_s, 104);

    // Laid out by hand because range() is tied to the right column. The lower edit covers 78 to
    // 188 and the upper 242 to 352, flush with the other left controls.
    SerialNumberLbl = label(kLeftLabel, 2, kLeftControl - kLeftLabel - 2, false, 0);
    SerialNumberLowerEdit = vcl::Place<TSearchEdit>(this, {kLeftControl, RowTop(2), 110, kRowHeight});
    vcl::Place<TLabel>(this, {kLeftControl + 114, RowTop(2) + 3, 12, 15}, u"～"_s);
    SerialNumberUpperEdit = vcl::Place<TSearchEdit>(this, {kLeftControl + kLeftWidth - 110, RowTop(2), 110, kRowHeight});
    for (TEdit* edit : {SerialNumberLowerEdit, SerialNumberUpperEdit}) {
        keyDown(edit);
        edit->SetImeMode(imDisable);
    }
    FilterKeys(SerialNumberLowerEdit, Keys::Number);
    FilterKeys(SerialNumberUpperEdit, Keys::RealNumber);
    // These two lines do what longRange does for the other rows; they connect the edits to the
    // condition.
    longs_.push_back({SerialNumberLowerEdit, &ClsSrchCond::SerialNumberMin});
    longs_.push_back({SerialNumberUpperEdit, &ClsSrchCond::SerialNumberMax});

    // The key handler changes letters as they are typed, so the search text is in capitals before
    // it is read.
    GoodsIDEdit = text(3, 3, 64, &ClsSrchCond::GoodsID, GoodsIDLbl);
    GoodsIDEdit->SetImeMode(imDisable);
    GoodsIDEdit->OnKeyPress = [](QObject*, char16_t& k) { Tavrel::UpperCaseKey(k); };
    // The lists start empty; SetStockPlaceList and SetMasterData fill them from the master tables.
    // The text is read from the box itself, so it need not be one of the entries.
    StockPlaceEdit = combo(4, false, 4, &ClsSrchCond::StockPlace, StockPlaceLbl, false);
    ChargePersonEdit = combo(5, false, 6, &ClsSrchCond::ChargePerson, ChargePersonLbl, false);
    GoodsTurnEdit = text(6, 2, 32, &ClsSrchCond::GoodsTurn, GoodsTurnLbl);
    GoodsTurnEdit->OnKeyPress = [](QObject*, char16_t& k) { Tavrel::UpperCaseKey(k); };
    TradeNameEdit = text(7, 7, 128, &ClsSrchCond::TradeName, TradeNameLbl);
    PrdExplanEdit = text(8, 8, 128, &ClsSrchCond::Explanation, PrdExplanLbl);
    URLEdit = text(9, 9, 128, &ClsSrchCond::URL, URLLabel);
    NoteEdit = text(10, 10, 128, &ClsSrchCond::Remarks, NoteLbl);
    ExStr1Edit = text(11, 33, 50, &ClsSrchCond::Addition1, ExStr1Lbl);
    ExStr2Edit = text(12, 34, 50, &ClsSrchCond::Addition2, ExStr2Lbl);
    ExStr3Edit = text(13, 35, 50, &ClsSrchCond::Addition3, ExStr3Lbl);
    ExStr4Edit = text(14, 36, 50, &ClsSrchCond::Addition4, ExStr4Lbl);
    // The supplier's label follows entry 2 of OSets, unlike its neighbours, which take theirs from
    // DSets.
    SupplierEdit = combo(15, true, 2, &ClsSrchCond::Supplier, SupplierLbl, true);
    SupplierEdit->SetMaxLength(128);
    UnitEdit = combo(16, false, -1, &ClsSrchCond::Unit, UnitLbl, true);
    UnitEdit->SetMaxLength(128);
    // Entry -1 keeps UpdateSrchCondDisp away from this label, so the caption set here stays.
    UnitLbl->SetCaption(u"単位"_s);

    longRange(0, 11, StockingNumLbl, StockNumLowerEdit, StockNumUpperEdit, &ClsSrchCond::PurchaseCountMin,
              &ClsSrchCond::PurchaseCountMax, Keys::Number);
    longRange(1, 12, OPLbl, OPLowerEdit, OPUpperEdit, &ClsSrchCond::OrderPointMin, &ClsSrchCond::OrderPointMax,
              Keys::Number);
    longRange(2, 13, OQLbl, OQLowerEdit, OQUpperEdit, &ClsSrchCond::OrderQuantityMin,
              &ClsSrchCond::OrderQuantityMax, Keys::Number);
    longRange(3, 14, NumberRemainLbl, NumberRemainLowerEdit, NumberRemainUpperEdit, &ClsSrchCond::StockCountMin,
              &ClsSrchCond::StockCountMax, Keys::RealNumber);
    // Nine characters give at most 999999999, which still fits the int that LongOf parses.
    NumberRemainLowerEdit->SetMaxLength(9);
    longRange(4, 16, NumberDeliveryLbl, NumberDeliveryLowerEdit, NumberDeliveryUpperEdit,
              &ClsSrchCond::ShipmentCountMin, &ClsSrchCond::ShipmentCountMax, Keys::RealNumber);
    // The purchase price is the one range that leaves the input method as it is.
    moneyRange(5, 17, StockingFeeLbl, StockingFeeLowerEdit, StockingFeeUpperEdit, &ClsSrchCond::PurchaseMin,
               &ClsSrchCond::PurchaseMax, false);
    StockingFeeLowerEdit->SetMaxLength(9);
    moneyRange(6, 18, StockingTaxLbl, StockingTaxLowerEdit, StockingTaxUpperEdit, &ClsSrchCond::PurchaseTaxMin,
               &ClsSrchCond::PurchaseTaxMax);
    moneyRange(7, 19, ProcessCostLbl, ProcessCostLowerEdit, ProcessCostUpperEdit, &ClsSrchCond::Expense1Min,
               &ClsSrchCond::Expense1Max);
    ProcessCostLowerEdit->SetMaxLength(9);
    moneyRange(8, 20, DiscrimDocLbl, DiscrimDocLowerEdit, DiscrimDocUpperEdit, &ClsSrchCond::Expense2Min,
               &ClsSrchCond::Expense2Max);
    moneyRange(9, 21, CostLbl, CostLowerEdit, CostUpperEdit, &ClsSrchCond::CostMin, &ClsSrchCond::CostMax);
    moneyRange(10, 23, PlannedPriceLbl, PlannedPriceLowerEdit, PlannedPriceUpperEdit, &ClsSrchCond::PlannedPriceMin,
               &ClsSrchCond::PlannedPriceMax);
    dateRange(11, false, 24, StockingDayLbl, StockingDayLowerEdit, StockingDayUpperEdit,
              &ClsSrchCond::PurchaseDateMin, &ClsSrchCond::PurchaseDateMax);
    dateRange(12, false, 25, FirstStockingDayLbl, FirstStockingDayLowerEdit, FirstStockingDayUpperEdit,
              &ClsSrchCond::FirstPurchaseDateMin, &ClsSrchCond::FirstPurchaseDateMax);
    // The input method argument is spelled out only to reach the one after it: the upper edit
    // takes any key here, and TypedNumber interprets its text on OK.
    moneyRange(13, 22, StockMoneyLbl, StockMoneyLowerEdit, StockMoneyUpperEdit, &ClsSrchCond::StockAmountMin,
               &ClsSrchCond::StockAmountMax, true, Keys::None);
    StockMoneyLowerEdit->SetMaxLength(9);
    moneyRange(14, 26, SellingPriceLbl, SellingPriceLowerEdit, SellingPriceUpperEdit, &ClsSrchCond::SalesPriceMin,
               &ClsSrchCond::SalesPriceMax);
    // The transfer amount's bounds live in the fields named after the fee, and the other
    // way round, as the table's columns hold them.
    moneyRange(15, 28, FeeLbl, FeeLowerEdit, FeeUpperEdit, &ClsSrchCond::TransferAmountMin,
               &ClsSrchCond::TransferAmountMax);
    moneyRange(16, 27, PaymentPriceLbl, PaymentPriceLowerEdit, PaymentPriceUpperEdit, &ClsSrchCond::FeeMin,
               &ClsSrchCond::FeeMax);
    moneyRange(17, 29, ShipmentCostLbl, ShipmentCostLowerEdit, ShipmentCostUpperEdit,
               &ClsSrchCond::ShipmentExpenseMin, &ClsSrchCond::ShipmentExpenseMax);
    moneyRange(18, 30, GrossProfitLbl, GrossProfitLowerEdit, GrossProfitUpperEdit, &ClsSrchCond::GrossProfitMin,
               &ClsSrchCond::GrossProfitMax);

    ShipmentNameLbl = label(kRightLabel, 19, kRightLower - kRightLabel - 2, true, 3);
    // One edit in place of a range, as wide as both with the gap between them: 566 + 88 - 462 =
    // 192.
    ShipmentNameEdit = vcl::Place<TSearchEdit>(this, {kRightLower, RowTop(19), kRightUpper + kRangeWidth - kRightLower,
                                               kRowHeight});
    ShipmentNameEdit->SetMaxLength(128);
    keyDown(ShipmentNameEdit);
    texts_.push_back({ShipmentNameEdit, nullptr, &ClsSrchCond::ShipmentName});
    // Row 20 is the last one. The buttons hang on RowTop(21), so a further row has to move them
    // too.
    dateRange(20, true, 17, SalesDayLbl, SalesDayLowerEdit, SalesDayUpperEdit, &ClsSrchCond::SalesDateMin,
              &ClsSrchCond::SalesDateMax);

    const int buttonTop = RowTop(21) + 8;
    // This caption is provisional; FormShow sets it anew at each showing, according to
    // SaveCaption.
    OkBtn = vcl::Place<TButton>(this, {kRightUpper - 96, buttonTop, 90, 28}, u"検索"_s);
    // Enter triggers the default button only from controls that do not claim the key, so not from
    // the search edits or the two lists with keys.
    OkBtn->SetDefault(true);
    OkBtn->OnClick = [this](QObject* s) { OkBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {kRightUpper, buttonTop, kRangeWidth, 28}, u"閉じる"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };
    ClearSrchCondBtn = vcl::Place<TButton>(this, {kLeftLabel, buttonTop, 120, 28}, u"検索条件クリア"_s);
    // Left out of the tab order, so that moving on from the last fields does not land on the
    // button that empties them all.
    ClearSrchCondBtn->SetTabStop(false);
    ClearSrchCondBtn->OnClick = [this](QObject* s) { ClearSrchCondBtnClick(s); };
    // Follows from the columns and rows: 566 + 88 + 8 = 662 wide, and with the buttons at 470 + 8
    // = 478, 514 high.
    SetClientSize(kRightUpper + kRangeWidth + 8, buttonTop + 36);
}

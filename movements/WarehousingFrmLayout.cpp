/*
 * Creates the controls of the warehousing form at fixed pixel positions and ties their events to
 * the form's handlers. BuildControls lays out three panels, the command row and the history grid,
 * while AddInput records the fields in inputs_ as they are made. That list drives the shared work:
 * one loop hands out the key, enter and exit handlers, and BuildMenus attaches the edit menu to
 * the same entries. A field therefore has to be in inputs_ before that loop runs. BuildPhotoSlots
 * needs the centre panel to exist, and BuildMenus comes at the very end.
 */
#include "movements/WarehousingFrm.h"

#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "imaging/PhotoSlots.h"
#include "movements/MovementHistoryGrid.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/StdCtrls.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRow = 24;       // height of one line of inputs
constexpr int kEditHeight = 21;
// The three bytes are equal, so this is the same grey whichever order the colour channels are
// stored in.
constexpr TColor kFixedCellColor = 0xD9D9D9;

} // namespace

// Creates one input, names it and registers it in inputs_. The entry is a plain pointer; the
// parent widget owns the control. The object name is more than a label, since the remembered trade
// names are looked up by it. For a memo, tag 0 makes GoodsTurnEditEnter call EnterFigure, and
// another value leaves that out.
template <class Control>
Control* TWarehousingForm::AddInput(QWidget* parent, const char* name, int left, int top, int width, int tag)
{
    auto* control = vcl::Place<Control>(parent, {left, top, width, kEditHeight});
    control->setObjectName(QString::fromUtf8(name));
    control->Tag = tag;
    inputs_.push_back({control, tag});
    return control;
}

// Builds the form from top to bottom of this method, and the order matters: panels before their
// children, all inputs before the event loop, and the special exit handlers before the general
// ones.
void TWarehousingForm::BuildControls()
{
    setObjectName(u"WarehousingForm"_s);
    resize(1000, 420);
    // Lets FormKeyDown see a key before the focused control does, which its undo, select-all and
    // F1 handling depends on.
    KeyPreview = true;
    OnKeyDown = [this](QObject* s, Word& k, TShiftState sh) { FormKeyDown(s, k, sh); };

    const auto label = [](QWidget* parent, int left, int top, const UnicodeString& caption) {
        // Labels sit 3 pixels below the row's top so that their text lines up with the text inside
        // the 21-pixel fields.
        return vcl::Place<TLabel>(parent, {left, top + 3, 0, 0}, caption);
    };
    const auto button = [this](QWidget* parent, const vcl::TBounds& bounds, const UnicodeString& caption,
                               void (TWarehousingForm::*handler)(QObject*)) {
        auto* b = vcl::Place<TButton>(parent, bounds, caption);
        // A null handler leaves OnClick unset. Otherwise the clicked button is passed as sender,
        // which is how buttons sharing one handler can be told apart.
        if (handler)
            b->OnClick = [this, handler](QObject* s) { (this->*handler)(s); };
        return b;
    };

    // ---- left: what the item is
    LPanel = vcl::Place<TPanel>(this, {0, 30, 420, 300});
    LPanel->setObjectName(u"LPanel"_s);
    int y = 4;
    GoodsTurnLbl = label(LPanel, 4, y, u"品番"_s);
    GoodsTurnEdit = AddInput<TEdit>(LPanel, "GoodsTurnEdit", 90, y, 150, 1);
    GoodsTurnEdit->SetMaxLength(32);
    // Input methods are switched off for the goods number; GoodsIDEdit below gets the same through
    // the Qt attribute.
    GoodsTurnEdit->SetImeMode(imDisable);
    PrevGoodsTurnBtn = button(LPanel, {244, y, 80, kEditHeight}, u"前の在庫"_s, &TWarehousingForm::PrevGoodsTurnBtnClick);
    NextGoodsTurnBtn = button(LPanel, {326, y, 80, kEditHeight}, u"次の在庫"_s, &TWarehousingForm::NextGoodsTurnBtnClick);
    y += kRow;
    GoodsIDLbl = label(LPanel, 4, y, u"商品ID"_s);
    GoodsIDEdit = AddInput<XnsSrchItemEdit>(LPanel, "GoodsIDEdit", 90, y, 180);
    GoodsIDEdit->setMaxLength(20);
    GoodsIDEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    GoodsMasterRefBtn = button(LPanel, {274, y, 132, kEditHeight}, u"商品マスタ参照"_s, &TWarehousingForm::GoodsMasterRefBtnClick);
    y += kRow;
    TradeNameLbl = label(LPanel, 4, y, u"商品名"_s);
    TradeNameEdit = AddInput<XnsSrchItemEdit>(LPanel, "TradeNameEdit", 90, y, 316, 1);
    TradeNameEdit->setMaxLength(128);
    y += kRow;
    PrdExplanLbl = label(LPanel, 4, y, u"商品説明"_s);
    ProductsMemo = AddInput<TMemo>(LPanel, "ProductsMemo", 90, y, 316);
    // The memo is taller than a normal row: at y = 76 with height 44 it ends at 120, and the step
    // of 48 puts the note at 124, leaving a gap of 4.
    ProductsMemo->setFixedHeight(44);
    // Taken out of the tab order, so Tab passes over the description.
    ProductsMemo->SetTabStop(false);
    y += 48;
    NoteLbl = label(LPanel, 4, y, u"備考"_s);
    NoteEdit = AddInput<TEdit>(LPanel, "NoteEdit", 90, y, 316);
    NoteEdit->SetMaxLength(64);
    // The form filters the note's events to swallow Tab. eventFilter tests for NoteEdit by
    // address, so installing it on another field alone changes nothing there.
    NoteEdit->installEventFilter(this);
    y += kRow;
    URLLabel = label(LPanel, 4, y, u"URL"_s);
    URLEdit = AddInput<TEdit>(LPanel, "URLEdit", 90, y, 280);
    URLEdit->SetMaxLength(128);
    URLJumpBtn = button(LPanel, {374, y, 32, kEditHeight}, u"..."_s, &TWarehousingForm::URLBtnClick);
    y += kRow;
    // Arrays of addresses of the member pointers let the loop assign the members themselves, not
    // copies.
    const std::array<TLabel**, 4> exLabels{&ExStr1Lbl, &ExStr2Lbl, &ExStr3Lbl, &ExStr4Lbl};
    const std::array<TEdit**, 4> exEdits{&ExStr1Edit, &ExStr2Edit, &ExStr3Edit, &ExStr4Edit};
    for (int i = 0; i < 4; ++i) {
        // Two fields per line: even i starts at 0 and odd i at 208, so the edits stand at 60 and
        // 268. The line advances only after the odd one, at i = 1 and i = 3.
        const int left = (i % 2) * 208;
        *exLabels[i] = label(LPanel, 4 + left, y, u"追加%1"_s.arg(i + 1));
        // The names run from ExStr1Edit to ExStr4Edit. The byte array has to outlive the AddInput
        // call, which reads it through a raw pointer.
        const QByteArray name = "ExStr" + QByteArray::number(i + 1) + "Edit";
        *exEdits[i] = AddInput<TEdit>(LPanel, name.constData(), 60 + left, y, 140);
        (*exEdits[i])->SetMaxLength(50);
        if (i % 2 == 1)
            y += kRow;
    }
    StockPlaceLbl = label(LPanel, 4, y, u"保管場所"_s);
    StockPlaceEdit = AddInput<XnsSrchItemEdit>(LPanel, "StockPlaceEdit", 90, y, 120);
    ChargePersonLbl = label(LPanel, 216, y, u"担当者"_s);
    ChargePersonEdit = AddInput<XnsSrchItemEdit>(LPanel, "ChargePersonEdit", 286, y, 120);
    y += kRow;
    SupplierLbl = label(LPanel, 4, y, u"仕入先"_s);
    SupplierEdit = AddInput<XnsSrchItemEdit>(LPanel, "SupplierEdit", 90, y, 120);
    for (XnsSrchItemEdit* edit : {StockPlaceEdit, ChargePersonEdit, SupplierEdit}) {
        edit->SetButtonUse(true);
        edit->SetButtonDisp(true);
    }

    // ---- centre: photo slots and the components of a set goods
    CPanel = vcl::Place<TPanel>(this, {420, 30, 240, 300});
    CPanel->setObjectName(u"CPanel"_s);
    // The slots are children of CPanel, so this cannot move above the creation of the panel.
    BuildPhotoSlots();
    SetListView = new QTreeWidget(CPanel);
    SetListView->setObjectName(u"SetListView"_s);
    SetListView->setGeometry(4, 130, 232, 110);
    SetListView->setColumnCount(3);
    SetListView->setHeaderLabels({u"品番"_s, u"商品名"_s, u"個数"_s});
    SetListView->setRootIsDecorated(false);
    AddSetBtn = button(CPanel, {4, 244, 56, kEditHeight}, u"追加"_s, &TWarehousingForm::AddSetBtnClick);
    ModifySetBtn = button(CPanel, {62, 244, 56, kEditHeight}, u"変更"_s, &TWarehousingForm::ModifySetBtnClick);
    DeleteSetBtn = button(CPanel, {120, 244, 56, kEditHeight}, u"削除"_s, &TWarehousingForm::DeleteSetBtnClick);
    DiagramBtn = button(CPanel, {178, 244, 56, kEditHeight}, u"構成図"_s, &TWarehousingForm::DiagramBtnClick);

    // ---- right: figures and dates
    RPanel = vcl::Place<TPanel>(this, {660, 30, 340, 300});
    RPanel->setObjectName(u"RPanel"_s);
    y = 4;
    // Makes a label and a one-line figure field in column 0 or 1. Column 1 is shifted by 168,
    // which puts its field at 238 and its right edge at 330. y is captured by reference, so each
    // call uses the row reached so far.
    const auto money = [&](TLabel*& lbl, TMemo*& memo, const char* name, const UnicodeString& caption, int column,
                           int tag = 0) {
        const int left = column * 168;
        lbl = label(RPanel, 4 + left, y, caption);
        memo = AddInput<TMemo>(RPanel, name, 70 + left, y, 92, tag);
        memo->setFixedHeight(kEditHeight);
        // No wrapping, no scroll bars and a fixed height make the memo look like a single-line
        // field.
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Return and Tab are not taken as text here, which leaves them free for moving between
        // fields.
        memo->WantReturns = false;
        memo->SetWantTabs(false);
    };
    money(StockingFeeLbl, StockingFeeEdit, "StockingFeeEdit", u"仕入単価"_s, 0);
    money(StockingTaxLbl, StockingTaxEdit, "StockingTaxEdit", u"仕入税"_s, 1);
    y += kRow;
    money(ProcessCostLbl, ProcessCostEdit, "ProcessCostEdit", u"経費１"_s, 0);
    money(DiscrimDocLbl, DiscrimDocFeeEdit, "DiscrimDocFeeEdit", u"経費２"_s, 1);
    y += kRow;
    money(CostLbl, CostEdit, "CostEdit", u"原価"_s, 0);
    money(PlannedPriceLbl, PlannedPriceEdit, "PlannedPriceEdit", u"予定価格"_s, 1);
    y += kRow;
    money(StockingNumLbl, NStockEdit, "NStockEdit", u"仕入数"_s, 0);
    // No member keeps this label, so the object name is what identifies it later.
    TLabel* unitLbl = label(RPanel, 172, y, u"単位"_s);
    unitLbl->setObjectName(u"UnitLbl"_s);
    // Placed by hand at 238 with width 92 to match column 1 of the figure fields.
    UnitEdit = AddInput<XnsSrchItemEdit>(RPanel, "UnitEdit", 238, y, 92);
    UnitEdit->SetButtonUse(true);
    UnitEdit->SetButtonDisp(true);
    y += kRow;
    // Tag 1 keeps EnterFigure from running when this field gets the focus.
    money(NumberRemainLbl, StockNumEdit, "StockNumEdit", u"在庫数"_s, 0, 1);
    money(StockMoneyLbl, StockMoneyEdit, "StockMoneyEdit", u"在庫金額"_s, 1);
    y += kRow;
    money(OPLbl, OPEdit, "OPEdit", u"発注点"_s, 0);
    money(OQLbl, OQEdit, "OQEdit", u"発注量"_s, 1);
    // The limit counts characters, not digits: 123456.78 uses all nine, one of them for the point.
    for (TMemo* limited : {StockingFeeEdit, StockingTaxEdit, ProcessCostEdit, DiscrimDocFeeEdit, OQEdit, StockNumEdit,
                           NStockEdit, OPEdit})
        limited->SetMaxLength(9);
    y += kRow;
    StockingDayLbl = label(RPanel, 4, y, u"仕入日"_s);
    StockingDayEdit = AddInput<TEdit>(RPanel, "StockingDayEdit", 70, y, 92, 1);
    StockingDayEdit->SetImeMode(imDisable);
    StockingDayPrevBtn = button(RPanel, {166, y, 22, kEditHeight}, u"<"_s, &TWarehousingForm::StockingDayPrevBtn_Click);
    StockingDayPrevBtn->SetHint(u"前の日"_s);
    StockingDayNextBtn = button(RPanel, {190, y, 22, kEditHeight}, u">"_s, &TWarehousingForm::StockingDayNextBtn_Click);
    StockingDayNextBtn->SetHint(u"次の日"_s);
    StockingDayRefBtn = vcl::Place<TSpeedButton>(RPanel, {214, y, 64, kEditHeight}, u"仕入日"_s);
    StockingDayRefBtn->setObjectName(u"StockingDayRefBtn"_s);
    StockingDayRefBtn->OnClick = [this](QObject* s) { StockingDayRefBtnClick(s); };
    // Registered by hand, since it is not made by AddInput. It thereby counts as an input control
    // and gets the edit menu, while the event loop below leaves it out.
    inputs_.push_back({StockingDayRefBtn, 0});
    y += kRow;
    FirstStockingDayLbl = label(RPanel, 4, y, u"初回仕入日"_s);
    FirstStockingDayEdit = AddInput<TEdit>(RPanel, "FirstStockingDayEdit", 70, y, 92, 1);
    FirstStockingDayEdit->SetImeMode(imDisable);
    FirstStockingDayPrevBtn = button(RPanel, {166, y, 22, kEditHeight}, u"<"_s, &TWarehousingForm::FirstStockingDayPrevBtnClick);
    FirstStockingDayPrevBtn->SetHint(u"前の日"_s);
    FirstStockingDayNextBtn = button(RPanel, {190, y, 22, kEditHeight}, u">"_s, &TWarehousingForm::FirstStockingDayNextBtnClick);
    FirstStockingDayNextBtn->SetHint(u"次の日"_s);
    FirstStockingDayRefBtn = vcl::Place<TSpeedButton>(RPanel, {214, y, 64, kEditHeight}, u"初回仕入日"_s);
    FirstStockingDayRefBtn->OnClick = [this](QObject* s) { FirstStockingDayRefBtnClick(s); };

    // ---- commands along the top
    int x = 4;
    // Places the next button and moves x on by its width plus 2. The two 30-pixel buttons stand at
    // 4 and 36, and the first normal one at 68.
    const auto command = [&](const UnicodeString& caption, void (TWarehousingForm::*handler)(QObject*), int width = 76) {
        TButton* b = button(this, {x, 4, width, 24}, caption, handler);
        x += width + 2;
        return b;
    };
    // Both arrow buttons share one handler, which receives the clicked button as its sender.
    PrevRefBtn = command(u"▲"_s, &TWarehousingForm::MoveRefBtnClick, 30);
    NextRefBtn = command(u"▼"_s, &TWarehousingForm::MoveRefBtnClick, 30);
    WarehousingManagementBtn = command(u"入庫"_s, &TWarehousingForm::WarehousingManagementBtnClick);
    // Add and change also share a handler. GoodsTurnEditKeyDown relies on this when it calls
    // WarehousingBtnClick with one of these buttons as the sender.
    AddStockBtn = command(u"在庫追加"_s, &TWarehousingForm::WarehousingBtnClick);
    ChangeStockBtn = command(u"在庫変更"_s, &TWarehousingForm::WarehousingBtnClick);
    CancelBtn = command(u"ｷｬﾝｾﾙ"_s, &TWarehousingForm::CancelBtnClick);
    // Escape in the form's fields cancels the input while the button shows (an open candidate
    // list is only closed: the cancel handler looks at it first).
    CancelBtn->SetCancel(true);
    ShipmentBtn = command(u"出庫"_s, &TWarehousingForm::ShipmentBtnClick);
    ShipmentReferenceBtn = command(u"出庫参照"_s, &TWarehousingForm::ShipmentReferenceBtnClick);
    ShipmentReturnSubBtn = command(u"入庫返品"_s, &TWarehousingForm::ShipmentReturnSubBtnClick);
    ShipmentReturnBtn = command(u"返品"_s, &TWarehousingForm::ShipmentReturnBtnClick);

    // ---- the history grid below, over the label shown when there is no history
    NoHistoryLabel = label(this, 10, 336, u"入庫・出庫は行われていません"_s);
    NoHistoryLabel->setObjectName(u"NoHistoryLabel"_s);
    NoHistoryLabel->SetFont(vcl::PixelFont(NoHistoryLabel->font().family(), 12, clRed));
    ShipmentGrid = vcl::Place<XnsGrid>(this, {0, 332, 1000, 88});
    ShipmentGrid->setObjectName(u"ShipmentGrid"_s);
    ShipmentGrid->SetFixedRows(2);
    ShipmentGrid->SetFixedCols(1);
    // Two of the three rows are fixed headings, which leaves a single data row at the start.
    ShipmentGrid->SetRowCount(3);
    ShipmentGrid->SetDefaultRowHeight(18);
    ShipmentGrid->SetFixedColor(kFixedCellColor);
    ShipmentGrid->SetOptions(ShipmentGrid->Options() | goRowSelect);
    ShipmentGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ShipmentGrid->setFocusPolicy(Qt::ClickFocus); // no tab stop
    const UnicodeString gridFont = ShipmentGrid->font().family();
    ShipmentGrid->SetCustomFont1(vcl::PixelFont(gridFont, 12, clBlue));
    ShipmentGrid->SetCustomFont2(vcl::PixelFont(gridFont, 12, clRed));
    // The grid covers the label's place, so it starts hidden and the no-history text can be seen.
    ShipmentGrid->hide();
    Tavrel::ConnectHistoryGridEvents(*ShipmentGrid, *this);

    // ---- events of the inputs
    GoodsTurnEdit->OnKeyPress = [this](QObject* s, char16_t& k) { GoodsTurnEditKeyPress(s, k); };
    GoodsIDEdit->OnKeyPress = [this](QObject* s, char16_t& k) { GoodsIDEditKeyPress(s, k); };
    TradeNameEdit->OnKeyPress = [this](QObject* s, char16_t& k) { GoodsIDEditKeyPress(s, k); };
    for (TEdit* edit : {NoteEdit, URLEdit, ExStr1Edit, ExStr2Edit, ExStr3Edit, ExStr4Edit})
        edit->OnKeyPress = [this](QObject* s, char16_t& k) { TradeNameEditKeyPress(s, k); };
    ChargePersonEdit->OnKeyPress = [this](QObject* s, char16_t& k) { TradeNameEditKeyPress(s, k); };
    for (TMemo* memo : {StockingFeeEdit, StockingTaxEdit, ProcessCostEdit, DiscrimDocFeeEdit, CostEdit,
                        PlannedPriceEdit, OQEdit, StockMoneyEdit, StockNumEdit, NStockEdit}) {
        memo->OnKeyPress = [this](QObject* s, char16_t& k) { InputRelatedMoneyKeyPress(s, k); };
    }
    // Figure fields get their own exit rule here. It has to be in place before the loop over
    // inputs_, which gives the plain exit handler to memos that have none.
    for (TMemo* memo : {StockingFeeEdit, StockingTaxEdit, ProcessCostEdit, DiscrimDocFeeEdit, CostEdit,
                        PlannedPriceEdit, OQEdit, StockMoneyEdit, StockNumEdit})
        memo->OnExit = [this](QObject* s) { DecimalPointModificationMoneyExit(s); };
    // These two take the exit rule for quantities, which is why they are absent from the list
    // above.
    for (TMemo* memo : {NStockEdit, OPEdit})
        memo->OnExit = [this](QObject* s) { IntegerEditExit(s); };
    for (TEdit* edit : {StockingDayEdit, FirstStockingDayEdit}) {
        edit->OnKeyPress = [this](QObject* s, char16_t& k) { InputRelatedDateKeyPress(s, k); };
        // The exit handler's result is dropped here: a rejected date has already shown its message
        // and taken the focus back.
        edit->OnExit = [this](QObject* s) { AmendmentDateFormEditExit(s); };
    }
    for (const InputControl& input : inputs_) {
        // Every input but the description memo (and the date fields, which keep their colour
        // on entry) colours itself and shares the field keys.
        if (input.widget == ProductsMemo || input.widget == StockingDayRefBtn)
            continue;
        const auto keyDown = [this](QObject* s, Word& k, TShiftState sh) { GoodsTurnEditKeyDown(s, k, sh); };
        const auto enter = [this](QObject* s) { GoodsTurnEditEnter(s); };
        const auto exit = [this](QObject* s) { GoodsTurnEditExit(s); };
        // The date check set on OnExit above would be overwritten by the plain exit handler, so
        // both date fields are kept out of that assignment.
        const bool dateField = input.widget == StockingDayEdit || input.widget == FirstStockingDayEdit;
        if (auto* edit = qobject_cast<TEdit*>(input.widget)) {
            edit->OnKeyDown = keyDown;
            if (!dateField) {
                edit->OnEnter = enter;
                edit->OnExit = exit;
            }
        } else if (auto* memo = qobject_cast<TMemo*>(input.widget)) {
            memo->OnKeyDown = keyDown;
            memo->OnEnter = enter;
            // Keeps the figure rules assigned earlier. Assigning without this test would silently
            // switch off the rewrite on leaving a figure field.
            if (!memo->OnExit)
                memo->OnExit = exit;
        } else if (auto* search = qobject_cast<XnsSrchItemEdit*>(input.widget)) {
            search->OnKeyDown = keyDown;
            search->OnEnter = enter;
            search->OnExit = exit;
        }
    }
    // The description gets its own key handler because the shared one turns Return into a focus
    // move, and this memo needs Return for new lines.
    ProductsMemo->OnKeyDown = [this](QObject* s, Word& k, TShiftState sh) { ShipmentDitailEditKeyDown(s, k, sh); };
    ProductsMemo->OnEnter = [this](QObject* s) { GoodsTurnEditEnter(s); };
    ProductsMemo->OnExit = [this](QObject* s) { GoodsTurnEditExit(s); };

    GoodsIDEdit->OnChange = [this](QObject* s) { GoodsIDEditChange(s); };
    GoodsIDEdit->OnClick = [this](QObject* s) { GoodsIDEditChange(s); };
    // Answers yes for each candidate it is asked about, so this hook itself rejects nothing.
    GoodsIDEdit->OnExtractItem = [](QObject*, const UnicodeString&, const UnicodeString&, bool& extract) {
        extract = true;
    };
    GoodsIDEdit->OnSetEditTextFromList = [this](QObject* s, UnicodeString& t) { GoodsIDEditSetEditTextFromList(s, t); };
    GoodsIDEdit->OnAfterEditTextFromList = [this](QObject* s, UnicodeString& t, void* o) {
        GoodsIDEditAfterEditTextFromList(s, t, o);
    };
    TradeNameEdit->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        TradeNameEditMouseDown(s, b, sh, x, y);
    };

    // ---- timers
    BarTimer.setInterval(500);
    HistoryRefTimer.setInterval(500);
    EditSelTimer.setInterval(100);
    vcl::ConnectHandler(&BarTimer, &QTimer::timeout, this, [this] { BarTimerTimer(); });
    vcl::ConnectHandler(&HistoryRefTimer, &QTimer::timeout, this, [this] { HistoryRefTimerTimer(); });
    vcl::ConnectHandler(&EditSelTimer, &QTimer::timeout, this, [this] { EditSelTimerTimer(); });

    // Must follow the last addition to inputs_, because a field registered afterwards would get no
    // edit menu.
    BuildMenus();
}

// Creates the photo slots and the two menus for pictures and movies. Clicks report the slot
// number, which is handed on to the form's handlers.
void TWarehousingForm::BuildPhotoSlots()
{
    // The first slot covers 4 to 80 and the step is 78, so the second starts at 82 with a gap of 2
    // pixels.
    PhotoSlots = new Tavrel::TPhotoSlots(CPanel, {.FirstPanel = {4, 4, 76, 76}, .Step = {78, 0}, .Caption = {7, 29, 0, 0}, .CaptionText = u"画像/動画無"_s},
                                         PhotoPaths);
    PhotoSlots->OnClick = [this](int slot) { PhotoImageClick(slot); };
    PhotoSlots->OnDblClick = [this](int slot) { PhotoActualSizeDblClick(slot); };
    PhotoSlots->OnRightDown = [this](int slot, const QPoint& at) { PhotoImageMouseDown(slot, at); };

    PhotoPopupMenu = new QMenu(this);
    PhotoSettingMenu = PhotoPopupMenu->addAction(u"商品画像/動画設定"_s, this, [this] { StockImageSettingMenuClick(); });
    ImagePathCopyMenu = PhotoPopupMenu->addAction(u"画像ファイルパスのコピー"_s, this, [this] { ImagePathCopyMenuClick(); });
    ReleaseImageMenu = PhotoPopupMenu->addAction(u"画像の解除"_s, this, [this] { ReleaseImageMenuClick(); });
    PhotoPopupMenu->addSeparator();
    // The empty size goes with the actual-size entry; the next three pass the box the picture has
    // to fit in, such as 640 by 480.
    ViewActualSizeMenu = PhotoPopupMenu->addAction(u"写真を原寸大で見る"_s, this, [this] { ViewImageMenuClick({}); });
    View640Menu = PhotoPopupMenu->addAction(u"写真を640x480以内で見る"_s, this, [this] { ViewImageMenuClick({640, 480}); });
    View800Menu = PhotoPopupMenu->addAction(u"写真を800x600以内で見る"_s, this, [this] { ViewImageMenuClick({800, 600}); });
    View1024Menu = PhotoPopupMenu->addAction(u"写真を1024x768以内で見る"_s, this, [this] { ViewImageMenuClick({1024, 768}); });
    // aboutToShow fires before the menu appears, so its entries can still be adjusted for the
    // current slot.
    vcl::ConnectHandler(PhotoPopupMenu, &QMenu::aboutToShow, this, [this] { PhotoPopupMenuPopup(); });

    // The movie menu reuses the picture menu's handlers for setting, path copy and release; only
    // viewing has a handler of its own.
    MoviePopupMenu = new QMenu(this);
    MovieSettingMenu = MoviePopupMenu->addAction(u"商品画像/動画設定"_s, this, [this] { StockImageSettingMenuClick(); });
    MoviePathCopyMenu = MoviePopupMenu->addAction(u"動画ファイルパスのコピー"_s, this, [this] { ImagePathCopyMenuClick(); });
    ReleaseMovieMenu = MoviePopupMenu->addAction(u"動画の解除"_s, this, [this] { ReleaseImageMenuClick(); });
    MoviePopupMenu->addSeparator();
    ViewMovieMenu = MoviePopupMenu->addAction(u"動画を原寸大で見る"_s, this, [this] { ViewMovieMenuClick(); });
    vcl::ConnectHandler(MoviePopupMenu, &QMenu::aboutToShow, this, [this] { MoviePopupMenuPopup(); });
}

// Builds one edit menu shared by the inputs, the delete menu for remembered names, and the history
// menus.
void TWarehousingForm::BuildMenus()
{
    EditPopupMenu = new QMenu(this);
    const auto act = [this](const UnicodeString& caption, auto handler) {
        QAction* action = EditPopupMenu->addAction(caption);
        vcl::ConnectHandler(action, &QAction::triggered, this, handler);
        return action;
    };
    // Wraps an edit action so that popupControl_ is looked up when the entry is chosen, not when
    // the menu is built. QLineEdit and QPlainTextEdit share no base class with undo, cut or paste,
    // so the generic lambda is compiled once for each. For any other control, such as a button,
    // the entry does nothing.
    const auto onLine = [this](auto work) {
        return [this, work] {
            if (auto* edit = qobject_cast<QLineEdit*>(popupControl_))
                work(*edit);
            else if (auto* memo = qobject_cast<QPlainTextEdit*>(popupControl_))
                work(*memo);
        };
    };
    UndoMenuItem = act(u"元に戻す(&U)"_s, onLine([](auto& e) { e.undo(); }));
    EditPopupMenu->addSeparator();
    CutMenuItem = act(u"切り取り(&T)"_s, onLine([](auto& e) { e.cut(); }));
    CopyMenuItem = act(u"コピー(&C)"_s, onLine([](auto& e) { e.copy(); }));
    PasteMenuItem = act(u"貼り付け(&P)"_s, onLine([](auto& e) { e.paste(); }));
    EditPopupMenu->addSeparator();
    SelectAllMenuItem = act(u"すべて選択(&A)"_s, onLine([](auto& e) { e.selectAll(); }));
    EditPopupMenu->addSeparator();
    InputTargetMenu = act(u"入力対象(&I)"_s, [this] { InputTargetMenuClick(); });
    // Qt flips the check mark before the handler runs, so InputTargetMenuClick finds the new state
    // already set.
    InputTargetMenu->setCheckable(true);
    for (const InputControl& input : inputs_) {
        // Turns off the control's built-in context menu, and Qt sends a request signal in its
        // place.
        input.widget->setContextMenuPolicy(Qt::CustomContextMenu);
        // The widget is captured by value under its own name, because the loop variable is gone by
        // the time the signal arrives.
        vcl::ConnectHandler(input.widget, &QWidget::customContextMenuRequested, this, [this, w = input.widget](const QPoint& at) {
            // Runs before popup so that the menu is prepared for this control when it appears. The
            // position arrives in the control's coordinates and must be mapped to the screen.
            EditPopupMenuPopup(w);
            EditPopupMenu->popup(w->mapToGlobal(at));
        });
    }

    // This menu is opened by TradeNameCandidatePopup, which first stores the field and the
    // candidate that the delete entry works on.
    UtiPopupMenu = new QMenu(this);
    UDelMenu = UtiPopupMenu->addAction(u"削除(&D)"_s);
    vcl::ConnectHandler(UDelMenu, &QAction::triggered, this, [this] { UDelMenuClick(); });

    BuildHistoryMenus();
}

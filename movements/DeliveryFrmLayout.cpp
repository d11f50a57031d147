// The shipment window's controls: places, limits and connections.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "movements/DeliveryFrm.h"
#include "movements/MovementHistoryGrid.h"
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/Place.h"

#include <QMenu>

namespace {


// Sets the Qt object name and hands back the same pointer with its concrete type, so that a
// control can be created, named and stored in its member in one expression. The name is read as
// Latin-1, so it has to be plain ASCII or Latin-1 text.
template <class Control>
Control* Named(Control* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A money or quantity input: one line, no wrap, no line break, input method off, 9 characters.
TMemo* OneLineMemo(QWidget* parent, const vcl::TBounds& bounds, const char* name)
{
    auto* memo = Named(vcl::Place<TMemo>(parent, bounds), name);
    // Return is not taken as a line break, because the text is later read as one figure.
    memo->WantReturns = false;
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setAttribute(Qt::WA_InputMethodEnabled, false);
    memo->SetMaxLength(9);
    return memo;
}

// The limit counts characters, separators and signs included. By the VCL convention a MaxLength of
// 0 means no limit, which is what SalesDayEdit passes.
TEdit* LimitedEdit(QWidget* parent, const vcl::TBounds& bounds, const char* name, int maxLength)
{
    auto* edit = Named(vcl::Place<TEdit>(parent, bounds), name);
    edit->SetMaxLength(maxLength);
    return edit;
}

// Gives only the corner: width and height are passed as 0 and there is no caption, so the text of
// these labels has to be set outside BuildControls.
TLabel* LabelAt(QWidget* parent, int left, int top, const char* name)
{
    return Named(vcl::Place<TLabel>(parent, {left, top, 0, 0}), name);
}

// Makes the button without a click handler; BuildControls connects it further down, once the
// controls exist.
TButton* Command(QWidget* parent, const vcl::TBounds& bounds, const UnicodeString& caption, const char* name)
{
    return Named(vcl::Place<TButton>(parent, bounds, caption), name);
}

} // namespace

// Works in three stages: controls with their limits, then timer and menus, then handlers. The
// order matters because ConnectMoneyFields, RowInputs and ConnectEditMenus use the members filled
// before them. It is meant to run once per window: a second run would add another set of children
// and leave the members pointing at the new ones only.
void TDeliveryForm::BuildControls()
{
    setObjectName(QStringLiteral("DeliveryForm"));
    // The fixed places below are worked out for this size: the grid spans the full 941 and ends at
    // 280 + 175 = 455, and the command row runs from 462 to 492, leaving 7 at the bottom. A change
    // of size has to move these too.
    SetClientSize(941, 499);
    // Lets the form see a key before the focused input does, which FormKeyDown relies on.
    KeyPreview = true;
    // Replaces the whole set of flags, so the title bar keeps a system menu and a close button but
    // asks for no minimise or maximise button. Qt hides a visible window when its flags change, so
    // this belongs before the window is shown.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // Left column: destination, person, quantity and money.
    ShipmentNameLbl = LabelAt(this, 10, 12, "ShipmentNameLbl");
    ShipmentNameEdit = Named(vcl::Place<XnsSrchItemEdit>(this, {90, 8, 250, 21}), "ShipmentNameEdit");
    ShipmentNameEdit->setMaxLength(128);
    ShipmentNameEdit->SetButtonDisp(true);
    ChargePersonLbl = LabelAt(this, 10, 37, "ChargePersonLbl");
    ChargePersonEdit = Named(vcl::Place<XnsSrchItemEdit>(this, {90, 33, 250, 21}), "ChargePersonEdit");
    ChargePersonEdit->SetButtonDisp(true);

    NumberDeliveryLbl = LabelAt(this, 10, 62, "NumberDeliveryLbl");
    SalesNumberEdit = OneLineMemo(this, {90, 58, 90, 21}, "SalesNumberEdit");
    // ShowMoneyForEditing rewrites only fields whose Tag is 0, so the quantity keeps its text as
    // shown although it is one of the money figures.
    SalesNumberEdit->Tag = 1;
    ShipmentMoneyLbl = LabelAt(this, 190, 62, "ShipmentMoneyLbl");
    // The amount is a result and not one of the six figures: no FigureField is made for it, and
    // StartMoney and MoneyEdited write its text from ShipmentAmount.
    ShipmentMoneyEdit = OneLineMemo(this, {250, 58, 90, 21}, "ShipmentMoneyEdit");
    ShipmentMoneyEdit->Tag = 1;
    SellingPriceLbl = LabelAt(this, 10, 87, "SellingPriceLbl");
    SellingPriceEdit = OneLineMemo(this, {90, 83, 90, 21}, "SellingPriceEdit");
    FeeLbl = LabelAt(this, 190, 87, "FeeLbl");
    FeeEdit = OneLineMemo(this, {250, 83, 90, 21}, "FeeEdit");
    PaymentPriceLbl = LabelAt(this, 10, 112, "PaymentPriceLbl");
    PaymentMoneyEdit = OneLineMemo(this, {90, 108, 90, 21}, "PaymentMoneyEdit");
    // A label in spite of its name; the input beside it is ProcessCostEdit.
    ShipmentCost = LabelAt(this, 190, 112, "ShipmentCost");
    ProcessCostEdit = OneLineMemo(this, {250, 108, 90, 21}, "ProcessCostEdit");
    GrossProfitLbl = LabelAt(this, 10, 137, "GrossProfitLbl");
    GrossProfitEdit = OneLineMemo(this, {90, 133, 90, 21}, "GrossProfitEdit");

    SalesDayLbl = LabelAt(this, 10, 162, "SalesDayLbl");
    SalesDayEdit = LimitedEdit(this, {90, 158, 90, 21}, "SalesDayEdit", 0);
    SalesDayEdit->Tag = 1;
    SalesDayEdit->SetImeMode(imDisable);
    PrevSalesDayBtn = Command(this, {184, 158, 22, 21}, QStringLiteral("<"), "PrevSalesDayBtn");
    PrevSalesDayBtn->SetHint(QStringLiteral("前の日"));
    NextSalesDayBtn = Command(this, {208, 158, 22, 21}, QStringLiteral(">"), "NextSalesDayBtn");
    NextSalesDayBtn->SetHint(QStringLiteral("次の日"));
    SalesDayRefBtn = Named(vcl::Place<TSpeedButton>(this, {234, 158, 60, 21}), "SalesDayRefBtn");

    // Destination details and the note.
    ShipmentInfoLbl = LabelAt(this, 10, 187, "ShipmentInfoLbl");
    EPanel = Named(vcl::Place<TPanel>(this, {90, 183, 250, 90}), "EPanel");
    EPanel->SetBevelOuter(bvNone);
    // The tab stop is on the panel and not on the memo inside it, so tabbing arrives at EPanel and
    // its OnEnter handler runs. Giving the memo a tab stop as well would make two stops of one
    // input.
    EPanel->SetTabStop(true);
    // The memo is a child of the panel, so its place counts from the panel's corner and fills its
    // 250 by 90.
    ProductsMemo = Named(vcl::Place<TMemo>(EPanel, {0, 0, 250, 90}), "ProductsMemo");
    ProductsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ProductsMemo->SetTabStop(false);

    // Right column: address and contact data.
    ZipNumberLbl = LabelAt(this, 360, 12, "ZipNumberLbl");
    // Up to 32 characters are accepted, not just seven digits; ModifyInputZipStr reshapes only a
    // text of exactly seven and leaves others alone.
    ZipNumberEdit = LimitedEdit(this, {440, 8, 100, 21}, "ZipNumberEdit", 32);
    ZipToAddressBtn = Command(this, {544, 8, 60, 21}, QStringLiteral("〒検索"), "ZipToAddressBtn");
    ZipToAddressBtn->SetHint(QStringLiteral("郵便番号から住所を検索します"));
    MapBtn = Command(this, {608, 8, 50, 21}, QStringLiteral("地図"), "MapBtn");
    MapBtn->SetHint(QStringLiteral("住所から地図表示"));
    AddressLbl = LabelAt(this, 360, 37, "AddressLbl");
    AddressEdit = LimitedEdit(this, {440, 33, 480, 21}, "AddressEdit", 255);
    Address2Lbl = LabelAt(this, 360, 62, "Address2Lbl");
    Address2Edit = LimitedEdit(this, {440, 58, 480, 21}, "Address2Edit", 255);
    TELLbl = LabelAt(this, 360, 87, "TELLbl");
    TELEdit = LimitedEdit(this, {440, 83, 200, 21}, "TELEdit", 32);
    FAXLbl = LabelAt(this, 650, 87, "FAXLbl");
    FAXEdit = LimitedEdit(this, {720, 83, 200, 21}, "FAXEdit", 32);
    MailLbl = LabelAt(this, 360, 112, "MailLbl");
    MailEdit = LimitedEdit(this, {440, 108, 420, 21}, "MailEdit", 255);
    MailBtn = Command(this, {864, 108, 56, 21}, QStringLiteral("メール"), "MailBtn");
    MailBtn->SetHint(QStringLiteral("メールの作成"));
    NoteLbl = LabelAt(this, 360, 137, "NoteLbl");
    NoteEdit = LimitedEdit(this, {440, 133, 480, 21}, "NoteEdit", 255);
    ExStr1Lbl = LabelAt(this, 360, 162, "ExStr1Lbl");
    ExStr1Edit = LimitedEdit(this, {440, 158, 480, 21}, "ExStr1Edit", 50);
    ExStr2Lbl = LabelAt(this, 360, 187, "ExStr2Lbl");
    ExStr2Edit = LimitedEdit(this, {440, 183, 480, 21}, "ExStr2Edit", 50);

    // The history, over the label shown when there is none.
    NoShipmentLabel = Named(vcl::Place<TLabel>(this, {10, 290, 0, 0}, QStringLiteral("出庫は行われていません")),
                            "NoShipmentLabel");
    NoShipmentLabel->SetFont(vcl::PixelFont(NoShipmentLabel->font().family(), 12, clRed));
    // Created after NoShipmentLabel and therefore stacked above it: once visible, the grid covers
    // the label, which lies at 10, 290 inside the grid's area.
    ShipmentGrid = Named(vcl::Place<XnsGrid>(this, {0, 280, 941, 175}), "ShipmentGrid");
    Tavrel::SetHistoryGridLook(*ShipmentGrid);
    // The full-width letters are part of the Windows font's face name, so they must not be turned
    // into ASCII.
    const UnicodeString gothic = QStringLiteral("ＭＳ Ｐゴシック");
    ShipmentGrid->SetCustomFont1(vcl::PixelFont(gothic, 12, clBlue));
    ShipmentGrid->SetCustomFont2(vcl::PixelFont(gothic, 12, clBlack));
    ShipmentGrid->SetCustomFont3(vcl::PixelFont(gothic, 12, clRed));
    ShipmentGrid->SetCustomFont4(vcl::PixelFont(gothic, 12, clWindowText));
    // Starts hidden so that the label beneath can be seen until there are rows to show.
    ShipmentGrid->setVisible(false);

    // The commands.
    ShipmentManagementBtn = Command(this, {10, 462, 90, 30}, QStringLiteral("出庫"), "ShipmentManagementBtn");
    ShipmentChangeBtn = Command(this, {104, 462, 90, 30}, QStringLiteral("出庫変更"), "ShipmentChangeBtn");
    ShipmentCancelBtn = Command(this, {198, 462, 90, 30}, QStringLiteral("出庫取消"), "ShipmentCancelBtn");
    WarehousingReturnBtn = Command(this, {292, 462, 90, 30}, QStringLiteral("入庫返品"), "WarehousingReturnBtn");
    ReturnCancelBtn = Command(this, {386, 462, 90, 30}, QStringLiteral("返品取消"), "ReturnCancelBtn");
    cancelDivideBtn = Command(this, {480, 462, 90, 30}, QStringLiteral("分解取消"), "cancelDivideBtn");
    MakeBillBtn = Command(this, {574, 462, 150, 30}, QStringLiteral("請求書・納品書作成"), "MakeBillBtn");
    CancelBtn = Command(this, {840, 462, 90, 30}, QStringLiteral("閉じる"), "CancelBtn");
    // As in the VCL, this makes Esc act as a click on the button.
    CancelBtn->SetCancel(true);

    DeliveryTimer = new TTimer(this);
    // Switched off before the interval is set and the handler connected, so that no tick comes
    // until other code starts it.
    DeliveryTimer->SetEnabled(false);
    DeliveryTimer->SetInterval(100);

    // Two menus with the same commands but separate actions: a change of a caption or state in one
    // does not reach the other. The form owns both.
    EditPopupMenu = new QMenu(this);
    UndoMenuItem = EditPopupMenu->addAction(QStringLiteral("元に戻す(&U)"));
    EditPopupMenu->addSeparator();
    CutMenuItem = EditPopupMenu->addAction(QStringLiteral("切り取り(&T)"));
    CopyMenuItem = EditPopupMenu->addAction(QStringLiteral("コピー(&C)"));
    PasteMenuItem = EditPopupMenu->addAction(QStringLiteral("貼り付け(&P)"));
    EditPopupMenu->addSeparator();
    SelectAllMenuItem = EditPopupMenu->addAction(QStringLiteral("すべて選択(&A)"));
    InputTargetMenu = EditPopupMenu->addAction(QStringLiteral("入力対象(&I)"));
    InputTargetMenu->setCheckable(true);
    PopupMenu = new QMenu(this);
    UndoMenu1 = PopupMenu->addAction(QStringLiteral("元に戻す(&U)"));
    PopupMenu->addSeparator();
    CutMenu1 = PopupMenu->addAction(QStringLiteral("切り取り(&T)"));
    CopyMenu1 = PopupMenu->addAction(QStringLiteral("コピー(&C)"));
    PasteMenu1 = PopupMenu->addAction(QStringLiteral("貼り付け(&P)"));
    PopupMenu->addSeparator();
    SelectAllMenu1 = PopupMenu->addAction(QStringLiteral("すべて選択(&A)"));
    InputTarget1Menu = PopupMenu->addAction(QStringLiteral("入力対象"));
    InputTarget1Menu->setCheckable(true);

    // Connections.
    OnShow = [this](QObject* s) { FormShow(s); };
    // The close action goes by reference, so FormClose can decide what closing does.
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](QObject* s, Word& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    DeliveryTimer->OnTimer = [this](QObject* s) { DeliveryTimerTimer(s); };

    ShipmentManagementBtn->OnClick = [this](QObject* s) { ShipmentManagementBtnClick(s); };
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };
    ShipmentChangeBtn->OnClick = [this](QObject* s) { ShipmentChangeBtnClick(s); };
    ShipmentCancelBtn->OnClick = [this](QObject* s) { ShipmentCancelBtnClick(s); };
    // Cancelling a return and cancelling a shipment share one handler, so a change to it affects
    // both buttons.
    ReturnCancelBtn->OnClick = [this](QObject* s) { ShipmentCancelBtnClick(s); };
    cancelDivideBtn->OnClick = [this](QObject* s) { cancelDivideBtnClick(s); };
    WarehousingReturnBtn->OnClick = [this](QObject* s) { WarehousingReturnBtnClick(s); };
    MakeBillBtn->OnClick = [this](QObject* s) { BillMenuClick(s); };
    SalesDayRefBtn->OnClick = [this](QObject* s) { SalesDayRefBtnClick(s); };
    ZipToAddressBtn->OnClick = [this](QObject* s) { ZipToAddressBtnClick(s); };
    MapBtn->OnClick = [this](QObject* s) { MapBtnClick(s); };
    MailBtn->OnClick = [this](QObject* s) { MailBtnClick(s); };
    NextSalesDayBtn->OnClick = [this](QObject* s) { NextSalesDayBtnClick(s); };
    PrevSalesDayBtn->OnClick = [this](QObject* s) { PrevSalesDayBtnClick(s); };

    Tavrel::ConnectHistoryGridEvents(*ShipmentGrid, *this);

    // Needs the six money memos to exist, and must come before StartMoney, which uses the fields
    // made here without checking them. It also sets GrossProfitEdit's OnChange; the assignments
    // below leave OnChange alone and must go on doing so.
    ConnectMoneyFields();

    const auto keyDown = [this](QObject* s, Word& k, TShiftState sh) { GoodsTurnEditKeyDown(s, k, sh); };
    const auto enter = [this](QObject* s) { GoodsTurnEditEnter(s); };
    // Not the same six as the money figures: the amount is in this list, while the quantity is
    // left out and gets its own key and exit handlers below.
    for (TMemo* memo : {ShipmentMoneyEdit, SellingPriceEdit, FeeEdit, PaymentMoneyEdit, ProcessCostEdit,
                        GrossProfitEdit}) {
        memo->OnKeyPress = [this](QObject* s, char16_t& k) { InputRelatedMoneyKeyPress(s, k); };
        memo->OnExit = [this](QObject* s) { DecimalPointModificationMoneyExit(s); };
        memo->OnEnter = enter;
        memo->OnKeyDown = keyDown;
    }
    SalesNumberEdit->OnKeyPress = [this](QObject* s, char16_t& k) { SalesNumberEditKeyPress(s, k); };
    SalesNumberEdit->OnExit = [this](QObject* s) { IntegerEditExit(s); };
    SalesNumberEdit->OnEnter = enter;
    SalesNumberEdit->OnKeyDown = keyDown;
    SalesDayEdit->OnKeyPress = [this](QObject* s, char16_t& k) { InputRelatedDateKeyPress(s, k); };
    SalesDayEdit->OnExit = [this](QObject* s) { AmendmentDateFormEditExit(s); };
    SalesDayEdit->OnEnter = enter;
    SalesDayEdit->OnKeyDown = keyDown;
    // Shared handlers for the plain text inputs; exceptions have to be assigned after this loop or
    // it overwrites them.
    for (TEdit* edit : {ZipNumberEdit, AddressEdit, Address2Edit, TELEdit, FAXEdit, MailEdit, NoteEdit, ExStr1Edit,
                        ExStr2Edit}) {
        edit->OnKeyPress = [this](QObject* s, char16_t& k) { ShipmentNameEditKeyPress(s, k); };
        edit->OnExit = [this](QObject* s) { GoodsTurnEditExit(s); };
        edit->OnEnter = enter;
        edit->OnKeyDown = keyDown;
    }
    // Replaces the exit handler the loop has just set. Nothing is lost, since ZipNumberEditExit
    // calls GoodsTurnEditExit itself after reshaping the code, for example 1234567 to 123-4567.
    ZipNumberEdit->OnExit = [this](QObject* s) { ZipNumberEditExit(s); };
    ShipmentNameEdit->OnKeyPress = [this](QObject* s, char16_t& k) { ShipmentNameEditKeyPress(s, k); };
    ChargePersonEdit->OnKeyPress = [this](QObject* s, char16_t& k) { TradeNameEditKeyPress(s, k); };
    for (XnsSrchItemEdit* edit : {ShipmentNameEdit, ChargePersonEdit}) {
        edit->OnExit = [this](QObject* s) { GoodsTurnEditExit(s); };
        edit->OnEnter = enter;
        edit->OnKeyDown = keyDown;
    }
    ProductsMemo->OnEnter = enter;
    ProductsMemo->OnExit = [this](QObject* s) { GoodsTurnEditExit(s); };
    ProductsMemo->OnKeyDown = [this](QObject* s, Word& k, TShiftState sh) { ShipmentDitailEditKeyDown(s, k, sh); };
    ProductsMemo->OnKeyPress = [this](QObject* s, char16_t& k) { ShipmentDitailEditKeyPress(s, k); };
    EPanel->OnEnter = [this](QObject* s) { EPanelEnter(s); };

    // The edit menu replaces the inputs' own context menus.
    for (QWidget* input : RowInputs()) {
        // With this policy Qt emits customContextMenuRequested instead of opening the input's
        // built-in menu.
        input->setContextMenuPolicy(Qt::CustomContextMenu);
        // The input is captured by value because the loop variable changes with each pass and is
        // gone when the signal arrives. The position comes in the input's own coordinates, so it
        // is mapped to the screen before a menu is placed there.
        vcl::ConnectHandler(input, &QWidget::customContextMenuRequested, this, [this, input](const QPoint& at) {
            if (input == ProductsMemo)
                ProductsMemoMouseDown(input->mapToGlobal(at));
            else
                EditPopupMenuPopup(input, input->mapToGlobal(at));
        });
    }
    // Comes last because it needs the menu actions and the inputs they work on.
    ConnectEditMenus();
}

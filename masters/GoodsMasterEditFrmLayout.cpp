/*
 * Builds the goods edit dialog: an input panel on the left, photo slots on the right and the
 * buttons below. Local lambdas create each kind of input and give it default handlers for key
 * presses and focus colours; the goods ID and money boxes then overwrite some of those defaults.
 * Once the inputs exist, two loops send key-down events of the edits and combo boxes to one shared
 * method, while the memo has its own pair. The controls hold no logic here: their events are
 * forwarded to methods of the form, so field contents are prepared when FormShow runs and not
 * during the build.
 */
#include "foundation/KeyFilters.h"
#include "imaging/PhotoSlots.h"
#include "masters/GoodsMasterEditFrm.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/VirtualKeys.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

// TColor keeps red in the lowest byte, then green, then blue, so this is red 255, green 255, blue
// 128: a light yellow.
constexpr TColor kFocusColor = static_cast<TColor>(255 | (255 << 8) | (128 << 16));

} // namespace

void TGoodsMasterEditForm::BuildControls()
{
    setObjectName(u"GoodsMasterEditForm"_s);
    SetCaption(u"商品マスタ追加"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    InputPanel = vcl::Place<TPanel>(this, {4, 4, 452, 322});
    InputPanel->setObjectName(u"InputPanel"_s);
    QWidget* const p = InputPanel;
    // The label sits 3 pixels below the given top, so a caller passes the same top for a label and
    // its input and the 14-pixel text lines up with the taller box. No caption is given at this
    // point.
    const auto label = [p](int left, int top, int width) { return vcl::Place<TLabel>(p, {left, top + 3, width, 14}); };
    // Enter moves on, and the focus colours, for every single-line input.
    // Enter moves on in the key-down handler; its character is never typed into a line.
    const auto dropReturn = [](QObject*, char16_t& key) {
        if (key == u'\r' || key == u'\n')
            key = 0;
    };
    // An editable text input is yellow while it has the focus.
    const auto focusColours = [](auto* input) {
        // The pointer is captured by value because the handler outlives this lambda's parameter.
        // ReadOnly is asked at each event, so an input that is switched to read-only later keeps
        // whatever colour it was given.
        input->OnEnter = [input](QObject*) {
            if (!input->ReadOnly())
                input->SetColor(kFocusColor);
        };
        input->OnExit = [input](QObject*) {
            if (!input->ReadOnly())
                input->SetColor(clWindow);
        };
    };
    // Applies the defaults to an edit that is already placed and returns the same pointer, so it
    // can wrap the Place call. A handler assigned afterwards replaces the default and does not add
    // to it; such a handler has to swallow Enter itself.
    const auto line = [dropReturn, focusColours](TEdit* edit, const char16_t* name, int maxLength) {
        edit->setObjectName(QString::fromUtf16(name));
        edit->SetMaxLength(maxLength);
        edit->OnKeyPress = dropReturn;
        focusColours(edit);
        return edit;
    };
    // Combo boxes get their own colour handlers without the read-only test, so they change colour
    // at every focus change.
    const auto combo = [p, dropReturn](int left, int top, int width, const char16_t* name, int maxLength) {
        auto* box = vcl::Place<TComboBox>(p, {left, top, width, 22});
        box->SetStyle(csDropDown);
        box->setObjectName(QString::fromUtf16(name));
        box->SetMaxLength(maxLength);
        box->OnKeyPress = dropReturn;
        box->OnEnter = [box](QObject*) { box->SetColor(kFocusColor); };
        box->OnExit = [box](QObject*) { box->SetColor(clWindow); };
        return box;
    };
    // Two columns of labels (kL) and inputs (kE), each input 70 pixels right of its label: 6 and
    // 76, 230 and 300. The extra-field loop below relies on that distance of 70.
    constexpr int kL1 = 6, kE1 = 76, kL2 = 230, kE2 = 300, kW = 146;
    GoodsIDLbl = label(kL1, 6, 68);
    GoodsIDEdit = line(vcl::Place<TEdit>(p, {kE1, 6, kW, 21}), u"GoodsIDEdit", 20);
    GoodsIDEdit->SetImeMode(imDisable);
    // Replaces the handler set by line(), so Enter is dropped here again and never reaches
    // checkAlphanumericKey. Lower-case letters are raised before the check, so a typed b is
    // checked and entered as B.
    GoodsIDEdit->OnKeyPress = [](QObject*, char16_t& key) {
        if (key == u'\r' || key == u'\n') {
            key = 0;
            return;
        }
        if (key >= u'a' && key <= u'z')
            key = static_cast<char16_t>(key - u'a' + u'A');
        key = Tavrel::checkAlphanumericKey(key);
    };
    TradeNameLbl = label(kL1, 32, 68);
    TradeNameEdit = line(vcl::Place<TEdit>(p, {kE1, 32, 370, 21}), u"TradeNameEdit", 128);
    ProductsLbl = label(kL1, 58, 68);
    ProductsMemo = vcl::Place<TMemo>(p, {kE1, 58, 370, 62});
    ProductsMemo->setObjectName(u"ProductsMemo"_s);
    focusColours(ProductsMemo);
    URLLbl = label(kL1, 126, 68);
    URLEdit = line(vcl::Place<TEdit>(p, {kE1, 126, 370, 21}), u"URLEdit", 128);
    NoteLbl = label(kL1, 152, 68);
    NoteEdit = line(vcl::Place<TEdit>(p, {kE1, 152, 370, 21}), u"NoteEdit", 64);
    // Takes the member pointers by reference and fills them in. Capturing everything by reference
    // is fine for this lambda, which runs only during the build; the event handlers inside it
    // outlive the build and therefore capture this and the edit pointer by value.
    const auto money = [&](TLabel*& lbl, TEdit*& edit, int left, int editLeft, int top, const char16_t* name) {
        lbl = label(left, top, 68);
        edit = line(vcl::Place<TEdit>(p, {editLeft, top, 120, 21}), name, 9);
        edit->SetAlignment(taRightJustify);
        TEdit* const self = edit;
        edit->OnKeyPress = [](QObject*, char16_t& key) {
            if (key == u'\r' || key == u'\n') {
                key = 0;
                return;
            }
            key = Tavrel::checkRealNumberKey(key);
        };
        // Overwrites both focus handlers from line(), so the colour change has to be repeated here
        // next to the money formatting calls. There is no read-only test on this path.
        edit->OnEnter = [this, self](QObject*) {
            self->SetColor(kFocusColor);
            MoneyEditEnter(self);
        };
        edit->OnExit = [this, self](QObject*) {
            self->SetColor(clWindow);
            DecimalPointModificationMoneyExit(self);
        };
        vcl::Place<TLabel>(p, {editLeft + 124, top + 3, 20, 14}, u"円"_s);
    };
    money(StockingFeeLbl, StockingFeeEdit, kL1, kE1, 178, u"StockingFeeEdit");
    money(StockingTaxLbl, StockingTaxEdit, kL2, kE2, 178, u"StockingTaxEdit");
    money(PlannedPriceLbl, PlannedPriceEdit, kL1, kE1, 204, u"PlannedPriceEdit");
    // Lays the four extra fields out two to a row, 26 pixels apart: index 0 goes to left 6, top
    // 230, and index 3 to left 230, top 256.
    for (int i = 0; i < 4; ++i) {
        const int left = i % 2 == 0 ? kL1 : kL2;
        const int top = 230 + (i / 2) * 26;
        const auto at = static_cast<std::size_t>(i);
        ExStrLbls[at] = label(left, top, 68);
        ExStrEdits[at] = vcl::Place<TEdit>(p, {left + 70, top, kW, 21});
        line(ExStrEdits[at], i == 0 ? u"ExStr1Edit" : i == 1 ? u"ExStr2Edit" : i == 2 ? u"ExStr3Edit" : u"ExStr4Edit", 50);
    }
    StockPlaceLbl = label(kL1, 282, 68);
    StockPlaceEdit = combo(kE1, 282, kW, u"StockPlaceEdit", 20);
    SupplierNameLbl = label(kL2, 282, 68);
    SupplierNameEdit = combo(kE2, 282, kW, u"SupplierNameEdit", 20);
    ChargePersonLbl = label(kL1, 204 + 0, 0);
    // Moves the label to the right-hand column. The top of 207 is the row's 204 plus the 3 pixels
    // that label() would add; the unit label below follows the same pattern with 6 plus 3.
    ChargePersonLbl->setGeometry(kL2, 207, 68, 14);
    ChargePersonEdit = combo(kE2, 204, kW, u"ChargePersonEdit", 20);
    UnitLbl = label(kL1, 0, 0);
    UnitLbl->setGeometry(kL2, 9, 68, 14);
    UnitEdit = combo(kE2, 6, kW, u"UnitEdit", 128);

    // The lists copy the pointers as they are now, so the loops must stay below the code that
    // places these inputs. A new edit or combo box has to be added to its list to take part in the
    // Enter handling.
    for (TEdit* edit : {GoodsIDEdit, TradeNameEdit, URLEdit, NoteEdit, StockingFeeEdit, StockingTaxEdit, PlannedPriceEdit,
                        ExStrEdits[0], ExStrEdits[1], ExStrEdits[2], ExStrEdits[3]})
        edit->OnKeyDown = [this](QObject* s, Word& k, TShiftState shift) { GoodsTurnEditKeyDown(s, k, shift); };
    for (TComboBox* box : {StockPlaceEdit, SupplierNameEdit, ChargePersonEdit, UnitEdit})
        box->OnKeyDown = [this](QObject* s, Word& k, TShiftState shift) { GoodsTurnEditKeyDown(s, k, shift); };
    // The memo holds several lines, so it is given neither dropReturn nor the shared key-down
    // method; both of its key events go to handlers of its own.
    ProductsMemo->OnKeyDown = [this](QObject* s, Word& k, TShiftState shift) { ShipmentDitailEditKeyDown(s, k, shift); };
    ProductsMemo->OnKeyPress = [this](QObject* s, char16_t& k) { ShipmentDitailEditKeyPress(s, k); };

    PhotoPopupMenu = new QMenu(this);
    StockImageSettingMenu = PhotoPopupMenu->addAction(u"商品画像設定"_s);
    ImagePathCopyMenu = PhotoPopupMenu->addAction(u"画像ファイルパスのコピー"_s);
    ViewImageMenu = PhotoPopupMenu->addAction(u"写真を原寸大で見る"_s);
    vcl::ConnectHandler(StockImageSettingMenu, &QAction::triggered, this, [this] { StockImageSettingMenuClick(); });
    vcl::ConnectHandler(ImagePathCopyMenu, &QAction::triggered, this, [this] { ImagePathCopyMenuClick(); });
    vcl::ConnectHandler(ViewImageMenu, &QAction::triggered, this, [this] { ViewImageMenuClick(); });
    // Each slot is placed 108 pixels below the one before, which leaves a gap of 4 under a panel
    // 104 high: tops 4, 112, 220. The slots work on the form's PhotoPaths, and a click or right
    // press reports the slot's index.
    PhotoSlots = new Tavrel::TPhotoSlots(
        this, {.FirstPanel = {462, 4, 140, 104}, .Step = {0, 108}, .Caption = {29, 43, 80, 14}, .CaptionText = u"画像未設定"_s, .CentreCaption = true},
        PhotoPaths);
    PhotoSlots->OnClick = [this](int slot) { PhotoImageClick(slot); };
    PhotoSlots->OnRightDown = [this](int slot, const QPoint& at) { PhotoImageMouseDown(slot, at); };
    vcl::Place<TLabel>(this, {610, 8, 136, 60}, u"写真をクリックすると\n画像を設定できます"_s)->SetWordWrap(true);

    OKBtn = vcl::Place<TButton>(this, {120, 334, 160, 32}, u"商品マスタに保存"_s);
    OKBtn->setObjectName(u"OKBtn"_s);
    OKBtn->OnClick = [this](QObject* s) { OKBtnClick(s); };
    SaveAndReflectBtn = vcl::Place<TButton>(this, {284, 334, 290, 32}, u"商品マスタ保存して在庫情報にも反映"_s);
    SaveAndReflectBtn->setObjectName(u"SaveAndReflectBtn"_s);
    SaveAndReflectBtn->OnClick = [this](QObject* s) { SaveAndReflectBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {578, 334, 168, 32}, u"ｷｬﾝｾﾙ"_s);
    CancelBtn->setObjectName(u"CancelBtn"_s);
    // Makes Esc press this button. Its ModalResult closes the dialog with mrCancel, so no click
    // handler is needed.
    CancelBtn->SetCancel(true);
    CancelBtn->ModalResult = mrCancel;
    SetClientSize(753, 372);
    OnShow = [this](QObject* s) { FormShow(s); };
    OnClose = [this](QObject*, TCloseAction&) { FormClose(); };
}

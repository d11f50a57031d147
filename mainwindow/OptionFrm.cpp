/*
 * Edits the program's options in a tabbed dialog, with the globals RateInf and ColorInf as its
 * model. The constructor builds the controls once; each showing runs FormShow, which copies the
 * globals into them. OkBtnClick checks the typed fields, copies the controls back, saves the
 * backup interval on its own and then stores the rest. Tables of member pointers drive both
 * directions, so a control and its setting stay paired by row or by index. Until OK is accepted
 * the edits live in the controls alone, so cancelling leaves the globals as they were.
 */
#include "mainwindow/OptionFrm.h"

#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "mainwindow/ReflectFlags.h"
#include "model/BackupSettings.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "model/StrToHan.h"
#include "platform/vcl/ColorDialog.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/Place.h"

#include <QLocale>

using namespace Qt::StringLiterals;

TOptionForm* OptionForm = nullptr;

namespace {

// The option of each plain check box.
struct BoxFlag {
    // Member pointers let one row serve both directions: FormShow reads the flag into the box and
    // OkBtnClick writes the box back to the flag.
    TCheckBox* TOptionForm::*Box;
    bool RateStru::*Flag;
};

// FormShow dereferences the box of each row, so a row added here also needs its box placed during
// construction.
constexpr BoxFlag kBoxFlags[] = {
    {&TOptionForm::PaymentMoneyCalcCBox, &RateStru::ISPAYMENTMONEYCALC},
    {&TOptionForm::Expense1CBox, &RateStru::EXPENSE1},
    {&TOptionForm::Expense2CBox, &RateStru::EXPENSE2},
    {&TOptionForm::PaymentMoneyCBox, &RateStru::PAYMENTMONEY},
    {&TOptionForm::DefaultPaymentMoneyCBox, &RateStru::DEFAULTPAYMENTMONEY},
    {&TOptionForm::UpdateGoodsMasterCBox, &RateStru::ISUPDATEGOODSMASTER},
    {&TOptionForm::StockingFeeStockingNumCBox, &RateStru::STOCKINGFEESTOCKINGNUM},
    {&TOptionForm::StockingTaxStockingNumCBox, &RateStru::STOCKINGTAXSTOCKINGNUM},
    {&TOptionForm::ProcessCostStockingNumCBox, &RateStru::PROCESSCOSTSTOCKINGNUM},
    {&TOptionForm::DiscrimDocStockingNumCBox, &RateStru::DISCRIMDOCSTOCKINGNUM},
    {&TOptionForm::CostStockingNumCBox, &RateStru::COSTSTOCKINGNUM},
    {&TOptionForm::WarehousingRangeCBox, &RateStru::WAREHOUSINGRANGE},
    {&TOptionForm::ShipmentRangeCBox, &RateStru::SHIPMENTRANGE},
};

// The order must match the names in BuildColorPage, since the index alone ties a colour to its
// panel. Index 4, for example, is COLOR_SHIPMENTALLCOLOR, shown beside 在庫なし in CPanel_05. A panel
// without an entry here would read past the array.
constexpr TColor ColorStru::*kColors[] = {
    &ColorStru::COLOR_GRIDCOLOR,        &ColorStru::COLOR_GRIDSELROWCOLOR, &ColorStru::COLOR_SHIPMENTNONECOLOR,
    &ColorStru::COLOR_SHIPMENTCOLOR,    &ColorStru::COLOR_SHIPMENTALLCOLOR, &ColorStru::COLOR_MINUSREMAINCOLOR,
    &ColorStru::COLOR_NECESSARYCOLOR,   &ColorStru::COLOR_UNNECESSARYCOLOR,
};

UnicodeString StockName(int column)
{
    // The cast turns a negative column into a huge value, so the single comparison rejects both
    // ends. An unknown column gives an empty name, and the captions built from it just lose that
    // part.
    return static_cast<std::size_t>(column) < DSets.size() ? DSets[static_cast<std::size_t>(column)].GetDispName()
                                                           : UnicodeString();
}

UnicodeString HistoryName(int column)
{
    // Same guard as StockName, over the columns of OSets.
    return static_cast<std::size_t>(column) < OSets.size() ? OSets[static_cast<std::size_t>(column)].GetDispName()
                                                           : UnicodeString();
}

bool IsNumber(const UnicodeString& text)
{
    // An empty optional means the text did not read as a number. OkBtnClick tests for empty text
    // before calling this, because an empty ratio is allowed.
    return Tavrel::TypedNumberOnly(text).has_value();
}

// A ratio as the settings keep it: the number the text reads as, in half-width digits, for
// the rules that read it again; an empty text stays empty.
UnicodeString RatioSetting(const UnicodeString& text)
{
    const std::optional<double> value = Tavrel::TypedNumberOnly(text);
    // The C locale keeps the decimal point a full stop whatever the user's locale, and the
    // shortest form drops needless digits, so 8.50 is kept as 8.5. Text that does not read as a
    // number is returned unchanged; after the checks in OkBtnClick that can only be the empty
    // text.
    return value ? QLocale::c().toString(*value, 'g', QLocale::FloatingPointShortest) : text;
}

// The decimals: one digit from 0 to 2.
void DecimalsKey(QObject*, char16_t& key)
{
    // Characters below the space pass, so Backspace and Enter keep working. Setting the key to 0
    // swallows it: typing 3 enters nothing.
    if (key >= u' ' && (key < u'0' || key > u'2'))
        key = 0;
}

} // namespace

TOptionForm::TOptionForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"OptionForm"_s);
    SetCaption(u"オプション"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SettingPageControl = vcl::Place<TPageControl>(this, {8, 8, 464, 356});
    // Pages take their index from the order of these calls. The rate page has to stay first,
    // because FormShow and the refusals in OkBtnClick activate page 0 to reach its fields.
    const auto page = [this](const UnicodeString& caption) {
        auto* sheet = new TTabSheet(SettingPageControl);
        sheet->SetCaption(caption);
        return sheet;
    };
    BuildRatePage(page(u"掛け率"_s));
    BuildColorPage(page(u"色の設定"_s));

    TTabSheet* calc = page(u"計算方法"_s);
    Expense1CBox = vcl::Place<TCheckBox>(calc, {16, 16, 420, 20}, u"「経費１」を原価に加算する"_s);
    Expense2CBox = vcl::Place<TCheckBox>(calc, {16, 44, 420, 20}, u"「経費２」を原価に加算する"_s);
    PaymentMoneyCBox = vcl::Place<TCheckBox>(calc, {16, 72, 420, 20}, u"「振込金額」未入力でも粗利を計算する"_s);
    DefaultPaymentMoneyCBox =
        vcl::Place<TCheckBox>(calc, {16, 100, 420, 20}, u"「販売予定価格」をデフォルトの「振込金額」にする"_s);

    TTabSheet* master = page(u"商品マスタ"_s);
    auto* flags = vcl::Place<TGroupBox>(master, {8, 8, 440, 232});
    flags->SetCaption(u" 商品マスタから在庫情報への反映項目設定 "_s);
    int shown = 0;
    for (const Tavrel::ReflectFlag& flag : Tavrel::kReflectFlags) {
        // FlagBoxes holds boxes for the InOptions flags only, in table order. FormShow and
        // OkBtnClick must skip the same flags, or the boxes would pair with the wrong settings.
        if (!flag.InOptions)
            continue;
        // Eight boxes fill the left column before the right one starts: the ninth, with shown at
        // 8, goes to x 226 and y 22. A seventeenth would land on top of the ninth.
        auto* box = vcl::Place<TCheckBox>(flags, {shown < 8 ? 16 : 226, 22 + (shown % 8) * 25, 200, 20});
        box->setObjectName(QString::fromLatin1(flag.Box));
        FlagBoxes.push_back(box);
        ++shown;
    }
    UpdateGoodsMasterCBox = vcl::Place<TCheckBox>(master, {16, 252, 420, 20}, u"入庫/在庫変更時に商品マスタを更新"_s);

    TTabSheet* list = page(u"在庫一覧表"_s);
    // The table names the members rather than their values, since the pointers are still to be
    // assigned; the loop below fills each one through this->*member.
    const std::pair<TCheckBox* TOptionForm::*, const char16_t*> listBoxes[] = {
        {&TOptionForm::StockingFeeStockingNumCBox, u"仕入の表示を［仕入個数×仕入］にする"},
        {&TOptionForm::StockingTaxStockingNumCBox, u"仕入税の表示を［仕入個数×仕入税］にする"},
        {&TOptionForm::ProcessCostStockingNumCBox, u"経費１の表示を［仕入個数×経費１］にする"},
        {&TOptionForm::DiscrimDocStockingNumCBox, u"経費２の表示を［仕入個数×経費２］にする"},
        {&TOptionForm::CostStockingNumCBox, u"原価の表示を［仕入個数×原価］にする"},
        {&TOptionForm::WarehousingRangeCBox, u"検索条件の「仕入日」の範囲のみを対象とする"},
        {&TOptionForm::ShipmentRangeCBox, u"検索条件の「販売日」、「出庫先」の範囲のみを対象とする"},
    };
    int top = 16;
    for (const auto& [member, caption] : listBoxes) {
        this->*member = vcl::Place<TCheckBox>(list, {16, top, 420, 20}, UnicodeString::fromUtf16(caption));
        top += 28;
    }

    TTabSheet* basic = page(u"基本動作"_s);
    auto* wheel = vcl::Place<TGroupBox>(basic, {8, 8, 440, 76});
    wheel->SetCaption(u" マウスホイール操作時の動作 "_s);
    // Radio buttons exclude others under the same parent, so the wheel and backup choices each
    // need their own group box to be set independently.
    MoveSelRBtn = vcl::Place<TRadioButton>(wheel, {16, 22, 300, 20}, u"選択行が移動する"_s);
    ScrolllRBtn = vcl::Place<TRadioButton>(wheel, {16, 46, 300, 20}, u"全体がスクロールする"_s);
    auto* backup = vcl::Place<TGroupBox>(basic, {8, 92, 440, 76});
    backup->SetCaption(u" バックアップの間隔"_s);
    OnceParDayRBtn = vcl::Place<TRadioButton>(backup, {16, 22, 300, 20}, u"一日に最高一回"_s);
    EveryTimeRBtn = vcl::Place<TRadioButton>(backup, {16, 46, 300, 20}, u"毎回バックアップ"_s);

    OkBtn = vcl::Place<TButton>(this, {272, 372, 96, 28}, u"Ok"_s);
    OkBtn->SetDefault(true);
    OkBtn->OnClick = [this](QObject* s) { OkBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {376, 372, 96, 28}, u"ｷｬﾝｾﾙ"_s);
    CancelBtn->SetCancel(true);
    // The modal result on the button closes the dialog without a click handler, so nothing is
    // written back.
    CancelBtn->ModalResult = mrCancel;
    SetClientSize(480, 408);
    // Filling on every showing, not once at construction, discards edits left in the controls by a
    // cancelled showing.
    OnShow = [this](QObject* s) { FormShow(s); };
}

void TOptionForm::BuildRatePage(TTabSheet* page)
{
    // The control parameters are references to the member pointers, so the one body builds both
    // groups and assigns the form's own fields.
    const auto group = [page](int top, TGroupBox*& box, TLabel*& label, TEdit*& ratio, TRadioButton*& down,
                              TRadioButton*& up, TRadioButton*& half, TEdit*& decimals) {
        box = vcl::Place<TGroupBox>(page, {8, top, 440, 104});
        label = vcl::Place<TLabel>(box, {16, 26, 120, 16});
        // The caption is only known in FormShow. A fixed width with right alignment keeps its end
        // next to the edit at x 140, whatever its length.
        label->SetAutoSize(false);
        label->SetAlignment(taRightJustify);
        ratio = vcl::Place<TEdit>(box, {140, 22, 70, 21});
        ratio->SetMaxLength(6);
        ratio->OnKeyPress = [](QObject*, char16_t& k) { k = Tavrel::checkRealNumberKey(k); };
        vcl::Place<TLabel>(box, {214, 26, 20, 16}, u"％"_s);
        auto* rounding = vcl::Place<QWidget>(box, {16, 50, 410, 22});
        down = vcl::Place<TRadioButton>(rounding, {0, 0, 90, 20}, u"切捨て"_s);
        up = vcl::Place<TRadioButton>(rounding, {100, 0, 90, 20}, u"切り上げ"_s);
        half = vcl::Place<TRadioButton>(rounding, {200, 0, 90, 20}, u"四捨五入"_s);
        vcl::Place<TLabel>(box, {16, 80, 120, 16}, u"小数点以下の桁数"_s);
        decimals = vcl::Place<TEdit>(box, {140, 76, 30, 21});
        decimals->SetMaxLength(1);
        decimals->SetImeMode(imDisable);
        decimals->OnKeyPress = DecimalsKey;
    };
    // Each group is 104 high, so the first ends at 112 and the second starts at 120.
    group(8, StockingTaxGroup, StockingTaxRatioLbl, StockingTaxRatioEdit, RB00, RB01, RB02, StockingTaxRatioCNumEdit);
    group(120, FeeGroup, FeeRatioLbl, FeeEdit, RB10, RB11, RB12, FeeCNumEdit);
    PaymentMoneyCalcCBox = vcl::Place<TCheckBox>(page, {16, 236, 430, 20});
}

void TOptionForm::BuildColorPage(TTabSheet* page)
{
    auto* state = vcl::Place<TGroupBox>(page, {8, 72, 440, 236});
    state->SetCaption(u" 在庫の状態 "_s);
    auto* orderPoint = vcl::Place<TGroupBox>(state, {8, 124, 424, 104});
    orderPoint->SetCaption(u" 発注点と在庫数の比較(優先) "_s);
    const char16_t* const names[] = {u"表の背景",       u"表の選択行",     u"出庫なし",
                                     u"在庫・出庫あり", u"在庫なし",       u"マイナス在庫数",
                                     u"在庫数≦発注点(発注必要)", u"在庫数＞発注点(発注不要)"};
    for (int i = 0; i < 8; ++i) {
        // The grid's two colours on the page, the stock states in their group, the order
        // point's comparison in its own group inside.
        QWidget* const parent = i < 2 ? static_cast<QWidget*>(page) : i < 6 ? static_cast<QWidget*>(state) : orderPoint;
        // Rows restart within each parent: i = 4 is the third row of the stock states, 22 + 2 * 25
        // = 72, while i = 6 is the first row of the inner group, at 20.
        const int top = i < 2 ? 12 + i * 28 : i < 6 ? 22 + (i - 2) * 25 : 20 + (i - 6) * 25;
        const int panelLeft = i < 6 ? 160 : 200;
        vcl::Place<TLabel>(parent, {16, top + 2, panelLeft - 24, 16}, UnicodeString::fromUtf16(names[i]));
        auto* panel = vcl::Place<TPanel>(parent, {panelLeft, top, 80, 18});
        // The number is padded to two digits, giving CPanel_01 to CPanel_08.
        panel->setObjectName(u"CPanel_%1"_s.arg(i + 1, 2, 10, QChar(u'0')));
        CPanels.push_back(panel);
        auto* change = vcl::Place<TButton>(parent, {panelLeft + 88, top - 2, 56, 22}, u"変更"_s);
        // Tags count from 1, so ColorChangeBtnClick can reject 0 as no row and subtracts 1 to
        // index CPanels.
        change->Tag = i + 1;
        change->OnClick = [this](QObject* s) { ColorChangeBtnClick(s); };
        ColorChangeBtns.push_back(change);
    }
    UseOPColorCBox = vcl::Place<TCheckBox>(orderPoint, {16, 74, 380, 20}, u"「発注点と在庫数の比較」を使用する"_s);
}

void TOptionForm::FormShow(QObject* /*Sender*/)
{
    SettingPageControl->SetActivePageIndex(0);
    // The captions name each column as the lists do.
    StockingTaxRatioLbl->SetCaption(StockName(dfPurchase) + u"の"_s);
    FeeRatioLbl->SetCaption(HistoryName(ofSalesPrice) + u"の"_s);
    StockingTaxGroup->SetCaption(u" "_s + StockName(dfPurchaseTax) + u"の自動計算 "_s);
    FeeGroup->SetCaption(u" "_s + HistoryName(ofFee) + u"の自動計算 "_s);
    PaymentMoneyCalcCBox->SetCaption(HistoryName(ofTransferAmount) + u"を"_s + HistoryName(ofSalesPrice) + u"+"_s
                                     + HistoryName(ofFee) + u"にする"_s);

    StockingTaxRatioEdit->SetText(RateInf.RATE01);
    FeeEdit->SetText(RateInf.RATE02);
    StockingTaxRatioCNumEdit->SetText(vcl::Format(u"%i", RateInf.RATEACCURACY01));
    FeeCNumEdit->SetText(vcl::Format(u"%i", RateInf.RATEACCURACY02));
    const auto rounding = [](int value, TRadioButton* a, TRadioButton* b, TRadioButton* c) {
        TRadioButton* const buttons[] = {a, b, c};
        // A stored value outside 0 to 2 checks nothing, which leaves the buttons as they stood.
        if (value >= 0 && value <= 2)
            buttons[value]->SetChecked(true);
    };
    rounding(RateInf.RATETYP01, RB00, RB01, RB02);
    rounding(RateInf.RATETYP02, RB10, RB11, RB12);
    for (std::size_t i = 0; i < CPanels.size(); ++i)
        CPanels[i]->SetColor(ColorInf.*kColors[i]);
    UseOPColorCBox->SetChecked(ColorInf.COLOR_USEOPCOLOR != 0);
    for (const BoxFlag& flag : kBoxFlags)
        (this->*flag.Box)->SetChecked(RateInf.*flag.Flag);
    std::size_t shown = 0;
    for (const Tavrel::ReflectFlag& flag : Tavrel::kReflectFlags) {
        if (!flag.InOptions)
            continue;
        // The counter advances only for flags that have a box, in step with the constructor's
        // loop; the table index itself would run ahead after the first skipped flag.
        FlagBoxes[shown]->SetCaption(StockName(flag.Column));
        FlagBoxes[shown]->SetChecked(RateInf.*flag.Flag);
        ++shown;
    }
    (RateInf.MOUSEWHEEL ? ScrolllRBtn : MoveSelRBtn)->SetChecked(true);
    // Any interval other than 1 is treated as 0, every time. The value is remembered because
    // OkBtnClick hands it to the save together with the new choice.
    shownInterval_ = Tavrel::LoadIntervalOfBackup() == 1 ? 1 : 0;
    (shownInterval_ == 1 ? OnceParDayRBtn : EveryTimeRBtn)->SetChecked(true);
}

void TOptionForm::ColorChangeBtnClick(QObject* Sender)
{
    const auto* button = qobject_cast<const TButton*>(Sender);
    if (!button || button->Tag < 1 || button->Tag > static_cast<int>(CPanels.size()))
        return;
    // The picker is given the colour last chosen in this dialog, not the one on the clicked panel.
    // With no choice made, both the panel and lastColor_ stay unchanged.
    if (const std::optional<TColor> chosen = vcl::PickColor(this, lastColor_)) {
        lastColor_ = *chosen;
        // Only the panel changes here; ColorInf takes the colour when OK is accepted.
        CPanels[static_cast<std::size_t>(button->Tag - 1)]->SetColor(*chosen);
    }
}

void TOptionForm::OkBtnClick(QObject* /*Sender*/)
{
    // A refusal sets no modal result, so the dialog stays open. The page is switched before the
    // focus is set because the refused edit may be on a hidden page.
    const auto refuse = [this](TEdit* edit, const UnicodeString& text) {
        nsLib::ErrMsgBox(this, text);
        SettingPageControl->SetActivePageIndex(0);
        edit->SetFocus();
    };
    // All four checks come before the first assignment, so a refusal never leaves the globals half
    // updated.
    if (!StockingTaxRatioEdit->Text().isEmpty() && !IsNumber(StockingTaxRatioEdit->Text()))
        return refuse(StockingTaxRatioEdit, StockName(dfPurchaseTax) + u"の掛け率の値が不正です。"_s);
    if (!FeeEdit->Text().isEmpty() && !IsNumber(FeeEdit->Text()))
        return refuse(FeeEdit, HistoryName(ofFee) + u"の掛け率の値が不正です。"_s);
    // Unlike a ratio, the number of decimals is required, and spaces alone count as missing.
    if (StockingTaxRatioCNumEdit->Text().trimmed().isEmpty())
        return refuse(StockingTaxRatioCNumEdit,
                      vcl::Format(u"%sの小数点以下の桁数が入力されていません。", StockName(dfPurchaseTax)));
    if (FeeCNumEdit->Text().trimmed().isEmpty())
        return refuse(FeeCNumEdit, vcl::Format(u"%sの小数点以下の桁数が入力されていません。", HistoryName(ofFee)));

    RateInf.RATE01 = RatioSetting(StockingTaxRatioEdit->Text());
    RateInf.RATE02 = RatioSetting(FeeEdit->Text());
    const auto decimals = [](const TEdit* edit) {
        // Text that is not a whole number falls back to 2 decimals.
        return Tavrel::TypedWholeNumber(edit->Text()).value_or(2);
    };
    RateInf.RATEACCURACY01 = decimals(StockingTaxRatioCNumEdit);
    RateInf.RATEACCURACY02 = decimals(FeeCNumEdit);
    // With no button checked the old value stays, so a rounding type that FormShow could not show
    // survives an OK.
    const auto rounding = [](std::int32_t& value, TRadioButton* a, TRadioButton* b, TRadioButton* c) {
        if (a->Checked())
            value = 0;
        else if (b->Checked())
            value = 1;
        else if (c->Checked())
            value = 2;
    };
    rounding(RateInf.RATETYP01, RB00, RB01, RB02);
    rounding(RateInf.RATETYP02, RB10, RB11, RB12);
    for (std::size_t i = 0; i < CPanels.size(); ++i)
        ColorInf.*kColors[i] = CPanels[i]->Color();
    ColorInf.COLOR_USEOPCOLOR = UseOPColorCBox->Checked() ? 1 : 0;
    for (const BoxFlag& flag : kBoxFlags)
        RateInf.*flag.Flag = (this->*flag.Box)->Checked();
    std::size_t shown = 0;
    for (const Tavrel::ReflectFlag& flag : Tavrel::kReflectFlags)
        if (flag.InOptions)
            RateInf.*flag.Flag = FlagBoxes[shown++]->Checked();
    RateInf.MOUSEWHEEL = ScrolllRBtn->Checked();
    // The interval is saved apart from the other options and before them, so this call is made
    // even when the store below fails.
    Tavrel::SaveIntervalOfBackup(shownInterval_, OnceParDayRBtn->Checked() ? 1 : 0);
    if (!Tavrel::StoreTVCondtion()) {
        // Nothing to read back: the options stay as set here until the project is closed.
        nsLib::ErrMsgBox(this, u"在庫案件[%s]の登録は他のTavrelによって解除されたため、オプションを保存できませんでした。",
                         SelectAnken->NAME);
        SetModalResult(mrOk);
        return;
    }
    // Reached only after a successful store, this reads the options back before the dialog closes
    // with mrOk.
    Tavrel::GetTVCondtion();
    SetModalResult(mrOk);
}

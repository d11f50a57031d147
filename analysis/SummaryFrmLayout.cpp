/*
 * Places the controls of the summary window in fixed pixel boxes and wires their events, all in
 * one pass. Panels, pages and group boxes come before their contents, which need them as parents.
 * The handlers are wired mainly at the end, because the loops there read member pointers that stay
 * null until the controls exist. Each handler is a thin lambda that passes its event on to a
 * method of the form, and the list's methods then read the choices back from the controls. No
 * stock or history data is read here.
 */
#include "analysis/SummaryFrm.h"
#include "controls/GridDragScroll.h"

#include "platform/vcl/Place.h"

#include <QTabBar>

using namespace Qt::StringLiterals;

namespace {

// Used for fixed texts: the callers here drop the returned pointer, so no member leads back to
// such a label. A text that must change later needs a label kept in a member, as the ratio values
// have.
TLabel* PlaceCaption(QWidget* parent, const vcl::TBounds& bounds, const QString& text)
{
    return vcl::Place<TLabel>(parent, bounds, text);
}

// A value label of the ratio table: right-aligned in a fixed box.
TLabel* ValueLabel(QWidget* parent, const vcl::TBounds& bounds)
{
    auto* label = vcl::Place<TLabel>(parent, bounds);
    // Auto-size goes off before the box is set, so the label keeps that box whatever number is
    // written into it. Right alignment needs this: a label shrunk to its text would have no room
    // to align in.
    label->SetAutoSize(false);
    label->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    label->SetAlignment(taRightJustify);
    return label;
}

} // namespace

// Meant to run once per form: another run would create a second set of controls and point the
// members at it, leaving the first set on the window. A new control must be placed after its
// parent and before the loop that wires it.
void TSummaryForm::BuildControls()
{
    setObjectName(u"SummaryForm"_s);
    SetCaption(u"集計表"_s);
    // The height is shared out by hand: the top panel takes 0 to 150, the grid panel 150 to 588,
    // and the bottom buttons 598 to 632. A change to one of these heights means moving everything
    // below it.
    SetClientSize(960, 640);

    TopPanel = vcl::Place<TPanel>(this, {0, 0, 960, 150});
    TopPanel->SetBevelOuter(bvNone);
    SummaryKindGBox = vcl::Place<TGroupBox>(TopPanel, {8, 4, 250, 140}, u" 集計表種類"_s);
    // The shared non-zero group index makes the kind buttons exclusive: one stays down and
    // pressing another releases it. This works among buttons of one parent, so they must all sit
    // in SummaryKindGBox.
    const auto kind = [this](const vcl::TBounds& bounds, const QString& caption, const QString& name) {
        auto* button = vcl::Place<TSpeedButton>(SummaryKindGBox, bounds, caption);
        button->setObjectName(name);
        button->SetGroupIndex(1);
        return button;
    };
    ABCAnlizeBtn = kind({10, 24, 112, 34}, u"ABC分析表"_s, u"ABCAnlizeBtn"_s);
    MonthSummaryBtn = kind({128, 24, 112, 34}, u"月別集計表"_s, u"MonthSummaryBtn"_s);
    WarehousingShipmentBtn = kind({10, 64, 112, 34}, u"入出庫一覧表"_s, u"WarehousingShipmentBtn"_s);
    DaySummaryBtn = kind({128, 64, 112, 34}, u"日別集計表"_s, u"DaySummaryBtn"_s);
    GoodsTurnSummaryBtn = kind({10, 102, 112, 34}, u"品番別出庫集計表"_s, u"GoodsTurnSummaryBtn"_s);
    GoodsTurnSummaryBtn->SetVisible(false);

    SummaryPageControl = vcl::Place<TPageControl>(TopPanel, {264, 0, 696, 150});
    SummaryPageControl->tabBar()->hide(); // the kind buttons choose the page
    ABCSheet = new TTabSheet(SummaryPageControl);
    WarehousingShipmentSheet = new TTabSheet(SummaryPageControl);
    MonthSummarySheet = new TTabSheet(SummaryPageControl);
    DaySummarySheet = new TTabSheet(SummaryPageControl);

    // ABC analysis.
    ABCItemGBox = vcl::Place<TGroupBox>(ABCSheet, {4, 2, 262, 118}, u"分析項目"_s);
    // Radio buttons under one parent exclude each other, so each separate choice has its own group
    // box. Two choices placed in the same box would uncheck one another.
    const auto radio = [](QWidget* parent, const vcl::TBounds& bounds, const QString& caption) {
        return vcl::Place<TRadioButton>(parent, bounds, caption);
    };
    StockMoneyRBtn = radio(ABCItemGBox, {10, 20, 116, 20}, u"在庫金額"_s);
    NumberRemainRBtn = radio(ABCItemGBox, {10, 44, 116, 20}, u"在庫数"_s);
    ShipmentMoneyRBtn = radio(ABCItemGBox, {10, 68, 116, 20}, u"出庫金額"_s);
    NumberDeliveryRBtn = radio(ABCItemGBox, {10, 92, 116, 20}, u"出庫数"_s);
    FeeRBtn = radio(ABCItemGBox, {134, 20, 120, 20}, u"振込金額"_s);
    PlusGrossProfitRBtn = radio(ABCItemGBox, {134, 44, 120, 20}, u"粗利(黒字)"_s);
    MinusGrossProfitRBtn = radio(ABCItemGBox, {134, 68, 120, 20}, u"粗利(赤字)"_s);
    ABCScopeGBox = vcl::Place<TGroupBox>(ABCSheet, {272, 2, 130, 70}, u"集計対象"_s);
    ABCWholeRBtn = radio(ABCScopeGBox, {10, 20, 112, 20}, u"案件全体"_s);
    ABCSelectFolder = radio(ABCScopeGBox, {10, 44, 112, 20}, u"選択フォルダ"_s);
    ABCDayRangeGBox = vcl::Place<TGroupBox>(ABCSheet, {408, 2, 282, 70}, u"出庫日範囲"_s);
    NoDayRangeRBtn = radio(ABCDayRangeGBox, {10, 20, 96, 20}, u"指定しない"_s);
    DayRangeRBtn = radio(ABCDayRangeGBox, {110, 20, 96, 20}, u"範囲指定"_s);
    // Each date with its calendar button, as the list's dates have them.
    StartDayEdit = vcl::Place<TEdit>(ABCDayRangeGBox, {8, 44, 80, 21});
    StartDayRefBtn = vcl::Place<TButton>(ABCDayRangeGBox, {90, 44, 40, 21}, u"参照"_s);
    PlaceCaption(ABCDayRangeGBox, {133, 47, 14, 16}, u"～"_s);
    EndDayEdit = vcl::Place<TEdit>(ABCDayRangeGBox, {148, 44, 80, 21});
    EndDayRefBtn = vcl::Place<TButton>(ABCDayRangeGBox, {230, 44, 40, 21}, u"参照"_s);
    ABCGroupGBox = vcl::Place<TGroupBox>(ABCSheet, {272, 76, 330, 44}, u"比率累計(%)"_s);
    // The edit and the two buttons come in as references to the member pointers, because the
    // members are still null and are filled here. With left 168 the caption starts at 168, the
    // edit at 234, the down button at 266 and the up button at 288, ending at 308 inside the box
    // of 330.
    const auto bound = [this](int left, const QString& caption, TEdit*& edit, TSpeedButton*& down, TSpeedButton*& up) {
        PlaceCaption(ABCGroupGBox, {left, 20, 64, 16}, caption);
        edit = vcl::Place<TEdit>(ABCGroupGBox, {left + 66, 17, 30, 21});
        // Two characters are the most that can be typed, so 99 is the highest ratio entered by
        // keyboard.
        edit->SetMaxLength(2);
        edit->OnKeyPress = [this](QObject* s, char16_t& k) { RatioTotalGrpEditKeyPress(s, k); };
        down = vcl::Place<TSpeedButton>(ABCGroupGBox, {left + 98, 17, 20, 21}, u"▼"_s);
        up = vcl::Place<TSpeedButton>(ABCGroupGBox, {left + 120, 17, 20, 21}, u"▲"_s);
    };
    bound(8, u"Ａグループ"_s, RatioTotalAGrpEdit, AGroupDownBtn, AGroupUpBtn);
    bound(168, u"Ｂグループ"_s, RatioTotalBGrpEdit, BGroupDownBtn, BGroupUpBtn);
    ParetoChartBtn = vcl::Place<TButton>(ABCSheet, {608, 84, 82, 34}, u"パレート図"_s);

    // Month summary.
    MonthScopeGBox = vcl::Place<TGroupBox>(MonthSummarySheet, {4, 2, 130, 70}, u"集計対象"_s);
    MonthSummaryWholeRBtn = radio(MonthScopeGBox, {10, 20, 112, 20}, u"案件全体"_s);
    MonthSummarySelectFolderRBtn = radio(MonthScopeGBox, {10, 44, 112, 20}, u"選択フォルダ"_s);
    PlaceCaption(MonthSummarySheet, {144, 8, 80, 16}, u"開始年月"_s);
    YearCBox = vcl::Place<TComboBox>(MonthSummarySheet, {144, 26, 84, 22});
    SumMonthCBox = vcl::Place<TComboBox>(MonthSummarySheet, {232, 26, 70, 22});
    PlaceCaption(MonthSummarySheet, {310, 8, 60, 16}, u"締日"_s);
    CutoffDateCBox = vcl::Place<TComboBox>(MonthSummarySheet, {310, 26, 70, 22});
    // With this style an entry can be picked but no free text typed, so the handlers never meet a
    // text that is not in the list.
    for (TComboBox* box : {YearCBox, SumMonthCBox, CutoffDateCBox})
        box->SetStyle(csDropDownList);
    // January is entry 0, so the month number is the entry's index plus one. Reordering the names
    // would shift the months.
    for (const char16_t* month : {u"１月", u"２月", u"３月", u"４月", u"５月", u"６月", u"７月", u"８月", u"９月",
                                  u"１０月", u"１１月", u"１２月"})
        SumMonthCBox->AddItem(QString::fromUtf16(month));
    // Entry 0 is the month end, and from there the index plus one is the day: day 2 is entry 1,
    // day 15 is entry 14, day 27 is entry 26 and the last one, 27, stands for day 28. Day 1 has no
    // entry of its own.
    CutoffDateCBox->AddItem(u"月末"_s);
    // Turns a day into full-width digits: each plain digit's value is the position of its wide
    // form in this string, so 27 gives "２７" and the entry "２７日".
    const QString digits = u"０１２３４５６７８９"_s;
    for (int day = 2; day <= 27; ++day) {
        QString text;
        for (const QChar c : QString::number(day))
            text += digits[c.digitValue()];
        CutoffDateCBox->AddItem(text + u"日"_s);
    }
    CutoffDateCBox->AddItem(QString()); // the last entry: cut-off on day 28
    auto* ratios = vcl::Place<TGroupBox>(MonthSummarySheet, {390, 2, 300, 92}, u"在庫回転率・利益率"_s);
    PlaceCaption(ratios, {110, 18, 56, 16}, u"上期"_s);
    PlaceCaption(ratios, {170, 18, 56, 16}, u"下期"_s);
    PlaceCaption(ratios, {230, 18, 56, 16}, u"年間"_s);
    PlaceCaption(ratios, {10, 40, 90, 16}, u"在庫回転率"_s);
    PlaceCaption(ratios, {10, 64, 90, 16}, u"利益率(%)"_s);
    // The value boxes are 58 wide and start 60 apart, one per heading above. The last ends at 224
    // + 58 = 282, inside the group box of 300.
    OneHInventoryTurnoverLbl = ValueLabel(ratios, {104, 40, 58, 16});
    TwoHInventoryTurnoverLbl = ValueLabel(ratios, {164, 40, 58, 16});
    YearInventoryTurnoverLbl = ValueLabel(ratios, {224, 40, 58, 16});
    OneHProfitRatioLbl = ValueLabel(ratios, {104, 64, 58, 16});
    TwoHProfitRatioLbl = ValueLabel(ratios, {164, 64, 58, 16});
    YearProfitRatioLbl = ValueLabel(ratios, {224, 64, 58, 16});

    // Day summary.
    DayScopeGBox = vcl::Place<TGroupBox>(DaySummarySheet, {4, 2, 130, 70}, u"集計対象"_s);
    DaySummaryWholeRBtn = radio(DayScopeGBox, {10, 20, 112, 20}, u"案件全体"_s);
    DaySummarySelectFolderRBtn = radio(DayScopeGBox, {10, 44, 112, 20}, u"選択フォルダ"_s);
    PlaceCaption(DaySummarySheet, {144, 8, 80, 16}, u"集計年月"_s);
    // The year box gets no entries here, and neither does the month summary's, so nothing can be
    // picked in them until other code fills them. The months are fixed and are added below.
    YearDaySumCBox = vcl::Place<TComboBox>(DaySummarySheet, {144, 26, 84, 22});
    MonthDaySumCBox = vcl::Place<TComboBox>(DaySummarySheet, {232, 26, 70, 22});
    for (TComboBox* box : {YearDaySumCBox, MonthDaySumCBox})
        box->SetStyle(csDropDownList);
    // The order matches SumMonthCBox, but the digits are plain: "1月" here, "１月" there. The two
    // boxes agree by index, not by text.
    for (int month = 1; month <= 12; ++month)
        MonthDaySumCBox->AddItem(QString::number(month) + u"月"_s);

    // Warehousing/shipment list.
    WSHScopeGBox = vcl::Place<TGroupBox>(WarehousingShipmentSheet, {4, 2, 130, 70}, u"集計対象"_s);
    WSHWholeRBtn = radio(WSHScopeGBox, {10, 20, 112, 20}, u"案件全体"_s);
    WSHSelectFolderRBtn = radio(WSHScopeGBox, {10, 44, 112, 20}, u"選択フォルダ"_s);
    WSHDataTypeGBox = vcl::Place<TGroupBox>(WarehousingShipmentSheet, {140, 2, 140, 88}, u"データ種類"_s);
    // DispWarehousingShipmentGrid asks only the two buttons below. When this one is checked both
    // of their flags are false, and rows of either kind pass the filter.
    WAndDRBtn = radio(WSHDataTypeGBox, {10, 18, 124, 20}, u"入庫/出庫データ"_s);
    WRBtn = radio(WSHDataTypeGBox, {10, 41, 124, 20}, u"入庫データ"_s);
    DRBtn = radio(WSHDataTypeGBox, {10, 64, 124, 20}, u"出庫データ"_s);
    WSHDayRangeGBox = vcl::Place<TGroupBox>(WarehousingShipmentSheet, {286, 2, 304, 70}, u"日付範囲"_s);
    WSHNoDayRangeRBtn = radio(WSHDayRangeGBox, {10, 20, 96, 20}, u"指定しない"_s);
    WSHDayRangeRBtn = radio(WSHDayRangeGBox, {110, 20, 96, 20}, u"範囲指定"_s);
    WSHStartDayEdit = vcl::Place<TEdit>(WSHDayRangeGBox, {10, 44, 90, 21});
    WSHStartDayRefBtn = vcl::Place<TButton>(WSHDayRangeGBox, {102, 44, 42, 21}, u"参照"_s);
    PlaceCaption(WSHDayRangeGBox, {147, 47, 14, 16}, u"～"_s);
    WSHEndDayEdit = vcl::Place<TEdit>(WSHDayRangeGBox, {164, 44, 90, 21});
    WSHEndDayRefBtn = vcl::Place<TButton>(WSHDayRangeGBox, {256, 44, 42, 21}, u"参照"_s);
    WSHFilterGBox = vcl::Place<TGroupBox>(WarehousingShipmentSheet, {4, 92, 686, 48}, u"絞込み"_s);
    // The edit starts two pixels after its label: left 8 and label width 30 put it at 40, and its
    // width of 104 ends it at 144, before the next label at 152.
    const auto filter = [this](int left, int labelWidth, int editWidth, const QString& caption) {
        PlaceCaption(WSHFilterGBox, {left, 21, labelWidth, 16}, caption);
        return vcl::Place<TEdit>(WSHFilterGBox, {left + labelWidth + 2, 18, editWidth, 21});
    };
    // ListFilter matches this text, trimmed, against the start of the goods number. The other
    // three are taken untrimmed and found anywhere in their column. An empty edit removes no row.
    WSHGoodsTurnEdit = filter(8, 30, 104, u"品番"_s);
    WSHTradeNameEdit = filter(152, 44, 150, u"商品名"_s);
    SupplierNameEdit = filter(356, 44, 110, u"入庫先"_s);
    ShipmentNameEdit = filter(520, 44, 110, u"出庫先"_s);

    // The grid on a white panel whose caption shows while the grid is hidden.
    GridPanel = vcl::Place<TPanel>(this, {0, 150, 960, 438});
    GridPanel->SetBevelOuter(bvNone);
    GridPanel->SetColor(clWhite);
    TFont panelFont = vcl::PixelFont(GridPanel->font().family(), 16, clBlue);
    panelFont.Qt.setBold(true);
    GridPanel->SetFont(panelFont);
    // This is the resting text. A read of the list replaces it with its progress and puts it back
    // on leaving, so it must be set before the first display.
    GridPanel->SetCaption(u"表示対象となる集計情報は存在しません"_s);
    // The grid covers the whole panel, which is what keeps the caption out of sight while the grid
    // is visible. Resize the two together.
    SummaryGrid = vcl::Place<XnsGrid>(GridPanel, {0, 0, 960, 438});
    SummaryGrid->setObjectName(u"SummaryGrid"_s);
    // The flags are added to the grid's own options, which a plain assignment would drop. Widths
    // the user drags survive a filter change or a sort, since those rebuild the list with
    // setWidths false.
    SummaryGrid->SetOptions(SummaryGrid->Options() | goRowSelect | goColSizing);
    SummaryGrid->EnableCtrlC = true;
    const UnicodeString gothic = u"ＭＳ Ｐゴシック"_s;
    SummaryGrid->SetFont(vcl::PixelFont(gothic, 12));
    // Differs from the normal font in colour alone, so a cell drawn with it fits the same row
    // height and column width.
    SummaryGrid->SetCustomFont1(vcl::PixelFont(gothic, 12, clBlue));
    SummaryGrid->SetDefaultRowHeight(18);
    // The handler answers through its reference parameters. The lambda must take them by reference
    // too, or the colours, fonts and positions set there would be lost in copies.
    SummaryGrid->OnCellAttr = [this](QObject* s, int r, int c, TColor& back, int& font, StrPosX& x, StrPosY& y,
                                     std::int16_t& merge, int& l, int& rt, int& t, int& b, std::int16_t& img,
                                     int& id) { SummaryGridCellAttr(s, r, c, back, font, x, y, merge, l, rt, t, b, img, id); };

    // Under the panel's caption, over the hidden grid, while the list is read.
    WSReadCancelBtn = vcl::Place<TButton>(GridPanel, {430, 250, 100, 34}, u"中止"_s);
    // It has no OnClick here: BuildWSHistory shows it, hands it to vcl::Wait, asks that object
    // between steps whether to stop, and hides the button again however it returns.
    WSReadCancelBtn->hide();

    CSVOutBtn = vcl::Place<TButton>(this, {626, 598, 110, 34}, u"CSVファイル出力"_s);
    PrintBtn = vcl::Place<TButton>(this, {742, 598, 100, 34}, u"一覧表印刷"_s);
    CloseBtn = vcl::Place<TButton>(this, {850, 598, 100, 34}, u"閉じる"_s);
    // Escape presses this button as well, and its modal result ends the modal showing without an
    // OnClick. Both ways out therefore give the caller mrOk.
    CloseBtn->SetCancel(true);
    CloseBtn->ModalResult = mrOk;

    // Events.
    OnShow = [this](QObject* s) { FormShow(s); };
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
    // A change of scope runs the same handler as the kind button, so that handler is reached from
    // three different senders.
    for (TRadioButton* b : {ABCWholeRBtn, ABCSelectFolder})
        b->OnClick = [this](QObject* s) { ABCAnalizeBtnClick(s); };
    ABCAnlizeBtn->OnClick = [this](QObject* s) { ABCAnalizeBtnClick(s); };
    // MeasureButtons hands out the member pointers, so this loop must stay below the lines that
    // place those buttons.
    for (TRadioButton* b : MeasureButtons())
        b->OnClick = [this](QObject* s) { StockMoneyRBtnClick(s); };
    for (TRadioButton* b : {NoDayRangeRBtn, DayRangeRBtn})
        b->OnClick = [this](QObject* s) { NoDayRangeRBtnClick(s); };
    AGroupDownBtn->OnClick = [this](QObject* s) { AGroupDownBtnClick(s); };
    AGroupUpBtn->OnClick = [this](QObject* s) { AGroupUpBtnClick(s); };
    BGroupDownBtn->OnClick = [this](QObject* s) { BGroupDownBtnClick(s); };
    BGroupUpBtn->OnClick = [this](QObject* s) { BGroupUpBtnClick(s); };
    ParetoChartBtn->OnClick = [this](QObject* s) { ParetoChartBtnClick(s); };
    MonthSummaryBtn->OnClick = [this](QObject* s) { MonthSummaryBtnClick(s); };
    for (TRadioButton* b : {MonthSummaryWholeRBtn, MonthSummarySelectFolderRBtn})
        b->OnClick = [this](QObject* s) { MonthSummaryBtnClick(s); };
    for (TComboBox* box : {YearCBox, SumMonthCBox, CutoffDateCBox})
        box->OnChange = [this](QObject* s) { MonthSummaryBtnClick(s); };
    DaySummaryBtn->OnClick = [this](QObject* s) { DaySummaryBtnClick(s); };
    for (TRadioButton* b : {DaySummaryWholeRBtn, DaySummarySelectFolderRBtn})
        b->OnClick = [this](QObject* s) { DaySummaryBtnClick(s); };
    for (TComboBox* box : {YearDaySumCBox, MonthDaySumCBox})
        box->OnChange = [this](QObject* s) { DaySummaryBtnClick(s); };
    WarehousingShipmentBtn->OnClick = [this](QObject* s) { WarehousingShipmentBtnClick(s); };
    // These can also fire when code checks a button while the window is being filled.
    // DispWarehousingShipmentGrid returns at once while IsShown is false, so no read starts from
    // that.
    for (TRadioButton* b : {WSHWholeRBtn, WSHSelectFolderRBtn, WAndDRBtn, WRBtn, DRBtn})
        b->OnClick = [this](QObject* s) { WSHWholeRBtnClick(s); };
    // The range buttons need their own handler: it opens or locks the two date edits first and
    // then rebuilds the list.
    for (TRadioButton* b : {WSHNoDayRangeRBtn, WSHDayRangeRBtn})
        b->OnClick = [this](QObject* s) { WSHNoDayRangeRBtnClick(s); };
    StartDayRefBtn->OnClick = [this](QObject* s) { StartDayRefBtnClick(s); };
    EndDayRefBtn->OnClick = [this](QObject* s) { EndDayRefBtnClick(s); };
    WSHStartDayRefBtn->OnClick = [this](QObject* s) { WSHStartDayRefBtnClick(s); };
    WSHEndDayRefBtn->OnClick = [this](QObject* s) { WSHEndDayRefBtnClick(s); };
    for (TEdit* edit : {WSHStartDayEdit, WSHEndDayEdit}) {
        // Ten characters hold "yyyy/mm/dd". The list compares dates as text, which follows the
        // calendar only with leading zeros: "2024/2/1" would sort after "2024/10/01".
        edit->SetMaxLength(10);
        edit->OnExit = [this](QObject* s) { DayEditExit(s); };
        edit->OnKeyPress = [this](QObject* s, char16_t& k) { DayEditKeyPress(s, k); };
        edit->OnKeyDown = [this](QObject* s, Word& k, TShiftState sh) { WSHStartDayEditKeyDown(s, k, sh); };
    }
    // No OnChange is wired here, so typing a letter does not read the whole history again. The
    // texts are taken when the list is next built.
    for (TEdit* edit : {WSHGoodsTurnEdit, WSHTradeNameEdit, SupplierNameEdit, ShipmentNameEdit}) {
        edit->OnKeyPress = [this](QObject* s, char16_t& k) { TradeNameEditKeyPress(s, k); };
        edit->OnKeyDown = [this](QObject* s, Word& k, TShiftState sh) { WSHGoodsTurnEditKeyDown(s, k, sh); };
    }
    CSVOutBtn->OnClick = [this](QObject* s) { CSVOutBtnClick(s); };
    PrintBtn->OnClick = [this](QObject* s) { PrintBtnClick(s); };
    // The result goes back through i. SummaryGridSort leaves it as it came when no sort field is
    // set, and otherwise compares by the list's sort field and direction.
    SummaryGrid->OnSort = [this](QObject* s, int r1, int r2, int& i) { SummaryGridSort(s, r1, r2, i); };
    // The handler itself ignores presses that are not on the list's page, not with the left button
    // or not on the title row. Repeated presses on one title take the sort direction through 1, -1
    // and 0, the last clearing the sort.
    SummaryGrid->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        SummaryGridMouseDown(s, b, sh, x, y);
    };
    // A press on the titles sorts the list; one below them and right of the fixed columns
    // may start a drag that scrolls the grid.
    new GridDragScroll(*SummaryGrid, [this](int col, int row) { return row != 0 && col >= SummaryGrid->FixedCols(); });
}

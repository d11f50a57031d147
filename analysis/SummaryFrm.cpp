/*
 * Runs the summary window, where four kinds of summary share one grid. The ABC, month and day
 * displays follow one path: take the controls into SummaryOption, have the model fill a list, set
 * up the grid's columns, then write the rows. IsShown is false while the controls are being filled
 * from the stored options, which keeps these displays from running on half-filled controls. When
 * the grid paints, SummaryGridCellAttr chooses the alignment by the active page and, for month and
 * day, also works out the totals row.
 */
#include "analysis/SummaryFrm.h"

#include "analysis/ParetoChartFrm.h"
#include "foundation/KeyFilters.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "controls/WindowPos.h"
#include "model/StrToHan.h"
#include "model/analysis/SummaryOption.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

TSummaryForm* SummaryForm = nullptr;

namespace {

// The number a text starts with ("2024年" gives 2024); 0 when it starts with none.
int LeadingNumber(const QString& text)
{
    // Static, so the pattern is compiled once. Digits too many for an int also give 0, because
    // toInt returns 0 when it fails.
    static const QRegularExpression digits(u"^\\s*(\\d+)"_s);
    const QRegularExpressionMatch m = digits.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A ratio edit's text as a whole number, 0 when it is none.
int RatioOf(const TEdit* edit)
{
    return Tavrel::TypedWholeNumber(edit->Text()).value_or(0);
}

// A share with one decimal, as the ABC grid shows it; empty when unset.
QString ShareText(const nsDouble& share)
{
    if (share.IsNull())
        return {};
    // Rounded to a tenth before it is made text: 12.36 becomes 123.6, then 124, then 12.4.
    return QString::fromStdString(FixedPointText(nsDouble::valuate(share.value * 10.0, vtRoundHalfUp) / 10.0, 1));
}

// numerator / denominator as a ratio text; empty when the denominator is 0. A profit ratio
// of no profit on sales is 0.00, not blank.
QString RatioText(double numerator, double denominator)
{
    if (denominator == 0.0)
        return {};
    return Tavrel::SummaryRatioText(numerator / denominator);
}

// A turnover is also empty when nothing was shipped.
QString TurnoverText(double shipped, double stock)
{
    return shipped == 0.0 ? QString() : RatioText(shipped, stock);
}

const QString kFailure = u"集計情報の取得に失敗しました。"_s;

} // namespace

TSummaryForm::TSummaryForm(QWidget* parent) : TForm(parent)
{
    BuildControls();
}

// The position in this list is the measure's number: it is stored as ABCItem and used to find the
// button again, so the order must stay in step with the model's abc constants. Positions 0 and 1
// are the stock measures, which take no day range.
std::vector<TRadioButton*> TSummaryForm::MeasureButtons() const
{
    return {StockMoneyRBtn, NumberRemainRBtn, ShipmentMoneyRBtn, NumberDeliveryRBtn,
            FeeRBtn,        PlusGrossProfitRBtn, MinusGrossProfitRBtn};
}

void TSummaryForm::FormShow(QObject* /*Sender*/)
{
    SummaryGrid->SetWheelType(RateInf.MOUSEWHEEL ? whNormal : whBorland);
    // A handler raised while the controls are being set would otherwise load a summary, and its
    // SetSummaryOptions would overwrite the stored options with controls not yet filled.
    IsShown = false;
    static_cast<void>(Tavrel::GetSummaryOption()); // always true
    SetDispFromSummaryOptions();
    IsShown = true;
    switch (SummaryOption.SummaryKind) {
    case 0:
        DispABCAnalizeGrid();
        break;
    case 1:
        DispMonthSummaryGrid();
        break;
    case 2:
        DispDaySummaryGrid();
        break;
    // Kind 3, and also any stored number outside 0 to 3.
    default:
        DispWarehousingShipmentGrid(true);
        break;
    }
    // Comes last because the colours follow which button is down.
    SetSummaryKindBtnDisp();
}

void TSummaryForm::FormClose(QObject* /*Sender*/, TCloseAction& /*Action*/)
{
    static_cast<void>(Tavrel::SaveWindowPos(this, false)); // a stored place is a convenience only
    // Stores what the last display or ratio step put into SummaryOption; the controls are not read
    // again here.
    Tavrel::SaveSummaryOption();
}

// The counterpart of SetDispFromSummaryOptions: an option added to one needs its line in the
// other, or it is lost between showings.
void TSummaryForm::SetSummaryOptions()
{
    typSummaryOption& o = SummaryOption;
    const std::pair<TSpeedButton*, int> kinds[] = {
        {ABCAnlizeBtn, 0}, {MonthSummaryBtn, 1}, {DaySummaryBtn, 2}, {WarehousingShipmentBtn, 3}};
    // If none of the buttons is down, the earlier kind stays. The measure below works the same
    // way.
    for (const auto& [button, kind] : kinds)
        if (button->Down())
            o.SummaryKind = kind;
    const std::vector<TRadioButton*> measures = MeasureButtons();
    for (std::size_t i = 0; i < measures.size(); ++i)
        if (measures[i]->Checked())
            o.ABCItem = static_cast<int>(i);
    o.IsABCWhole = ABCWholeRBtn->Checked();
    o.IsABCDayRange = DayRangeRBtn->Checked();
    o.ABCStartDay = StartDayEdit->Text().trimmed();
    o.ABCEndDay = EndDayEdit->Text().trimmed();
    o.AGroupRatio = RatioOf(RatioTotalAGrpEdit);
    o.BGroupRatio = RatioOf(RatioTotalBGrpEdit);
    o.IsMonthSummaryWhole = MonthSummaryWholeRBtn->Checked();
    o.MonthSummaryYear = LeadingNumber(YearCBox->Text());
    // Kept as the position in the list, counted from 0, as is the cutoff. DaySummaryMonth below is
    // instead the number read from the text, so "3月" gives 3.
    o.MonthSummaryMonth = SumMonthCBox->ItemIndex();
    o.CutoffDate = CutoffDateCBox->ItemIndex();
    o.IsDaySummaryWhole = DaySummaryWholeRBtn->Checked();
    o.DaySummaryYear = LeadingNumber(YearDaySumCBox->Text());
    o.DaySummaryMonth = LeadingNumber(MonthDaySumCBox->Text());
    o.IsWSHWhole = WSHWholeRBtn->Checked();
    // 0 stands for WAndDRBtn. The restore also picks that button for any number other than 1 and
    // 2.
    o.WSHDataType = WRBtn->Checked() ? 1 : DRBtn->Checked() ? 2 : 0;
    o.IsWSHDayRange = WSHDayRangeRBtn->Checked();
    o.WSHStartDay = WSHStartDayEdit->Text().trimmed();
    o.WSHEndDay = WSHEndDayEdit->Text().trimmed();
    o.WSHGoodsTurn = WSHGoodsTurnEdit->Text().trimmed();
    // The three names are kept exactly as typed, spaces included, while the days and WSHGoodsTurn
    // are trimmed.
    o.WSHTradeName = WSHTradeNameEdit->Text();
    o.WSHSupplierName = SupplierNameEdit->Text();
    o.WSHShipmentName = ShipmentNameEdit->Text();
}

void TSummaryForm::SetDispFromSummaryOptions()
{
    const typSummaryOption& o = SummaryOption;
    const std::pair<TSpeedButton*, TTabSheet*> kinds[] = {{ABCAnlizeBtn, ABCSheet},
                                                          {MonthSummaryBtn, MonthSummarySheet},
                                                          {DaySummaryBtn, DaySummarySheet},
                                                          {WarehousingShipmentBtn, WarehousingShipmentSheet}};
    // A stored number outside the array would read past its end, so the button and page are then
    // left as they are. The measure has the same guard.
    if (o.SummaryKind >= 0 && o.SummaryKind < 4) {
        kinds[o.SummaryKind].first->SetDown(true);
        SummaryPageControl->SetActivePage(kinds[o.SummaryKind].second);
    }
    const std::vector<TRadioButton*> measures = MeasureButtons();
    if (o.ABCItem >= 0 && o.ABCItem < static_cast<int>(measures.size()))
        measures[o.ABCItem]->SetChecked(true);
    // Only the measures from abcShipmentMoney on can be limited to a range of days.
    // StockMoneyRBtnClick applies the same rule from the buttons.
    const bool sales = o.ABCItem >= Tavrel::abcShipmentMoney;
    for (QWidget* w : std::initializer_list<QWidget*>{ABCDayRangeGBox, NoDayRangeRBtn, DayRangeRBtn})
        w->setEnabled(sales);
    (o.IsABCWhole ? ABCWholeRBtn : ABCSelectFolder)->SetChecked(true);
    (o.IsABCDayRange ? DayRangeRBtn : NoDayRangeRBtn)->SetChecked(true);
    SetABCDayEditsOpen(o.IsABCDayRange);
    StartDayEdit->SetText(o.ABCStartDay);
    EndDayEdit->SetText(o.ABCEndDay);
    RatioTotalAGrpEdit->SetText(o.AGroupRatio.ToStr());
    RatioTotalBGrpEdit->SetText(o.BGroupRatio.ToStr());
    (o.IsMonthSummaryWhole ? MonthSummaryWholeRBtn : MonthSummarySelectFolderRBtn)->SetChecked(true);
    // The year lists are filled again at each showing, so a new year appears without any change
    // here.
    const int thisYear = vcl::Date().year();
    for (TComboBox* box : {YearCBox, YearDaySumCBox}) {
        box->ClearItems();
        for (int year = 2000; year <= thisYear; ++year)
            box->AddItem(vcl::Format(u"%i", year) + u"年"_s);
    }
    // Entry 0 is the year 2000, so 2024 is entry 24. The start year in the loop above and the
    // number subtracted here must stay equal.
    YearCBox->SetItemIndex(o.MonthSummaryYear - 2000);
    SumMonthCBox->SetItemIndex(o.MonthSummaryMonth);
    CutoffDateCBox->SetItemIndex(o.CutoffDate);
    (o.IsDaySummaryWhole ? DaySummaryWholeRBtn : DaySummarySelectFolderRBtn)->SetChecked(true);
    YearDaySumCBox->SetItemIndex(o.DaySummaryYear - 2000);
    // The option counts months from 1 and the list from 0: month 3 is entry 2.
    MonthDaySumCBox->SetItemIndex(o.DaySummaryMonth - 1);
    (o.IsWSHWhole ? WSHWholeRBtn : WSHSelectFolderRBtn)->SetChecked(true);
    (o.WSHDataType == 1 ? WRBtn : o.WSHDataType == 2 ? DRBtn : WAndDRBtn)->SetChecked(true);
    (o.IsWSHDayRange ? WSHDayRangeRBtn : WSHNoDayRangeRBtn)->SetChecked(true);
    SetWSHDayEditsOpen(o.IsWSHDayRange);
    WSHStartDayEdit->SetText(o.WSHStartDay);
    WSHEndDayEdit->SetText(o.WSHEndDay);
    WSHGoodsTurnEdit->SetText(o.WSHGoodsTurn);
    WSHTradeNameEdit->SetText(o.WSHTradeName);
    SupplierNameEdit->SetText(o.WSHSupplierName);
    ShipmentNameEdit->SetText(o.WSHShipmentName);
}

// Opens or closes the two day edits together with their picker buttons. Closed edits keep their
// text, so the days are still there when the range is chosen again.
void TSummaryForm::SetABCDayEditsOpen(bool open)
{
    for (TEdit* edit : {StartDayEdit, EndDayEdit}) {
        edit->SetColor(open ? clWindow : clSilver);
        edit->SetReadOnly(!open);
        edit->SetEnabled(open);
    }
    for (TButton* button : {StartDayRefBtn, EndDayRefBtn})
        button->setEnabled(open);
}

// Must run after the Down states are settled. Only the colour of each button's own font is
// changed, so its face and size stay.
void TSummaryForm::SetSummaryKindBtnDisp()
{
    for (TSpeedButton* button : {ABCAnlizeBtn, MonthSummaryBtn, WarehousingShipmentBtn, DaySummaryBtn}) {
        TFont font = button->Font();
        font.Color = button->Down() ? clBlue : clBlack;
        button->SetFont(font);
    }
}

// The grid is hidden first, so that no rows of an earlier summary stand behind the message. The
// next successful display shows it again.
void TSummaryForm::ShowSummaryFailure(const QString& reason)
{
    SummaryGrid->hide();
    nsLib::FailureMsgBox(this, kFailure, reason);
}

// ---- ABC analysis

void TSummaryForm::ABCAnalizeBtnClick(QObject* /*Sender*/)
{
    DispABCAnalizeGrid();
    SetSummaryKindBtnDisp();
}

void TSummaryForm::StockMoneyRBtnClick(QObject* /*Sender*/)
{
    // The range controls are disabled for a stock measure, but their choice is not changed and
    // comes back into use with the next shipment measure.
    const bool sales = !StockMoneyRBtn->Checked() && !NumberRemainRBtn->Checked();
    for (QWidget* w : std::initializer_list<QWidget*>{ABCDayRangeGBox, NoDayRangeRBtn, DayRangeRBtn})
        w->setEnabled(sales);
    DispABCAnalizeGrid();
}

void TSummaryForm::NoDayRangeRBtnClick(QObject* /*Sender*/)
{
    SetABCDayEditsOpen(!NoDayRangeRBtn->Checked());
    DispABCAnalizeGrid();
}

// Starts from the text in the edit, so a typed number counts, and writes the result to both the
// edit and the option. A step out of 0 to 100 is dropped and changes neither: 70 goes up to 71,
// but 100 stays. The grid is not redrawn from here, so the groups follow at the next display.
void TSummaryForm::StepRatio(TEdit* edit, nsLong& ratio, int step)
{
    const int next = RatioOf(edit) + step;
    if (next < 0 || next > 100)
        return;
    edit->SetText(QString::number(next));
    ratio = next;
}

void TSummaryForm::AGroupDownBtnClick(QObject* /*Sender*/)
{
    StepRatio(RatioTotalAGrpEdit, SummaryOption.AGroupRatio, -1);
}

void TSummaryForm::AGroupUpBtnClick(QObject* /*Sender*/)
{
    StepRatio(RatioTotalAGrpEdit, SummaryOption.AGroupRatio, 1);
}

void TSummaryForm::BGroupDownBtnClick(QObject* /*Sender*/)
{
    StepRatio(RatioTotalBGrpEdit, SummaryOption.BGroupRatio, -1);
}

void TSummaryForm::BGroupUpBtnClick(QObject* /*Sender*/)
{
    StepRatio(RatioTotalBGrpEdit, SummaryOption.BGroupRatio, 1);
}

void TSummaryForm::RatioTotalGrpEditKeyPress(QObject* /*Sender*/, char16_t& Key)
{
    Key = Tavrel::checkNumberKey(Key);
}

void TSummaryForm::ParetoChartBtnClick(QObject* /*Sender*/)
{
    if (ParetoChartForm)
        ParetoChartForm->ShowModal();
}

void TSummaryForm::SetTitlePart_ABC_Analize()
{
    // Stays 0, the first measure, if no button is checked.
    int measure = 0;
    const std::vector<TRadioButton*> measures = MeasureButtons();
    for (std::size_t i = 0; i < measures.size(); ++i)
        if (measures[i]->Checked())
            measure = static_cast<int>(i);
    const UnicodeString name = Tavrel::ABCMeasureDispName(measure);
    // DSets may be too short to hold this field; the master list then gives the name, and nothing
    // is read past the end.
    const UnicodeString tradeName =
        DSets.size() > dfTradeName ? DSets[dfTradeName].GetDispName() : DSetsMaster[dfTradeName].GetDispName();
    // One header row and one row for data, as a start; DispABCAnalizeGrid sets the real count once
    // it has the list.
    SetTitleColumns(2, 1, 1,
                    {{u"項番"_s, cstNumber, 35},
                     {tradeName, cstText, 400},
                     {name, cstNumber, 80},
                     {name + u"累計"_s, cstNumber, 80},
                     {u"構成比率(%)"_s, cstNumber, 80},
                     {u"比率累計(%)"_s, cstNumber, 80},
                     {u"グループ"_s, cstNumber, 55}});
}

// Sets up the shared grid for another kind. Data rows are not cleared here, so each display must
// write or blank every cell it shows.
void TSummaryForm::SetTitleColumns(int rows, int fixedRows, int fixedCols, const std::vector<TitleColumn>& columns)
{
    const int count = static_cast<int>(columns.size());
    SummaryGrid->SetRowCount(rows);
    SummaryGrid->SetFixedRows(fixedRows);
    SummaryGrid->SetFixedCols(fixedCols);
    SummaryGrid->SetColCount(count);
    for (int c = 0; c < count; ++c) {
        // With two fixed rows this blanks row 1, where the previous kind may have left its data or
        // totals. WriteColumnTotal fills it again during painting.
        for (int r = 1; r < fixedRows; ++r)
            SummaryGrid->SetCells(c, r, {});
        const TitleColumn& column = columns[static_cast<std::size_t>(c)];
        SummaryGrid->SetCells(c, 0, column.title);
        SummaryGrid->SetColumnType(c, column.type, false);
        SummaryGrid->SetColWidths(c, column.width);
    }
    // Each kind starts at its first column and row, whichever kind was scrolled before.
    SummaryGrid->SetLeftCol(SummaryGrid->FixedCols());
    SummaryGrid->SetTopRow(SummaryGrid->FixedRows());
}

// The movement columns both period summaries show, each under its name in the history's
// column settings, at the given width.
std::vector<TSummaryForm::TitleColumn> TSummaryForm::PeriodColumns(int width, int stockWidth)
{
    // As with the trade name, the master list gives the name when OSets is too short for the
    // field.
    const auto history = [width](OFldDef id) {
        return TitleColumn{static_cast<std::size_t>(id) < OSets.size() ? OSets[id].GetDispName() : OSetsMaster[id].GetDispName(),
                           cstNumber, width};
    };
    // The displays write their seven amounts by position, so a change of order or number here
    // needs the same change in their amounts arrays.
    return {history(ofWarehousingCount), {u"入庫金額"_s, cstNumber, width},
            history(ofShipmentCount),    history(ofShipmentAmount),
            history(ofTransferAmount),   history(ofGrossProfit),
            {Tavrel::ABCMeasureDispName(Tavrel::abcStockMoney), cstNumber, stockWidth}};
}

// These come last in both tables: columns 11 and 12 for months, 8 and 9 for days.
std::vector<TSummaryForm::TitleColumn> TSummaryForm::ReturnColumns(int width)
{
    return {{u"入庫返品数"_s, cstNumber, width}, {u"入庫返品金額"_s, cstNumber, width}};
}

void TSummaryForm::DispABCAnalizeGrid()
{
    if (!IsShown)
        return;
    // The read below is given only the list to fill, so the choices on screen must be in
    // SummaryOption before it.
    SetSummaryOptions();
    const vcl::FailureWatch watch;
    const bool read = Tavrel::GetParetoAnalysisData(ABCList);
    SummaryPageControl->SetActivePage(ABCSheet);
    SetTitlePart_ABC_Analize();
    if (!read) {
        // No analysis under the new header: the chart and the print read this list too.
        ABCList.clear();
        ShowSummaryFailure(watch.Reason());
        return;
    }
    // A ratio that is not set counts as 0, so two unset ratios are refused by the test below.
    const double a = SummaryOption.AGroupRatio.IsNull() ? 0 : SummaryOption.AGroupRatio.value;
    const double b = SummaryOption.BGroupRatio.IsNull() ? 0 : SummaryOption.BGroupRatio.value;
    // Equal limits are refused too, as they leave no room for group B: with 70 and 70, every share
    // is either below both or below neither. ABCList keeps its rows in this case, although the
    // grid is hidden.
    if (a >= b) {
        SummaryGrid->hide();
        nsLib::ErrMsgBox(this, u"ＡＢＣ分析の比率累計(%%)は、ＡグループよりＢグループの方を大きくする必要があります。");
        return;
    }
    if (ABCList.empty()) {
        SummaryGrid->hide();
        // An empty list is not a failure and usually just hides the grid. Only a selected folder
        // with VIRTUAL set gets a message, and only when the analysis is not for the whole stock.
        const ClsStockFolderData* folder = SelectStockFolder.Get();
        if (!SummaryOption.IsABCWhole && folder && !folder->VIRTUAL.isEmpty())
            nsLib::ExcMsgBox(this, u"仮想フォルダに対するABC分析表は表示できません。");
        return;
    }
    SummaryGrid->show();
    SummaryGrid->SetRowCount(1 + static_cast<int>(ABCList.size()));
    for (std::size_t i = 0; i < ABCList.size(); ++i) {
        const typABCInfo& row = ABCList[i];
        // Row 0 is the header, so entry 0 goes to row 1, and the row number is also the item
        // number shown.
        const int r = static_cast<int>(i) + 1;
        const double total = row.TotalRatio.IsNull() ? 0.0 : row.TotalRatio.value;
        SummaryGrid->SetCells(0, r, vcl::Format(u"%i", r));
        SummaryGrid->SetCells(1, r, row.Name);
        SummaryGrid->SetCells(2, r, Tavrel::SummaryAmountText(row.Value));
        SummaryGrid->SetCells(3, r, Tavrel::SummaryAmountText(row.TotalValue));
        SummaryGrid->SetCells(4, r, ShareText(row.Ratio));
        SummaryGrid->SetCells(5, r, ShareText(row.TotalRatio));
        // A share equal to a limit belongs to the next group: with limits 70 and 90, 69.9 is A, 70
        // is B and 90 is C. The share is compared before rounding, so 69.96 is shown as 70.0 and
        // is still in A.
        SummaryGrid->SetCells(6, r, total < a ? u"A"_s : total < b ? u"B"_s : u"C"_s);
    }
    SummaryGrid->GridReDraw();
}

// ---- month and day summaries

void TSummaryForm::MonthSummaryBtnClick(QObject* /*Sender*/)
{
    DispMonthSummaryGrid();
    SetSummaryKindBtnDisp();
}

void TSummaryForm::DaySummaryBtnClick(QObject* /*Sender*/)
{
    DispDaySummaryGrid();
    SetSummaryKindBtnDisp();
}

void TSummaryForm::WarehousingShipmentBtnClick(QObject* /*Sender*/)
{
    DispWarehousingShipmentGrid(true);
    SetSummaryKindBtnDisp();
}

// Fixes the column numbers used elsewhere: year and month in 0 and 1, the movements in 2 to 8,
// turnover in 9, profit ratio in 10 and the returns in 11 and 12. DispMonthSummaryGrid and
// SummaryGridCellAttr use these numbers directly, so inserting a column means changing both.
void TSummaryForm::SetTitlePart_MonthSummary()
{
    std::vector<TitleColumn> columns{{u"年"_s, cstNumber, 50}, {u"月"_s, cstNumber, 35}};
    for (TitleColumn& column : PeriodColumns(70, 90))
        columns.push_back(std::move(column));
    columns.push_back({u"月間在庫回転率"_s, cstNumber, 90});
    columns.push_back({u"月間利益率(%)"_s, cstNumber, 90});
    for (TitleColumn& column : ReturnColumns(80))
        columns.push_back(std::move(column));
    SetTitleColumns(3, 2, 2, columns);
}

void TSummaryForm::DispMonthSummaryGrid()
{
    if (!IsShown)
        return;
    SetSummaryOptions();
    SummaryPageControl->SetActivePage(MonthSummarySheet);
    const vcl::FailureWatch watch;
    const bool read = Tavrel::GetMonthSummaryData(MonthList);
    SetTitlePart_MonthSummary();
    // Cleared before the result is checked, so that neither a failed read nor a list of another
    // length leaves old ratios on show.
    for (TLabel* label : {OneHInventoryTurnoverLbl, TwoHInventoryTurnoverLbl, YearInventoryTurnoverLbl,
                          OneHProfitRatioLbl, TwoHProfitRatioLbl, YearProfitRatioLbl})
        label->SetCaption({});
    if (!read) {
        ShowSummaryFailure(watch.Reason());
        return;
    }
    SummaryGrid->show();
    SummaryGrid->SetRowCount(2 + static_cast<int>(MonthList.size()));
    for (std::size_t i = 0; i < MonthList.size(); ++i) {
        const typMonthSummary& row = MonthList[i];
        // Rows 0 and 1 are the header and the totals, so entry 0 goes to row 2.
        const int r = static_cast<int>(i) + 2;
        // The first entry is the stock carried over, not a month. It has no ratios of its own, but
        // gives the first month its opening stock.
        const bool carry = i == 0;
        SummaryGrid->SetCells(0, r, carry ? u"繰越"_s : vcl::Format(u"%i", row.Year));
        SummaryGrid->SetCells(1, r, carry ? QString() : vcl::Format(u"%i", row.Month));
        const nsDouble amounts[] = {row.WarehousingNum, row.WarehousingCost, row.ShipmentNum, row.ShipmentCost,
                                    row.TransferMoney,  row.GrossProfit,     row.StockMoney};
        for (int c = 0; c < 7; ++c)
            SummaryGrid->SetCells(c + 2, r, Tavrel::SummaryAmountText(amounts[c]));
        SummaryGrid->SetCells(11, r, Tavrel::SummaryAmountText(row.WarehousingReturnNum));
        SummaryGrid->SetCells(12, r, Tavrel::SummaryAmountText(row.WarehousingReturnCost));
        if (carry) {
            // Blanked on purpose, since the shared grid may still hold another kind's text here.
            SummaryGrid->SetCells(9, r, {});
            SummaryGrid->SetCells(10, r, {});
            continue;
        }
        // There is an earlier entry here, because entry 0 has already left through the continue
        // above.
        const double previous = MonthList[i - 1].StockMoney;
        // Shipments divided by the mean of opening and closing stock, with the 2 moved to the top:
        // 300 shipped with stock of 400 before and 200 after gives 600 / 600 = 1.
        SummaryGrid->SetCells(9, r, TurnoverText(row.ShipmentCost * 2.0, previous + row.StockMoney));
        SummaryGrid->SetCells(10, r, RatioText(row.GrossProfit * 100.0, row.TransferMoney));
    }
    // The half-year and year figures need the carried stock and twelve months, entries 0 to 12.
    // With any other number of entries the labels stay blank.
    if (MonthList.size() == 13) {
        // Adds one field over entries first to last, both included. The field is passed in, so
        // shipments, profit and sales share the loop.
        const auto sum = [this](int first, int last, nsDouble typMonthSummary::*field) {
            double total = 0.0;
            for (int k = first; k <= last; ++k)
                total += MonthList[k].*field;
            return total;
        };
        const double carry = MonthList[0].StockMoney;
        // Entry 6 closes the first half and opens the second, so it counts in both.
        const double half = MonthList[6].StockMoney;
        const double end = MonthList[12].StockMoney;
        OneHInventoryTurnoverLbl->SetCaption(TurnoverText(sum(1, 6, &typMonthSummary::ShipmentCost) * 2.0, carry + half));
        TwoHInventoryTurnoverLbl->SetCaption(TurnoverText(sum(7, 12, &typMonthSummary::ShipmentCost) * 2.0, half + end));
        // The year takes the mean of its two end stocks only; the stock at half-year plays no
        // part.
        YearInventoryTurnoverLbl->SetCaption(TurnoverText(sum(1, 12, &typMonthSummary::ShipmentCost) * 2.0, carry + end));
        // Taken from the summed amounts, not as a mean of the monthly ratios: profits of 10 on 100
        // and 90 on 300 give 100 / 400 = 25%, where the mean of 10% and 30% would be 20%.
        const auto profit = [&sum](int first, int last) {
            return RatioText(sum(first, last, &typMonthSummary::GrossProfit) * 100.0,
                             sum(first, last, &typMonthSummary::TransferMoney));
        };
        OneHProfitRatioLbl->SetCaption(profit(1, 6));
        TwoHProfitRatioLbl->SetCaption(profit(7, 12));
        YearProfitRatioLbl->SetCaption(profit(1, 12));
    }
    SummaryGrid->GridReDraw();
}

// The day is in column 0, the movements in 1 to 7 and the returns in 8 and 9. The display and
// SummaryGridCellAttr rely on these places.
void TSummaryForm::SetTitlePart_DaySummary()
{
    std::vector<TitleColumn> columns{{u"日"_s, cstNumber, 35}};
    for (TitleColumn& column : PeriodColumns(70, 90))
        columns.push_back(std::move(column));
    for (TitleColumn& column : ReturnColumns(80))
        columns.push_back(std::move(column));
    SetTitleColumns(3, 2, 1, columns);
}

void TSummaryForm::DispDaySummaryGrid()
{
    if (!IsShown)
        return;
    // The same order as for months: options, page, read, header, and only then the rows, so a
    // failure never leaves the header of another kind.
    SetSummaryOptions();
    SummaryPageControl->SetActivePage(DaySummarySheet);
    const vcl::FailureWatch watch;
    const bool read = Tavrel::GetDaySummaryData(DayList);
    SetTitlePart_DaySummary();
    if (!read) {
        ShowSummaryFailure(watch.Reason());
        return;
    }
    SummaryGrid->show();
    SummaryGrid->SetRowCount(2 + static_cast<int>(DayList.size()));
    for (std::size_t i = 0; i < DayList.size(); ++i) {
        const typDaySummary& row = DayList[i];
        // As for months, the first two rows are taken by the header and the totals.
        const int r = static_cast<int>(i) + 2;
        SummaryGrid->SetCells(0, r, vcl::Format(u"%i", row.Day));
        const nsDouble amounts[] = {row.WarehousingNum, row.WarehousingCost, row.ShipmentNum, row.ShipmentCost,
                                    row.TransferMoney,  row.GrossProfit,     row.CostDifference};
        for (int c = 0; c < 7; ++c)
            SummaryGrid->SetCells(c + 1, r, Tavrel::SummaryAmountText(amounts[c]));
        SummaryGrid->SetCells(8, r, Tavrel::SummaryAmountText(row.WarehousingReturnNum));
        SummaryGrid->SetCells(9, r, Tavrel::SummaryAmountText(row.WarehousingReturnCost));
    }
    SummaryGrid->GridReDraw();
}

// ---- cell look and the totals row

void TSummaryForm::WriteColumnTotal(int column)
{
    // Keeps the total blank for a column with no figures at all.
    bool any = false;
    double total = 0.0;
    // Adds up the texts in the grid, not the list. It starts at row 2, because row 1 holds this
    // total and would be added to itself at the next painting.
    for (int r = 2; r < SummaryGrid->RowCount(); ++r) {
        const QString text = SummaryGrid->GetCells(column, r);
        if (text.isEmpty() || text.size() > 129)
            continue;
        total += nsDouble(text);
        any = true;
    }
    const QString shown = any ? Tavrel::SummaryAmountText(total) : QString();
    // Written only when it changed: the cell is written while it is painted.
    if (SummaryGrid->GetCells(column, 1) != shown)
        SummaryGrid->SetCells(column, 1, shown);
}

// Called by the grid for a cell's look; what is not assigned here keeps the value the grid passed
// in. The layout is chosen by the active page, so a display must set its page before it redraws
// the grid.
void TSummaryForm::SummaryGridCellAttr(QObject* /*Sender*/, int ARow, int ACol, TColor& /*BackColor*/,
                                       int& FontNumber, StrPosX& PosX, StrPosY& PosY, std::int16_t& /*CellMerge*/,
                                       int& /*cmLeft*/, int& /*cmRight*/, int& /*cmTop*/, int& /*cmBottom*/,
                                       std::int16_t& /*ImgView*/, int& /*ImgID*/)
{
    if (ARow == 0) {
        PosX = spCenter;
        PosY = spMiddle;
        return;
    }
    TTabSheet* const page = SummaryPageControl->ActivePage();
    if (page == ABCSheet) {
        // The item number and group are centred, and the amounts and shares in 2 to 5 go to the
        // right. The name in column 1 keeps the grid's default.
        if (ACol == 0 || ACol == 6)
            PosX = spCenter;
        if (ACol == 0)
            FontNumber = 1;
        if (ACol >= 2 && ACol <= 5)
            PosX = spRight;
        return;
    }
    if (page == WarehousingShipmentSheet) {
        // The totals row was written when the list was built.
        if (ACol == 0) {
            // Does not return here: column 0 goes on to the left alignment below, like columns 1
            // to 3.
            PosY = spMiddle;
        } else if (ACol >= 4) {
            // The column's data type decides: numbers go right, all else left. The size is tested
            // first, so a grid column beyond WSColumns counts as text and is not looked up.
            const bool number = ACol < static_cast<int>(WSColumns.size()) &&
                                WSColumns[static_cast<std::size_t>(ACol)].DataType == dftNumber;
            PosX = number ? spRight : spLeft;
            return;
        }
        PosX = spLeft;
        return;
    }
    const bool month = page == MonthSummarySheet;
    if (!month && page != DaySummarySheet)
        return;
    // The month's stock value and ratios have no total; the returns to the supplier have.
    if (ARow == 1 && (month ? (ACol >= 2 && ACol <= 6) || ACol >= 11 : ACol >= 1))
        WriteColumnTotal(ACol);
    // Must equal the number of fixed columns given to SetTitleColumns: year and month, or the day
    // alone. All columns after them are figures.
    const int fixed = month ? 2 : 1;
    if (ACol < fixed) {
        PosX = spCenter;
        FontNumber = 1;
    } else {
        PosX = spRight;
    }
}

#pragma once
// The summary window (集計表): the ABC analysis and the month and day summaries of the open
// project in one grid, the controls of each kind on their own page. Shown modally from the
// main window; its choices are kept per project (model/analysis/SummaryOption.h).
#include "controls/XnsGrid.h"
#include "model/analysis/ABCAnalysis.h"
#include "model/analysis/PeriodSummary.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <vector>

class TSummaryForm : public TForm {
    Q_OBJECT
public:
    explicit TSummaryForm(QWidget* parent = nullptr);

    // Kinds.
    TPanel* TopPanel = nullptr;
    TGroupBox* SummaryKindGBox = nullptr;
    TSpeedButton* ABCAnlizeBtn = nullptr;
    TSpeedButton* MonthSummaryBtn = nullptr;
    TSpeedButton* WarehousingShipmentBtn = nullptr;
    TSpeedButton* DaySummaryBtn = nullptr;
    TSpeedButton* GoodsTurnSummaryBtn = nullptr;
    TPageControl* SummaryPageControl = nullptr;
    TTabSheet* ABCSheet = nullptr;
    TTabSheet* WarehousingShipmentSheet = nullptr;
    TTabSheet* MonthSummarySheet = nullptr;
    TTabSheet* DaySummarySheet = nullptr;

    // ABC analysis.
    TGroupBox* ABCItemGBox = nullptr;
    TRadioButton* StockMoneyRBtn = nullptr;
    TRadioButton* NumberRemainRBtn = nullptr;
    TRadioButton* ShipmentMoneyRBtn = nullptr;
    TRadioButton* NumberDeliveryRBtn = nullptr;
    TRadioButton* FeeRBtn = nullptr;
    TRadioButton* PlusGrossProfitRBtn = nullptr;
    TRadioButton* MinusGrossProfitRBtn = nullptr;
    TGroupBox* ABCScopeGBox = nullptr;
    TRadioButton* ABCWholeRBtn = nullptr;
    TRadioButton* ABCSelectFolder = nullptr;
    TGroupBox* ABCDayRangeGBox = nullptr;
    TRadioButton* NoDayRangeRBtn = nullptr;
    TRadioButton* DayRangeRBtn = nullptr;
    TEdit* StartDayEdit = nullptr;
    TEdit* EndDayEdit = nullptr;
    TGroupBox* ABCGroupGBox = nullptr;
    TEdit* RatioTotalAGrpEdit = nullptr;
    TEdit* RatioTotalBGrpEdit = nullptr;
    TSpeedButton* AGroupDownBtn = nullptr;
    TSpeedButton* AGroupUpBtn = nullptr;
    TSpeedButton* BGroupDownBtn = nullptr;
    TSpeedButton* BGroupUpBtn = nullptr;
    TButton* ParetoChartBtn = nullptr;

    // Month summary.
    TGroupBox* MonthScopeGBox = nullptr;
    TRadioButton* MonthSummaryWholeRBtn = nullptr;
    TRadioButton* MonthSummarySelectFolderRBtn = nullptr;
    TComboBox* YearCBox = nullptr;
    TComboBox* SumMonthCBox = nullptr;
    TComboBox* CutoffDateCBox = nullptr;
    TLabel* OneHInventoryTurnoverLbl = nullptr;
    TLabel* TwoHInventoryTurnoverLbl = nullptr;
    TLabel* YearInventoryTurnoverLbl = nullptr;
    TLabel* OneHProfitRatioLbl = nullptr;
    TLabel* TwoHProfitRatioLbl = nullptr;
    TLabel* YearProfitRatioLbl = nullptr;

    // Day summary.
    TGroupBox* DayScopeGBox = nullptr;
    TRadioButton* DaySummaryWholeRBtn = nullptr;
    TRadioButton* DaySummarySelectFolderRBtn = nullptr;
    TComboBox* YearDaySumCBox = nullptr;
    TComboBox* MonthDaySumCBox = nullptr;

    TPanel* GridPanel = nullptr;
    XnsGrid* SummaryGrid = nullptr;
    TButton* CloseBtn = nullptr;

    // False until FormShow has filled the controls: no display runs before.
    bool IsShown = false;
    std::vector<typABCInfo> ABCList;
    std::vector<typMonthSummary> MonthList;
    std::vector<typDaySummary> DayList;

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void ABCAnalizeBtnClick(QObject* Sender);
    void StockMoneyRBtnClick(QObject* Sender);
    void NoDayRangeRBtnClick(QObject* Sender);
    void AGroupDownBtnClick(QObject* Sender);
    void AGroupUpBtnClick(QObject* Sender);
    void BGroupDownBtnClick(QObject* Sender);
    void BGroupUpBtnClick(QObject* Sender);
    void RatioTotalGrpEditKeyPress(QObject* Sender, char16_t& Key);
    void MonthSummaryBtnClick(QObject* Sender);
    void DaySummaryBtnClick(QObject* Sender);
    void WarehousingShipmentBtnClick(QObject* Sender);
    void ParetoChartBtnClick(QObject* Sender);
    void SummaryGridCellAttr(QObject* Sender, int ARow, int ACol, TColor& BackColor, int& FontNumber, StrPosX& PosX,
                             StrPosY& PosY, std::int16_t& CellMerge, int& cmLeft, int& cmRight, int& cmTop,
                             int& cmBottom, std::int16_t& ImgView, int& ImgID);

    // The controls into SummaryOption, and back.
    void SetSummaryOptions();
    void SetDispFromSummaryOptions();

    void DispABCAnalizeGrid();
    void SetTitlePart_ABC_Analize();
    void DispMonthSummaryGrid();
    void SetTitlePart_MonthSummary();
    void DispDaySummaryGrid();
    void SetTitlePart_DaySummary();
    void SetSummaryKindBtnDisp();

private:
    struct TitleColumn {
        QString title;
        CSTyp type;
        int width;
    };
    // Lays the grid out for one kind: its rows and fixed parts, the titles in the first row
    // (the other fixed rows emptied), the column types and widths, scrolled to the start.
    void SetTitleColumns(int rows, int fixedRows, int fixedCols, const std::vector<TitleColumn>& columns);
    static std::vector<TitleColumn> PeriodColumns(int width, int stockWidth);
    void BuildControls();
    std::vector<TRadioButton*> MeasureButtons() const;
    // The ABC date edits greyed and locked, or open.
    void SetABCDayEditsOpen(bool open);
    // A ratio edit moved by one, within 0..100.
    void StepRatio(TEdit* edit, nsLong& ratio, int step);
    // The grid hidden and the failure told, with the reason of the watch begun before.
    void ShowSummaryFailure(const QString& reason);
    // Row 1 of the month and day grids: the column's total over the data rows.
    void WriteColumnTotal(int column);
};

extern TSummaryForm* SummaryForm;

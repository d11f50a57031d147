#pragma once
// The summary window (集計表): the ABC analysis, the month and day summaries and the list of
// every warehousing and shipment row of the open project in one grid, the controls of each
// kind on their own page. Shown modally from the main window; its choices are kept per
// project (model/analysis/SummaryOption.h). The shown grid can be written to a CSV file.
#include "controls/XnsGrid.h"
#include "model/FldDef.h"
#include "model/SalesData.h"
#include "model/WSHistory.h"
#include "model/WarehousingHistory.h"
#include "model/analysis/ABCAnalysis.h"
#include "model/analysis/PeriodSummary.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <cstddef>
#include <functional>
#include <vector>

class ClsStockDataList;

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
    TButton* StartDayRefBtn = nullptr;
    TButton* EndDayRefBtn = nullptr;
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

    // Warehousing/shipment list.
    TGroupBox* WSHScopeGBox = nullptr;
    TRadioButton* WSHWholeRBtn = nullptr;
    TRadioButton* WSHSelectFolderRBtn = nullptr;
    TGroupBox* WSHDataTypeGBox = nullptr;
    TRadioButton* WAndDRBtn = nullptr;
    TRadioButton* WRBtn = nullptr;
    TRadioButton* DRBtn = nullptr;
    TGroupBox* WSHDayRangeGBox = nullptr;
    TRadioButton* WSHNoDayRangeRBtn = nullptr;
    TRadioButton* WSHDayRangeRBtn = nullptr;
    TEdit* WSHStartDayEdit = nullptr;
    TEdit* WSHEndDayEdit = nullptr;
    TButton* WSHStartDayRefBtn = nullptr;
    TButton* WSHEndDayRefBtn = nullptr;
    TGroupBox* WSHFilterGBox = nullptr;
    TEdit* WSHGoodsTurnEdit = nullptr;
    TEdit* WSHTradeNameEdit = nullptr;
    TEdit* SupplierNameEdit = nullptr;
    TEdit* ShipmentNameEdit = nullptr;

    TPanel* GridPanel = nullptr;
    XnsGrid* SummaryGrid = nullptr;
    TButton* CloseBtn = nullptr;
    // Shown while the list's rows are read: stops the reading, and nothing of it is shown.
    TButton* WSReadCancelBtn = nullptr;
    TButton* CSVOutBtn = nullptr;
    TButton* PrintBtn = nullptr;

    // False until FormShow has filled the controls: no display runs before.
    bool IsShown = false;
    std::vector<typABCInfo> ABCList;
    std::vector<typMonthSummary> MonthList;
    std::vector<typDaySummary> DayList;
    ClsSalesDataList WSSalesList;
    ClsWarehousingHistoryList WSWareHistList;
    std::vector<ClsWSHistory> WSMixList;
    // The column definition of each list grid column; blank for columns 0 to 3.
    std::vector<DFldStru> WSColumns;
    // The list's rows read between two looks at the cancel, the windows painting meanwhile.
    std::size_t WSReadStep = 4096;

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
    void WSHWholeRBtnClick(QObject* Sender);
    void WSHNoDayRangeRBtnClick(QObject* Sender);
    void StartDayRefBtnClick(QObject* Sender);
    void EndDayRefBtnClick(QObject* Sender);
    void WSHStartDayRefBtnClick(QObject* Sender);
    void WSHEndDayRefBtnClick(QObject* Sender);
    void DayEditExit(QObject* Sender);
    void DayEditKeyPress(QObject* Sender, char16_t& Key);
    void WSHStartDayEditKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    void TradeNameEditKeyPress(QObject* Sender, char16_t& Key);
    void WSHGoodsTurnEditKeyDown(QObject* Sender, Word& Key, TShiftState Shift);
    void ParetoChartBtnClick(QObject* Sender);
    void CSVOutBtnClick(QObject* Sender);
    void PrintBtnClick(QObject* Sender);
    void SummaryGridMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SummaryGridSort(QObject* Sender, int Row1, int Row2, int& iSort);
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
    void DispWarehousingShipmentGrid(bool setWidths);

    // The shown grid as the CSV file holds it: every row and column, the titles without
    // their sort marks, each cell quoted, CR LF after every row.
    UnicodeString SummaryGridCsv();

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
    // The columns of the goods returned to their supplier, after a period summary's own.
    static std::vector<TitleColumn> ReturnColumns(int width);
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
    // The list's date edits greyed and locked, or open.
    void SetWSHDayEditsOpen(bool open);
    // A date edit's text as "yyyy/mm/dd"; an empty text stays. False, with the error box,
    // the focus on the edit and, unless keepText, the edit emptied, when it is no date.
    bool NormaliseDayEdit(TEdit* edit, bool keepText);
    // The calendar for a date edit; true when it wrote a date.
    bool PickDay(TEdit* edit);
    // The field name of a list grid column; empty for none.
    UnicodeString WSFieldAt(int column) const;
    // The trash box's rows and the list's movements read in steps, the rows read so far told
    // on the panel and the cancel taken between two steps, then arrange() run (on a worker for
    // a long list, the cancel still taken), then the grid filled in steps of as many rows, the
    // cancel taken between two. False when a read or arrange failed or the cancel stopped them
    // (cancelled then true); the grid is then hidden.
    bool BuildWSHistory(ClsStockDataList& trashList, const std::function<bool()>& arrange, bool& cancelled);
    // Row 1 of the list: the totals of its summed columns over the data rows.
    void WriteWSTotals();
};

extern TSummaryForm* SummaryForm;

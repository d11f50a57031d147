#pragma once
// The summary table print dialog: prints the summary window's grid as it stands, column by
// column, through the preview or as a PDF file, with its title, paper, direction, fitting,
// fonts, row heights and, for the month, day and list tables, whether the totals row is
// printed. The choices are kept per project and per table kind, stored when a print or a PDF
// is started; a check or width changed and closed without printing is dropped.
#include "model/FldDef.h"
#include "model/printing/PrintSettings.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/StdCtrls.h"
#include "printing/StockListPrintFrm.h"

#include <QPixmap>

#include <array>
#include <vector>

class QTreeWidgetItem;

class XnsGrid;

namespace Tavrel {
// The print type of a summary grid column: by the table kind and the column, for the list
// by the history column shown there (its column definition; a blank one has none).
int SummaryColumnPrintType(int kind, int column, const std::vector<DFldStru>& listColumns);
} // namespace Tavrel

class TABCPrintForm : public TForm {
    Q_OBJECT
public:
    explicit TABCPrintForm(QWidget* parent = nullptr);
    ~TABCPrintForm() override;

    TLabel* TitleLabel = nullptr;
    TEdit* TitleEdit = nullptr;
    TRadioGroup* PaperSizeRGroup = nullptr;
    TRadioGroup* PrintDirRGroup = nullptr;
    TRadioGroup* CenteringRGroup = nullptr;
    TRadioGroup* GridWidthRGroup = nullptr;
    TGroupBox* FontGroup = nullptr;
    TComboBox* FontsCBox = nullptr;
    TComboBox* FontSizeCBox = nullptr;
    TGroupBox* RowHeightGroup = nullptr;
    TLabel* TitleRowHeightLabel = nullptr;
    TEdit* TitleRowHeightEdit = nullptr;
    TLabel* RowHeightLabel = nullptr;
    TEdit* RowHeightEdit = nullptr;
    TRadioGroup* SummaryRGroup = nullptr;
    TGroupBox* PrintItemGroup = nullptr;
    TPrintItemListView* ReadDataLV = nullptr;
    TButton* EditBtn = nullptr;
    TButton* AllSelectBtn = nullptr;
    TButton* StockListPrintBtn = nullptr;
    TButton* StockListPDFBtn = nullptr;
    TButton* CancelBtn = nullptr;
    std::array<QPixmap, 2> ChkImgList; // 0 unchecked, 1 checked

    // What the summary window hands over before showing: its grid, the history columns its
    // list shows, the year of the shown month or day summary and the month of the day summary.
    XnsGrid* SummaryGrid = nullptr;
    std::vector<DFldStru> WSColumns;
    int SummaryYear = 0;
    int SummaryMonth = 0;

    void FormShow(QObject* Sender);
    void DispData();
    void ReadDataLVMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void EditBtnClick(QObject* Sender);
    void AllSelectBtnClick(QObject* Sender);
    void PhotoRowHeightEditKeyPress(QObject* Sender, char16_t& Key);
    void PhotoRowHeightEditExit(QObject* Sender);
    void StockListPrintBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    bool SetPrintStatus();
    // Writes what the person changed of the settings since the window showed them.
    void SaveExcelOutitems();
    void SetControlEnabled(bool enabled);
    // The columns and the page values as the window shows them.
    std::vector<StockListPrintStru> RowItems() const;
    typStockListPrintSetting ShownSetting() const;

    // A row of ReadDataLV: its grid column and its check.
    int RowColumn(int row) const;
    bool RowChecked(int row) const;

private:
    void BuildControls();
    void DrawRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    Tavrel::ListPrintShown shown_;
};

extern TABCPrintForm* ABCPrintForm;

namespace Tavrel {
// Shows the summary table print for the grid the summary window shows, with the list's
// history columns and the shown summary's year and month (0 for a summary without them).
void ShowSummaryPrint(XnsGrid* grid, const std::vector<DFldStru>& listColumns, int year, int month);
} // namespace Tavrel

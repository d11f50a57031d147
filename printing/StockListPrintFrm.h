#pragma once
// The stock list print dialog: which rows and columns, paper, direction, fitting, fonts,
// row heights and page texts; prints through the preview or writes a PDF file. Every choice
// is stored per project; a column's check or width is stored at once.
#include "model/FldDef.h"
#include "model/printing/PrintSettings.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/StdCtrls.h"

#include <QPixmap>
#include <QTreeWidget>

#include <array>
#include <memory>
#include <vector>

class QAbstractItemDelegate;
class QPainter;
class QStyleOptionViewItem;
class QAction;
class QMenu;

// The check images of the print dialogs' column lists, 15 x 15: an empty box and a ticked one.
QPixmap PrintCheckImage(bool checked);

// The role of a column list row's check state (a bool in column 0).
inline constexpr int kPrintItemCheckRole = Qt::UserRole + 1;
// One cell of a column list row of two columns: a selected row sky blue, an unchecked one
// light grey; the check image and the name in black 22 pixels in, then the width after a
// blank in blue 4 pixels in.
void DrawPrintItemCell(QPainter& painter, const QStyleOptionViewItem& option, const QTreeWidgetItem& row, int column,
                       const std::array<QPixmap, 2>& marks);

// The column list of the print dialogs: one row per column, drawn by the form.
class TPrintItemListView : public TWinControl<QTreeWidget> {
    Q_OBJECT
public:
    explicit TPrintItemListView(QWidget* parent = nullptr);
};

class TStockListPrintForm : public TForm {
    Q_OBJECT
public:
    explicit TStockListPrintForm(QWidget* parent = nullptr);
    ~TStockListPrintForm() override;

    TGroupBox* RangeGroup = nullptr;
    TRadioButton* AllDataRBtn = nullptr;
    TRadioButton* SelDataRBtn = nullptr;
    TRadioGroup* PaperSizeRGroup = nullptr;
    TRadioGroup* PrintDirRGroup = nullptr;
    TRadioGroup* CenteringRGroup = nullptr;
    TRadioGroup* GridWidthRGroup = nullptr;
    TGroupBox* FontGroup = nullptr;
    TComboBox* FontsCBox = nullptr;
    TComboBox* FontSizeCBox = nullptr;
    TGroupBox* RowHeightGroup = nullptr;
    TLabel* PhotoRowHeightLabel = nullptr;
    TEdit* PhotoRowHeightEdit = nullptr;
    TLabel* RowHeightLabel = nullptr;
    TEdit* RowHeightEdit = nullptr;
    TGroupBox* TitleRowHeightGroup = nullptr;
    TLabel* TitleRowHeightLabel = nullptr;
    TEdit* TitleRowHeightEdit = nullptr;
    TRadioGroup* FolderNameRGroup = nullptr;
    TRadioGroup* DayRGroup = nullptr;
    TRadioGroup* PageNumRGroup = nullptr;
    TGroupBox* PrintItemGroup = nullptr;
    TPrintItemListView* ReadDataLV = nullptr;
    TButton* EditBtn = nullptr;
    TButton* AllSelectBtn = nullptr;
    TButton* StockListPrintBtn = nullptr;
    TButton* StockListPDFBtn = nullptr;
    TButton* CancelBtn = nullptr;
    QMenu* PrintPopupMenu = nullptr;
    QAction* PrintWidthMenu = nullptr;
    std::array<QPixmap, 2> ChkImgList; // 0 unchecked, 1 checked

    void FormShow(QObject* Sender);
    void DispData();
    void ReadDataLVMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void EditBtnClick(QObject* Sender);
    void AllSelectBtnClick(QObject* Sender);
    void PhotoRowHeightEditKeyPress(QObject* Sender, char16_t& Key);
    void PhotoRowHeightEditExit(QObject* Sender);
    void StockListPrintBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    bool SetPrintStatus(bool reportMissing);
    // Writes what the person changed of the settings since the window showed them.
    void SaveExcelOutitems();
    void SetControlEnabled(bool enabled);
    // The columns and the page values as the window shows them.
    std::vector<StockListPrintStru> RowItems() const;
    typStockListPrintSetting ShownSetting() const;

    // The column definition a row of ReadDataLV holds (its own copy).
    DFldStru* RowField(int row) const;
    bool RowChecked(int row) const;

private:
    void BuildControls();
    QAbstractItemDelegate* MakeRowDelegate();
    void SetRowChecked(QTreeWidgetItem* row, bool checked);
    void DrawRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    std::vector<std::unique_ptr<DFldStru>> fields_; // the rows' copies of the column definitions
    Tavrel::ListPrintShown shown_;
};

extern TStockListPrintForm* StockListPrintForm;

#pragma once
// The stocktaking list print dialog: which rows, paper, direction, fitting, fonts, row
// heights and page texts, and the order, checks and widths of the seven fixed columns;
// prints through the preview or writes a PDF file. The choices are stored by a print, a
// PDF or a width edit.
#include "model/FldDef.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/StdCtrls.h"
#include "printing/StockListPrintFrm.h"

#include <QPixmap>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QTreeWidgetItem;

class TInventoryListPrintForm : public TForm {
    Q_OBJECT
public:
    explicit TInventoryListPrintForm(QWidget* parent = nullptr);
    ~TInventoryListPrintForm() override;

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
    TLabel* RowHeightLabel = nullptr;
    TEdit* RowHeightEdit = nullptr;
    TGroupBox* TitleRowHeightGroup = nullptr;
    TLabel* TitleRowHeightLabel = nullptr;
    TEdit* TitleRowHeightEdit = nullptr;
    TRadioGroup* FolderNameRGroup = nullptr;
    TRadioGroup* DayRGroup = nullptr;
    TRadioGroup* PageNumRGroup = nullptr;
    TGroupBox* PrintItemGroup = nullptr;
    TButton* UpBtn = nullptr;
    TButton* DownBtn = nullptr;
    TButton* EditBtn = nullptr;
    TPrintItemListView* ListView = nullptr;
    TButton* StockListPrintBtn = nullptr;
    TButton* StockListPDFBtn = nullptr;
    TButton* CancelBtn = nullptr;
    QMenu* PrintPopupMenu = nullptr;
    QAction* PrintWidthMenu = nullptr;
    std::array<QPixmap, 2> ChkImgList; // 0 unchecked, 1 checked

    void FormShow(QObject* Sender);
    void DispData();
    void ListViewMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void EditBtnClick(QObject* Sender);
    void EditItem(QTreeWidgetItem* Item);
    void UpBtnClick(QObject* Sender);
    void DownBtnClick(QObject* Sender);
    void SwapItem(QTreeWidgetItem* a, QTreeWidgetItem* b);
    void RowHeightEditKeyPress(QObject* Sender, char16_t& Key);
    void RowHeightEditExit(QObject* Sender);
    void StockListPrintBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    bool SetPrintStatus();
    // Writes what the person changed of the settings since the window showed them.
    void SaveExcelOutitems();
    void SetControlEnabled(bool enabled);
    // The settings as the window shows them.
    typInventoryListPrintSetting ShownSetting() const;

    // The column definition a row of the list holds (its own copy), and its check.
    DFldStru* RowField(int row) const;
    bool RowChecked(int row) const;

private:
    void BuildControls();
    void SortByRank();
    void DrawRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    std::vector<std::unique_ptr<DFldStru>> fields_; // the rows' records
    typInventoryListPrintSetting shown_;
};

extern TInventoryListPrintForm* InventoryListPrintForm;

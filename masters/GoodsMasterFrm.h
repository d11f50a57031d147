#pragma once
// The goods master window: searches, adds, changes and deletes goods master rows, sets the
// list's columns and order, and hands CSV files to the import and export dialogs. Shown
// from the main window's menu, or in pick mode from the warehousing form.
#include "controls/XnsGridTypes.h"
#include "model/FldDef.h"
#include "model/masters/GoodsMasterView.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

#include <array>
#include <deque>

class XnsGrid;

class TGoodsMasterForm : public TForm {
    Q_OBJECT
public:
    explicit TGoodsMasterForm(QWidget* parent = nullptr);

    // The goods ID whose row is selected first; set by the caller before every showing.
    UnicodeString CurGoodsID;
    // The goods ID picked with 選択; read by the caller after mrOk.
    UnicodeString SelectGoodsID;

    TButton* AddBtn = nullptr;
    TButton* EditBtn = nullptr;
    TButton* DeleteBtn = nullptr;
    TButton* GoodsMasterListSettingBtn = nullptr;
    TButton* SortSettingBtn = nullptr;
    TButton* ReflectSettingBtn = nullptr;
    // In the order of Tavrel::GoodsMasterSearch.
    std::array<TLabel*, Tavrel::kGoodsMasterSearchFields> SearchLabels{};
    std::array<TEdit*, Tavrel::kGoodsMasterSearchFields> SearchEdits{};
    TEdit* GoodsIDEdit = nullptr;
    XnsGrid* StockGrid = nullptr;
    TButton* CSVInputBtn = nullptr;
    TButton* CSVOutputBtn = nullptr;
    TButton* SelectBtn = nullptr;
    TButton* CancelBtn = nullptr;

    int ShowModalMasterRefMode();
    void DispGoodsMaster();
    void SetTitlePart();
    void SetGridFromOneStockData(int row, typGoodsMasterData* record);
    // The record a data row refers to; null for the title row or an empty row.
    const typGoodsMasterData* RecordOfRow(int row) const;
    // The grid's bitmaps held now (each photo cell's bitmap is freed after it is drawn).
    int HeldImageCount() const;

    void FormShow(QObject* Sender);
    void AddBtnClick(QObject* Sender);
    void EditBtnClick(QObject* Sender);
    void DeleteBtnClick(QObject* Sender);
    void SelectBtnClick(QObject* Sender);
    void SortSettingBtnClick(QObject* Sender);
    void GoodsMasterListSettingBtnClick(QObject* Sender);
    void ReflectSettingBtnClick(QObject* Sender);
    void CSVInputBtnClick(QObject* Sender);
    void CSVOutputBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void GoodsIDEditKeyPress(QObject* Sender, char16_t& Key);
    void StockGridCellAttr(int row, int col, StrPosX& posX, StrPosY& posY, std::int16_t& imgView, int& imgId);
    void StockGridColWidthsChanged(QObject* Sender);
    void StockGridMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void StockGridSort(int row1, int row2, int& result);

private:
    void BuildControls();
    // The selected data rows, first to last.
    std::vector<int> SelectedRows() const;
    void AppendRecord(const typGoodsMasterData& record);
    bool GridShown() const;

    // Records live here while rows refer to them; a deque keeps them in place as it grows.
    std::deque<typGoodsMasterData> list_;
    // The column definition shown in each grid column.
    std::vector<DFldStru> columns_;
    bool pickMode_ = false;
    // While the titles are built the grid's widths come from the settings.
    bool buildingTitles_ = false;
    // The grid row of the last press, so that a double click acts on the row under the mouse.
    int pressRow_ = -1;
    int sortCol_ = -1;
};

extern TGoodsMasterForm* GoodsMasterForm;

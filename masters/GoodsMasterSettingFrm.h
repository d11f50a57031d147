#pragma once
// The goods master list's settings: which columns it shows, in which order and how wide,
// the width of one column, and the three sort keys by which the master is loaded.
#include "model/FldDef.h"
#include "model/ProjectOptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QPoint>

#include <vector>

class THistoryListView;
class QTreeWidgetItem;

class TGoodsMasterDispItemEditForm : public TForm {
    Q_OBJECT
public:
    explicit TGoodsMasterDispItemEditForm(QWidget* parent = nullptr);

    TEdit* StdItemNameEdit = nullptr;
    TEdit* DispItemWidthEdit = nullptr;
    TButton* OkBtn = nullptr;
    TButton* CancelBtn = nullptr;
};

class TGoodsMasterListSettingForm : public TForm {
    Q_OBJECT
public:
    explicit TGoodsMasterListSettingForm(QWidget* parent = nullptr);

    TButton* UpBtn = nullptr;
    TButton* DownBtn = nullptr;
    TButton* EditBtn = nullptr;
    THistoryListView* StockListView = nullptr;
    TButton* OkBtn = nullptr;
    TButton* CancelBtn = nullptr;

    // The working copy of the 19 column definitions, in id order.
    const std::vector<DFldStru>& Entries() const { return entries_; }
    // The entry id shown in each list row, top to bottom.
    std::vector<int> RowOrder() const;
    // Selects the row showing entry `id`.
    void SelectEntry(int id);
    // The selected row's entry id, -1 when none.
    int SelectedEntry() const;
    // Toggles the shown flag of a row, as a click on its check image does.
    void ToggleShown(int row);

    void FormShow(QObject* Sender);
    void UpBtnClick(QObject* Sender);
    void DownBtnClick(QObject* Sender);
    void EditBtnClick(QObject* Sender);
    // A row dropped at a point of the list: swaps with the row there when dragged from the list.
    void StockListViewDragDrop(QObject* source, QPoint at);
    void OkBtnClick(QObject* Sender);

private:
    void DispOneItem(QTreeWidgetItem* item, const DFldStru& entry);
    void SortRows();
    void SwapRows(int row1, int row2);

    std::vector<DFldStru> entries_;
};

class TGoodsMasterSortSettingForm : public TForm {
    Q_OBJECT
public:
    explicit TGoodsMasterSortSettingForm(QWidget* parent = nullptr);

    TComboBox* CBox[3] = {};
    TRadioButton* RBtnAsc[3] = {};  // RBtn_00, RBtn_10, RBtn_20
    TRadioButton* RBtnDesc[3] = {}; // RBtn_01, RBtn_11, RBtn_21
    TButton* SettingBtn = nullptr;
    TButton* CancelBtn = nullptr;

    bool CallChangeRowSetting(SortStru* keys);
    void SettingBtnClick(QObject* Sender);
};

extern TGoodsMasterListSettingForm* GoodsMasterListSettingForm;
extern TGoodsMasterDispItemEditForm* GoodsMasterDispItemEditForm;
extern TGoodsMasterSortSettingForm* GoodsMasterSortSettingForm;

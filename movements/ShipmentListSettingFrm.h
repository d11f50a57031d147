#pragma once
// Lays out the columns of the warehousing/shipment history grids: which of the 28 columns
// are shown, in which order, under which name and how wide. Works on a copy of the column
// settings that only Ok stores.
#include "model/FldDef.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <memory>
#include <vector>

class QPainter;
class QStyleOptionViewItem;
class QTreeWidgetItem;
class THistoryListView;
class TShipDispItemEditForm;

class TShipmentListSettingForm : public TForm {
    Q_OBJECT
public:
    explicit TShipmentListSettingForm(QWidget* parent = nullptr);
    ~TShipmentListSettingForm() override;

    THistoryListView* StockListView = nullptr;
    TButton* UpBtn = nullptr;
    TButton* DownBtn = nullptr;
    TButton* EditBtn = nullptr;
    TButton* OkBtn = nullptr;
    TButton* CancelBtn = nullptr;

    void FormShow();
    void DispOneItem(QTreeWidgetItem* item, DFldStru* entry);
    // Items by their captions read as whole numbers, ascending (not a number counts as 0).
    static int StockListViewCompare(const QTreeWidgetItem* a, const QTreeWidgetItem* b);
    void StockListViewMouseDown(QPoint at);
    void UpBtnClick(QObject* Sender);
    void DownBtnClick(QObject* Sender);
    virtual void StockListViewDragDrop(QObject* source, QPoint at);
    void SwapItem(QTreeWidgetItem* a, QTreeWidgetItem* b);
    void EditBtnClick(QObject* Sender);
    void StockListViewDblClick();
    void EditItem(QTreeWidgetItem* item);
    virtual void OkBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void StockListViewCustomDrawItem(QPainter* painter, const QStyleOptionViewItem& option, const QTreeWidgetItem* item,
                                     int column) const;

    // The entry an item shows.
    static DFldStru* EntryOf(const QTreeWidgetItem* item);

protected:
    // A dialog of the same kind over another list's columns: their settings, their
    // installation defaults and their number.
    TShipmentListSettingForm(std::vector<DFldStru>& sets, const DFldStru* master, int count, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QTreeWidgetItem* Selected() const;
    // The dialog that edits one column's name and width.
    virtual TShipDispItemEditForm& EditForm();

    // The copy the dialog works on; only OK stores it.
    std::vector<DFldStru> work_;

private:
    std::vector<DFldStru>& sets_;
    const DFldStru* master_;
    int count_;
    std::unique_ptr<TShipDispItemEditForm> ownEditForm_;
};

// Created once by the program; null until then.
extern TShipmentListSettingForm* ShipmentListSettingForm;

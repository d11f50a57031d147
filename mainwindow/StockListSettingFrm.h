#pragma once
// The stock list's columns (shown, order, name, width), its row heights and whether a folder
// lists its child folders' stock: the history columns' dialog over the stock list's columns,
// with the heights and the folder choice beside them.
#include "movements/ShipDispItemEditFrm.h"
#include "movements/ShipmentListSettingFrm.h"

#include <memory>

// Edits one stock column's display name (at most the 50 characters stored) and width.
class TDispItemEditForm : public TShipDispItemEditForm {
    Q_OBJECT
public:
    explicit TDispItemEditForm(QWidget* parent = nullptr);
    void OkBtnClick(QObject* Sender) override;
};

class TStockListSettingForm : public TShipmentListSettingForm {
    Q_OBJECT
public:
    explicit TStockListSettingForm(QWidget* parent = nullptr);

    TEdit* PhotoRowHeightEdit = nullptr;
    TEdit* RowHeightEdit = nullptr;
    TEdit* TitleRowHeightEdit = nullptr;
    TRadioButton* SelectFolderRBtn = nullptr;
    TRadioButton* WithChildFolderRBtn = nullptr;

    void FormShow(QObject* Sender);
    // Leaving a height edit: outside 5 to 512 a box and the focus back. False when refused.
    bool PhotoRowHeightEditExit(QObject* Sender);
    // Moves the selected row in front of the row dropped on (to the end below the last).
    void StockListViewDragDrop(QObject* source, QPoint at) override;
    void OkBtnClick(QObject* Sender) override;

protected:
    TShipDispItemEditForm& EditForm() override;

private:
    std::unique_ptr<TDispItemEditForm> ownEditForm_;
};

extern TStockListSettingForm* StockListSettingForm;
extern TDispItemEditForm* DispItemEditForm;

#pragma once
// The five small master dialogs (storage places, persons in charge, shipment destinations,
// units, suppliers): one family with one layout and one road, told apart by their texts,
// their master and the candidate lists they refresh after saving.
#include "model/masters/SmallMasters.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/StdCtrls.h"

#include <vector>

struct RateStru;

// What tells one dialog from the others.
struct SmallMasterKind {
    const char16_t* ObjectName;
    const char16_t* Caption;
    const char16_t* GroupCaption;
    const char16_t* AddMessage;
    const char16_t* AddLabel;
    const char16_t* AddCaption;
    const char16_t* EditMessage;
    const char16_t* EditLabel;
    const char16_t* EditCaption;
    const char16_t* SaveQuestion;
    const char16_t* CheckCaption; // null: no check box
    bool RateStru::*Option;       // the check box's option
    bool OptionSavedAtOnce;       // the options are written when saving
    // The master's rows read from the table (the vector follows), and the save of the
    // dialog's list over the rows it showed.
    bool (*Read)(std::vector<SmallMasterRow>& shown);
    bool (*Write)(const std::vector<SmallMasterRow>& shown, const std::vector<SmallMasterItem>& items);
    bool RefreshesStockPlaces;    // else the person, supplier, unit and destination lists
};

class TSmallMasterForm : public TForm {
    Q_OBJECT
public:
    TSmallMasterForm(const SmallMasterKind& kind, QWidget* parent);

    TGroupBox* GroupBox = nullptr;
    TButton* UpBtn = nullptr;
    TButton* DownBtn = nullptr;
    TButton* EditBtn = nullptr;
    TListBox* ListBox = nullptr;
    TButton* AddBtn = nullptr;
    TButton* DeleteBtn = nullptr;
    TCheckBox* SettingChkBox = nullptr; // null where the dialog has none
    TButton* OkBtn = nullptr;
    TButton* CancelBtn = nullptr;

    // The list's texts, top to bottom.
    std::vector<UnicodeString> Items() const;

    void FormShow(QObject* Sender);
    void AddBtnClick(QObject* Sender);
    void EditBtnClick(QObject* Sender);
    void DeleteBtnClick(QObject* Sender);
    void UpBtnClick(QObject* Sender);
    void DownBtnClick(QObject* Sender);
    void OkBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);

private:
    void SwapItems(int a, int b);

    const SmallMasterKind& kind_;
    // The rows the list showed when the dialog was shown; each item of the list keeps the
    // index of the row it stands for, none when it was added here.
    std::vector<SmallMasterRow> shown_;
};

class TStockPlaceMasterForm : public TSmallMasterForm {
    Q_OBJECT
public:
    explicit TStockPlaceMasterForm(QWidget* parent = nullptr);
};
class TChargePersonMasterForm : public TSmallMasterForm {
    Q_OBJECT
public:
    explicit TChargePersonMasterForm(QWidget* parent = nullptr);
};
class TDelivShipmentNameMasterForm : public TSmallMasterForm {
    Q_OBJECT
public:
    explicit TDelivShipmentNameMasterForm(QWidget* parent = nullptr);
};
class TUnitMasterForm : public TSmallMasterForm {
    Q_OBJECT
public:
    explicit TUnitMasterForm(QWidget* parent = nullptr);
};
class TSupplierMasterForm : public TSmallMasterForm {
    Q_OBJECT
public:
    explicit TSupplierMasterForm(QWidget* parent = nullptr);
};

extern TStockPlaceMasterForm* StockPlaceMasterForm;
extern TChargePersonMasterForm* ChargePersonMasterForm;
extern TDelivShipmentNameMasterForm* DelivShipmentNameMasterForm;
extern TUnitMasterForm* UnitMasterForm;
extern TSupplierMasterForm* SupplierMasterForm;

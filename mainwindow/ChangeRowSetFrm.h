#pragma once
// The sort setting of the stock list: first, optionally, by stock count minus order point,
// then by up to three columns, each ascending or descending.
#include "model/ProjectOptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TChangeRowSetForm : public TForm {
    Q_OBJECT
public:
    explicit TChangeRowSetForm(QWidget* parent = nullptr);

    TGroupBox* LVGroup = nullptr;
    TRadioButton* RBtn_LV0 = nullptr;
    TRadioButton* RBtn_LV1 = nullptr;
    TRadioButton* RBtn_LV2 = nullptr;
    // Key j: its list of columns ("(なし)" first) and its ascending and descending buttons.
    TComboBox* CBox[3] = {};
    TRadioButton* RBtnAsc[3] = {};
    TRadioButton* RBtnDesc[3] = {};
    TButton* SettingBtn = nullptr;
    TButton* CancelBtn = nullptr;

    // Fills the dialog from the keys and the project's LV_SORT_VECT and shows it; on "設定"
    // writes the choice back and returns true, else leaves the keys as they were.
    bool CallChangeRowSetting(SortStru* sort);
    void SettingBtnClick(QObject* Sender);

private:
    // The column entry of key j's selection, -1 for "(なし)" or none.
    int ChosenEntry(int key) const;
};

extern TChangeRowSetForm* ChangeRowSetForm;

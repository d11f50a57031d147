#pragma once
// The detailed search dialog.
#include "platform/vcl/Forms.h"

class TSearchForm : public TForm {
    Q_OBJECT
public:
    explicit TSearchForm(QWidget* parent = nullptr);

    // Candidate lists of the master inputs, refilled when a project loads and after a
    // master dialog's OK.
    void SetStockPlaceList();
    void SetMasterData();
    // Shows Srchs again when the dialog is showing or `force` is set; the folder panel calls
    // it after each change of folder.
    void UpdateSrchCondDisp(bool force);
};

extern TSearchForm* SearchForm;

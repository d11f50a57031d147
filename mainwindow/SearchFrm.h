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
};

extern TSearchForm* SearchForm;

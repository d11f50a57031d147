#pragma once
// The summary window (ABC analysis, month and day summaries), shown modally from the main
// window.
#include "foundation/PendingForm.h"

class TSummaryForm : public TPendingForm {
    Q_OBJECT
public:
    explicit TSummaryForm(QWidget* parent = nullptr);
};

extern TSummaryForm* SummaryForm;

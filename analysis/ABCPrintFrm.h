#pragma once
// The summary table print dialog, so far its frame: the summary window hands it the year
// and month of the shown month or day summary before showing it.
#include "foundation/PendingForm.h"

class TABCPrintForm : public TPendingForm {
    Q_OBJECT
public:
    explicit TABCPrintForm(QWidget* parent = nullptr);

    // The year of the shown month or day summary, and the month of the shown day summary.
    int SummaryYear = 0;
    int SummaryMonth = 0;
};

extern TABCPrintForm* ABCPrintForm;

#include "analysis/SummaryFrm.h"

using namespace Qt::StringLiterals;

TSummaryForm* SummaryForm = nullptr;

TSummaryForm::TSummaryForm(QWidget* parent) : TPendingForm(u"SummaryForm"_s, u"集計表"_s, parent) {}

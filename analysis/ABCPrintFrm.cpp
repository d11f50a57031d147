/*
 * Gives the print dialog's frame its name and caption; all other behaviour comes from
 * TPendingForm.
 */
#include "analysis/ABCPrintFrm.h"

using namespace Qt::StringLiterals;

TABCPrintForm* ABCPrintForm = nullptr;

TABCPrintForm::TABCPrintForm(QWidget* parent) : TPendingForm(u"ABCPrintForm"_s, u"集計表印刷"_s, parent) {}

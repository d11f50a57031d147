/*
 * Defines the company information form, handing its name and caption to TPendingForm.
 */
#include "printing/PrintForms.h"

using namespace Qt::StringLiterals;

TCompanyInfoForm* CompanyInfoForm = nullptr;

TCompanyInfoForm::TCompanyInfoForm(QWidget* parent) : TPendingForm(u"CompanyInfoForm"_s, u"自社情報"_s, parent) {}

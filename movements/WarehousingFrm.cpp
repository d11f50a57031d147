#include "movements/WarehousingFrm.h"

TWarehousingForm* WarehousingForm = nullptr;

TWarehousingForm::TWarehousingForm(QWidget* parent) : TForm(parent) {}

void TWarehousingForm::SetStockPlaceList() {}

void TWarehousingForm::SetMasterData() {}

void TWarehousingForm::StockReferenceManagement(const UnicodeString&) {}

void TWarehousingForm::UndispStockInf() {}

void TWarehousingForm::CancelBtnClick(QObject*) {}

void TWarehousingForm::CallWarehousingManage() {}

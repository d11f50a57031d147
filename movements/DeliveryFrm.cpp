#include "movements/DeliveryFrm.h"

TDeliveryForm* DeliveryForm = nullptr;

TDeliveryForm::TDeliveryForm(QWidget* parent) : TForm(parent) {}

void TDeliveryForm::SetMasterData() {}

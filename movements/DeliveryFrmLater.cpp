// Commands of the shipment window that later work fills in: changing and cancelling
// shipment rows, returning warehoused goods, the destination look-ups, map, mail, bills
// and the sales-day buttons. Until then their buttons exist, are shown and enabled by the
// window's modes and rows, and do nothing.
#include "movements/DeliveryFrm.h"

void TDeliveryForm::ShipmentChangeBtnClick(QObject*) {}

void TDeliveryForm::ShipmentCancelBtnClick(QObject*) {}

void TDeliveryForm::cancelDivideBtnClick(QObject*) {}

void TDeliveryForm::WarehousingReturnBtnClick(QObject*) {}

void TDeliveryForm::BillMenuClick(QObject*) {}

void TDeliveryForm::SalesDayRefBtnClick(QObject*) {}

void TDeliveryForm::ZipToAddressBtnClick(QObject*) {}

void TDeliveryForm::MapBtnClick(QObject*) {}

void TDeliveryForm::MailBtnClick(QObject*) {}

void TDeliveryForm::NextSalesDayBtnClick(QObject*) {}

void TDeliveryForm::PrevSalesDayBtnClick(QObject*) {}

// Shipping several rows at once and returning warehoused goods come later: until then
// they write nothing and answer so.
bool TDeliveryForm::AutomaticShipmentManagements(const std::vector<UnicodeString>&)
{
    return false;
}

bool TDeliveryForm::WareHousingReturn(const UnicodeString&)
{
    return false;
}

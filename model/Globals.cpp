#include "model/Globals.h"

ClsAnkenData* SelectAnken = nullptr;

int Err_GetSaveImageRefPath = 0;

std::vector<typStockPlaceMaster> StockPlaceMaster;
std::vector<typChargePersonMaster> ChargePersonMaster;
std::vector<typShipmentNameMaster> ShipmentNameMaster;
std::vector<typUnitNameMaster> UnitNameMaster;
std::vector<typSupplierMaster> SupplierMaster;
ClsSalesDataList Sales;
std::set<UnicodeString> InventoryList;
typSummaryOption SummaryOption;

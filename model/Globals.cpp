/*
 * Defines the shared objects that the other units reach through their extern declarations, so each
 * has storage in exactly one place. Lists and maps start empty and the two raw pointers start
 * null.
 */
#include "model/Globals.h"

std::vector<ClsAnkenData> AnkenList;
// Points into AnkenList, as SelectFolderSet does into FolderSetList: neither owns its record, so
// clearing or refilling the list leaves the pointer dangling until it is set again.
ClsAnkenData* SelectAnken = nullptr;

int Err_GetSaveImageRefPath = 0;

std::vector<typStockPlaceMaster> StockPlaceMaster;
std::vector<typChargePersonMaster> ChargePersonMaster;
std::vector<typShipmentNameMaster> ShipmentNameMaster;
std::vector<typUnitNameMaster> UnitNameMaster;
std::vector<typSupplierMaster> SupplierMaster;
ClsStockDataList Stock;
ClsShipSummaryList AllSSList;
ClsWareSummaryList AllWSList;
ClsSalesDataList Sales;
std::set<UnicodeString> InventoryList;
typSummaryOption SummaryOption;

SortStru SortStockList;
SortStru SortGoodsMasterList;
GridSortStru GridSortStockList;
GridSortStru GridSortWarehousingShipmentList;
GridSortStru GridSortDeliveryShipmentList;
GridSortStru GridSortGoodsMasterList;
GridSortStru GridWarehousingShipmentList;
RateStru RateInf;
ColorStru ColorInf;

std::vector<ClsFolderSetData> FolderSetList;
ClsFolderSetData* SelectFolderSet = nullptr;
std::vector<ClsStockFolderData> StockFolderList;
ClsFolderSelection SelectStockFolder;

ClsSrchCond Srchs;
UnicodeString SrchsReadFailure;

std::map<UnicodeString, typInputTarget> InputTargetMap;
ClsInputDataList Inpts;

UnicodeString LogTempFile;

std::map<AnsiString, typZip> ZipList;

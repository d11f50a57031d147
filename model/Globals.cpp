#include "model/Globals.h"

ClsAnkenData* SelectAnken = nullptr;

SortStru SortStockList;
SortStru SortGoodsMasterList;
GridSortStru GridSortStockList;
GridSortStru GridSortWarehousingShipmentList;
GridSortStru GridSortDeliveryShipmentList;
GridSortStru GridSortGoodsMasterList;
RateStru RateInf;
ColorStru ColorInf;

std::vector<ClsFolderSetData> FolderSetList;
ClsFolderSetData* SelectFolderSet = nullptr;

std::map<UnicodeString, typInputTarget> InputTargetMap;
ClsInputDataList Inpts;

UnicodeString LogTempFile;

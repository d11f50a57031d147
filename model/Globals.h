#pragma once
// The program's shared state, declared in one place so that what is shared is seen at once.
#include "model/AnkenData.h"
#include "model/FolderSelection.h"
#include "model/FolderSetData.h"
#include "model/InputData.h"
#include "model/InputTarget.h"
#include "model/ProjectOptions.h"
#include "model/SalesData.h"
#include "model/SrchCond.h"
#include "model/StockData.h"
#include "model/StockSummary.h"
#include "model/analysis/SummaryOption.h"
#include "model/masters/SmallMasterTypes.h"
#include "platform/vcl/UnicodeString.h"

#include <map>
#include <set>
#include <vector>

// Every registered project, rebuilt whenever the project list is refilled and when a
// project loads; pointers into it hold only until the next rebuild.
extern std::vector<ClsAnkenData> AnkenList;
// The record of the open project: set before any window of a project opens, and kept until
// the next project opens.
extern ClsAnkenData* SelectAnken;

// Why the last new image reference could not be given (0: it could): 1 no image folder,
// 2 an image folder without numbered folders, 3 the next numbered folder could not be
// made, 5 the folder refused the new file, 6 the folder was gone (Tavrel::SaveImageRefError).
extern int Err_GetSaveImageRefPath;

// The five small masters of the open project, each in rank order.
extern std::vector<typStockPlaceMaster> StockPlaceMaster;
extern std::vector<typChargePersonMaster> ChargePersonMaster;
extern std::vector<typShipmentNameMaster> ShipmentNameMaster;
extern std::vector<typUnitNameMaster> UnitNameMaster;
extern std::vector<typSupplierMaster> SupplierMaster;
// The stock list of the main window: its records are the stock grid's rows.
extern ClsStockDataList Stock;
// The summary sums the stock list is shown with.
extern ClsShipSummaryList AllSSList;
extern ClsWareSummaryList AllWSList;

// The shipment list through which the movement commands add and change shipment rows.
extern ClsSalesDataList Sales;

// The goods numbers that have a stocktaking row, filled when a project opens.
extern std::set<UnicodeString> InventoryList;

// The summary window's options.
extern typSummaryOption SummaryOption;

// The per-project options, empty until a project is loaded (Tavrel::GetTVCondtion).
extern SortStru SortStockList;
extern SortStru SortGoodsMasterList;
extern GridSortStru GridSortStockList;
extern GridSortStru GridSortWarehousingShipmentList;
extern GridSortStru GridSortDeliveryShipmentList;
extern GridSortStru GridSortGoodsMasterList;
// The summary window's warehousing/shipment list: kept for the run, never stored.
extern GridSortStru GridWarehousingShipmentList;
extern RateStru RateInf;
extern ColorStru ColorInf;

// The folder sets of the open project in their order, and the selected one (an entry of
// the list, or null).
extern std::vector<ClsFolderSetData> FolderSetList;
extern ClsFolderSetData* SelectFolderSet;
// The selected set's folders: the root (ID 0), the stored folders in RANK order, the trash
// box (ID 999999), then folders created since the last load; and the selected folder.
extern std::vector<ClsStockFolderData> StockFolderList;
extern ClsFolderSelection SelectStockFolder;

// The current search condition, from which the stock list is built.
extern ClsSrchCond Srchs;
// Why Srchs holds an empty condition in place of its stored one: the engine's reason when
// the last read of a condition failed; empty once a read or a save of Srchs worked.
extern UnicodeString SrchsReadFailure;

// The input targets of the open project by form and control, and its remembered inputs.
extern std::map<UnicodeString, typInputTarget> InputTargetMap;
extern ClsInputDataList Inpts;

// One entry of the zip-code table: the code as read, prefecture, city and town.
struct typZip {
    UnicodeString ZipCode;
    UnicodeString Prefecture;
    UnicodeString City;
    UnicodeString Town;
};
// The zip-code table by the code as written in zip.csv (CP932), refilled by every load.
extern std::map<AnsiString, typZip> ZipList;

// The full path of the current run log; empty until a project has been opened.
extern UnicodeString LogTempFile;

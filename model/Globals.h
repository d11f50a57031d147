#pragma once
// The program's shared state, declared in one place so that what is shared is seen at once.
#include "model/AnkenData.h"
#include "model/FolderSetData.h"
#include "model/InputData.h"
#include "model/InputTarget.h"
#include "model/ProjectOptions.h"

#include <map>
#include <vector>

// The record of the open project: set before any window of a project opens, and kept until
// the next project opens.
extern ClsAnkenData* SelectAnken;

// The per-project options, empty until a project is loaded (Tavrel::GetTVCondtion).
extern SortStru SortStockList;
extern SortStru SortGoodsMasterList;
extern GridSortStru GridSortStockList;
extern GridSortStru GridSortWarehousingShipmentList;
extern GridSortStru GridSortDeliveryShipmentList;
extern GridSortStru GridSortGoodsMasterList;
extern RateStru RateInf;
extern ColorStru ColorInf;

// The folder sets of the open project in their order, and the selected one (an entry of
// the list, or null).
extern std::vector<ClsFolderSetData> FolderSetList;
extern ClsFolderSetData* SelectFolderSet;

// The input targets of the open project by form and control, and its remembered inputs.
extern std::map<UnicodeString, typInputTarget> InputTargetMap;
extern ClsInputDataList Inpts;

// The full path of the current run log; empty until a project has been opened.
extern UnicodeString LogTempFile;

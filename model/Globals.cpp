#include "model/Globals.h"

ClsAnkenData* SelectAnken = nullptr;
ClsSalesDataList Sales;
std::set<UnicodeString> InventoryList;
typSummaryOption SummaryOption;

#pragma once
// The program's shared state, declared in one place so that what is shared is seen at once.
#include "model/AnkenData.h"
#include "model/SalesData.h"
#include "model/analysis/SummaryOption.h"
#include "platform/vcl/UnicodeString.h"

#include <set>

// The record of the open project: set before any window of a project opens, and kept until
// the next project opens.
extern ClsAnkenData* SelectAnken;

// The shipment list through which the movement commands add and change shipment rows.
extern ClsSalesDataList Sales;

// The goods numbers that have a stocktaking row, filled when a project opens.
extern std::set<UnicodeString> InventoryList;

// The summary window's options.
extern typSummaryOption SummaryOption;

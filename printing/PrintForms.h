#pragma once
// The print dialogs the main window opens: the stock list, the stocktaking list, the item
// tags and the company information, each a form of its own.
#include "printing/CompanyInfoFrm.h"
#include "printing/InventoryListPrintFrm.h"
#include "printing/ItemDisplayPrintFrm.h"
#include "printing/StockListPrintFrm.h"

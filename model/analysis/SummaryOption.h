#pragma once
// The summary window's choices, kept per project in the project's section of the settings
// store, and the Pareto window's place and chart options, kept in STANDARD.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

// One record for the whole run. Until the window first reads it, it holds the stored
// defaults (not zeros), so the movement forms' histories start with the whole project; the
// years and the day summary's month are only meaningful once read.
struct typSummaryOption {
    int SummaryKind = 3;               // 0 ABC analysis, 1 month, 2 day, 3 warehousing/shipment list
    int ABCItem = 0;                   // ABC measure 0..6
    bool IsABCWhole = false;           // true: the whole project; false: the selected folder
    bool IsABCDayRange = false;
    UnicodeString ABCStartDay;
    UnicodeString ABCEndDay;
    nsLong AGroupRatio = 80;           // upper cumulative percent of group A; unset stores 0
    nsLong BGroupRatio = 90;
    // Stored as "SUMMARYOPT_WSHFOLDER": true, the warehousing/shipment list covers the
    // whole project (案件全体); false, the folder selected in the folder panel.
    bool IsWSHWhole = true;
    int WSHDataType = 0;               // 0 warehousing and shipment, 1 warehousing, 2 shipment
    bool IsWSHDayRange = false;
    UnicodeString WSHStartDay;
    UnicodeString WSHEndDay;
    UnicodeString WSHGoodsTurn;
    UnicodeString WSHTradeName;
    UnicodeString WSHSupplierName;
    UnicodeString WSHShipmentName;
    int MonthSummaryYear = 0;
    int MonthSummaryMonth = 0;         // start month, 0 = January
    int CutoffDate = 0;                // 0 month end; n (1..27) cut-off on day n + 1
    bool IsMonthSummaryWhole = false;
    int DaySummaryYear = 0;
    int DaySummaryMonth = 0;           // 1..12
    bool IsDaySummaryWhole = false;
};

namespace Tavrel {

// Reads the open project's values into SummaryOption, each absent one as its default (the
// current year and month by the program's clock). Always true.
[[nodiscard]] bool GetSummaryOption();
// Writes into the open project's section the values of SummaryOption that changed since
// GetSummaryOption read them (or the last save wrote them), in one change onto what the store
// holds: another copy's values of the others stay.
void SaveSummaryOption();

} // namespace Tavrel

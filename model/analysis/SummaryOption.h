#pragma once
// The summary window's option record, as far as the model's loaders read it.
struct typSummaryOption {
    // Stored as "SUMMARYOPT_WSHFOLDER": true, the warehousing/shipment list covers the
    // whole project (案件全体); false, the folder selected in the folder panel.
    bool IsWSHWhole = true;
};

// The shipment dialog's import: the linked rows handed to the model's run.
#include "exchange/ImportForms.h"

#include "model/exchange/SheetCells.h"
#include "model/exchange/ShipmentImport.h"

using namespace Qt::StringLiterals;

bool TDelivImportForm::RunImport(const std::vector<const ImportTarget*>& links)
{
    Tavrel::ShipmentImportRequest request;
    for (const ImportTarget* target : links)
        request.Links.push_back({target->FromHistory, target->Def.FieldID, target->LinkedColumn});
    request.Rows = &PreviewRows();
    // The rows are named by their line in the file: the first is the heading's when it names
    // the columns.
    request.FirstLine = FirstRowItemNameChkBox->Checked() ? 2 : 1;
    request.GridRowCount = 2 + static_cast<int>(PreviewRows().size());
    request.CancelRequested = [this] { return CancelRequest; };
    request.Progress = [this](int position) { ShowProgress(position); };

    return RunAndTellEnd({u"出庫データ", u"出庫情報", false}, [&request] {
        const Tavrel::ShipmentImportResult result = Tavrel::ImportShipmentRows(request);
        return RunEnd{.Rows = result, .Note = Tavrel::TodayDatedNote(u"販売日"_s, result.TodayDatedLines)};
    });
}

// The shipment dialog's import: the linked rows handed to the model's run.
#include "exchange/ImportForms.h"

#include "model/exchange/ShipmentImport.h"

bool TDelivImportForm::RunImport(const std::vector<const ImportTarget*>& links)
{
    Tavrel::ShipmentImportRequest request;
    for (const ImportTarget* target : links)
        request.Links.push_back({target->FromHistory, target->Def.FieldID, target->LinkedColumn});
    request.Rows = &PreviewRows();
    request.GridRowCount = 2 + static_cast<int>(PreviewRows().size());
    request.CancelRequested = [this] { return CancelRequest; };
    request.Progress = [this](int position) { ShowProgress(position); };

    return RunAndTellEnd({u"出庫データ", u"出庫情報", false},
                         [&request] { return RunEnd{.Rows = Tavrel::ImportShipmentRows(request)}; });
}

// The shipment dialog's import: the linked rows handed to the model's run, with the progress
// bar, the cancel button and the boxes of its ends.
#include "exchange/ImportForms.h"

#include "foundation/nsLib.h"
#include "model/MainListLinks.h"
#include "model/exchange/ShipmentImport.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Format.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

bool TDelivImportForm::RunImport(const std::vector<const ImportTarget*>& links)
{
    Tavrel::ShipmentImportRequest request;
    for (const ImportTarget* target : links)
        request.Links.push_back({target->FromHistory, target->Def.FieldID, target->LinkedColumn});
    request.Rows = &PreviewRows();
    request.GridRowCount = 2 + static_cast<int>(PreviewRows().size());
    request.CancelRequested = [this] { return CancelRequest; };
    request.Progress = [this](int position) { ShowProgress(position); };

    ProgressBar->SetPosition(0);
    ProgressBar->setVisible(true);
    // An exception goes on to the exception box with the dialog ready for another try.
    auto ready = qScopeGuard([this] {
        ProgressBar->setVisible(false);
        OkBtn->setEnabled(true);
    });
    const Tavrel::ShipmentImportResult result = Tavrel::ImportShipmentRows(request);
    if (result.Outcome != Tavrel::ShipmentImportResult::End::Committed) {
        Tavrel::DispLatestInfo(true, false);
        if (result.Outcome == Tavrel::ShipmentImportResult::End::Cancelled) {
            CancelRequest = false;
            nsLib::ErrMsgBox(this, u"出庫データ取り込みはユーザによって中断されました。\n出庫情報に変更はありません。");
        } else {
            nsLib::FailureMsgBox(this, u"出庫データの取り込みに失敗しました。\n出庫情報に変更はありません。", result.Error);
        }
        return false;
    }
    Tavrel::DispLatestInfo(false, false);
    ShowProgress(100);
    ready.dismiss();
    OkBtn->setEnabled(true);
    UnicodeString text = u"CSVファイルから出庫データの取り込みが終了しました。"_s;
    if (result.Skipped > 0) {
        text += vcl::Format(u"\n取り込めなかった行が%d件あります。", result.Skipped);
        if (!result.SkippedGoods.empty())
            text += u"\n品番: "_s + QStringList(result.SkippedGoods.begin(), result.SkippedGoods.end()).join(u", "_s);
    }
    nsLib::InfMsgBox(this, u"%s", text);
    return true;
}

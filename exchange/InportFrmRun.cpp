// The stock dialog's import: the linked rows handed to the model's run, with the progress
// bar, the cancel button and the boxes of its ends.
#include "exchange/ImportForms.h"

#include "foundation/ListMsgBox.h"
#include "foundation/nsLib.h"
#include "model/FolderSelection.h"
#include "model/Globals.h"
#include "model/MainListLinks.h"
#include "model/exchange/StockImport.h"
#include "model/imaging/PhotoIntake.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Format.h"

using namespace Qt::StringLiterals;

bool TInportForm::RunImport(const std::vector<const ImportTarget*>& links)
{
    Tavrel::StockImportRequest request;
    for (const ImportTarget* target : links)
        request.Links.push_back({target->Def.FieldID, target->Def.GetFieldName(), target->LinkedColumn});
    request.Rows = &PreviewRows();
    // The rows are named by their line in the file (or the paste): the first is the heading's
    // when the first row names the columns.
    request.FirstLine = FirstRowItemNameChkBox->Checked() ? 2 : 1;
    request.GridRowCount = 2 + static_cast<int>(PreviewRows().size());
    // A paste has no folder of its own: its photo cells are stored as written.
    request.PhotoFolder = IsPasteMode ? UnicodeString() : ImportFileDir;
    request.FolderID = SelectStockFolder.ID();
    request.History = &WareHistList;
    request.CancelRequested = [this] { return CancelRequest; };
    request.Progress = [this](int position) { ShowProgress(position); };

    ProgressBar->SetPosition(0);
    ProgressBar->setVisible(true);
    const Tavrel::StockImportResult result = Tavrel::ImportStockRows(request);
    if (result.Outcome != Tavrel::StockImportResult::End::Committed) {
        ProgressBar->setVisible(false);
        Tavrel::DispLatestInfo(true, false);
        OkBtn->setEnabled(true);
        if (result.Outcome == Tavrel::StockImportResult::End::Cancelled) {
            CancelRequest = false;
            nsLib::ErrMsgBox(this, u"在庫データ取り込みはユーザによって中断されました。\n在庫情報に変更はありません。");
        } else {
            nsLib::FailureMsgBox(this, u"在庫データの取り込みに失敗しました。\n在庫情報に変更はありません。", result.Error);
        }
        return false;
    }
    Tavrel::DispLatestInfo(true, false);
    ShowProgress(100);
    Tavrel::DispLatestInfo(false, false);
    OkBtn->setEnabled(true);
    if (!result.PhotoProblems.empty())
        nsLib::ErrMsgBox(this, u"%s", Tavrel::PhotoProblemsText(result.PhotoProblems));
    UnicodeString text = u"CSVファイルから在庫データの取り込みが終了しました。"_s;
    if (result.Skipped == 0) {
        nsLib::InfMsgBox(this, u"%s", text);
        return true;
    }
    text += vcl::Format(u"\n取り込めなかった行が%d件あります。", result.Skipped);
    if (!result.SkippedGoods.empty())
        text += u"\n品番: "_s + QStringList(result.SkippedGoods.begin(), result.SkippedGoods.end()).join(u", "_s);
    text += u"\n行ごとの理由は「詳細を表示」から確かめ、コピーできます。"_s;
    // The engine's reason (its message and statement) on the row's line.
    nsLib::InfListMsgBox(this, text, Tavrel::RefusalLines(result.Refused));
    return true;
}

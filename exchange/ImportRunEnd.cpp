// The end of an import dialog's run, alike for every dialog that runs with progress: the
// progress bar around the model's run, the list shown again, and the boxes that tell the end.
#include "exchange/ImportForms.h"

#include "foundation/ListMsgBox.h"
#include "foundation/nsLib.h"
#include "model/MainListLinks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Format.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

bool TImportLinkForm::RunAndTellEnd(const RunWords& words, const std::function<RunEnd()>& run)
{
    ProgressBar->SetPosition(0);
    ProgressBar->setVisible(true);
    // An exception goes on to the exception box with the dialog ready for another try.
    auto ready = qScopeGuard([this] {
        ProgressBar->setVisible(false);
        OkBtn->setEnabled(true);
    });
    const RunEnd end = run();
    const Tavrel::ImportRowsEnd& rows = end.Rows;
    if (rows.Outcome != Tavrel::ImportRowsEnd::End::Committed) {
        ready.dismiss();
        ProgressBar->setVisible(false);
        Tavrel::DispLatestInfo(true, false);
        OkBtn->setEnabled(true);
        if (rows.Outcome == Tavrel::ImportRowsEnd::End::Cancelled) {
            CancelRequest = false;
            nsLib::ErrMsgBox(this, u"%s取り込みはユーザによって中断されました。\n%sに変更はありません。",
                             QStringView(words.Data), QStringView(words.Changed));
        } else {
            nsLib::FailureMsgBox(this,
                                 vcl::Format(u"%sの取り込みに失敗しました。\n%sに変更はありません。", QStringView(words.Data),
                                             QStringView(words.Changed)),
                                 rows.Error);
        }
        return false;
    }
    ready.dismiss();
    if (words.ReloadSums)
        Tavrel::DispLatestInfo(true, false);
    ShowProgress(100);
    Tavrel::DispLatestInfo(false, false);
    OkBtn->setEnabled(true);
    if (!end.Problems.isEmpty())
        nsLib::ErrMsgBox(this, u"%s", end.Problems);
    UnicodeString text = vcl::Format(u"CSVファイルから%sの取り込みが終了しました。", QStringView(words.Data));
    if (!end.Note.isEmpty())
        text += u'\n' + end.Note;
    if (rows.Skipped > 0) {
        text += vcl::Format(u"\n取り込めなかった行が%d件あります。", rows.Skipped);
        if (!rows.SkippedGoods.empty())
            text += u"\n品番: "_s + QStringList(rows.SkippedGoods.begin(), rows.SkippedGoods.end()).join(u", "_s);
        if (!end.SkippedNote.isEmpty())
            text += u'\n' + end.SkippedNote;
        if (end.HasRowReasons) {
            text += u"\n行ごとの理由は「詳細を表示」から確かめ、コピーできます。"_s;
            // The engine's reason (its message and statement) on the row's line.
            nsLib::InfListMsgBox(this, text, end.RowReasons);
            return true;
        }
    }
    nsLib::InfMsgBox(this, u"%s", text);
    return true;
}

// The stock dialog's import: the linked rows handed to the model's run; a photo that could
// not be taken in and the reason of each skipped row come with the end boxes.
#include "exchange/ImportForms.h"

#include "model/FolderSelection.h"
#include "model/Globals.h"
#include "model/StockFolderList.h"
#include "model/exchange/SheetCells.h"
#include "model/exchange/StockImport.h"
#include "model/imaging/PhotoIntake.h"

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
    // A paste has no folder of its own: its photo cells name references of the image store.
    request.PhotoFolder = IsPasteMode ? UnicodeString() : ImportFileDir;
    request.FolderID = SelectStockFolder.ID();
    request.History = &WareHistList;
    request.CancelRequested = [this] { return CancelRequest; };
    request.Progress = [this](int position) { ShowProgress(position); };

    const bool ran = RunAndTellEnd({u"在庫データ", u"在庫情報", true}, [&request] {
        const Tavrel::StockImportResult result = Tavrel::ImportStockRows(request);
        return RunEnd{.Rows = result,
                      .Problems = result.PhotoProblems.empty() ? UnicodeString() : Tavrel::PhotoProblemsText(result.PhotoProblems),
                      .HasRowReasons = true,
                      .RowReasons = Tavrel::RefusalLines(result.Refused),
                      .Note = Tavrel::JoinedNotes({Tavrel::TodayDatedNote(u"仕入日"_s, result.TodayDatedLines),
                                                   Tavrel::PhotoKeptNote(result.PhotoKeptRows),
                                                   Tavrel::PhotoLessNote(result.PhotoLessRows)}),
                      .SkippedNote = Tavrel::SpellingClashNote(result.SpellingClashes)};
    });
    // New rows refused for a folder another copy deleted, each named with the reason in the end
    // box: the tree shows the folders stored.
    static_cast<void>(Tavrel::ShowStoredFoldersIfGone(request.FolderID));
    return ran;
}

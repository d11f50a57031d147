// What the summary window hands on: the shown grid as a CSV file and to the print dialog,
// and the list's date edits, read the same way whatever the user's locale.
#include "analysis/AnalysisLinks.h"
#include "analysis/SummaryFrm.h"

#include "foundation/KeyFilters.h"
#include "foundation/TextConversions.h"
#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/analysis/SummaryOption.h"
#include "model/exchange/CsvFile.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/VirtualKeys.h"

using namespace Qt::StringLiterals;

// ---- dates of the list

bool TSummaryForm::NormaliseDayEdit(TEdit* edit, bool keepText)
{
    // Nothing to check counts as valid: a null edit, which a failed cast in the handlers below
    // gives, and an empty one. Emptying a date and pressing Enter in it therefore still redraws
    // the list.
    if (!edit || edit->Text().isEmpty())
        return true;
    const QDate date = Tavrel::ConvertMovementDate(edit->Text());
    if (!date.isValid()) {
        nsLib::ErrMsgBox(this, u"日付の入力に誤りがあります");
        // Only the Enter handler keeps the bad text, so it can be corrected in place. The others
        // clear it, and since an empty edit passes, the user can then leave the field without a
        // second box.
        if (!keepText)
            edit->Clear();
        edit->SetFocus();
        return false;
    }
    // The text is rebuilt from the parsed year, month and day, so however the date was typed, the
    // edit ends up in the one form ConstructDateString gives.
    edit->SetText(Tavrel::ConstructDateString(date.year(), date.month(), date.day()));
    return true;
}

// False also when no date picker is linked in, so callers treat a missing picker like one that
// reports no choice and leave everything as it was.
bool TSummaryForm::PickDay(TEdit* edit)
{
    const Tavrel::AnalysisLinks& links = Tavrel::GetAnalysisLinks();
    return links.PickDate && links.PickDate(edit);
}

void TSummaryForm::DayEditExit(QObject* Sender)
{
    // The result can be dropped because leaving the field starts no redraw.
    static_cast<void>(NormaliseDayEdit(qobject_cast<TEdit*>(Sender), false)); // the box has told
}

void TSummaryForm::DayEditKeyPress(QObject* /*Sender*/, char16_t& Key)
{
    Key = Tavrel::checkDayKey(Key);
}

// Enter redraws the list only once the edit passes. Any other key returns at once, so half-typed
// dates are not judged while typing.
void TSummaryForm::WSHStartDayEditKeyDown(QObject* Sender, Word& Key, TShiftState /*Shift*/)
{
    if (Key != VK_RETURN)
        return;
    if (NormaliseDayEdit(qobject_cast<TEdit*>(Sender), true))
        DispWarehousingShipmentGrid(false);
}

// The ABC dates from the calendar: normalised, no new analysis.
void TSummaryForm::StartDayRefBtnClick(QObject* /*Sender*/)
{
    if (PickDay(StartDayEdit))
        static_cast<void>(NormaliseDayEdit(StartDayEdit, false)); // the box has told
}

void TSummaryForm::EndDayRefBtnClick(QObject* /*Sender*/)
{
    if (PickDay(EndDayEdit))
        static_cast<void>(NormaliseDayEdit(EndDayEdit, false)); // the box has told
}

void TSummaryForm::WSHStartDayRefBtnClick(QObject* /*Sender*/)
{
    // The order matters: the edit is normalised only after a pick, and the list is drawn only from
    // a date that passed.
    if (PickDay(WSHStartDayEdit) && NormaliseDayEdit(WSHStartDayEdit, false))
        DispWarehousingShipmentGrid(false);
}

void TSummaryForm::WSHEndDayRefBtnClick(QObject* /*Sender*/)
{
    if (PickDay(WSHEndDayEdit) && NormaliseDayEdit(WSHEndDayEdit, false))
        DispWarehousingShipmentGrid(false);
}

// Enter is turned into 0 so that the edit does not handle it as a typed character; other keys pass
// unchanged.
void TSummaryForm::TradeNameEditKeyPress(QObject* /*Sender*/, char16_t& Key)
{
    if (Key == u'\r')
        Key = 0;
}

void TSummaryForm::WSHGoodsTurnEditKeyDown(QObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    if (Key == VK_RETURN)
        DispWarehousingShipmentGrid(false);
}

// ---- CSV and print

UnicodeString TSummaryForm::SummaryGridCsv()
{
    // Builds the whole grid in memory, header row first, taking the cell texts as shown. Cells A
    // and B become "A","B" followed by CR LF, and the last row ends with a line break too.
    QString text;
    for (int row = 0; row < SummaryGrid->RowCount(); ++row) {
        for (int column = 0; column < SummaryGrid->ColCount(); ++column) {
            QString cell = SummaryGrid->GetCells(column, row);
            // The header's leading triangle is dropped, so △X is written as X. Only row 0 is
            // treated this way; a data cell starting with the same character keeps it.
            if (row == 0 && (cell.startsWith(u'△') || cell.startsWith(u'▽')))
                cell.remove(0, 1);
            if (column > 0)
                text += u',';
            text += u'"' + cell + u'"';
        }
        text += u"\r\n"_s;
    }
    return text;
}

void TSummaryForm::CSVOutBtnClick(QObject* /*Sender*/)
{
    // A hidden grid stands for no data, and is refused before the user is asked for a file name.
    if (SummaryGrid->isHidden()) {
        nsLib::ErrMsgBox(this, u"CSVファイル出力の対象となるデータが存在しません。");
        return;
    }
    shell::SaveFilePickRequest request;
    request.owner = this;
    request.filter = u"CSVファイル(*.csv)|*.csv"_s;
    request.defaultExtension = u"csv"_s;
    const std::optional<QString> chosen = shell::PickSaveFile(request);
    // No file chosen: leave quietly, with nothing written.
    if (!chosen)
        return;
    // Written whole or not at all: a failure keeps the earlier file of that name.
    const Tavrel::CsvFileEnd end =
        Tavrel::WriteCsvFile(*chosen, [this](const Tavrel::CsvAppend& append) { append(SummaryGridCsv()); });
    // Opening and writing are reported apart, since a bad path or missing rights call for another
    // remedy than a write that broke off. The success box is reached only when both flags are set.
    if (!end.Opened) {
        nsLib::FailureMsgBox(this,
                             vcl::Format(u"CSVファイル[%s]のオープンに失敗しました。正しくないパスかアクセス権が存在しない可能性があります。",
                                         *chosen),
                             end.Reason);
        return;
    }
    if (!end.Written) {
        nsLib::FailureMsgBox(this, vcl::Format(u"CSVファイル[%s]への書込みに失敗しました。", *chosen), end.Reason);
        return;
    }
    nsLib::InfMsgBox(this, u"CSVファイルへの出力が完了しました。エクセル等で読込んで使用してください。");
}

void TSummaryForm::PrintBtnClick(QObject* /*Sender*/)
{
    const auto& show = Tavrel::GetAnalysisLinks().ShowSummaryPrint;
    if (!show)
        return;
    // Zero tells the print side that a part does not apply. Kind 1 with 2024 passes 2024 and 0,
    // kind 2 with May 2024 passes 2024 and 5, and any other kind passes 0 and 0.
    int year = 0;
    int month = 0;
    if (SummaryOption.SummaryKind == 1) {
        year = SummaryOption.MonthSummaryYear;
    } else if (SummaryOption.SummaryKind == 2) {
        year = SummaryOption.DaySummaryYear;
        month = SummaryOption.DaySummaryMonth;
    }
    show(SummaryGrid, WSColumns, year, month);
}

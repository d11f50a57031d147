// The export dialogs' shared road, and the stock export.
#include "exchange/ExportFrm.h"

#include "foundation/nsLib.h"
#include "model/Globals.h"
#include "model/StockRowModel.h"
#include "model/imaging/ImagePaths.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/Wait.h"

using namespace Qt::StringLiterals;

TExportForm* ExportForm = nullptr;

TExportBaseForm::TExportBaseForm(const char16_t* caption, const char16_t* what, const char16_t* allRange,
                                 const char16_t* selRange, int width, int height, int left, QWidget* parent)
    : TForm(parent)
{
    SetCaption(QString::fromUtf16(caption));
    SetClientSize(width, height);
    // The range group and the buttons fill the width right of `left`; with a column list
    // (left > 8) they begin below its heading, which may run across.
    const int right = width - (left > 8 ? 8 : 2);
    // With width 509 and left 186 the group runs from 186 to 501 at top 26. With width 338 and
    // left 8 it runs from 2 to 336 at top 8, while the buttons still begin at 8.
    const int start = left > 8 ? left : 2;
    const int top = left > 8 ? 26 : 8;
    GroupBox2 = vcl::Place<TGroupBox>(this, {start, top, right - start, 76}, u"出力するデータの範囲を選択して下さい"_s);
    AllDataRBtn = vcl::Place<TRadioButton>(GroupBox2, {4, 22, right - start - 6, 20}, QString::fromUtf16(allRange));
    SelDataRBtn = vcl::Place<TRadioButton>(GroupBox2, {4, 48, right - start - 6, 20}, QString::fromUtf16(selRange));
    AllDataRBtn->SetChecked(true);
    Label2 = vcl::Place<TLabel>(this, {left, top + 86, 200, 13}, QString::fromUtf16(what));
    CSVOutBtn = vcl::Place<TButton>(this, {left, top + 104, right - left, 30}, u"CSVファイルとして出力する"_s);
    // This button and CopyOutBtn share one handler, which tells them apart by Sender, so the
    // button itself must be passed on.
    CSVOutBtn->OnClick = [this](QObject* s) { CopyOutBtnClick(s); };
    CopyOutBtn = vcl::Place<TButton>(this, {left, top + 138, right - left, 30}, u"タブ区切りＣＳＶでコピーする"_s);
    CopyOutBtn->OnClick = [this](QObject* s) { CopyOutBtnClick(s); };
    HtmlOutBtn = vcl::Place<TButton>(this, {left, top + 172, right - left, 30}, u"Excel 貼り付用でコピーする"_s);
    HtmlOutBtn->OnClick = [this](QObject* s) { HtmlOutBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {right - 100, height - 35, 100, 27}, u"閉じる"_s);
    // A VCL cancel button also answers the Esc key.
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };
}

void TExportBaseForm::CancelBtnClick(QObject* /*Sender*/) { SetModalResult(mrCancel); }

void TExportBaseForm::CopyOutBtnClick(QObject* Sender)
{
    if (Sender == CSVOutBtn) {
        ExportCsv();
        return;
    }
    // The flag is the inverse of RowsOpenLines: where rows open with their own line break, the
    // heading must not end its line too, or an empty line would follow it. TExportForm keeps the
    // default false and so passes true.
    Tavrel::DelimitedText text(u'\t', !RowsOpenLines());
    WriteTable(text.Sink(), false, nullptr);
    Tavrel::PutExportOnClipboard(text.Finish(), false);
    // Comes after the clipboard is filled, so an exception from the store leaves the copied text
    // there but skips the message.
    SaveChoice();
    // The text goes in as an argument, so a percent sign in it is not read as a format.
    nsLib::InfMsgBox(this, u"%s", QString::fromUtf16(DoneTexts().CopyDone));
}

void TExportBaseForm::HtmlOutBtnClick(QObject* /*Sender*/)
{
    Tavrel::HtmlTextWriter html;
    WriteTable(html, true, nullptr);
    Tavrel::PutExportOnClipboard(html.Finish(), true);
    SaveChoice();
    nsLib::InfMsgBox(this, u"%s", QString::fromUtf16(DoneTexts().HtmlDone));
}

void TExportBaseForm::ExportCsv()
{
    const std::optional<QString> chosen =
        shell::PickSaveFile({this, QString(), QString(), QString(), u"CSVファイル(*.csv)|*.csv"_s, u"csv"_s});
    // No file was chosen: nothing is written and the column choice is not stored.
    if (!chosen)
        return;
    // The rows go into the file as they are read; their photos follow once it is in place.
    Tavrel::ExportPhotos photos(Tavrel::CsvFileFolder(*chosen));
    // WriteTable both writes the rows and tells photos which pictures they name, so photos is made
    // before this call and must outlive it.
    const Tavrel::CsvFileEnd end = Tavrel::WriteCsvFile(*chosen, [&](const Tavrel::CsvAppend& append) {
        Tavrel::DelimitedTextWriter writer(u',', !RowsOpenLines(), append);
        WriteTable(writer, false, &photos);
        // Finish belongs inside the callback, since the writer sends its text through append,
        // which is handed out only here.
        writer.Finish();
    });
    // Both failures return before any photo is copied or the choice is stored; they differ only in
    // the message, the second one giving the reason.
    if (!end.Opened) {
        nsLib::ErrMsgBox(
            this, u"CSVファイル[%s]のオープンに失敗しました。正しくないパスかアクセス権が存在しない可能性があります。",
            *chosen);
        return;
    }
    if (!end.Written) {
        nsLib::FailureMsgBox(this, vcl::Format(u"CSVファイル[%s]の書き込みに失敗しました。", *chosen), end.Reason);
        return;
    }
    // Many photos take a while to copy: the windows paint meanwhile. A copy is not stopped
    // half-way: the CSV names every photo, so the wait has no cancel.
    vcl::Wait wait;
    const std::vector<UnicodeString> notCopied = wait.Run([&photos] { return photos.CopyAll(); });
    // The choice is kept once the file is in place.
    SaveChoice();
    nsLib::InfMsgBox(this, u"%s", Tavrel::ExportDoneText(QString::fromUtf16(DoneTexts().CsvDone), notCopied));
}

// ---- stock export

TExportForm::TExportForm(QWidget* parent)
    : TExportBaseForm(u"在庫データ外部出力", u"在庫データを出力する", u"現在表示中の在庫一覧表の在庫データ",
                      u"在庫一覧表で選択されている範囲の在庫データ", 509, 287, 186, parent)
{
    setObjectName(u"ExportForm"_s);
    OnShow = [this](QObject* s) { FormShow(s); };
    Label1 = vcl::Place<TLabel>(this, {8, 8, 260, 13}, u"出力するデータ項目を選択して下さい"_s);
    ReadDataLV = vcl::Place<TExportColumnList>(this, {8, 26, 170, 218});
    AllSelectBtn = vcl::Place<TButton>(this, {8, 252, 100, 27}, u"全て選択"_s);
    AllSelectBtn->OnClick = [this](QObject* s) { AllSelectBtnClick(s); };
}

void TExportForm::FormShow(QObject* /*Sender*/)
{
    // Rebuilding the list at each show drops ticks that no finished export stored.
    DispData();
    AllDataRBtn->SetChecked(true);
}

void TExportForm::DispData()
{
    TStringList saved;
    // After a failed load nothing counts as saved, not even what may have been read so far.
    if (!Tavrel::LoadExcelOutitems(&saved))
        saved.Clear();
    std::vector<ExportColumnEntry> entries;
    for (std::size_t i = 0; i < DSets.size() && i < static_cast<std::size_t>(kDSetsCount); ++i) {
        // The braces fill Def, History, Checked and Order as declared; DispRank becomes the Order
        // that SetEntries sorts by.
        ExportColumnEntry entry{DSets[i], false, false, DSets[i].DispRank};
        // dfGoodsTurn starts ticked whatever was saved, though the user may untick it. Any other
        // column is ticked only when its present caption is found in the saved list, so the match
        // hangs on the caption, not on the field number.
        entry.Checked = entry.Def.FieldID == dfGoodsTurn || saved.IndexOf(entry.Caption()) >= 0;
        entries.push_back(entry);
    }
    ReadDataLV->SetEntries(std::move(entries));
}

void TExportForm::AllSelectBtnClick(QObject* /*Sender*/) { ReadDataLV->CheckAll(); }

void TExportForm::SaveExcelOutitems()
{
    // Copies of the definitions, in the order the list shows them.
    std::vector<DFldStru> items;
    for (const ExportColumnEntry* entry : ReadDataLV->Checked())
        items.push_back(entry->Def);
    // The store raises when it cannot be written; its answer is always true.
    static_cast<void>(Tavrel::SaveExcelOutitems(items));
}

// Headings, cell kinds and columns are filled in one loop so that the same position means the same
// column in all three; a column skipped in one must be skipped in the others. The headings go to
// the sink before the rows. The selected-range button decides which stock records are read, and
// photos is passed on as it came, null for the clipboard.
void TExportForm::WriteTable(Tavrel::ExportSink& sink, bool /*html*/, Tavrel::ExportPhotos* photos)
{
    std::vector<UnicodeString> headings;
    std::vector<Tavrel::HtmlCell> cells;
    std::vector<DFldDef> columns;
    for (const ExportColumnEntry* item : ReadDataLV->Checked()) {
        headings.push_back(item->Def.GetDispName());
        cells.push_back(Tavrel::HtmlCellOf(item->Def.DataType));
        columns.push_back(static_cast<DFldDef>(item->Def.FieldID));
    }
    sink.Headings(headings, cells);
    Tavrel::WriteStockExportRows(sink, Tavrel::ShownStock().Records(SelDataRBtn->Checked()), columns, photos);
}

TExportBaseForm::Texts TExportForm::DoneTexts() const
{
    return {u"在庫情報のCSVファイルへの出力が完了しました。エクセル等で読込んで使用してください。",
            u"在庫情報のクリップボードへの出力が完了しました。エクセルシート等に貼り付けてご使用下さい。",
            u"在庫情報のクリップボードへの出力が完了しました。エクセルシート等に貼り付けてご使用下さい。"};
}

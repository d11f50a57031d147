// The summary table print offscreen: the summary window's print button opens the print
// dialog over the grid it shows; the dialog is played through its real list, buttons and
// radio groups, the preview is answered by taking the prepared pages, the save picker by the
// test, and the PDF file is read back with poppler's tools.
#include "printing/ABCPrintFrm.h"
#include "analysis/AnalysisLinks.h"
#include "analysis/SummaryFrm.h"
#include "foundation/setFolderNameFrm.h"
#include "model/Globals.h"
#include "model/TVRegIni.h"
#include "model/printing/PrintSettings.h"
#include "platform/report/QuickRep.h"
#include "platform/shell/FilePicker.h"
#include "printing/ABCQR.h"
#include "tests/analysis/SummaryProject.h"
#include "tests/support/AnotherCopySettings.h"
#include "tests/support/PdfProbe.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TempFolder.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// The values index the button array in Choose, so the two orders have to stay the same.
enum Kind { kABC, kMonth, kDay, kList };

// Fixture that owns the real summary window, print dialog and report and points the program's
// globals at them. A test calls Print, which opens the window, clicks its print button and lets
// the test's script play the dialog. What comes out is left in previewed_, in the PDF named by
// saveAs_ and in the settings store. Members are destroyed in reverse order, so the scoped globals
// and seams end before the forms they refer to.
class SummaryPrint : public analysis_testing::SummaryProject {
protected:
    // Besides the three form globals, the list's sort order starts from an empty GridSortStru, so
    // a sort chosen by an earlier test does not reach this one.
    SummaryPrint()
        : summaryGlobal_(SummaryForm, &summary_), printGlobal_(ABCPrintForm, &print_), reportGlobal_(ABCQR, &report_),
          sort_(GridWarehousingShipmentList, GridSortStru{})
    {
    }

    // Two goods moved in 2024: the month and day summaries and the list have rows.
    void Goods()
    {
        // The values are count times cost: 4 x 100 = 400 and 2 x 250 = 500. Of the total of 900
        // they make 44.4 and 55.6 percent, the shares the analysis test looks for.
        Stock(u"G1"_s, u"赤い椅子"_s, u"100"_s, 0, u"4"_s, u"400"_s);
        Stock(u"G2"_s, u"机"_s, u"250"_s, 0, u"2"_s, u"500"_s);
        // The movements all fall in March 2024, so the month summary of 2024 and the day summary
        // of 2024/3 both take them in.
        Ware(u"G1"_s, u"2024/03/05"_s, u"6"_s);
        Ware(u"G2"_s, u"2024/03/07"_s, u"3"_s);
        Ship(u"G1"_s, u"2024/03/20"_s, u"2"_s, u"450"_s, u"150"_s);
        Ship(u"G2"_s, u"2024/03/21"_s, u"1"_s, u"300"_s, u"50"_s);
    }

    static void Choose(TSummaryForm& form, Kind kind)
    {
        // Listed in the order of Kind, since the kind is used as the index below.
        TSpeedButton* buttons[] = {form.ABCAnlizeBtn, form.MonthSummaryBtn, form.DaySummaryBtn,
                                   form.WarehousingShipmentBtn};
        buttons[kind]->click();
        form.SummaryGrid->grab(); // the month and day totals are written as they are painted
    }

    // Shows the summary window on the kind; `before` runs on the window, then its print
    // button opens the dialog and `script` plays it.
    void Print(Kind kind, const std::function<void(TSummaryForm&)>& before,
               const std::function<void(TABCPrintForm&)>& script)
    {
        // Plays both modal windows from one object. The scripts refer to the arguments and locals
        // of this call, which holds because they run inside ShowModal, before Print returns.
        testing_support::ScriptedModal modal;
        modal.On<TSummaryForm>([&](TSummaryForm& form) {
            Choose(form, kind);
            if (before)
                before(form);
            // Registered before the click, because the dialog opens and is played inside the click
            // itself; the close button is reached once the dialog has ended.
            modal.On<TABCPrintForm>(script);
            form.PrintBtn->click();
            form.CloseBtn->click();
        });
        // Left unregistered while inputs_ is unset, so a test that sets no answers does not expect
        // the width question.
        if (inputs_)
            modal.On<TsetFolderNameForm>([&](TsetFolderNameForm& q) {
                // Answers are used up from the front, one per question, so a test has to supply at
                // least as many as it provokes.
                q.FolderNameEdit->SetText(inputs_->front());
                inputs_->erase(inputs_->begin());
                q.ShipmentChangeBtn->click();
            });
        // Blocks until the script above has clicked the close button.
        summary_.ShowModal();
    }

    // Clicks at height x from the left edge of the row's middle line; the tests pass 5 to hit the
    // check box, and a click there toggles the check.
    static void ClickRow(TABCPrintForm& f, int row, int x)
    {
        // The row has to be scrolled into view first: visualItemRect is in viewport coordinates,
        // and a click at a point outside the viewport would miss the row.
        f.ReadDataLV->scrollToItem(f.ReadDataLV->topLevelItem(row));
        const QRect r = f.ReadDataLV->visualItemRect(f.ReadDataLV->topLevelItem(row));
        QTest::mouseClick(f.ReadDataLV->viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
    }
    static QString Caption(TABCPrintForm& f, int row) { return f.ReadDataLV->topLevelItem(row)->text(0); }
    static QString Width(TABCPrintForm& f, int row) { return f.ReadDataLV->topLevelItem(row)->text(1); }
    // Gives -1 when no row has the caption, so callers assert the result before using it as a row.
    static int RowOf(TABCPrintForm& f, const QString& caption)
    {
        for (int i = 0; i < f.ReadDataLV->topLevelItemCount(); ++i)
            if (Caption(f, i) == caption)
                return i;
        return -1;
    }

    // The column lines stored for the list print.
    static int StoredListLines()
    {
        // A store without column lines still loads successfully and gives 0, which is how the
        // tests see that nothing was kept.
        TStringList lines;
        typStockListPrintSetting setting;
        EXPECT_TRUE(Tavrel::LoadWarehousingShipmentPrintItems(&lines, &setting));
        return lines.Count();
    }

    // The texts of the detail cells of each previewed page, row by row ("a|b|c").
    std::vector<QStringList> PreviewRows() const
    {
        // Rebuilds rows from placed items: memos that share a top edge belong to one row, and a
        // change of top closes the row collected so far. This relies on the items of a row
        // standing together in the page. For tops 50, 50, 70 the first two texts become "a|b" and
        // the third starts a new row.
        std::vector<QStringList> pages;
        for (const TQRPreparedPage& page : previewed_) {
            QStringList rows;
            QStringList row;
            int top = -1;
            for (const TQRPlacedItem& item : page) {
                if (item.kind != TQRPlacedItem::Memo)
                    continue;
                // The first memo also differs from the starting -1, but the row is still empty
                // then, so no blank row is added.
                if (item.rect.top() != top && !row.isEmpty()) {
                    rows << row.join(u'|');
                    row.clear();
                }
                top = item.rect.top();
                row << item.lines.join(u'\n');
            }
            // The last row has no following item to close it, so it is added here; a page without
            // memos gives an empty list.
            if (!row.isEmpty())
                rows << row.join(u'|');
            pages.push_back(rows);
        }
        return pages;
    }

    // The forms are declared before the scoped globals because members are built in declaration
    // order, and the globals take the addresses of finished forms.
    TSummaryForm summary_;
    TABCPrintForm print_;
    TABCQR report_;
    testing_support::ScopedGlobal<TSummaryForm*> summaryGlobal_;
    testing_support::ScopedGlobal<TABCPrintForm*> printGlobal_;
    testing_support::ScopedGlobal<TABCQR*> reportGlobal_;
    // Connects the summary window's print button to the real ShowSummaryPrint, so the tests go
    // through the program's own path into the dialog; the other link stays null.
    testing_support::ScopedSeam<Tavrel::AnalysisLinks> links_{Tavrel::SetAnalysisLinks,
                                                             Tavrel::AnalysisLinks{nullptr, Tavrel::ShowSummaryPrint}};
    testing_support::ScopedGlobal<GridSortStru> sort_;
    testing_support::TempFolder folder_;
    // Unset means that no width question is expected at all.
    std::optional<std::vector<QString>> inputs_; // answers of the width question, in order
    int previews_ = 0;
    std::vector<TQRPreparedPage> previewed_;
    // Stands in for the preview window. The pages are copied into the fixture, so tests can read
    // them after the dialog has closed, and the count lets them tell a refused print from one that
    // was prepared.
    testing_support::ScopedSeam<report::Previewer> previewer_{report::SetPreviewer, [this](TQuickRep& report) {
                                                                  ++previews_;
                                                                  previewed_ = report.Pages();
                                                              }};
    // An unset value plays a person who cancels the save picker.
    std::optional<QString> saveAs_;
    int picked_ = 0;
    // Answers with whatever saveAs_ holds at the time of the click, so a test can change it
    // between prints. The count shows whether the picker was opened at all.
    testing_support::ScopedSeam<shell::SaveFilePicker> savePicker_{shell::SetSaveFilePicker,
                                                                   [this](const shell::SaveFilePickRequest& r) {
                                                                       ++picked_;
                                                                       EXPECT_EQ(r.filter, u"PDFファイル(*.pdf)|*.pdf"_s);
                                                                       return saveAs_;
                                                                   }};
};

TEST_F(SummaryPrint, EachKindOpensWithItsCaptionTitleAndTotalsChoice)
{
    Goods();
    // The fixture's clock stands at 15 June 2024, so the March in the day summary's title has to
    // come from these options and not from the current date.
    TVRegItems().WriteInteger(anken_.symbol, u"SUMMARYOPT_MONTHSUMMARYYEAR", 2024);
    TVRegItems().WriteInteger(anken_.symbol, u"SUMMARYOPT_DAYSUMMARYYEAR", 2024);
    TVRegItems().WriteInteger(anken_.symbol, u"SUMMARYOPT_DAYSUMMARYMONTH", 3);
    // A stored title shows for the ABC table and the list only.
    typStockListPrintSetting titled;
    titled.Title = u"棚の集計"_s;
    // The same title is stored for the four kinds, so the month and day cases below show that
    // those two build their title from the caption and the period even though a stored one exists.
    for (auto save : {Tavrel::SaveABCPrintItems, Tavrel::SaveMonthSummaryPrintItems, Tavrel::SaveDaySummaryPrintItems,
                      Tavrel::SaveWarehousingShipmentPrintItems}) {
        Tavrel::ListPrintShown shown;
        ASSERT_TRUE(save({}, titled, shown));
    }
    const struct {
        Kind kind;
        QString caption, title;
        bool totalsChoice;
    } cases[] = {
        {kABC, u"ABC分析表印刷"_s, u"棚の集計"_s, false},
        {kMonth, u"月別集計表印刷"_s, u"月別集計表印刷 (2024年)"_s, true},
        {kDay, u"日別集計表印刷"_s, u"日別集計表印刷 (2024年3月)"_s, true},
        {kList, u"入出庫表印刷"_s, u"棚の集計"_s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        // Set from inside the script: if the dialog did not open, the checks in the script would
        // not run and the case would pass without having tested anything.
        bool shown = false;
        Print(c.kind, nullptr, [&](TABCPrintForm& f) {
            shown = true;
            EXPECT_EQ(f.Caption(), c.caption);
            EXPECT_EQ(f.TitleEdit->Text(), c.title);
            // The totals choice is offered for the three tables that can have a totals row; the
            // ABC table hides it.
            EXPECT_EQ(f.SummaryRGroup->isVisible(), c.totalsChoice);
            EXPECT_FALSE(f.AllSelectBtn->isVisible());
        });
        EXPECT_TRUE(shown);
    }
}

TEST_F(SummaryPrint, WithoutStoredColumnsEveryGridColumnIsCheckedAtItsGridWidth)
{
    // The fixture starts from an erased project section, so no column lines are stored and the
    // dialog has to fall back on the grid.
    Goods();
    for (Kind kind : {kABC, kMonth, kDay, kList}) {
        SCOPED_TRACE(kind);
        Print(kind, nullptr, [&](TABCPrintForm& f) {
            // The summary window is still open beneath the dialog, so its grid can be compared
            // directly with the rows.
            const XnsGrid& grid = *summary_.SummaryGrid;
            // Keeps the loop below from passing on a nearly empty grid. A failed ASSERT leaves
            // just this script; Print then still closes the windows.
            ASSERT_GT(grid.ColCount(), 3);
            ASSERT_EQ(f.ReadDataLV->topLevelItemCount(), grid.ColCount());
            for (int c = 0; c < grid.ColCount(); ++c) {
                SCOPED_TRACE(c);
                EXPECT_TRUE(f.RowChecked(c));
                EXPECT_EQ(f.RowColumn(c), c);
                EXPECT_EQ(Caption(f, c), summary_.SummaryGrid->GetCells(c, 0));
                EXPECT_EQ(Width(f, c), QString::number(grid.ColWidths(c)));
            }
        });
    }
}

TEST_F(SummaryPrint, TheSortedGoodsNumberKeepsItsPlainTitleAndFindsItsStoredWidth)
{
    Goods();
    // The lines are stored under the plain field names. The sorted column's heading carries a mark
    // in front, so a lookup by the heading as shown would miss the 123 and take the grid's width
    // instead.
    StockListPrintStru goods;
    goods.FieldName = u"品番"_s;
    goods.IsPrint = true;
    goods.Width = 123;
    StockListPrintStru name;
    name.FieldName = u"商品名"_s;
    name.IsPrint = false;
    name.Width = 77;
    Tavrel::ListPrintShown shown;
    ASSERT_TRUE(Tavrel::SaveWarehousingShipmentPrintItems({goods, name}, typStockListPrintSetting{}, shown));
    // Set before the window opens, so the list is already sorted by this column when its headings
    // are written.
    GridWarehousingShipmentList.FldName = u"品番"_s;
    GridWarehousingShipmentList.Vect = 1;
    Print(
        kList,
        [](TSummaryForm& form) {
            // Confirms that the heading really carries a sort mark, without which the test would
            // prove nothing; either direction will do.
            const QString title = form.SummaryGrid->GetCells(0, 0);
            EXPECT_TRUE(title == u"▽品番"_s || title == u"△品番"_s) << title.toStdString();
        },
        [&](TABCPrintForm& f) {
            const int row = RowOf(f, u"品番"_s);
            ASSERT_EQ(row, 0);
            EXPECT_TRUE(f.RowChecked(row));
            EXPECT_EQ(Width(f, row), u"123"_s);
            // The second stored line shows that a cleared check comes back together with its
            // width.
            const int unchecked = RowOf(f, u"商品名"_s);
            ASSERT_GE(unchecked, 0);
            EXPECT_FALSE(f.RowChecked(unchecked));
            EXPECT_EQ(Width(f, unchecked), u"77"_s);
        });
}

TEST_F(SummaryPrint, CellsPrintByTheirColumnsTypeInThePdf)
{
    Goods();
    const QString pdf = folder_.File(u"summary.pdf"_s);
    // Each case writes the shown text into one grid cell and looks for the printed text in the
    // PDF. Amounts are cut after two decimals, 1234.567 to 1,234.56, while ratios are rounded to
    // one, 99.95 to 100.0 and 7.25 to 7.3. Text columns pass unchanged even when their content
    // looks like a number, as 0012.50 does.
    const struct {
        const char* name;
        Kind kind;
        int column; // -1: the list column showing the history column id
        int historyId;
        QString shown, printed;
    } cases[] = {
        {"ABC ratio: the one decimal shown", kABC, 4, 0, u"12.3"_s, u"12.3"_s},
        {"ABC amount: truncated with separators", kABC, 2, 0, u"1234.567"_s, u"1,234.56"_s},
        {"ABC ratio rounded half up", kABC, 5, 0, u"99.95"_s, u"100.0"_s},
        {"month ratio: one decimal, half up", kMonth, 9, 0, u"7.25"_s, u"7.3"_s},
        {"month count: zeros dropped", kMonth, 2, 0, u"15.50"_s, u"15.5"_s},
        {"day amount", kDay, 5, 0, u"2500.129"_s, u"2,500.12"_s},
        {"list amount column", kList, -1, ofShipmentAmount, u"1234.567"_s, u"1,234.56"_s},
        {"list text column stays as shown", kList, -1, ofShipmentName, u"1234.567"_s, u"1234.567"_s},
        {"list goods number stays as shown", kList, 0, 0, u"0012.50"_s, u"0012.50"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saveAs_ = pdf;
        // A case whose print fails must not find the file of the case before it and pass on that.
        QFile::remove(pdf);
        int tested = -1;
        Print(
            c.kind,
            [&](TSummaryForm& form) {
                // A history column's position depends on the columns the window has, so it is
                // looked up by its id; the loop stops as soon as a column has been found.
                int column = c.column;
                for (int i = 0; column < 0 && i < static_cast<int>(form.WSColumns.size()); ++i)
                    if (!form.WSColumns[static_cast<size_t>(i)].GetFieldName().isEmpty() &&
                        form.WSColumns[static_cast<size_t>(i)].FieldID == c.historyId)
                        column = i;
                ASSERT_GE(column, 0);
                // Row 0 holds the headings and row 1 the totals in the month table, so row 2 is
                // used. The write comes after Choose has painted the grid.
                form.SummaryGrid->WriteCell(2, column, c.shown);
                // Handed to the dialog's script, which leaves this column and the first one
                // checked.
                tested = column;
            },
            [&](TABCPrintForm& f) {
                // Only the first and the tested column, each wide enough for its text (the
                // checks of the case before were stored by its print).
                for (int row = 0; row < f.ReadDataLV->topLevelItemCount(); ++row)
                    if (f.RowChecked(row) != (row == 0 || row == tested))
                        ClickRow(f, row, 5);
                f.StockListPDFBtn->click();
            });
        // The page text is compared word by word, so "12.3" is not found inside a longer number
        // such as "112.35".
        const QStringList words = testing_support::PdfPageText(pdf, 0).split(u' ');
        EXPECT_TRUE(words.contains(c.printed)) << words.join(u' ').toStdString();
        // Where formatting changes the text, the raw form must be gone from the page; where both
        // are equal, this check would contradict the one above.
        if (c.printed != c.shown) {
            EXPECT_FALSE(words.contains(c.shown)) << words.join(u' ').toStdString();
        }
    }
}

// The analysis of two goods worth 400 and 500: the shares on the screen (44.4, 55.6 and
// their running sums) are the shares on the printed page.
TEST_F(SummaryPrint, TheAnalysisPrintsTheSharesTheWindowShows)
{
    Goods();
    const QString pdf = folder_.File(u"abc.pdf"_s);
    saveAs_ = pdf;
    QStringList shown;
    Print(
        kABC,
        [&](TSummaryForm& form) {
            // Row 0 is the heading. Two goods with a share and a running sum each give the four
            // texts asserted below.
            for (int row = 1; row < form.SummaryGrid->RowCount(); ++row)
                for (int column : {4, 5})
                    shown << form.SummaryGrid->ReadCell(row, column);
        },
        [&](TABCPrintForm& f) { f.StockListPDFBtn->click(); });
    ASSERT_EQ(shown.size(), 4);
    // 500 of 900 is 55.55..., shown as 55.6.
    EXPECT_TRUE(shown.contains(u"55.6"_s)) << shown.join(u' ').toStdString();
    const QStringList words = testing_support::PdfPageText(pdf, 0).split(u' ');
    for (const QString& share : shown) {
        SCOPED_TRACE(share.toStdString());
        EXPECT_TRUE(words.contains(share)) << words.join(u' ').toStdString();
        // Catches a share printed with a second decimal, such as 55.60 for 55.6.
        EXPECT_FALSE(words.contains(share + u'0'));
    }
}

TEST_F(SummaryPrint, EachColumnIsAlignedByItsKindOfValue)
{
    Goods();
    // One letter per alignment keeps the expected lists short and a failed comparison readable.
    const QString L = u"L"_s, C = u"C"_s, R = u"R"_s;
    const struct {
        Kind kind;
        QStringList alignments; // of the first detail row, column by column
    } cases[] = {
        {kABC, {C, L, R, R, R, R, C}},
        {kMonth, {C, C, R, R, R, R, R, R, R, R, R, R, R}},
        {kDay, {C, R, R, R, R, R, R, R, R, R}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Without this, a print that reached no preview would be judged by the pages of the kind
        // before it.
        previewed_.clear();
        Print(c.kind, nullptr, [&](TABCPrintForm& f) { f.StockListPrintBtn->click(); });
        ASSERT_FALSE(previewed_.empty());
        QStringList alignments;
        int top = -1;
        for (const TQRPlacedItem& item : previewed_.front()) {
            // Takes the first row alone: the first memo sets top, and later memos with another top
            // are skipped.
            if (item.kind != TQRPlacedItem::Memo || (top >= 0 && item.rect.top() != top))
                continue;
            top = item.rect.top();
            alignments << (item.alignment == taCenter ? C : item.alignment == taRightJustify ? R : L);
        }
        EXPECT_EQ(alignments, c.alignments);
    }
    // The list: its four leading columns as text, then each history column by what it holds.
    Print(kList, nullptr, [&](TABCPrintForm& f) { f.StockListPrintBtn->click(); });
    // Columns are numbered as they are met. These numbers match the grid's columns because the
    // list has no stored column lines here, so no column is left out of the print.
    std::map<int, TAlignment> byColumn;
    int column = 0;
    int top = -1;
    for (const TQRPlacedItem& item : previewed_.front()) {
        if (item.kind != TQRPlacedItem::Memo || (top >= 0 && item.rect.top() != top))
            continue;
        top = item.rect.top();
        byColumn[column++] = item.alignment;
    }
    // If a column were missing from the print, the numbers after it would be shifted and the
    // checks below would look at the wrong columns.
    ASSERT_EQ(static_cast<int>(byColumn.size()), summary_.SummaryGrid->ColCount());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(byColumn[i], taLeftJustify) << i;
    const std::pair<int, TAlignment> shown[] = {{ofKind, taLeftJustify},         {ofShipmentName, taLeftJustify},
                                                {ofShipmentCount, taRightJustify}, {ofCost, taRightJustify},
                                                {ofSalesDate, taLeftJustify},      {ofGrossProfit, taRightJustify}};
    for (const auto& [id, alignment] : shown) {
        SCOPED_TRACE(id);
        int at = -1;
        // Starts after the four leading columns, which are not history columns; entries without a
        // field name are passed over because their id says nothing.
        for (int i = 4; i < static_cast<int>(summary_.WSColumns.size()); ++i)
            if (!summary_.WSColumns[static_cast<size_t>(i)].GetFieldName().isEmpty() &&
                summary_.WSColumns[static_cast<size_t>(i)].FieldID == id)
                at = i;
        // A column that was not found would leave -1, and reading byColumn there would quietly
        // insert a default entry.
        ASSERT_GE(at, 4);
        EXPECT_EQ(byColumn[at], alignment);
    }
}

TEST_F(SummaryPrint, TheTotalsRowPrintsFirstOnlyWhenChosen)
{
    Goods();
    TVRegItems().WriteInteger(anken_.symbol, u"SUMMARYOPT_MONTHSUMMARYYEAR", 2024);
    // The order matters for the two month cases: the first print stores the choice of totals, so
    // the second also shows that choosing 1 replaces a stored choice.
    const struct {
        const char* name;
        Kind kind;
        int choice; // index of 合計行の印刷; -1: not offered
        QString firstCell;
    } cases[] = {
        {"month with totals", kMonth, 0, QString()},
        {"month without totals", kMonth, 1, u"繰越"_s},
        {"ABC never offers totals", kABC, -1, u"1"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Collected from grid row 1 with the report's own number formatting, so the comparison
        // below tests that the sums reach the page and not how numbers are formatted.
        QStringList totals;
        Print(
            c.kind,
            [&](TSummaryForm& form) {
                for (int col = 0; col < form.SummaryGrid->ColCount(); ++col)
                    totals << TABCQR::PrintedNumber(form.SummaryGrid->GetCells(col, 1), 3);
            },
            [&](TABCPrintForm& f) {
                // The ABC table offers no choice, so its case leaves the group alone.
                if (c.choice >= 0)
                    f.SummaryRGroup->SetItemIndex(c.choice);
                f.StockListPrintBtn->click();
            });
        ASSERT_FALSE(previewed_.empty());
        const QStringList first = PreviewRows().front();
        ASSERT_FALSE(first.isEmpty());
        const QStringList cells = first.front().split(u'|');
        // The first cell tells which row came first: the totals row has an empty one, the
        // carry-over row has 繰越 and the first ABC row has its number 1.
        EXPECT_EQ(cells.front(), c.firstCell) << first.front().toStdString();
        // Column 2 must hold some text, since two empty cells would also compare as equal.
        if (c.choice == 0) {
            // The totals row with its sums, then the carry-over row.
            EXPECT_NE(cells.at(2), QString());
            EXPECT_EQ(cells.at(2), totals.at(2));
            EXPECT_TRUE(first.at(1).startsWith(u"繰越"_s)) << first.at(1).toStdString();
        }
        TStringList lines;
        typStockListPrintSetting stored;
        // Reads back the settings of the kind just printed; for the ABC table, where nothing is
        // chosen, the stored value has to be false.
        ASSERT_TRUE(c.kind == kABC ? Tavrel::LoadABCPrintItems(&lines, &stored)
                                   : Tavrel::LoadMonthSummaryPrintItems(&lines, &stored));
        EXPECT_EQ(stored.IsSummaryRow, c.choice == 0);
    }
}

TEST_F(SummaryPrint, ChecksAndWidthsAreKeptOnlyByAPrint)
{
    Goods();
    // Used in this order across the three dialogs: 0, 1000 and 140 in the first, 150 in the second
    // and 160 in the third.
    inputs_ = std::vector<QString>{u"0"_s, u"1000"_s, u"140"_s, u"150"_s, u"160"_s};
    const auto change = [&](TABCPrintForm& f) {
        ClickRow(f, 1, 5); // the check of 商品ID goes
        EXPECT_FALSE(f.RowChecked(1));
        // The width question applies to the current row, so row 0 is selected again after the
        // click on row 1.
        f.ReadDataLV->setCurrentItem(f.ReadDataLV->topLevelItem(0));
        f.EditBtn->click(); // 0: refused
        f.EditBtn->click(); // 1000: refused
        f.EditBtn->click(); // 140
        EXPECT_EQ(Width(f, 0), u"140"_s);
    };
    // One answer for each of the two refused widths, 0 and 1000; the limits are 1 and 999.
    boxes_.Answer(vcl::IDOK).Answer(vcl::IDOK);
    // Closed without printing: nothing kept.
    Print(kList, nullptr, [&](TABCPrintForm& f) {
        change(f);
        f.CancelBtn->click();
    });
    EXPECT_EQ(StoredListLines(), 0);
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    for (const auto& box : boxes_.Shown())
        EXPECT_EQ(box.text, u"印刷幅の設定は１～９９９の範囲で設定してください。"_s);
    // A cancelled save prepares and keeps nothing.
    saveAs_.reset();
    Print(kList, nullptr, [&](TABCPrintForm& f) {
        // Opened afresh, the dialog shows neither the cleared check nor the 140 of the dialog that
        // was cancelled.
        EXPECT_TRUE(f.RowChecked(1));
        EXPECT_NE(Width(f, 0), u"140"_s);
        f.ReadDataLV->setCurrentItem(f.ReadDataLV->topLevelItem(0));
        // Calls the list's double click handler directly, which takes the next answer from
        // inputs_.
        f.ReadDataLV->OnDblClick(f.ReadDataLV); // a double click asks the width too: 150
        EXPECT_EQ(Width(f, 0), u"150"_s);
        f.StockListPDFBtn->click();
        // The button has to be usable again after a cancelled save, so the person can try once
        // more.
        EXPECT_TRUE(f.StockListPDFBtn->isEnabled());
    });
    EXPECT_EQ(picked_, 1);
    // The picker comes before the preparation, so a cancelled save leaves the report without pages
    // and the store without lines.
    EXPECT_EQ(report_.StockQuickRep->PageCount(), 0);
    EXPECT_EQ(StoredListLines(), 0);
    // A print keeps them, and the next opening shows them.
    Print(kList, nullptr, [&](TABCPrintForm& f) {
        f.ReadDataLV->setCurrentItem(f.ReadDataLV->topLevelItem(0));
        f.EditBtn->click(); // 160
        ClickRow(f, 1, 5);
        f.StockListPrintBtn->click();
        // Checked while the dialog is still open, right after the click has returned.
        EXPECT_TRUE(report_.PrintItems.empty()) << "the print items live only for the road";
    });
    EXPECT_EQ(previews_, 1);
    EXPECT_GT(StoredListLines(), 0);
    Print(kList, nullptr, [&](TABCPrintForm& f) {
        EXPECT_EQ(Width(f, 0), u"160"_s);
        EXPECT_FALSE(f.RowChecked(1));
        // The neighbouring row keeps its check, so the cleared check came back on its own row and
        // not on the whole list.
        EXPECT_TRUE(f.RowChecked(2));
    });
}

TEST_F(SummaryPrint, RefusalsAndAFileThatCannotBeWritten)
{
    Goods();
    const QString unwritable = folder_.File(u"no-such-folder/summary.pdf"_s);
    // Each case plays one way in which no output comes about and names the message shown for it.
    const struct {
        const char* name;
        std::function<void(TABCPrintForm&)> play;
        QString box;
    } cases[] = {
        {"B4 on paper",
         [](TABCPrintForm& f) {
             // Index 3 is B4, which can be written as a PDF but is refused for a print on paper.
             f.PaperSizeRGroup->SetItemIndex(3);
             f.StockListPrintBtn->click();
         },
         u"現在B4サイズの通常印刷はサポート出来ません。\n代わりに「一覧表PDF出力」をお試し下さい。"_s},
        {"no column checked",
         [](TABCPrintForm& f) {
             // A click toggles, so one click per row clears the list only because the rows open
             // checked.
             for (int i = 0; i < f.ReadDataLV->topLevelItemCount(); ++i)
                 ClickRow(f, i, 5);
             f.StockListPrintBtn->click();
         },
         u"印刷対象の項目は１個以上必要です"_s},
        {"PDF into a missing folder",
         [](TABCPrintForm& f) { f.StockListPDFBtn->click(); },
         u"PDFファイル["_s + unwritable + u"]の保存に失敗しました。"_s},
    };
    // Set for the three cases, but the first two are refused on the print button and do not get as
    // far as the picker.
    saveAs_ = unwritable;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.Answer(vcl::IDOK);
        // The list of shown boxes grows over the cases, so the new box is counted from here.
        const size_t before = boxes_.Shown().size();
        Print(kABC, nullptr, c.play);
        ASSERT_EQ(boxes_.Shown().size(), before + 1);
        EXPECT_EQ(boxes_.Shown().back().text, c.box);
        EXPECT_EQ(previews_, 0);
    }
    EXPECT_FALSE(QFile::exists(unwritable));
}

TEST_F(SummaryPrint, ThePreviewAndThePdfHaveTheSamePagesAndB4IsWrittenAsPdf)
{
    // Enough rows for more than one page. The numbers are padded to two digits, G01 to G40, and
    // the day i % 28 + 1 stays between 1 and 28: i = 28 gives day 01 and i = 40 gives day 13.
    for (int i = 1; i <= 40; ++i) {
        const QString goods = u"G%1"_s.arg(i, 2, 10, QChar(u'0'));
        Stock(goods, u"品物"_s + goods, u"100"_s);
        Ware(goods, u"2024/03/%1"_s.arg(i % 28 + 1, 2, 10, QChar(u'0')), QString::number(i));
    }
    // B4 has no preview because the print button refuses that size; A5 runs both ways and allows
    // the comparison.
    const struct {
        const char* name;
        int paper;
        bool preview;
    } cases[] = {{"A5", 2, true}, {"B4 as PDF", 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = folder_.File(QString::fromLatin1(c.name) + u".pdf"_s);
        saveAs_ = pdf;
        // Reset for each case, so the count of one below belongs to this print.
        previews_ = 0;
        Print(kList, nullptr, [&](TABCPrintForm& f) {
            f.PaperSizeRGroup->SetItemIndex(c.paper);
            f.PrintDirRGroup->SetItemIndex(1);
            f.TitleEdit->SetText(u"三月の入出庫"_s);
            // Preview and PDF are made from the same open dialog, so both use the same paper,
            // direction and title.
            if (c.preview)
                f.StockListPrintBtn->click();
            f.StockListPDFBtn->click();
        });
        const std::vector<QSizeF> sizes = testing_support::PdfPageSizes(pdf);
        // With a single page, neither the page breaks nor the footer's total would be put to the
        // test.
        ASSERT_GE(sizes.size(), 2u);
        // B4 landscape is 364 x 257 mm.
        if (!c.preview) {
            // The PDF measures in points, 72 to the inch: 364 / 25.4 * 72 is about 1031.8, with 2
            // points allowed for rounding.
            EXPECT_NEAR(sizes.front().width(), 364 / 25.4 * 72, 2);
        }
        if (c.preview) {
            ASSERT_EQ(previews_, 1);
            ASSERT_EQ(previewed_.size(), sizes.size());
            // Every previewed page's footer counts the pages too.
            for (size_t page = 0; page < previewed_.size(); ++page) {
                // Pages are indexed from 0 but counted from 1: index 0 of 3 pages gives (1/3).
                const QString footer = u"(%1/%2)"_s.arg(page + 1).arg(previewed_.size());
                EXPECT_TRUE(std::any_of(previewed_[page].begin(), previewed_[page].end(),
                                        [&](const TQRPlacedItem& i) { return i.text == footer; }))
                    << footer.toStdString();
            }
        }
        const int last = static_cast<int>(sizes.size()) - 1;
        const QString first = testing_support::PdfPageText(pdf, 0);
        EXPECT_TRUE(first.contains(u"三月の入出庫"_s)) << first.toStdString();
        // The date of the fixture's fixed clock, 15 June 2024.
        EXPECT_TRUE(first.contains(u"2024/6/15"_s)) << first.toStdString();
        EXPECT_TRUE(first.contains(u"(1/%1)"_s.arg(sizes.size()))) << first.toStdString();
        // Both places take the same value, so a file of three pages has to end with (3/3).
        const QString end = testing_support::PdfPageText(pdf, last);
        EXPECT_TRUE(end.contains(u"(%1/%1)"_s.arg(sizes.size()))) << end.toStdString();
        // Every goods number once, in the order of the list.
        QStringList printed;
        for (int page = 0; page <= last; ++page)
            for (const QString& word : testing_support::PdfPageText(pdf, page).split(u' '))
                if (word.size() == 3 && word.startsWith(u'G'))
                    printed << word;
        // Only words of three characters are collected, so G01 counts but 品物G01 in the name column
        // does not. removeDuplicates returns how many it removed; 0 together with the size of 40
        // means that no goods number is missing or repeated.
        EXPECT_EQ(printed.size(), 40);
        EXPECT_EQ(printed.removeDuplicates(), 0);
    }
}

// A page was begun after a last row that filled its page: the PDF ended with a page of
// headings only, counted in every footer.
TEST_F(SummaryPrint, EveryPageHoldsRowsAtEveryRowHeight)
{
    for (int i = 1; i <= 8; ++i) {
        const QString goods = u"G%1"_s.arg(i, 2, 10, QChar(u'0'));
        Stock(goods, u"品物"_s + goods, u"100"_s);
        Ware(goods, u"2024/03/%1"_s.arg(i, 2, 10, QChar(u'0')), QString::number(i));
    }
    // The heights change how many rows fit on a page, so the last row ends at different distances
    // from the bottom edge, and the page count changes with them.
    for (const QString& height : {u"20"_s, u"60"_s, u"100"_s, u"150"_s, u"200"_s, u"300"_s}) {
        SCOPED_TRACE(height.toStdString());
        // A file of its own for each height, so a failed save cannot be hidden by the file of the
        // height before.
        const QString pdf = folder_.File(u"rows"_s + height + u".pdf"_s);
        saveAs_ = pdf;
        Print(kList, nullptr, [&](TABCPrintForm& f) {
            f.RowHeightEdit->SetText(height);
            f.StockListPDFBtn->click();
        });
        const auto pages = static_cast<int>(testing_support::PdfPageSizes(pdf).size());
        ASSERT_GE(pages, 1);
        for (int page = 0; page < pages; ++page) {
            SCOPED_TRACE(page);
            const QStringList words = testing_support::PdfPageText(pdf, page).split(u' ');
            // A goods number is three characters beginning with G; a page of headings alone has no
            // such word.
            EXPECT_TRUE(std::any_of(words.begin(), words.end(),
                                    [](const QString& w) { return w.size() == 3 && w.startsWith(u'G'); }))
                << "a page without rows";
            // The total in the footer has to equal the number of pages the file really has.
            EXPECT_TRUE(words.contains(u"(%1/%2)"_s.arg(page + 1).arg(pages)));
        }
    }
}

} // namespace

// Another copy of the program stores print settings of the same table while the dialog is
// open: a print writes only what the person changed, onto what the store holds then. Alone,
// the dialog stores every value, as it always did.
TEST_F(SummaryPrint, APrintWritesOnlyWhatThePersonChangedOntoWhatAnotherCopyStored)
{
    Goods();
    // The four kinds store under the same project key, with a prefix for the single values and a
    // subkey for the column lines.
    const struct {
        Kind kind;
        QString prefix, subkey;
    } kinds[] = {{kABC, u"ABC"_s, u"ABC_PRINTITEMS"_s},
                 {kMonth, u"MONTHSUMMARY"_s, u"MONTHSUMMARY_PRINTITEMS"_s},
                 {kDay, u"DAYSUMMARY"_s, u"DAYSUMMARY_PRINTITEMS"_s},
                 {kList, u"WAREHOUSING_SHIPMENT"_s, u"WAREHOUSING_SHIPMENT_PRINTITEMS"_s}};
    const QString key = testing_support::ProjectSettingsKey(anken_.symbol);
    // Reads through a second store opened on the same file, the way another copy of the program
    // would see it. Numbers become decimal text, so both kinds of value compare as strings, and a
    // missing value stays distinct from an empty one.
    const auto stored = [&](const QString& path, const QString& name) -> std::optional<QString> {
        const std::optional<registry::RegValue> value =
            registry::RegistryStore(registry::CurrentStore().FilePath()).ReadValue(path, name);
        if (!value)
            return std::nullopt;
        return value->kind == registry::ValueKind::DWord ? QString::number(value->dword) : value->text;
    };
    for (const auto& k : kinds) {
        for (const bool another : {true, false}) {
            SCOPED_TRACE(k.prefix.toStdString() + (another ? " beside another copy" : " alone"));
            // Clears what the round before left, so the round alone starts without values the
            // other copy stored. The results are dropped because there may be nothing to delete
            // yet.
            static_cast<void>(registry::CurrentStore().DeleteKey(key + u'\\' + k.subkey));
            for (const QString& suffix : {u"_PAPERSIZE"_s, u"_FONTSIZE"_s, u"_ROW_HEIGHT"_s})
                static_cast<void>(registry::CurrentStore().DeleteValue(key, k.prefix + suffix));
            QString column;
            // previews_ keeps counting over the rounds, so each one compares with its own starting
            // value.
            const int previews = previews_;
            Print(k.kind, {}, [&](TABCPrintForm& f) {
                // The caption of the first row is also the name its column line is stored under.
                column = Caption(f, 0);
                if (another) {
                    // Written from inside the script, when the dialog has already loaded its
                    // values; this is what makes the dialog's own copy out of date.
                    registry::RegistryStore other(registry::CurrentStore().FilePath());
                    other.WriteValue(key, k.prefix + u"_FONTSIZE"_s, registry::RegValue::String(u"12"_s));
                    other.WriteValue(key, k.prefix + u"_ROW_HEIGHT"_s, registry::RegValue::String(u"7"_s));
                    other.WriteValue(key + u'\\' + k.subkey, column, registry::RegValue::String(u"0,33"_s));
                }
                // Paper size is changed here alone, row height by both sides (7 there, 30 here),
                // and font size and the column line by the other copy alone, which covers the ways
                // two changes can meet.
                f.PaperSizeRGroup->Buttons(2)->click();
                f.RowHeightEdit->SetText(u"30"_s);
                f.StockListPrintBtn->click();
            });
            EXPECT_EQ(previews_, previews + 1) << "printed";
            EXPECT_EQ(stored(key, k.prefix + u"_PAPERSIZE"_s), u"2"_s) << "the person's change";
            EXPECT_EQ(stored(key, k.prefix + u"_ROW_HEIGHT"_s), u"30"_s) << "both changed it: this later save wins";
            if (another) {
                EXPECT_EQ(stored(key, k.prefix + u"_FONTSIZE"_s), u"12"_s) << "the other copy's, left unchanged here";
                EXPECT_EQ(stored(key + u'\\' + k.subkey, column), u"0,33"_s) << "the other copy's column line";
            } else {
                // Nobody touched the font size in this round, yet it is stored with the value the
                // dialog showed, and so is the unchanged column line.
                EXPECT_EQ(stored(key, k.prefix + u"_FONTSIZE"_s), u"9"_s);
                EXPECT_TRUE(stored(key + u'\\' + k.subkey, column).has_value());
            }
        }
    }
}

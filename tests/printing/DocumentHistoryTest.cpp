// Saved documents: the section naming, the list and its order, reopening, copying and
// deleting through the editor's real buttons and menus.
#include "model/TVRegIni.h"
#include "model/printing/DocumentStore.h"
#include "tests/printing/DocumentFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Helpers for filling a page, reading the stored section names and working the history list. The
// section names come straight from the store, so a test can compare what was saved with what the
// list shows.
class DocumentHistory : public testing_support::DocumentFixture {
protected:
    static void Write(TDocumentForm& f, const QString& y, const QString& m, const QString& d, const QString& customer,
                      const QString& subject, const QString& item = {})
    {
        // A new page comes first, so the fields below belong to no document already opened.
        // Nothing is stored until the caller saves or prints.
        f.NewBtn->click();
        f.YearEdit->SetText(y);
        f.MonthEdit->SetText(m);
        f.DayEdit->SetText(d);
        f.NameEdit->SetText(customer);
        f.ItemEdit->SetText(subject);
        // The item goes to row 1, column 1 through the grid's editor. TypeCell takes row then
        // column, while GetCells takes column then row: a text typed at (1, 2) is read back at (2,
        // 1).
        if (!item.isEmpty())
            TypeCell(f, 1, 1, item);
    }
    static QStringList Sections()
    {
        QStringList sections;
        // A fresh object per call reads the store as it is now, independent of what the editor
        // holds.
        TVHistRegIni().ReadSections(sections);
        return sections;
    }
    static void ClickHeader(TDocumentForm& f, int column)
    {
        QHeaderView* header = f.HistListView->header();
        // The click lands 5 pixels inside the left edge of the column, at half the header's
        // height. It goes to the viewport, which is the widget that receives a header's mouse
        // events.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }
    static void Menu(TDocumentForm& f, QAction* action, const QString& date, const QString& customer)
    {
        // The matching row becomes the current one before the action runs. There is no early exit,
        // so the last of several matches is taken, and the action is triggered even when no row
        // matches: callers must name a row that is listed.
        for (int i = 0; i < f.HistListView->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = f.HistListView->topLevelItem(i);
            if (item->text(0) == date && item->text(1) == customer)
                f.HistListView->setCurrentItem(item);
        }
        action->trigger();
    }
};

} // namespace

// Each case runs a full round trip and deletes its document at the end, which is why the next one
// can expect exactly one section. In the section name a backslash becomes its full-width form,
// while the list and the reopened page must still give the text as typed.
TEST_F(DocumentHistory, DocumentsAreSavedListedReopenedAndDeletedByTheirSection)
{
    struct Case {
        const char* name;
        QString customer, subject, item, section;
    };
    const std::vector<Case> cases{
        {"plain", u"A"_s, u"B"_s, u"りんご"_s, u"20240305,\"A\",\"B\""_s},
        {"a backslash in customer and subject", u"A\\B"_s, u"x\\y"_s, u"c:\\"_s, u"20240305,\"A＼B\",\"x＼y\""_s},
        {"a quote in an item name", u"C"_s, u"D"_s, u"27\" monitor"_s, u"20240305,\"C\",\"D\""_s},
        {"quote, comma, quote in an item name", u"E"_s, u"F"_s, u"a\",\"b"_s, u"20240305,\"E\",\"F\""_s},
    };
    Open([&](TDocumentForm& f) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Write(f, u"2024"_s, u"3"_s, u"5"_s, c.customer, c.subject, c.item);
            // A second cell after the item shows whether the item's own punctuation shifts the
            // cells behind it.
            TypeCell(f, 1, 2, u"3"_s);
            f.SaveBtn->click();
            EXPECT_EQ(Sections(), QStringList{c.section});
            EXPECT_EQ(HistoryRows(f), QStringList{u"2024/3/5|"_s + c.customer + u'|' + c.subject});
            // The list item keeps the stored name beside the displayed texts, which differ for the
            // backslash case: the row shows A\B, the section holds A＼B.
            EXPECT_EQ(f.HistRecord(f.HistListView->topLevelItem(0))->Section, c.section);
            // The page is emptied so that the values checked below must come from the store.
            f.NewBtn->click();
            ASSERT_TRUE(ClickHistory(f, u"2024/3/5"_s, c.customer));
            EXPECT_EQ((QStringList{f.NameEdit->Text(), f.ItemEdit->Text(), f.Grid->GetCells(1, 1), f.Grid->GetCells(2, 1)}),
                      (QStringList{c.customer, c.subject, c.item, u"3"_s}));
            // If the item a","b were split at its inner quotes and comma, b would land in column 2
            // and the 3 would move on to column 3. An empty column 3 rules that out.
            EXPECT_EQ(f.Grid->GetCells(3, 1), QString());
            Menu(f, f.DeleteMenu, u"2024/3/5"_s, c.customer);
            EXPECT_TRUE(Sections().isEmpty());
            EXPECT_EQ(f.HistListView->topLevelItemCount(), 0);
            EXPECT_EQ(f.NameEdit->Text(), c.customer); // the page keeps the deleted document
        }
    });
}

// The 30th of February has no calendar date, so the list has to order it by its year, month and
// day numbers. Newest first, that puts 2024/2/30 after 2024/3/1 and before 2024/2/29.
TEST_F(DocumentHistory, AnImpossibleDateIsRefusedBySaveButPrintedListedAndSorted)
{
    Open([&](TDocumentForm& f) {
        Write(f, u"2024"_s, u"2"_s, u"30"_s, u"P"_s, u"Q"_s);
        // The answer is queued before the click, because the message box opens and is answered
        // within it.
        boxes_.Answer(vcl::IDOK);
        f.SaveBtn->click();
        EXPECT_EQ(boxes_.Last().text, u"日付の内容が不正です。"_s);
        EXPECT_EQ(QApplication::focusWidget(), f.YearEdit);
        // The refusal happens before anything is written. The same page is then printed, and that
        // is what stores the row for P further down.
        EXPECT_TRUE(Sections().isEmpty());
        f.PrintBtn->click(); // printing saves without the date check
        EXPECT_EQ(previews_, 1);
        Write(f, u"2024"_s, u"2"_s, u"29"_s, u"R"_s, u"S"_s);
        f.SaveBtn->click();
        Write(f, u"2024"_s, u"3"_s, u"1"_s, u"T"_s, u"U"_s);
        f.SaveBtn->click();
        EXPECT_EQ(HistoryRows(f), (QStringList{u"2024/3/1|T|U"_s, u"2024/2/30|P|Q"_s, u"2024/2/29|R|S"_s}));
        EXPECT_EQ(f.HistListView->currentItem()->text(1), u"T"_s); // the one just saved
    });
}

// With no year typed, the section name begins with -001, followed by 03 and 05, while the list
// shows 2010. The two do not agree, so opening and deleting must go by the stored name and not by
// one rebuilt from the displayed date.
TEST_F(DocumentHistory, AnEmptyYearPrintedIsListedAs2010AndStillOpensAndDeletes)
{
    saveAs_.reset(); // the PDF dialog is cancelled: the document is saved all the same
    Open([&](TDocumentForm& f) {
        Write(f, {}, u"3"_s, u"5"_s, u"C"_s, u"S"_s, u"なし"_s);
        f.PdfBtn->click();
        EXPECT_EQ(Sections(), QStringList{u"-0010305,\"C\",\"S\""_s});
        EXPECT_EQ(HistoryRows(f), QStringList{u"2010/3/5|C|S"_s});
        f.NewBtn->click();
        ASSERT_TRUE(ClickHistory(f, u"2010/3/5"_s, u"C"_s));
        EXPECT_EQ(f.Grid->GetCells(1, 1), u"なし"_s);
        // The 2010 belongs to the list alone: the reopened page has its year empty again, as it
        // was saved.
        EXPECT_EQ(f.YearEdit->Text(), QString());
        Menu(f, f.DeleteMenu, u"2010/3/5"_s, u"C"_s);
        EXPECT_TRUE(Sections().isEmpty());
    });
}

// The three documents have different orders by date, customer and subject, so a wrong sort column
// shows up in the dates alone.
TEST_F(DocumentHistory, HeaderClicksReverseOrChangeTheSortColumn)
{
    Open([&](TDocumentForm& f) {
        Write(f, u"2024"_s, u"3"_s, u"5"_s, u"b"_s, u"3"_s);
        f.SaveBtn->click();
        Write(f, u"2023"_s, u"12"_s, u"1"_s, u"A"_s, u"1"_s);
        f.SaveBtn->click();
        Write(f, u"2024"_s, u"3"_s, u"10"_s, u"c"_s, u"2"_s);
        f.SaveBtn->click();
        // The clicks build on one another, so their order matters; -1 checks the starting order
        // without a click. The dates also tell number order from text order: as text 2024/3/10
        // would come before 2024/3/5, yet the ascending row expects the 5th first.
        const std::vector<std::pair<int, QStringList>> clicks{
            {-1, {u"2024/3/10"_s, u"2024/3/5"_s, u"2023/12/1"_s}},
            {0, {u"2023/12/1"_s, u"2024/3/5"_s, u"2024/3/10"_s}},
            {0, {u"2024/3/10"_s, u"2024/3/5"_s, u"2023/12/1"_s}},
            {1, {u"2023/12/1"_s, u"2024/3/5"_s, u"2024/3/10"_s}}, // A, b, c: case ignored
            {2, {u"2023/12/1"_s, u"2024/3/10"_s, u"2024/3/5"_s}},
            {2, {u"2024/3/5"_s, u"2024/3/10"_s, u"2023/12/1"_s}},
            {0, {u"2024/3/10"_s, u"2024/3/5"_s, u"2023/12/1"_s}}, // the date column keeps its last direction
        };
        for (const auto& [column, dates] : clicks) {
            SCOPED_TRACE(column);
            if (column >= 0)
                ClickHeader(f, column);
            QStringList shown;
            // The part before the first bar is the date, for example 2024/3/5 from 2024/3/5|b|3.
            for (const QString& row : HistoryRows(f))
                shown << row.section(u'|', 0, 0);
            EXPECT_EQ(shown, dates);
        }
    });
}

// Today is 2024/3/5. The stored documents cover the three outcomes: X of the 5th is already
// today's, X of the 4th would become the existing X of the 5th, and P of the 1st has no
// counterpart under today.
TEST_F(DocumentHistory, CopyRefusesTodayAndAnExistingCopyAndElseSavesUnderToday)
{
    Open([&](TDocumentForm& f) {
        Write(f, u"2024"_s, u"3"_s, u"5"_s, u"X"_s, u"Y"_s);
        f.SaveBtn->click();
        Write(f, u"2024"_s, u"3"_s, u"4"_s, u"X"_s, u"Y"_s);
        f.SaveBtn->click();
        Write(f, u"2024"_s, u"3"_s, u"1"_s, u"P"_s, u"Q"_s, u"copied"_s);
        f.SaveBtn->click();
        const std::vector<std::tuple<QString, QString, QString>> refusals{
            {u"2024/3/5"_s, u"X"_s, u"今日の日付のデータはコピー出来ません。"_s},
            {u"2024/3/4"_s, u"X"_s, u"コピー元を今日の日付にしたデータはすでに存在します。"_s},
        };
        for (const auto& [date, customer, message] : refusals) {
            SCOPED_TRACE(date.toStdString());
            boxes_.Answer(vcl::IDOK);
            Menu(f, f.CopyMenu, date, customer);
            EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Information);
            EXPECT_EQ(boxes_.Last().text, message);
            // A refused copy adds no section and removes none.
            EXPECT_EQ(Sections().size(), 3);
        }
        Menu(f, f.CopyMenu, u"2024/3/1"_s, u"P"_s);
        EXPECT_EQ(HistoryRows(f).first(), u"2024/3/5|P|Q"_s);
        // After the copy the page shows the new document, with today in the date fields and the
        // item taken over from the source.
        EXPECT_EQ((QStringList{f.YearEdit->Text(), f.MonthEdit->Text(), f.DayEdit->Text(), f.Grid->GetCells(1, 1)}),
                  (QStringList{u"2024"_s, u"3"_s, u"5"_s, u"copied"_s}));
        EXPECT_TRUE(Tavrel::DocumentExists(u"20240305,\"P\",\"Q\""_s));
    });
}

// The store is filled by hand before the editor opens, since the list is expected to be complete
// as soon as the form is shown.
TEST_F(DocumentHistory, AStoredRowWithTwoFieldsAndASectionWithoutDateReadBack)
{
    TVHistRegIni hist;
    hist.WriteString(u"odd", u"NameEdit", u"N");
    hist.WriteString(u"odd", u"D01", u"\"1\",\"two\"");
    Open([&](TDocumentForm& f) {
        // Without date values the row is listed as 2010/1/1, and the missing subject leaves
        // nothing after the last bar.
        EXPECT_EQ(HistoryRows(f), QStringList{u"2010/1/1|N|"_s});
        ASSERT_TRUE(ClickHistory(f, u"2010/1/1"_s, u"N"_s));
        // The two stored fields fill columns 0 and 1; the columns beyond them read as empty.
        EXPECT_EQ((QStringList{f.Grid->GetCells(0, 1), f.Grid->GetCells(1, 1), f.Grid->GetCells(2, 1), f.Grid->GetCells(4, 1)}),
                  (QStringList{u"1"_s, u"two"_s, {}, {}}));
        // The page fills the missing date with today, unlike the list, which shows 2010/1/1 for
        // the same section.
        EXPECT_EQ((QStringList{f.YearEdit->Text(), f.MonthEdit->Text(), f.DayEdit->Text()}),
                  (QStringList{u"2024"_s, u"3"_s, u"5"_s}));
    });
}

TEST_F(DocumentHistory, QuotesMakeDistinctDocumentsAndASaveOverAnotherDocumentAsksFirst)
{
    // Put between plain quotes, both pairs would give the same name, 20240305,"山田","商店","椅子".
    // Doubling the quotes inside a value keeps them apart: the first has them in the customer, the
    // second in the subject.
    const QString customer1 = u"山田\",\"商店"_s, subject1 = u"椅子"_s;
    const QString customer2 = u"山田"_s, subject2 = u"商店\",\"椅子"_s;
    const auto item = [](TDocumentForm& f) { return f.Grid->GetCells(1, 1); };
    Open([&](TDocumentForm& f) {
        Write(f, u"2024"_s, u"3"_s, u"5"_s, customer1, subject1, u"first"_s);
        f.SaveBtn->click();
        Write(f, u"2024"_s, u"3"_s, u"5"_s, customer2, subject2, u"second"_s);
        f.SaveBtn->click();
        // The second save met no existing document of its name, so no question was asked.
        EXPECT_TRUE(boxes_.Shown().empty());
        EXPECT_EQ(Sections(), (QStringList{u"20240305,\"山田\"\",\"\"商店\",\"椅子\""_s,
                                           u"20240305,\"山田\",\"商店\"\",\"\"椅子\""_s}));
        EXPECT_EQ(HistoryRows(f).size(), 2);
        // Both rows have the same date, so the customer alone picks the row, and the item proves
        // which section was opened.
        for (const auto& [customer, text] : {std::pair{customer1, u"first"_s}, std::pair{customer2, u"second"_s}}) {
            SCOPED_TRACE(text.toStdString());
            f.NewBtn->click();
            ASSERT_TRUE(ClickHistory(f, u"2024/3/5"_s, customer));
            EXPECT_EQ(item(f), text);
        }

        // Another page with the first document's date, customer and subject: asked, and "no" keeps it.
        struct Case {
            const char* name;
            int answer;
            QString stored;
        };
        // The order of the cases counts: "no" must leave first in the store, and "yes" then
        // replaces it with third.
        for (const Case& c : {Case{"no keeps the saved one", vcl::IDNO, u"first"_s},
                              Case{"yes replaces it", vcl::IDYES, u"third"_s}}) {
            SCOPED_TRACE(c.name);
            // Write starts a new page, so this one is not tied to the saved document although all
            // the parts of its name are equal. That is what makes the save ask.
            Write(f, u"2024"_s, u"3"_s, u"5"_s, customer1, subject1, u"third"_s);
            const size_t before = boxes_.Shown().size();
            boxes_.Answer(c.answer);
            f.SaveBtn->click();
            ASSERT_EQ(boxes_.Shown().size(), before + 1);
            EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Warning);
            EXPECT_TRUE(boxes_.Last().text.contains(customer1)) << boxes_.Last().text.toStdString();
            EXPECT_TRUE(boxes_.Last().text.contains(u"上書き"_s));
            // Rows counts from 0, so Rows[0][1] is the cell the grid has at row 1, column 1.
            EXPECT_EQ(Tavrel::LoadDocument(u"20240305,\"山田\"\",\"\"商店\",\"椅子\""_s, today_).Rows[0][1], c.stored);
        }
        // The document on the page saved again: its own entry, not another one.
        const size_t asked = boxes_.Shown().size();
        // After the "yes" the page is the stored document itself, so a further change is saved
        // without a question.
        TypeCell(f, 1, 1, u"fourth"_s);
        f.SaveBtn->click();
        EXPECT_EQ(boxes_.Shown().size(), asked);
        EXPECT_EQ(Tavrel::LoadDocument(u"20240305,\"山田\"\",\"\"商店\",\"椅子\""_s, today_).Rows[0][1], u"fourth"_s);

        // Printing saves too, and asks the same; "no" prints the page unsaved.
        Write(f, u"2024"_s, u"3"_s, u"5"_s, customer2, subject2, u"printed"_s);
        boxes_.Answer(vcl::IDNO);
        f.PrintBtn->click();
        EXPECT_EQ(boxes_.Shown().size(), asked + 1);
        EXPECT_EQ(previews_, 1);
        // The preview ran, but the store still has the earlier item.
        EXPECT_EQ(Tavrel::LoadDocument(u"20240305,\"山田\",\"商店\"\",\"\"椅子\""_s, today_).Rows[0][1], u"second"_s);
        EXPECT_EQ(Sections().size(), 2);
    });
}

TEST_F(DocumentHistory, ADocumentStoredUnderAnUnescapedNameOpensAndIsSavedAgainUnderItsOwnName)
{
    TVHistRegIni hist;
    // The quote inside A"B is not doubled here, so this name differs from the one a save gives the
    // same document, 20240301,"A""B","C".
    const QString section = u"20240301,\"A\"B\",\"C\""_s;
    hist.WriteString(section, u"YearEdit", u"2024");
    hist.WriteString(section, u"MonthEdit", u"3");
    hist.WriteString(section, u"DayEdit", u"1");
    hist.WriteString(section, u"NameEdit", u"A\"B");
    hist.WriteString(section, u"ItemEdit", u"C");
    hist.WriteString(section, u"D01", u"\"1\",\"old\"");
    Open([&](TDocumentForm& f) {
        EXPECT_EQ(HistoryRows(f), QStringList{u"2024/3/1|A\"B|C"_s});
        ASSERT_TRUE(ClickHistory(f, u"2024/3/1"_s, u"A\"B"_s));
        EXPECT_EQ(f.Grid->GetCells(1, 1), u"old"_s);
        TypeCell(f, 1, 1, u"new"_s);
        // Saving writes the document under the doubled-quote name and must also drop the section
        // it was opened from; otherwise the list would show it twice.
        f.SaveBtn->click();
        EXPECT_EQ(Sections(), QStringList{u"20240301,\"A\"\"B\",\"C\""_s}) << "listed once, under its own name";
        EXPECT_EQ(HistoryRows(f), QStringList{u"2024/3/1|A\"B|C"_s});
        Menu(f, f.DeleteMenu, u"2024/3/1"_s, u"A\"B"_s);
        EXPECT_TRUE(Sections().isEmpty());
    });
}

// A date pasted into the year, month and day in full-width digits is the date the document is
// saved under and listed by, not refused as no date. The half-width paste is the control.
TEST_F(DocumentHistory, ADatePastedInFullWidthDigitsIsTheDateItIsSavedUnder)
{
    const struct {
        const char* name;
        QString year, month, day;
    } cases[] = {
        {"half-width", u"2023"_s, u"12"_s, u"24"_s},
        {"full-width", u"２０２３"_s, u"１２"_s, u"２４"_s},
    };
    Open([&](TDocumentForm& f) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The date fields are emptied, so that the pasted digits are all they hold.
            Write(f, {}, {}, {}, u"山田"_s, u"日付"_s);
            // A widget gets the keyboard focus only while its window is the active one.
            QApplication::setActiveWindow(&f);
            for (const auto& [edit, text] : {std::pair{f.YearEdit, c.year}, std::pair{f.MonthEdit, c.month},
                                             std::pair{f.DayEdit, c.day}}) {
                edit->setFocus();
                edit->SelectAll();
                QApplication::clipboard()->setText(text);
                // Ctrl+V sends the text through the edit's own paste handling, which setting the
                // text from code would not do.
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            }
            const size_t before = boxes_.Shown().size();
            f.SaveBtn->click(); // a refusal is a box nobody expects
            EXPECT_EQ(boxes_.Shown().size(), before);
            // Both cases expect the same name in half-width digits, 20231224.
            EXPECT_EQ(Sections(), QStringList{u"20231224,\"山田\",\"日付\""_s});
            EXPECT_EQ(HistoryRows(f), QStringList{u"2023/12/24|山田|日付"_s});
            TVHistRegIni().EraseSection({});
        }
    });
    // The clipboard is shared beyond this test, so the pasted text is not left in it.
    QApplication::clipboard()->clear();
}

// Two windows (or two copies under one person's settings) show one saved document: the later
// save asks before it overwrites what the other saved since it was shown here. Controls: no
// other save (no question), and the person's answer each way.
TEST_F(DocumentHistory, ASaveOverADocumentSavedElsewhereSinceItWasShownAsksFirst)
{
    const QString section = u"20240305,\"A\",\"B\""_s;
    struct Case {
        const char* name;
        bool otherSaves;
        int answer; // to the overwrite question, when asked
        QString stored; // item of row 1 afterwards
    };
    const Case cases[] = {
        {"this window alone", false, 0, u"mine"_s},
        {"saved elsewhere, overwrite: yes", true, vcl::IDYES, u"mine"_s},
        {"saved elsewhere, overwrite: no", true, vcl::IDNO, u"theirs"_s},
    };
    Open([&](TDocumentForm& f) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Write(f, u"2024"_s, u"3"_s, u"5"_s, u"A"_s, u"B"_s, u"first"_s);
            f.SaveBtn->click();
            f.NewBtn->click();
            // Reopening from the list fixes the state the page was shown with; a save made
            // elsewhere after this point is what the editor has to notice.
            ASSERT_TRUE(ClickHistory(f, u"2024/3/5"_s, u"A"_s));
            if (c.otherSaves) {
                // Saving through the store directly goes past the open editor, as another window
                // would. The name parts are unchanged, so it lands in the same section.
                Tavrel::DocumentSheet theirs = Tavrel::LoadDocument(section, QDate(2024, 3, 5));
                theirs.Rows[0][1] = u"theirs"_s;
                ASSERT_EQ(Tavrel::SaveDocument(theirs), section);
            }
            TypeCell(f, 1, 1, u"mine"_s);
            const size_t shown = boxes_.Shown().size();
            // An answer is queued just for the cases that should ask.
            if (c.otherSaves)
                boxes_.Answer(c.answer);
            f.SaveBtn->click();
            // The count is checked before the text, because Last would otherwise give a box from
            // an earlier case.
            ASSERT_EQ(boxes_.Shown().size(), shown + (c.otherSaves ? 1 : 0));
            if (c.otherSaves) {
                EXPECT_TRUE(boxes_.Last().text.contains(u"上書きしてもよろしいですか"_s));
            }
            EXPECT_EQ(Tavrel::LoadDocument(section, QDate(2024, 3, 5)).Rows[0][1], c.stored);
            // The document is removed so that the first save of the next case meets no existing
            // one and asks nothing.
            Menu(f, f.DeleteMenu, u"2024/3/5"_s, u"A"_s);
        }
    });
}

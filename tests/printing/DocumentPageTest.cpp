// The editor's page: label texts per kind, column titles, stamp and logo images, the
// company dialog and the date picker, and a first item line preset from a shipment.
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "model/SalesData.h"
#include "model/StockData.h"
#include "model/TVRegIni.h"
#include "model/ZipList.h"
#include "foundation/setFolderNameFrm.h"
#include "platform/vcl/NarrowText.h"
#include "printing/CompanyInfoFrm.h"
#include "mainwindow/MainFrm.h"
#include "printing/DocumentDialogs.h"
#include "tests/printing/DocumentFixture.h"
#include "tests/support/KeyWalk.h"

#include <QApplication>
#include <QFile>
#include <functional>
#include <QInputMethodEvent>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Adds two helpers to the shared fixture: one reads back what the page has written to the
// settings, the other answers the label dialog. The tests queue dialog and message box answers
// before the click that needs them, because the click returns only once the dialog is closed.
class DocumentPage : public testing_support::DocumentFixture {
protected:
    static QString Stored(const QString& section, const QString& name)
    {
        return TVRegIni().ReadString(section, name, u"<none>"_s);
    }
    // The answer is registered first and the label clicked second; by the time this returns the
    // dialog has been closed and the new text can be checked.
    void Relabel(TDocumentForm& f, TWinLabel* label, const QString& text)
    {
        modal_.On<TLabelModifyForm>([text](TLabelModifyForm& m) {
            m.LabelValEdit->SetText(text);
            m.ModifyBtn->click();
        });
        QTest::mouseClick(label, Qt::LeftButton);
        static_cast<void>(f);
    }
};

} // namespace

// Walks between two kinds within one showing and then opens the page again, so the texts must
// survive both a change of kind and a new showing.
TEST_F(DocumentPage, AFirstRunShowsTheDesignAndEachKindKeepsItsOwnTexts)
{
    Open([&](TDocumentForm& f) {
        EXPECT_EQ(f.Caption(), u"文書作成"_s);
        EXPECT_TRUE(f.BillBtn->Down());
        EXPECT_TRUE(f.A4RBtn->Checked());
        EXPECT_EQ(f.BillLabel->Caption(), u"請 求 書"_s);
        EXPECT_EQ(f.LogoPanel->pos(), QPoint(384, 620));
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(f.Grid->GetCells(c, 0), Tavrel::GridColumnNames()[c]);
        // The kind is switched before the title is edited, which is what sends the new text to
        // DELIVERED_LABELS. Edited under the bill it would belong to BILL_LABELS.
        f.DeliveredBtn->click();
        Relabel(f, f.BillLabel, u"納 品 書"_s);
        EXPECT_EQ(Stored(u"DELIVERED_LABELS"_s, u"BillLabel"_s), u"納 品 書"_s);
        // Compares for difference, since the bill's section may hold its own title or no entry at
        // all; both are right as long as the delivery title has not leaked into it.
        EXPECT_NE(Stored(u"BILL_LABELS"_s, u"BillLabel"_s), u"納 品 書"_s);
        // An empty answer is a text like any other here: the bill gets its own request line back,
        // while the delivery note keeps the empty one into the next showing.
        Relabel(f, f.RequestLabel, {});
        f.BillBtn->click();
        EXPECT_EQ(f.BillLabel->Caption(), u"請 求 書"_s);
        EXPECT_EQ(f.RequestLabel->Caption(), u"下記の通りご請求申し上げます"_s);
        f.DeliveredBtn->click();
        EXPECT_EQ(f.BillLabel->Caption(), u"納 品 書"_s);
    });
    // The second showing starts on the kind that was chosen last, with no button pressed in
    // between.
    Open([&](TDocumentForm& f) {
        EXPECT_TRUE(f.DeliveredBtn->Down());
        EXPECT_EQ(f.RequestLabel->Caption(), QString()); // an emptied label stays empty
        // The date labels and the note open nothing.
        QTest::mouseClick(f.YearLabel, Qt::LeftButton);
        QTest::mouseClick(f.NoteLabel, Qt::LeftButton);
    });
    // Each Open and each Relabel shows one form. A dialog opened by the click on the year label or
    // on the note would raise the count above four.
    EXPECT_EQ(modal_.Shown().size(), 4u); // two editors, two label dialogs
}

TEST_F(DocumentPage, ColumnTitlesAreRenamedAndAnEmptyAnswerRestoresTheDefault)
{
    // The first answer is stored without its surrounding blanks. The empty one comes second, so
    // the default has to replace a title that was really changed.
    const std::vector<std::pair<QString, QString>> answers{{u"  商品  "_s, u"商品"_s}, {u""_s, u"品 目 名"_s}};
    Open([&](TDocumentForm& f) {
        for (const auto& [answer, title] : answers) {
            SCOPED_TRACE(answer.toStdString());
            modal_.On<TsetFolderNameForm>([answer](TsetFolderNameForm& m) {
                EXPECT_EQ(m.Caption(), u"項目名の変更"_s);
                m.FolderNameEdit->SetText(answer);
                m.ShipmentChangeBtn->click();
            });
            const TRect cell = f.Grid->CellRect(1, 0);
            // Row 0 holds the titles, so this clicks the head of column 1. The point lies 5 pixels
            // inside the cell, off its border, and goes to the viewport because a scrolling widget
            // takes its mouse events there.
            QTest::mouseClick(f.Grid->viewport(), Qt::LeftButton, {}, QPoint(cell.Left + 5, cell.Top + 5));
            EXPECT_EQ(f.Grid->GetCells(1, 0), title);
            // The restored default is written to the settings as well; the entry is not simply
            // removed. The key counts columns from 0, so column 1 is COLUMN_01.
            EXPECT_EQ(Stored(u"BILL_LABELS"_s, u"COLUMN_01"_s), title);
        }
    });
}

TEST_F(DocumentPage, StampSizesAreCheckedAndAMissingFileLeavesAnEmptyFrame)
{
    struct Case {
        const char* name;
        int width, height;
        bool taken;
    };
    // The limit of 65 x 75 is inclusive. Each refused size breaks one side by a single pixel and
    // keeps the other within bounds, so both sides are proved to be checked. The accepted size
    // comes last, as the refused cases expect the stamp to be still unset.
    const std::vector<Case> cases{{"66 x 40 is too wide", 66, 40, false}, {"65 x 76 is too high", 65, 76, false},
                                  {"65 x 75 fits", 65, 75, true}};
    // Declared outside the first showing because the file is deleted between the two showings and
    // its path is compared again in the second.
    QString kept;
    Open([&](TDocumentForm& f) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            pickFile_ = Bitmap(QString::asprintf("s%dx%d.bmp", c.width, c.height), c.width, c.height);
            // An answer is queued just for the sizes that are refused; the fitting picture is
            // expected to go in without a message box.
            if (!c.taken)
                boxes_.Answer(vcl::IDOK);
            QTest::mouseClick(f.StampImage2, Qt::LeftButton);
            EXPECT_EQ(f.ImagePath(f.StampImage2), c.taken ? *pickFile_ : QString());
            if (!c.taken) {
                EXPECT_EQ(boxes_.Last().text, u"横６５ピクセル、縦７５ピクセルを超える画像ファイル["_s + *pickFile_ +
                                                  u"]は設定できません。"_s);
            }
        }
        kept = f.ImagePath(f.StampImage2);
        const QImage shown = f.StampImage2->Picture().BitmapView();
        EXPECT_EQ(shown.pixelColor(21, 23), QColor(Qt::red)); // the picture, centred
        EXPECT_EQ(Stored(u"BILL_LABELS"_s, u"StampImage2"_s), kept);
        // A new document is saved so that the history has one entry, which the second showing must
        // still list although the stamp's file is gone by then.
        f.NewBtn->click();
        f.SaveBtn->click();
    });
    // Stops the test if the file cannot be deleted, since the second showing would then load the
    // picture and prove nothing about a missing one.
    ASSERT_TRUE(QFile::remove(kept));
    Open([&](TDocumentForm& f) {
        // The path stays set although nothing can be loaded from it: a missing file does not wipe
        // the setting.
        EXPECT_EQ(f.ImagePath(f.StampImage2), kept);
        const QImage shown = f.StampImage2->Picture().BitmapView();
        // This is the point that was red while the picture was there. White here and black in the
        // corner mean that a frame is drawn with nothing in it.
        EXPECT_EQ(shown.pixelColor(21, 23), QColor(Qt::white));
        EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::black));
        EXPECT_EQ(f.HistListView->topLevelItemCount(), 1); // the history still loads
    });
}

TEST_F(DocumentPage, TheLogoRefusesNonBitmapsAndLargeFiles)
{
    // At 20 x 20 the PNG is well within the logo's limits, so its format is the sole reason to
    // refuse it.
    QFile png(files_.File(u"logo.png"_s));
    QImage(20, 20, QImage::Format_RGB32).save(&png, "PNG");
    // An empty message marks a picture that is accepted. The logo may be 115 x 55 at most: 116 x
    // 20 fails by one pixel of width, and 115 x 55 passes exactly on the limit.
    const std::vector<std::pair<QString, QString>> cases{
        {png.fileName(), u"画像ファイル["_s + png.fileName() + u"]はビットマップ形式ではありません。"_s},
        {Bitmap(u"wide.bmp"_s, 116, 20), u"横１１５ピクセル、縦５５ピクセルを超える画像ファイル["_s + files_.File(u"wide.bmp"_s) +
                                              u"]は設定できません。"_s},
        {Bitmap(u"logo.bmp"_s, 115, 55), {}},
    };
    Open([&](TDocumentForm& f) {
        for (const auto& [file, message] : cases) {
            SCOPED_TRACE(file.toStdString());
            pickFile_ = file;
            if (!message.isEmpty())
                boxes_.Answer(vcl::IDOK);
            QTest::mouseClick(f.LogoImage, Qt::LeftButton);
            if (!message.isEmpty()) {
                EXPECT_EQ(boxes_.Last().text, message);
            }
        }
        // Checked once after the loop, so it proves that the accepted picture was taken after two
        // refusals.
        EXPECT_EQ(f.ImagePath(f.LogoImage), files_.File(u"logo.bmp"_s));
    });
}

// Follows the company's data three ways: onto the open page, into the settings and back into
// RateInf, and into a second showing, where the new tax ratio starts to count.
TEST_F(DocumentPage, TheCompanyDialogReachesTheOptionsAndThePage)
{
    Open([&](TDocumentForm& f) {
        modal_.On<TCompanyInfoForm>([](TCompanyInfoForm& c) {
            EXPECT_EQ(c.Caption(), u"自社情報"_s);
            c.CompanyNameEdit->SetText(u"見本商店"_s);
            c.RepresentEdit->SetText(u"山田太郎"_s);
            c.ZipNumberEdit->SetText(u"100-0001"_s);
            c.TransferEdit2->SetText(u"普通 1234567"_s);
            c.TaxEdit->SetText(u"8"_s);
            c.ResistBtn->click();
        });
        f.CompanyInfoBtn->click();
        EXPECT_EQ((QStringList{f.CompanyNameLabel->Caption(), f.PersonLabel->Caption(), f.ZipCodeLabel->Caption(),
                               f.TransferLabel2->Caption()}),
                  (QStringList{u"見本商店"_s, u"山田太郎"_s, u"100-0001"_s, u"普通 1234567"_s}));
        // Row 1, column 4 is the amount of the first item line. The tax of 100 is still 10 % of
        // 1000, although the dialog has just been given 8.
        TypeCell(f, 1, 4, u"1000"_s);
        EXPECT_EQ(f.TaxEdit->GetText(), u"100"_s); // the ratio is taken when the labels load
    });
    // RateInf is emptied and loaded again, so the values checked next must come from the stored
    // settings and cannot be left over in memory.
    RateInf = RateStru();
    Tavrel::GetTVCondtion();
    EXPECT_EQ(RateInf.COMPANY_COMPANYNAME, u"見本商店"_s);
    EXPECT_DOUBLE_EQ(RateInf.COMPANY_TAXRATIO, 8.0);
    Open([&](TDocumentForm& f) {
        // The page kept from the last showing holds 1000; a changed amount is taxed at 8 %.
        TypeCell(f, 1, 4, u"1500"_s);
        // 8 % of 1500 is 120; the ratio of the first showing would have given 150.
        EXPECT_EQ(f.TaxEdit->GetText(), u"120"_s);
        modal_.On<TCompanyInfoForm>([](TCompanyInfoForm& c) {
            EXPECT_EQ(c.TaxEdit->Text(), u"8"_s);
            // An emptied tax box is registered as no ratio at all, which the check after the
            // showing tells apart from a ratio of 0 by asking for null.
            c.TaxEdit->SetText({});
            c.ResistBtn->click();
        });
        f.CompanyInfoBtn->click();
    });
    EXPECT_TRUE(RateInf.COMPANY_TAXRATIO.IsNull());
}

TEST_F(DocumentPage, TheZipCodeFillsTheFirstAddressLine)
{
    // One row with the code, prefecture, city and town, written in the narrow encoding. The three
    // address parts are expected joined without a separator.
    const QString zip = files_.Write(u"zip.csv"_s, QByteArray::fromStdString(ToNarrowString(u"1000001,東京都,千代田区,千代田\r\n"_s)));
    // The dialog looks codes up through this source, so the object has to stay in scope until
    // ShowModal has returned.
    testing_support::ScopedSeam source(Tavrel::SetZipListSource, [zip] { return zip; });
    struct Case {
        QString typed, address;
        bool refused;
    };
    // Full-width digits with a dash and digits between blanks both come down to 1000001. Six
    // digits are refused and leave the old address alone. A code of seven digits that the list
    // does not hold empties the address without a message.
    const std::vector<Case> cases{{u"１００－０００１"_s, u"東京都千代田区千代田"_s, false},
                                  {u" 1000001 "_s, u"東京都千代田区千代田"_s, false},
                                  {u"100001"_s, u"前の住所"_s, true},
                                  {u"9999999"_s, u""_s, false}};
    modal_.On<TCompanyInfoForm>([&](TCompanyInfoForm& c) {
        for (const Case& k : cases) {
            SCOPED_TRACE(k.typed.toStdString());
            // Both lines are set again for each case, so an address left alone can be told from
            // one that was filled or emptied, and the second line can be seen to stay untouched.
            c.AddressEdit1->SetText(u"前の住所"_s);
            c.AddressEdit2->SetText(u"二行目"_s);
            c.ZipNumberEdit->SetText(k.typed);
            if (k.refused)
                boxes_.Answer(vcl::IDOK);
            c.ZipToAddressBtn->click();
            EXPECT_EQ(c.AddressEdit1->Text(), k.address);
            EXPECT_EQ(c.AddressEdit2->Text(), u"二行目"_s);
            // The code is cleaned up for the search alone; the box keeps what was typed, wide
            // digits and blanks included.
            EXPECT_EQ(c.ZipNumberEdit->Text(), k.typed);
            if (k.refused) {
                EXPECT_EQ(boxes_.Last().text, u"郵便番号の桁数が７桁ではありません。\n処理を中止します。"_s);
            }
        }
        c.CancelBtn->click();
    });
    // All cases run inside this one showing, in the handler registered above, which ends it with
    // the cancel button.
    CompanyInfoForm->ShowModal();
}

TEST_F(DocumentPage, AShipmentRowPresetsTheFirstLineAndTheCalendarFillsTheDate)
{
    // The form is given the addresses of these two locals, so they must live until the page has
    // been closed.
    ClsSalesData sales;
    sales.SalesDate = u"2024/01/20"_s;
    sales.ShipmentName = u"山田商店"_s;
    sales.ShipmentCount = 3;
    sales.SalesPrice = 1200.555;
    ClsStockData stock;
    stock.商品名 = u"りんご"_s;
    DocumentForm->SalesData = &sales;
    DocumentForm->StockData = &stock;
    // Set before the page opens, because the ratio is read when the labels load.
    RateInf.COMPANY_TAXRATIO = 10;
    Open([&](TDocumentForm& f) {
        // The date is split at its slashes and loses its leading zeros: 2024/01/20 gives 2024, 1
        // and 20.
        EXPECT_EQ((QStringList{f.YearEdit->Text(), f.MonthEdit->Text(), f.DayEdit->Text(), f.NameEdit->Text()}),
                  (QStringList{u"2024"_s, u"1"_s, u"20"_s, u"山田商店"_s}));
        // The price 1200.555 shows as 1200.55, yet the amount is 3 x 1200 = 3600 and not 3 x
        // 1200.55 = 3601.65. With 10 % tax, 360, the total checked next comes to 3,960.
        EXPECT_EQ((QStringList{f.Grid->GetCells(0, 1), f.Grid->GetCells(1, 1), f.Grid->GetCells(2, 1), f.Grid->GetCells(3, 1),
                               f.Grid->GetCells(4, 1)}),
                  (QStringList{u"１"_s, u"りんご"_s, u"3"_s, u"1200.55"_s, u"3600"_s}));
        EXPECT_EQ(f.MoneyEdit->Text(), u"¥3,960-"_s);
        // The picker opens on the day the program started, not on the document's date.
        modal_.On<TCalendarDocForm>([](TCalendarDocForm& c) {
            EXPECT_EQ(c.MonthCalendar->selectedDate(), QDate(2024, 3, 5));
            c.MonthCalendar->setSelectedDate(QDate(2024, 12, 24));
            c.OkBtn->click();
        });
        QTest::mouseDClick(f.DayEdit, Qt::LeftButton);
        EXPECT_EQ((QStringList{f.YearEdit->Text(), f.MonthEdit->Text(), f.DayEdit->Text()}),
                  (QStringList{u"2024"_s, u"12"_s, u"24"_s}));
    });
    // Both objects end with this test, so the form must not keep their addresses. A page opened
    // afterwards would otherwise preset its first line from them.
    DocumentForm->SalesData = nullptr;
    DocumentForm->StockData = nullptr;
}

// Return goes forward and Up goes back over the same neighbours: customer to number and back
// again, then day to month.
TEST_F(DocumentPage, EnterAndUpMoveAlongTheFields)
{
    Open([&](TDocumentForm& f) {
        f.NameEdit->setFocus();
        QTest::keyClick(f.NameEdit, Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), f.NoEdit);
        QTest::keyClick(f.NoEdit, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.NameEdit);
        QTest::keyClick(f.YearEdit, Qt::Key_A);
        f.DayEdit->setFocus();
        QTest::keyClick(f.DayEdit, Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), f.MonthEdit);
    });
}

TEST_F(DocumentPage, EnterTabAndUpWalkThePageInItsOrder)
{
    using testing_support::WalkKey;
    const WalkKey enter = testing_support::kEnterKey, tab = testing_support::kTabKey,
                  backTab = testing_support::kBackTabKey, up = testing_support::kUpKey;
    // The start and the goal are given as object names, which the loop looks up and compares.
    // Three Enters from YearEdit, for instance, pass the month and the day and end in NoEdit.
    struct Case {
        const char* name;
        const char* from;
        std::vector<WalkKey> keys;
        const char* to;
    } const cases[] = {
        {"enter along the date and number", "YearEdit", {enter, enter, enter}, "NoEdit"},
        {"enter from the number to the customer", "NoEdit", {enter}, "NameEdit"},
        {"enter from the subject to the amount", "ItemEdit", {enter}, "MoneyEdit"},
        {"enter from the amount into the items", "MoneyEdit", {enter}, "Grid"},
        {"tab along the totals", "SubtotalEdit", {tab, tab}, "TotalEdit"},
        {"shift+tab from the subtotal into the items", "SubtotalEdit", {backTab}, "Grid"},
        {"up from the month", "MonthEdit", {up}, "YearEdit"},
        {"up from the amount", "MoneyEdit", {up}, "ItemEdit"},
    };
    Open([&](TDocumentForm& f) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            auto* from = f.findChild<QWidget*>(QString::fromLatin1(c.from));
            // A name that matches no widget ends the test here instead of using a null pointer on
            // the next line.
            ASSERT_NE(from, nullptr);
            from->setFocus();
            QWidget* focus = testing_support::PressInTurn(f, c.keys);
            // A total box edits in a line of its own.
            while (focus && focus->objectName().isEmpty())
                focus = focus->parentWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->objectName(), QString::fromLatin1(c.to));
        }
        // The control keys the totals let pass reach their line: Backspace deletes.
        f.SubtotalEdit->setFocus();
        // The keys go to whatever holds the focus inside the form, not to SubtotalEdit itself,
        // since the typing happens in the box's inner line. Of 12, Backspace leaves 1.
        QTest::keyClicks(f.focusWidget(), u"12"_s);
        QTest::keyClick(f.focusWidget(), Qt::Key_Backspace);
        EXPECT_EQ(f.SubtotalEdit->GetText(), u"1"_s);
    });
}

TEST_F(DocumentPage, CtrlShiftWithAKeyStartsEditingTheCell)
{
    Open([&](TDocumentForm& f) {
        f.Grid->setFocus();
        f.Grid->SetRow(1);
        f.Grid->SetCol(1);
        // Pressing Shift while Ctrl is held must not open the editor yet; it takes a further key,
        // here A, with both held.
        QTest::keyClick(f.Grid, Qt::Key_Shift, Qt::ControlModifier);
        EXPECT_FALSE(f.Grid->EditorMode());
        QTest::keyClick(f.Grid, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(f.Grid->EditorMode());
    });
}

// Typing a digit into a cell opens the grid's one in-place editor, whose text alignment is
// checked: right in 数量, 単価 and 金額, left in 品番 and 品名. The columns are edited in an
// order that takes the editor from a left column to a right one, back, and between two right
// ones, so each alignment is set anew rather than left over from the column before.
TEST_F(DocumentPage, TheCellEditorIsRightAlignedInTheNumberColumns)
{
    const struct {
        const char* name;
        int col;
        Qt::Alignment side;
    } cases[] = {
        {"item name", 1, Qt::AlignLeft},   {"quantity", 2, Qt::AlignRight}, {"item number", 0, Qt::AlignLeft},
        {"unit price", 3, Qt::AlignRight}, {"amount", 4, Qt::AlignRight},   {"item name again", 1, Qt::AlignLeft},
    };
    Open([&](TDocumentForm& f) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            f.Grid->setFocus();
            f.Grid->SetRow(1);
            f.Grid->SetCol(c.col);
            // The digit is what opens the editor, and the assertion after it guards the use of
            // InplaceEditor in the lines below.
            QTest::keyClick(f.Grid, Qt::Key_1);
            ASSERT_TRUE(f.Grid->EditorMode());
            // An alignment also carries vertical flags, so it is masked down to its horizontal
            // part before it is compared.
            EXPECT_EQ(f.Grid->InplaceEditor()->alignment() & Qt::AlignHorizontal_Mask, c.side);
            // Return closes the editor, so that the next case has to open it afresh in its own
            // column.
            QTest::keyClick(f.Grid->InplaceEditor(), Qt::Key_Return);
        }
    });
}

// Japanese typed onto a selected cell starts editing it, as a digit does, however the input
// method hands it over: as its committed text after a composition, or as key presses that
// carry the text without a key of their own.
TEST_F(DocumentPage, JapaneseTypedOntoASelectedCellStartsEditingIt)
{
    const struct {
        const char* name;
        std::function<void(QWidget*)> type;
    } cases[] = {
        {"committed text",
         [](QWidget* to) {
             // The composition carries its text as a preview with nothing committed. The second
             // event brings the final text, and that text alone may end up in the cell.
             QInputMethodEvent composing(u"きょうと"_s, {});
             QApplication::sendEvent(to, &composing);
             QInputMethodEvent committed;
             committed.setCommitString(u"京都の抹茶"_s);
             QApplication::sendEvent(to, &committed);
         }},
        {"key presses",
         [](QWidget* to) {
             for (const QChar c : u"京都の抹茶"_s) {
                 QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
                 // The focus is asked for again at each character: the first press reaches the
                 // grid and opens the editor, and the following ones have to go to that editor, or
                 // the cell would miss them.
                 QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : to, &press);
             }
         }},
    };
    Open([&](TDocumentForm& f) {
        // Each way of typing gets a row of its own, so the second cannot pass on the text that the
        // first has left.
        int row = 2;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            f.activateWindow();
            f.Grid->setFocus();
            f.Grid->SetRow(row);
            f.Grid->SetCol(1);
            ASSERT_FALSE(f.Grid->EditorMode());
            c.type(f.Grid);
            ASSERT_TRUE(f.Grid->EditorMode());
            // Return brings the editor's text into the cell, where GetCells reads it on the next
            // line.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(f.Grid->GetCells(1, row), u"京都の抹茶"_s);
            ++row;
        }
    });
}

TEST_F(DocumentPage, TheMainWindowsCommandsOpenTheEditorAndTheCompanyDialog)
{
    ShowMainWindow();
    modal_.On<TCompanyInfoForm>([](TCompanyInfoForm& c) {
        c.CompanyNameEdit->SetText(u"メニュー商会"_s);
        c.ResistBtn->click();
    });
    // No page is open at this point, so the new name has to reach RateInf through the dialog
    // alone; the page opened next then shows it.
    MainForm->CompanyInfoMenu->trigger();
    EXPECT_EQ(RateInf.COMPANY_COMPANYNAME, u"メニュー商会"_s);
    modal_.On<TDocumentForm>([](TDocumentForm& f) {
        EXPECT_EQ(f.CompanyNameLabel->Caption(), u"メニュー商会"_s);
        // Opened from the menu there is no shipment behind the page, so nothing may be preset from
        // one.
        EXPECT_EQ(f.SalesData, nullptr);
    });
    MainForm->DocumentMenu->trigger();
    EXPECT_EQ(modal_.Shown(), (std::vector<QString>{u"TCompanyInfoForm"_s, u"TDocumentForm"_s}));
}

// The current cell is light cyan while the grid has the focus and white while another field
// has it, drawn again each time the focus comes or goes.
TEST_F(DocumentPage, TheCurrentCellIsLightCyanOnlyWhileTheGridHasTheFocus)
{
    const QColor cyan(128, 255, 255);
    const struct {
        const char* name;
        bool onGrid;
        QColor expected;
    } steps[] = {{"grid focused", true, cyan}, {"focus in the customer", false, Qt::white}, {"grid again", true, cyan}};
    Open([&](TDocumentForm& f) {
        // A new document leaves the cells empty, so no text can lie under the pixel that is read.
        f.NewBtn->click();
        f.activateWindow();
        f.Grid->setFocus();
        f.Grid->SetRow(2);
        f.Grid->SetCol(1);
        const TRect cell = f.Grid->CellRect(1, 2);
        for (const auto& s : steps) {
            SCOPED_TRACE(s.name);
            (s.onGrid ? static_cast<QWidget*>(f.Grid) : f.NameEdit)->setFocus();
            QApplication::processEvents();
            // The focus is asserted before the colour: if the window never became active, the test
            // stops here and does not report a wrong colour.
            ASSERT_EQ(f.Grid->hasFocus(), s.onGrid);
            // The point lies 4 pixels inside the cell, clear of its border lines.
            EXPECT_EQ(f.Grid->viewport()->grab().toImage().pixelColor(cell.Left + 4, cell.Top + 4), s.expected);
        }
    });
}

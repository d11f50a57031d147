// The editor's amounts typed through the grid's editor and the total boxes: each stage works
// on the shown value of the one before, with the rounding of SYSTEM_SETTING.
#include "model/Globals.h"
#include "model/TVRegIni.h"
#include "model/ProjectOptions.h"
#include "model/printing/DocumentStore.h"
#include "printing/CompanyInfoFrm.h"
#include "printing/SeikyuPrintFrm.h"
#include "tests/printing/DocumentFixture.h"

#include "tests/support/PdfProbe.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <optional>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

struct Typing {
    int row;
    int col; // 2 quantity, 3 unit price, 4 amount; -1 tax box; -2 Delete on the cell
    QString text;
};

struct AmountCase {
    const char* name;
    std::optional<double> ratio;
    std::vector<std::pair<QString, int>> settings;
    std::vector<Typing> typed;
    QStringList row1; // stored quantity, unit price, amount
    QStringList shown1; // shown quantity, unit price, amount
    QString subtotal, tax, total, money;
};

class DocumentAmounts : public testing_support::DocumentFixture {
public:
    using DocumentFixture::TypeCell;
    // A new bill for 山田 with the subject: row 1 is 3 at 2000.
    static void StartBill(TDocumentForm& f, const QString& subject)
    {
        f.NewBtn->click();
        f.NameEdit->SetText(u"山田"_s);
        f.ItemEdit->SetText(subject);
        TypeCell(f, 1, 2, u"3"_s);
        TypeCell(f, 1, 3, u"2000"_s);
    }
};

} // namespace

TEST_F(DocumentAmounts, AmountsTaxAndTotalFollowTheTyping)
{
    const std::vector<AmountCase> cases{
        {"full-width quantity and a price with a comma", 10, {}, {{1, 2, u"２"_s}, {1, 3, u"1,500"_s}},
         {u"2"_s, u"1500"_s, u"3000"_s}, {u"2"_s, u"1,500"_s, u"3,000"_s}, u"3,000"_s, u"300"_s, u"3,300"_s, u"¥3,300-"_s},
        {"an amount typed directly", 8, {}, {{1, 4, u"1234.567"_s}},
         {u""_s, u""_s, u"1234.56"_s}, {u""_s, u""_s, u"1,234"_s}, u"1,234"_s, u"98"_s, u"1,332"_s, u"¥1,332-"_s},
        {"the amount is computed from the shown quantity", 10, {}, {{1, 2, u"2.5"_s}, {1, 3, u"100"_s}},
         {u"2.5"_s, u"100"_s, u"200"_s}, {u"2"_s, u"100"_s, u"200"_s}, u"200"_s, u"20"_s, u"220"_s, u"¥220-"_s},
        {"deleting the last price empties every total", 10, {}, {{1, 2, u"2"_s}, {1, 3, u"100"_s}, {1, -2, {}}},
         {u"2"_s, u""_s, u""_s}, {u"2"_s, u""_s, u""_s}, {}, {}, {}, {}},
        {"no tax ratio keeps a typed tax", std::nullopt, {}, {{1, 4, u"1000"_s}, {0, -1, u"50"_s}},
         {u""_s, u""_s, u"1000"_s}, {u""_s, u""_s, u"1,000"_s}, u"1,000"_s, u"50"_s, u"1,050"_s, u"¥1,050-"_s},
        {"4.35 x 100 with two price decimals", 0, {{u"RATEACCURACY02"_s, 2}}, {{1, 2, u"100"_s}, {1, 3, u"4.35"_s}},
         {u"100"_s, u"4.35"_s, u"435"_s}, {u"100"_s, u"4.35"_s, u"435"_s}, u"435"_s, u"0"_s, u"435"_s, u"¥435-"_s},
        {"0.07 x 100 with two price decimals", 0, {{u"RATEACCURACY02"_s, 2}}, {{1, 2, u"100"_s}, {1, 3, u"0.07"_s}},
         {u"100"_s, u"0.07"_s, u"7"_s}, {u"100"_s, u"0.07"_s, u"7"_s}, u"7"_s, u"0"_s, u"7"_s, u"¥7-"_s},
        {"round up at 0 decimals", 10, {{u"RATETYP03"_s, 0}, {u"RATETYP04"_s, 0}}, {{1, 4, u"1234.5"_s}},
         {u""_s, u""_s, u"1234.5"_s}, {u""_s, u""_s, u"1,235"_s}, u"1,235"_s, u"124"_s, u"1,359"_s, u"¥1,359-"_s},
        {"round half up at 0 decimals", 10, {{u"RATETYP03"_s, 2}, {u"RATETYP04"_s, 2}}, {{1, 4, u"1234.5"_s}},
         {u""_s, u""_s, u"1234.5"_s}, {u""_s, u""_s, u"1,235"_s}, u"1,235"_s, u"124"_s, u"1,359"_s, u"¥1,359-"_s},
        {"round up at 2 decimals",
         8,
         {{u"RATEACCURACY03"_s, 2}, {u"RATEACCURACY04"_s, 2}, {u"RATEACCURACY05"_s, 2}, {u"RATETYP04"_s, 0}},
         {{1, 4, u"1234.56"_s}},
         {u""_s, u""_s, u"1234.56"_s}, {u""_s, u""_s, u"1,234.56"_s}, u"1,234.56"_s, u"98.77"_s, u"1,333.33"_s,
         u"¥1,333.33-"_s},
        {"truncate at 2 decimals",
         8,
         {{u"RATEACCURACY03"_s, 2}, {u"RATEACCURACY04"_s, 2}, {u"RATEACCURACY05"_s, 2}, {u"RATETYP04"_s, 1}},
         {{1, 4, u"1234.56"_s}},
         {u""_s, u""_s, u"1234.56"_s}, {u""_s, u""_s, u"1,234.56"_s}, u"1,234.56"_s, u"98.76"_s, u"1,333.32"_s,
         u"¥1,333.32-"_s},
        {"round half up at 2 decimals",
         8,
         {{u"RATEACCURACY03"_s, 2}, {u"RATEACCURACY04"_s, 2}, {u"RATEACCURACY05"_s, 2}, {u"RATETYP04"_s, 2}},
         {{1, 4, u"1234.56"_s}},
         {u""_s, u""_s, u"1234.56"_s}, {u""_s, u""_s, u"1,234.56"_s}, u"1,234.56"_s, u"98.76"_s, u"1,333.32"_s,
         u"¥1,333.32-"_s},
        {"a negative row", 10, {}, {{1, 2, u"-2"_s}, {1, 3, u"1500"_s}},
         {u"-2"_s, u"1500"_s, u"-3000"_s}, {u"-2"_s, u"1,500"_s, u"-3,000"_s}, u"-3,000"_s, u"-300"_s, u"-3,300"_s,
         u"¥-3,300-"_s},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, value] : c.settings)
            SetSystemValue(name, value);
        RateInf.COMPANY_TAXRATIO = c.ratio ? nsDouble(*c.ratio) : nsDouble();
        Open([&](TDocumentForm& f) {
            f.NewBtn->click();
            for (const Typing& t : c.typed) {
                if (t.col == -1) {
                    TypeTotal(f.TaxEdit, t.text);
                } else if (t.col == -2) {
                    f.Grid->setFocus();
                    f.Grid->SetRow(1);
                    f.Grid->SetCol(3);
                    QTest::keyClick(f.Grid, Qt::Key_Delete);
                } else {
                    TypeCell(f, t.row, t.col, t.text);
                }
            }
            EXPECT_EQ((QStringList{f.Grid->GetCells(2, 1), f.Grid->GetCells(3, 1), f.Grid->GetCells(4, 1)}), c.row1);
            EXPECT_EQ((QStringList{f.Grid->GetDispCellStr(1, 2), f.Grid->GetDispCellStr(1, 3), f.Grid->GetDispCellStr(1, 4)}),
                      c.shown1);
            EXPECT_EQ((QStringList{f.SubtotalEdit->GetText(), f.TaxEdit->GetText(), f.TotalEdit->GetText(), f.MoneyEdit->Text()}),
                      (QStringList{c.subtotal, c.tax, c.total, c.money}));
        });
        for (const auto& [name, value] : c.settings)
            SetSystemValue(name, name.startsWith(u"RATETYP") ? 1 : 0);
    }
}

TEST_F(DocumentAmounts, TheAmountFieldIsPlainWhileEditedAndTakesEitherYenSign)
{
    const std::vector<std::pair<QString, QString>> cases{
        {u"¥3,300-"_s, u"¥3,300-"_s}, {u"\\12345.678-"_s, u"¥12,345.67-"_s}, {u"999"_s, u"¥999-"_s}, {u""_s, u""_s}};
    Open([&](TDocumentForm& f) {
        for (const auto& [typed, left] : cases) {
            SCOPED_TRACE(typed.toStdString());
            f.MoneyEdit->SetText(typed);
            f.MoneyEdit->SetFocus();
            QApplication::processEvents();
            if (!typed.isEmpty()) {
                EXPECT_FALSE(f.MoneyEdit->Text().contains(u','));
            }
            f.NameEdit->SetFocus();
            QApplication::processEvents();
            EXPECT_EQ(f.MoneyEdit->Text(), left);
        }
    });
}

namespace {

void DoubleClickCell(TDocumentForm& f, int row, int col)
{
    f.Grid->setFocus();
    const TRect r = f.Grid->CellRect(col, row);
    const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    QTest::mouseClick(f.Grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(f.Grid->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(f.Grid->EditorMode());
}

// A double click into a cell, then the key that closes its editor.
std::function<void(TDocumentForm&)> EnterAndClose(int col, Qt::Key close, const QString& typed = {})
{
    return [=](TDocumentForm& f) {
        DoubleClickCell(f, 1, col);
        QTest::keyClicks(f.Grid->InplaceEditor(), typed);
        QTest::keyClick(f.Grid->InplaceEditor(), close);
    };
}

std::function<void(TDocumentForm&)> Retype(int col, const QString& typed)
{
    return [=](TDocumentForm& f) { DocumentAmounts::TypeCell(f, 1, col, typed); };
}

const auto kDeletePrice = [](TDocumentForm& f) {
    f.Grid->setFocus();
    f.Grid->SetRow(1);
    f.Grid->SetCol(3);
    QTest::keyClick(f.Grid, Qt::Key_Delete);
};

// The figures the page shows, prints and saves: row 1's quantity, unit price and amount as
// the grid keeps them, then subtotal, tax, total and the amount field.
struct Figures {
    QStringList row1;
    QString subtotal, tax, total, money;
    bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Figures& f)
{
    return out << f.row1.join(u'/').toStdString() << " | " << f.subtotal.toStdString() << " / "
               << f.tax.toStdString() << " / " << f.total.toStdString() << " / " << f.money.toStdString();
}

Figures Shown(TDocumentForm& f)
{
    return {{f.Grid->GetCells(2, 1), f.Grid->GetCells(3, 1), f.Grid->GetCells(4, 1)},
            f.SubtotalEdit->GetText(), f.TaxEdit->GetText(), f.TotalEdit->GetText(), f.MoneyEdit->Text()};
}

// The text printed inside a rectangle of the page.
QString PrintedIn(const QRect& onPage)
{
    for (const auto& p : SeikyuPrintForm->PrintBand->Printables())
        if (const auto* label = dynamic_cast<const TQRLabel*>(p.get()))
            if (onPage.contains(QRect(label->Left + 23, label->Top + 23, label->Width, label->Height).center()))
                return label->Caption;
    return u"(none)"_s;
}

// Printed: the amount cell of row 1 as shown, the three boxes and the amount field; saved: the
// stored row and boxes. Both against what the page shows.
void ExpectPrintedAndSaved(TDocumentForm& f, const QString& section)
{
    const Figures shown = Shown(f);
    f.PrintBtn->click();
    const TRect cell = f.Grid->CellRect(4, 1);
    const QRect amountCell(f.Grid->x() + cell.Left, f.Grid->y() + cell.Top, cell.Width(), cell.Height());
    EXPECT_EQ((QStringList{PrintedIn(amountCell), PrintedIn(f.SubtotalEdit->geometry()), PrintedIn(f.TaxEdit->geometry()),
                           PrintedIn(f.TotalEdit->geometry()), PrintedIn(f.MoneyEdit->geometry())}),
              (QStringList{f.Grid->GetDispCellStr(1, 4), shown.subtotal, shown.tax, shown.total, shown.money}));
    const Tavrel::DocumentSheet saved = Tavrel::LoadDocument(section, QDate(2024, 3, 5));
    EXPECT_EQ((Figures{{saved.Rows[0][2], saved.Rows[0][3], saved.Rows[0][4]}, saved.Subtotal, saved.Tax, saved.Total,
                       saved.Money}),
              shown);
}

} // namespace

// 数量 3 at 2000 with the amount typed as 5000 (a discount), or with the subtotal typed as
// 5500: a cell entered and closed, by Enter or Escape, or its value typed again, changes no
// figure; a real change of a figure still works the line and the totals out.
TEST_F(DocumentAmounts, ACellClosedWithoutAChangeKeepsATypedAmountOrSubtotal)
{
    struct Case {
        const char* name;
        bool typedSubtotal; // else the amount typed as 5000
        std::function<void(TDocumentForm&)> act;
        Figures expected;
    };
    const Figures discount{{u"3"_s, u"2000"_s, u"5000"_s}, u"5,000"_s, u"500"_s, u"5,500"_s, u"¥5,500-"_s};
    // The typed subtotal is written as the other figures once its box is left.
    const Figures typedSubtotal{{u"3"_s, u"2000"_s, u"6000"_s}, u"5500"_s, u"550"_s, u"6,050"_s, u"¥6,050-"_s};
    const Figures subtotal{{u"3"_s, u"2000"_s, u"6000"_s}, u"5,500"_s, u"550"_s, u"6,050"_s, u"¥6,050-"_s};
    const Figures repriced{{u"3"_s, u"2100"_s, u"6300"_s}, u"6,300"_s, u"630"_s, u"6,930"_s, u"¥6,930-"_s};
    const std::vector<Case> cases{
        {"unit price, Enter", false, EnterAndClose(3, Qt::Key_Return), discount},
        {"unit price, Escape", false, EnterAndClose(3, Qt::Key_Escape), discount},
        {"quantity, Enter", false, EnterAndClose(2, Qt::Key_Return), discount},
        {"quantity, Escape", false, EnterAndClose(2, Qt::Key_Escape), discount},
        {"unit price typed and escaped", false, EnterAndClose(3, Qt::Key_Escape, u"5"_s), discount},
        {"unit price typed again in full-width digits", false, Retype(3, u"２０００"_s), discount},
        {"unit price changed", false, Retype(3, u"2100"_s), repriced},
        {"unit price deleted", false, kDeletePrice, {{u"3"_s, u""_s, u""_s}, {}, {}, {}, {}}},
        {"unit price cut out", false,
         [](TDocumentForm& f) {
             f.Grid->setFocus();
             f.Grid->SetRow(1);
             f.Grid->SetCol(3);
             QTest::keyClick(f.Grid, Qt::Key_X, Qt::ControlModifier);
         },
         {{u"3"_s, u""_s, u""_s}, {}, {}, {}, {}}},
        {"typed subtotal, unit price, Enter", true, EnterAndClose(3, Qt::Key_Return), subtotal},
        {"typed subtotal, quantity, Escape", true, EnterAndClose(2, Qt::Key_Escape), subtotal},
        {"typed subtotal, unit price changed", true, Retype(3, u"2100"_s), repriced},
    };
    RateInf.COMPANY_TAXRATIO = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVHistRegIni().EraseSection({});
        Open([&](TDocumentForm& f) {
            StartBill(f, u"値引"_s);
            if (c.typedSubtotal)
                TypeTotal(f.SubtotalEdit, u"5500"_s);
            else
                TypeCell(f, 1, 4, u"5000"_s);
            EXPECT_EQ(Shown(f), c.typedSubtotal ? typedSubtotal : discount);
            c.act(f);
            EXPECT_EQ(Shown(f), c.expected);
            ExpectPrintedAndSaved(f, u"20240305,\"山田\",\"値引\""_s);
        });
    }
}

// A bill saved at a tax ratio of 8 and reopened after the ratio became 10 prints and saves
// its own figures, whichever cell or box is entered and left on the way; a changed price
// works the bill out at today's ratio.
TEST_F(DocumentAmounts, ASavedBillReopenedKeepsItsFiguresUnderTodaysRatio)
{
    struct Case {
        const char* name;
        std::function<void(TDocumentForm&)> act;
        Figures expected;
    };
    const Figures stored{{u"3"_s, u"2000"_s, u"6000"_s}, u"6,000"_s, u"480"_s, u"6,480"_s, u"¥6,480-"_s};
    const std::vector<Case> cases{
        {"looked at only", [](TDocumentForm&) {}, stored},
        {"unit price, Enter", EnterAndClose(3, Qt::Key_Return), stored},
        {"quantity, Escape", EnterAndClose(2, Qt::Key_Escape), stored},
        {"through the subtotal box",
         [](TDocumentForm& f) {
             f.SubtotalEdit->setFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             f.Grid->setFocus();
         },
         stored},
        {"unit price changed", Retype(3, u"2100"_s),
         {{u"3"_s, u"2100"_s, u"6300"_s}, u"6,300"_s, u"630"_s, u"6,930"_s, u"¥6,930-"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVHistRegIni().EraseSection({});
        RateInf.COMPANY_TAXRATIO = 8;
        Open([&](TDocumentForm& f) {
            StartBill(f, u"春の仕入"_s);
            f.SaveBtn->click();
            f.NewBtn->click();
        });
        RateInf.COMPANY_TAXRATIO = 10;
        Open([&](TDocumentForm& f) {
            f.activateWindow();
            ASSERT_TRUE(ClickHistory(f, u"2024/3/5"_s, u"山田"_s));
            EXPECT_EQ(Shown(f), stored);
            c.act(f);
            EXPECT_EQ(Shown(f), c.expected);
            ExpectPrintedAndSaved(f, u"20240305,\"山田\",\"春の仕入\""_s);
        });
    }
}

// A subtotal typed as 5000 is written as the page writes its figures once the box is left,
// by a click elsewhere or by Tab: 5,000 beside a tax of 500 and a total of 5,500, on the
// page, in the saved document, on the printed page and in the PDF.
TEST_F(DocumentAmounts, ATypedSubtotalIsWrittenAsTheOtherFiguresWhenItsBoxIsLeft)
{
    const std::vector<std::pair<const char*, std::function<void(TDocumentForm&)>>> leaves{
        {"a click into the customer", [](TDocumentForm& f) { f.NameEdit->setFocus(); }},
        {"Tab", [](TDocumentForm&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }},
    };
    const Figures expected{{u""_s, u""_s, u""_s}, u"5,000"_s, u"500"_s, u"5,500"_s, u"¥5,500-"_s};
    RateInf.COMPANY_TAXRATIO = 10;
    for (const auto& [name, leave] : leaves) {
        SCOPED_TRACE(name);
        TVHistRegIni().EraseSection({});
        Open([&](TDocumentForm& f) {
            f.NewBtn->click();
            f.NameEdit->SetText(u"山田"_s);
            f.ItemEdit->SetText(u"手書き"_s);
            TypeTotal(f.SubtotalEdit, u"5000"_s);
            leave(f);
            EXPECT_EQ(Shown(f), expected);
            ExpectPrintedAndSaved(f, u"20240305,\"山田\",\"手書き\""_s);
            saveAs_ = files_.File(u"bill.pdf"_s);
            f.PdfBtn->click();
            const QString text = testing_support::PdfPageText(*saveAs_, 0);
            for (const QString& figure : {u"5,000"_s, u"500"_s, u"5,500"_s})
                EXPECT_TRUE(text.contains(figure)) << figure.toStdString() << " in " << text.toStdString();
            EXPECT_FALSE(text.contains(u"5000"_s)) << text.toStdString();
        });
    }
}

// A figure pasted into the subtotal or tax box in full-width digits, with or without a
// full-width separator, is the number it shows: the tax and total follow it, and the page,
// the saved document and the printed page agree. The total box, worked out from the two,
// takes a pasted total of the same value and writes it as the others. A focused box takes no
// input method.
TEST_F(DocumentAmounts, AFigurePastedInFullWidthDigitsIntoATotalBoxIsTheNumberItShows)
{
    enum Box { Subtotal, Tax, Total };
    struct Case {
        const char* name;
        Box box;
        QString pasted;
        QString amount; // typed into row 1's amount first
        std::optional<double> ratio;
        Figures expected;
    };
    const Figures fromSubtotal{{u""_s, u""_s, u""_s}, u"4,000"_s, u"400"_s, u"4,400"_s, u"¥4,400-"_s};
    const Figures withTax{{u""_s, u""_s, u"3600"_s}, u"3,600"_s, u"360"_s, u"3,960"_s, u"¥3,960-"_s};
    const Figures total{{u""_s, u""_s, u"5000"_s}, u"5,000"_s, u"500"_s, u"5,500"_s, u"¥5,500-"_s};
    const std::vector<Case> cases{
        {"subtotal, full-width", Subtotal, u"４０００"_s, {}, 10, fromSubtotal},
        {"subtotal, full-width with a separator", Subtotal, u"４，０００"_s, {}, 10, fromSubtotal},
        {"subtotal, half-width", Subtotal, u"4,000"_s, {}, 10, fromSubtotal},
        {"tax, full-width", Tax, u"３６０"_s, u"3600"_s, std::nullopt, withTax},
        {"tax, half-width", Tax, u"360"_s, u"3600"_s, std::nullopt, withTax},
        {"total, full-width with a separator", Total, u"５，５００"_s, u"5000"_s, 10, total},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVHistRegIni().EraseSection({});
        RateInf.COMPANY_TAXRATIO = c.ratio ? nsDouble(*c.ratio) : nsDouble();
        Open([&](TDocumentForm& f) {
            f.NewBtn->click();
            f.NameEdit->SetText(u"山田"_s);
            f.ItemEdit->SetText(u"貼り付け"_s);
            if (!c.amount.isEmpty())
                TypeCell(f, 1, 4, c.amount);
            TBorderEdit* box = c.box == Subtotal ? f.SubtotalEdit : c.box == Tax ? f.TaxEdit : f.TotalEdit;
            box->setFocus();
            QWidget* focused = QApplication::focusWidget();
            ASSERT_EQ(focused, box->Edit());
            EXPECT_FALSE(focused->testAttribute(Qt::WA_InputMethodEnabled)) << "no input method";
            box->Edit()->selectAll();
            QApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(box->Edit(), Qt::Key_V, Qt::ControlModifier);
            f.NameEdit->setFocus();
            EXPECT_EQ(Shown(f), c.expected);
            ExpectPrintedAndSaved(f, u"20240305,\"山田\",\"貼り付け\""_s);
        });
    }
    QApplication::clipboard()->clear();
}

// An amount pasted into ご請求金額 in full-width digits, separator or point is the number it
// shows once the field is left: the page, the saved document and the printed page write it
// with the yen mark. The half-width paste is the control.
TEST_F(DocumentAmounts, AnAmountPastedInFullWidthDigitsIntoTheChargedAmountIsTheNumberItShows)
{
    const struct {
        const char* name;
        QString pasted;
        QString shown;
    } cases[] = {
        {"full-width", u"５５００"_s, u"¥5,500-"_s},
        {"full-width with a separator", u"５，５００"_s, u"¥5,500-"_s},
        {"full-width with a point", u"５５００．５"_s, u"¥5,500.5-"_s},
        {"half-width", u"5500"_s, u"¥5,500-"_s},
    };
    RateInf.COMPANY_TAXRATIO = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TVHistRegIni().EraseSection({});
        Open([&](TDocumentForm& f) {
            f.NewBtn->click();
            f.NameEdit->SetText(u"山田"_s);
            f.ItemEdit->SetText(u"請求額"_s);
            QApplication::setActiveWindow(&f);
            f.MoneyEdit->setFocus();
            f.MoneyEdit->SelectAll();
            QApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(f.MoneyEdit, Qt::Key_V, Qt::ControlModifier);
            f.NameEdit->setFocus();
            EXPECT_EQ(f.MoneyEdit->Text(), c.shown);
            ExpectPrintedAndSaved(f, u"20240305,\"山田\",\"請求額\""_s);
            // Entered again, the field holds the plain amount to edit.
            f.MoneyEdit->setFocus();
            EXPECT_EQ(f.MoneyEdit->Text(), c.shown.mid(1).chopped(1).remove(u','));
            f.NameEdit->setFocus();
            EXPECT_EQ(f.MoneyEdit->Text(), c.shown);
        });
    }
    QApplication::clipboard()->clear();
}

// A tax ratio pasted into the company dialog's 消費税率 in full-width digits is the ratio
// stored and the one a bill's amount is taxed by. The half-width paste is the control.
TEST_F(DocumentAmounts, ATaxRatioPastedInFullWidthDigitsIsTheRatioTheBillTaxesBy)
{
    const struct {
        const char* name;
        QString pasted;
        double ratio;
        QString tax; // on an amount of 1000
    } cases[] = {
        {"full-width", u"８"_s, 8, u"80"_s},
        {"full-width, another ratio", u"５"_s, 5, u"50"_s},
        {"half-width", u"8"_s, 8, u"80"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TVHistRegIni().EraseSection({});
        RateInf.COMPANY_TAXRATIO = 10;
        Open([&](TDocumentForm& f) {
            modal_.On<TCompanyInfoForm>([&](TCompanyInfoForm& company) {
                QApplication::setActiveWindow(&company);
                company.TaxEdit->setFocus();
                company.TaxEdit->SelectAll();
                QApplication::clipboard()->setText(c.pasted);
                QTest::keyClick(company.TaxEdit, Qt::Key_V, Qt::ControlModifier);
                company.ResistBtn->click();
            });
            f.CompanyInfoBtn->click();
        });
        // The ratio is taken when the editor's labels load.
        Open([&](TDocumentForm& f) {
            f.NewBtn->click();
            TypeCell(f, 1, 4, u"1000"_s);
            EXPECT_EQ(f.TaxEdit->GetText(), c.tax);
        });
        EXPECT_DOUBLE_EQ(RateInf.COMPANY_TAXRATIO.value, c.ratio);
        RateInf = RateStru();
        Tavrel::GetTVCondtion();
        EXPECT_DOUBLE_EQ(RateInf.COMPANY_TAXRATIO.value, c.ratio);
    }
    QApplication::clipboard()->clear();
}

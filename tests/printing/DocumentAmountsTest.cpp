// The editor's amounts typed through the grid's editor and the total boxes: each stage works
// on the shown value of the one before, with the rounding of SYSTEM_SETTING.
#include "model/Globals.h"
#include "tests/printing/DocumentFixture.h"

#include <QTest>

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

class DocumentAmounts : public testing_support::DocumentFixture {};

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

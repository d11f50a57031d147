// The summary window offscreen on projects made from the template, through its real buttons,
// radio buttons, edits and combo boxes, with every box answered by the test.
#include "analysis/SummaryFrm.h"
#include "model/Globals.h"
#include "model/RegistryKeys.h"
#include "model/TVRegIni.h"
#include "tests/analysis/SummaryProject.h"
#include "tests/support/ScriptedModal.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString kGroupBoundsBox = u"ＡＢＣ分析の比率累計(%)は、ＡグループよりＢグループの方を大きくする必要があります。"_s;
const QString kVirtualBox = u"仮想フォルダに対するABC分析表は表示できません。"_s;
const QString kFailureBox = u"集計情報の取得に失敗しました。"_s;

class SummaryWindow : public analysis_testing::SummaryProject {
protected:
    // Stores a value of the project's summary options, as an earlier showing left it.
    void Stored(QStringView name, int value) { TVRegItems().WriteInteger(anken_.symbol, name, value); }
    void StoredBool(QStringView name, bool value) { TVRegItems().WriteBool(anken_.symbol, name, value); }
    // The month summary of the year over the selected folder, as an earlier showing left it.
    void StoredMonthSummary(int year)
    {
        Stored(u"SUMMARYOPT_SUMMARYKIND", 2);
        Stored(u"SUMMARYOPT_MONTHSUMMARYYEAR", year);
        StoredBool(u"SUMMARYOPT_MONTHSUMMARYFOLDER", true);
    }

    // Shows the window modally as the main window does; the script plays the person.
    void Show(const std::function<void(TSummaryForm&)>& script)
    {
        testing_support::ScriptedModal modal;
        modal.On<TSummaryForm>([&](TSummaryForm& form) {
            script(form);
            form.CloseBtn->click();
        });
        form_.ShowModal();
    }

    // Row r of the grid, from column first on.
    static QStringList Row(TSummaryForm& form, int r, int first = 0)
    {
        QStringList cells;
        for (int c = first; c < form.SummaryGrid->ColCount(); ++c)
            cells << form.SummaryGrid->GetCells(c, r);
        return cells;
    }

    static void Retype(TEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    TSummaryForm form_;
};

TEST_F(SummaryWindow, TheABCGridShowsGroupsSharesAndAmounts)
{
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QString>> values; // trade name, stock value
        std::vector<QStringList> rows;                   // columns 1 to 6
    };
    const Case cases[] = {
        {"bounds 80 and 90 met exactly",
         {{u"甲"_s, u"7999"_s}, {u"乙"_s, u"1"_s}, {u"丙"_s, u"999"_s}, {u"丁"_s, u"1"_s}, {u"戊"_s, u"1000"_s}},
         {{u"甲"_s, u"7,999"_s, u"7,999"_s, u"80.0"_s, u"80.0"_s, u"A"_s},
          {u"戊"_s, u"1,000"_s, u"8,999"_s, u"10.0"_s, u"90.0"_s, u"B"_s},
          {u"丙"_s, u"999"_s, u"9,998"_s, u"10.0"_s, u"100.0"_s, u"C"_s},
          {u"乙"_s, u"1"_s, u"9,999"_s, u"0.0"_s, u"100.0"_s, u"C"_s},
          {u"丁"_s, u"1"_s, u"10,000"_s, u"0.0"_s, u"100.0"_s, u"C"_s}}},
        {"shares rounded to one decimal, amounts truncated to two",
         {{u"甲"_s, u"7529.433"_s}, {u"乙"_s, u"1236"_s}, {u"丙"_s, u"1234.567"_s}},
         {{u"甲"_s, u"7,529.43"_s, u"7,529.43"_s, u"75.3"_s, u"75.3"_s, u"A"_s},
          {u"乙"_s, u"1,236"_s, u"8,765.43"_s, u"12.4"_s, u"87.7"_s, u"B"_s},
          {u"丙"_s, u"1,234.56"_s, u"10,000"_s, u"12.3"_s, u"100.0"_s, u"C"_s}}},
        {"a total of 0 puts every name in A",
         {{u"甲"_s, u"0"_s}, {u"乙"_s, u"0"_s}},
         {{u"乙"_s, u"0"_s, u"0"_s, u"0.0"_s, u"0.0"_s, u"A"_s}, {u"甲"_s, u"0"_s, u"0"_s, u"0.0"_s, u"0.0"_s, u"A"_s}}},
    };
    Stored(u"SUMMARYOPT_SUMMARYKIND", 0);
    StoredBool(u"SUMMARYOPT_ABCFOLDER", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Execute(u"DELETE FROM 在庫データ"_s);
        int goods = 0;
        for (const auto& [name, value] : c.values)
            Stock(u"G%1"_s.arg(++goods), name, u"1"_s, 0, u"1"_s, value);
        Show([&](TSummaryForm& form) {
            ASSERT_TRUE(form.SummaryGrid->isVisible());
            EXPECT_EQ(Row(form, 0), (QStringList{u"項番"_s, u"商品名"_s, u"在庫金額"_s, u"在庫金額累計"_s,
                                                 u"構成比率(%)"_s, u"比率累計(%)"_s, u"グループ"_s}));
            ASSERT_EQ(form.SummaryGrid->RowCount(), 1 + static_cast<int>(c.rows.size()));
            // Names of equal sums may come in either order: the names are compared as a set,
            // the figures row by row.
            QStringList shownNames;
            QStringList expectedNames;
            for (int r = 1; r < form.SummaryGrid->RowCount(); ++r) {
                EXPECT_EQ(form.SummaryGrid->GetCells(0, r), QString::number(r));
                EXPECT_EQ(Row(form, r, 1).mid(1), c.rows[r - 1].mid(1)) << r;
                shownNames << form.SummaryGrid->GetCells(1, r);
                expectedNames << c.rows[r - 1].first();
            }
            shownNames.sort();
            expectedNames.sort();
            EXPECT_EQ(shownNames, expectedNames);
        });
    }
}

TEST_F(SummaryWindow, BoundsAndVirtualFoldersHideTheGridWithTheirBox)
{
    Stock(u"G1"_s, u"甲"_s, u"1"_s, 0, u"1"_s, u"100"_s);
    struct Case {
        const char* name;
        std::function<void(SummaryWindow&, TSummaryForm&)> act;
        QString box;
    };
    const Case cases[] = {
        {"A not below B",
         [](SummaryWindow&, TSummaryForm& form) {
             Retype(form.RatioTotalAGrpEdit, u"90"_s);
             form.NumberRemainRBtn->click();
         },
         kGroupBoundsBox},
        {"an empty folder that is a virtual one",
         [](SummaryWindow& t, TSummaryForm& form) {
             t.SelectFolder(12, u"{SEARCH}"_s);
             form.ABCSelectFolder->click();
         },
         kVirtualBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the options above, not from those the case before left.
        ForgetSummaryOptions();
        Stored(u"SUMMARYOPT_SUMMARYKIND", 0);
        StoredBool(u"SUMMARYOPT_ABCFOLDER", true);
        boxes_.Answer(vcl::IDOK);
        Show([&](TSummaryForm& form) {
            ASSERT_TRUE(form.SummaryGrid->isVisible());
            c.act(*this, form);
            EXPECT_FALSE(form.SummaryGrid->isVisible());
        });
        ASSERT_FALSE(boxes_.Shown().empty());
        EXPECT_EQ(boxes_.Last().text, c.box);
        SelectStockFolder.Clear();
    }
}

TEST_F(SummaryWindow, AFailedAnalysisEmptiesTheListAndHidesTheGrid)
{
    Stock(u"G1"_s, u"甲"_s, u"1"_s, 0, u"1"_s, u"100"_s);
    Stored(u"SUMMARYOPT_SUMMARYKIND", 0);
    StoredBool(u"SUMMARYOPT_ABCFOLDER", true);
    Execute(u"DROP TABLE 販売データ"_s);
    boxes_.Answer(vcl::IDOK);
    Show([&](TSummaryForm& form) {
        ASSERT_EQ(form.ABCList.size(), 1u);
        form.ShipmentMoneyRBtn->click();
        EXPECT_TRUE(form.ABCList.empty());
        EXPECT_FALSE(form.SummaryGrid->isVisible());
    });
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Last().text, kFailureBox);
    EXPECT_FALSE(boxes_.Last().details.isEmpty());
}

TEST_F(SummaryWindow, TheBoundArrowsStopAtZeroAndAHundred)
{
    Stored(u"SUMMARYOPT_SUMMARYKIND", 0);
    Show([&](TSummaryForm& form) {
        struct Case {
            const char* name;
            TEdit* edit;
            TSpeedButton* arrow;
            QString start;
            QStringList after; // the edit after each of three presses
            const nsLong* ratio;
            int stored;
        };
        const Case cases[] = {
            {"A down", form.RatioTotalAGrpEdit, form.AGroupDownBtn, u"1"_s, {u"0"_s, u"0"_s, u"0"_s},
             &SummaryOption.AGroupRatio, 0},
            {"B up", form.RatioTotalBGrpEdit, form.BGroupUpBtn, u"99"_s, {u"100"_s, u"100"_s, u"100"_s},
             &SummaryOption.BGroupRatio, 100},
            {"A up from a non-number", form.RatioTotalAGrpEdit, form.AGroupUpBtn, u""_s, {u"1"_s, u"2"_s, u"3"_s},
             &SummaryOption.AGroupRatio, 3},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Retype(c.edit, c.start);
            QStringList after;
            for (int i = 0; i < 3; ++i) {
                c.arrow->click();
                after << c.edit->Text();
            }
            EXPECT_EQ(after, c.after);
            EXPECT_EQ(c.ratio->value, c.stored);
        }
        // The edits take two digits at most, and nothing but digits.
        Retype(form.RatioTotalAGrpEdit, u"7a5x9"_s);
        EXPECT_EQ(form.RatioTotalAGrpEdit->Text(), u"75"_s);
    });
}

// A month of sales without profit has a profit ratio of 0.00: only a month without sales
// (振込金額 0) leaves it blank.
TEST_F(SummaryWindow, NoProfitOnSalesIsAZeroProfitRatio)
{
    Stock(u"G1"_s, u"甲"_s, u"100"_s);
    Ware(u"G1"_s, u"2023/12/10"_s, u"10"_s);
    Ship(u"G1"_s, u"2024/01/15"_s, u"3"_s, u"300"_s, u"0"_s);
    StoredMonthSummary(2024);
    Show([&](TSummaryForm& form) {
        form.MonthSummaryBtn->click();
        ASSERT_EQ(form.SummaryGrid->RowCount(), 15);
        EXPECT_EQ(form.SummaryGrid->GetCells(10, 3), u"0.00"_s); // January: sales, no profit
        EXPECT_EQ(form.SummaryGrid->GetCells(10, 4), QString()); // February: no sales
        EXPECT_EQ((QStringList{form.OneHProfitRatioLbl->Caption(), form.TwoHProfitRatioLbl->Caption(),
                               form.YearProfitRatioLbl->Caption()}),
                  (QStringList{u"0.00"_s, QString(), u"0.00"_s}));
    });
}

TEST_F(SummaryWindow, TheMonthSummaryShowsRatiosLabelsAndTotals)
{
    Stock(u"G1"_s, u"甲"_s, u"100"_s);
    Ware(u"G1"_s, u"2023/12/10"_s, u"10"_s);
    Ware(u"G1"_s, u"2024/01/05"_s, u"5"_s);
    Ship(u"G1"_s, u"2024/01/15"_s, u"3"_s, u"450"_s, u"150"_s);
    Ship(u"G1"_s, u"2024/02/01"_s, u"2"_s, u"300"_s, u"100"_s);
    Ship(u"G1"_s, u"2024/07/31"_s, u"1"_s, u"200"_s, u"100"_s);
    StoredMonthSummary(2024);
    Show([&](TSummaryForm& form) {
        form.MonthSummaryBtn->click();
        ASSERT_TRUE(form.SummaryGrid->isVisible());
        ASSERT_EQ(form.SummaryGrid->RowCount(), 15);
        form.SummaryGrid->grab(); // the totals row is written as it is painted
        EXPECT_EQ(Row(form, 1), (QStringList{{}, {}, u"15"_s, u"1,500"_s, u"6"_s, u"600"_s, u"950"_s, {}, {}, {}, {}, {}, {}}));
        EXPECT_EQ(Row(form, 2), (QStringList{u"繰越"_s, {}, u"10"_s, u"1,000"_s, {}, {}, {}, {}, u"1,000"_s, {}, {}, {}, {}}));
        EXPECT_EQ(Row(form, 3), (QStringList{u"2024"_s, u"1"_s, u"5"_s, u"500"_s, u"3"_s, u"300"_s, u"450"_s, u"150"_s,
                                             u"1,200"_s, u"0.27"_s, u"33.33"_s, {}, {}}));
        EXPECT_EQ(Row(form, 5), (QStringList{u"2024"_s, u"3"_s, {}, {}, {}, {}, {}, {}, u"1,000"_s, {}, {}, {}, {}}));
        EXPECT_EQ((QStringList{form.OneHInventoryTurnoverLbl->Caption(), form.TwoHInventoryTurnoverLbl->Caption(),
                               form.YearInventoryTurnoverLbl->Caption(), form.OneHProfitRatioLbl->Caption(),
                               form.TwoHProfitRatioLbl->Caption(), form.YearProfitRatioLbl->Caption()}),
                  (QStringList{u"0.50"_s, u"0.11"_s, u"0.63"_s, u"33.33"_s, u"50.00"_s, u"36.84"_s}));

        // A cut-off chosen in its box runs the summary again: with day 2 the period shown as
        // February runs from 2024/01/03 and takes both shipments of January and 2/1.
        form.CutoffDateCBox->setFocus();
        QTest::keyClick(form.CutoffDateCBox, Qt::Key_Down);
        EXPECT_EQ(SummaryOption.CutoffDate, 1);
        EXPECT_EQ(form.SummaryGrid->GetCells(4, 3), QString());
        EXPECT_EQ(form.SummaryGrid->GetCells(4, 4), u"5"_s);
    });
    // Closing keeps the kind and the choices shown last.
    const TVRegItems items;
    EXPECT_EQ(items.ReadInteger(anken_.symbol, u"SUMMARYOPT_SUMMARYKIND", -1), 1);
    EXPECT_EQ(items.ReadInteger(anken_.symbol, u"SUMMARYOPT_CUTOFFDATE", -1), 1);
}

// Another copy stores the cut-off day and the A group's ratio while this window is open: the
// closing writes what the person changed here (the kind of summary) onto what the store
// holds, and the other copy's values stay. Alone, every condition is stored as before.
TEST_F(SummaryWindow, TheClosingWritesOnlyTheConditionsThisWindowChanged)
{
    const QString key = QString::fromUtf16(INI_ITEMS_ROOT) + u'\\' + anken_.symbol;
    for (const bool another : {true, false}) {
        SCOPED_TRACE(another ? "beside another copy" : "alone");
        ForgetSummaryOptions();
        Show([&](TSummaryForm& form) {
            if (another) {
                registry::RegistryStore other(registry::CurrentStore().FilePath());
                other.WriteValue(key, u"SUMMARYOPT_CUTOFFDATE", registry::RegValue::DWord(5));
                other.WriteValue(key, u"SUMMARYOPT_A_GROUPRATIO", registry::RegValue::DWord(60));
            }
            form.MonthSummaryBtn->click();
        });
        const TVRegItems items;
        EXPECT_EQ(items.ReadInteger(anken_.symbol, u"SUMMARYOPT_SUMMARYKIND", -1), 1) << "the person's change";
        EXPECT_EQ(items.ReadInteger(anken_.symbol, u"SUMMARYOPT_CUTOFFDATE", -1), another ? 5 : 0);
        EXPECT_EQ(items.ReadInteger(anken_.symbol, u"SUMMARYOPT_A_GROUPRATIO", -1), another ? 60 : 80);
        QStringList names;
        items.ReadSection(anken_.symbol, names);
        EXPECT_EQ(names.filter(u"SUMMARYOPT_"_s).size(), 24) << "the section is stored complete";
    }
}

TEST_F(SummaryWindow, TheDaySummaryHasARowForEachDayAndTotals)
{
    Stock(u"G1"_s, u"甲"_s, u"100"_s);
    Ware(u"G1"_s, u"2024/02/29"_s, u"2"_s);
    Ship(u"G1"_s, u"2024/02/03"_s, u"4"_s, u"500"_s);
    Stored(u"SUMMARYOPT_SUMMARYKIND", 2);
    Stored(u"SUMMARYOPT_DAYSUMMARYYEAR", 2024);
    Stored(u"SUMMARYOPT_DAYSUMMARYMONTH", 3);
    StoredBool(u"SUMMARYOPT_DAYSUMMARYFOLDER", true);
    Show([&](TSummaryForm& form) {
        ASSERT_EQ(form.SummaryGrid->RowCount(), 2 + 31);
        struct Step {
            const char* name;
            TComboBox* box;
            int rows;
        };
        for (const Step& s : {Step{"February 2024", form.MonthDaySumCBox, 29}, Step{"February 2023", form.YearDaySumCBox, 28}}) {
            SCOPED_TRACE(s.name);
            s.box->setFocus();
            QTest::keyClick(s.box, Qt::Key_Up);
            EXPECT_EQ(form.SummaryGrid->RowCount(), 2 + s.rows);
        }
        QTest::keyClick(form.YearDaySumCBox, Qt::Key_Down); // back to 2024
        form.SummaryGrid->grab();
        EXPECT_EQ(Row(form, 1), (QStringList{{}, u"2"_s, u"200"_s, u"4"_s, u"400"_s, u"500"_s, {}, u"-200"_s, {}, {}}));
        EXPECT_EQ(Row(form, 2), (QStringList{u"1"_s, {}, {}, {}, {}, {}, {}, u"0"_s, {}, {}}));
        EXPECT_EQ(Row(form, 30), (QStringList{u"29"_s, u"2"_s, u"200"_s, {}, {}, {}, {}, u"200"_s, {}, {}}));
    });
}

// Goods going back to their supplier are no sale and no intake: the month and day summaries
// show them in columns of their own, their cost lowers the stock value, and neither the
// shipped quantity and cost, nor the transfer, profit or turnover take them.
TEST_F(SummaryWindow, AReturnToTheSupplierIsShownApartFromTheSales)
{
    // G1 costs 100. January 2024: 10 in on the 5th (1,000); 3 shipped on the 15th (300 at
    // cost, transfer 450, profit 150); 2 returned to the supplier on the 20th (200 at cost), a
    // row written with a transfer of 1,600 and a profit of 604 as an earlier version wrote it.
    // January ends with 10 - 3 - 2 = 5 in stock (500); turnover 300 x 2 / (0 + 500) = 1.20,
    // profit ratio 150 x 100 / 450 = 33.33. Counted as a sale, the return made 5 shipped, 500
    // at cost, 2,050 transferred and 754 profit.
    Stock(u"G1"_s, u"甲"_s, u"100"_s);
    Ware(u"G1"_s, u"2024/01/05"_s, u"10"_s);
    Ship(u"G1"_s, u"2024/01/15"_s, u"3"_s, u"450"_s, u"150"_s);
    Execute(u"INSERT INTO 販売データ (品番, ID, 販売日, 出庫数, 振込金額, 粗利, 種別) VALUES ('G1', 'R1', '2024/01/20', 2, 1600, 604, 3)"_s);
    StoredMonthSummary(2024);
    Stored(u"SUMMARYOPT_DAYSUMMARYYEAR", 2024);
    Stored(u"SUMMARYOPT_DAYSUMMARYMONTH", 1);
    StoredBool(u"SUMMARYOPT_DAYSUMMARYFOLDER", true);
    Show([&](TSummaryForm& form) {
        ASSERT_EQ(form.SummaryGrid->RowCount(), 2 + 31);
        EXPECT_EQ(form.SummaryGrid->GetCells(8, 0), u"入庫返品数"_s);
        EXPECT_EQ(form.SummaryGrid->GetCells(9, 0), u"入庫返品金額"_s);
        form.SummaryGrid->grab();
        // The day's stock value column: +1,000 on the 5th, -300 on the 15th, -200 on the 20th.
        EXPECT_EQ(Row(form, 1), (QStringList{{}, u"10"_s, u"1,000"_s, u"3"_s, u"300"_s, u"450"_s, u"150"_s, u"500"_s,
                                             u"2"_s, u"200"_s}));
        EXPECT_EQ(Row(form, 2 + 19), (QStringList{u"20"_s, {}, {}, {}, {}, {}, {}, u"-200"_s, u"2"_s, u"200"_s}));

        form.MonthSummaryBtn->click();
        ASSERT_EQ(form.SummaryGrid->RowCount(), 15);
        EXPECT_EQ(form.SummaryGrid->GetCells(11, 0), u"入庫返品数"_s);
        EXPECT_EQ(form.SummaryGrid->GetCells(12, 0), u"入庫返品金額"_s);
        form.SummaryGrid->grab();
        EXPECT_EQ(Row(form, 1), (QStringList{{}, {}, u"10"_s, u"1,000"_s, u"3"_s, u"300"_s, u"450"_s, {}, {}, {}, {},
                                             u"2"_s, u"200"_s}));
        EXPECT_EQ(Row(form, 3), (QStringList{u"2024"_s, u"1"_s, u"10"_s, u"1,000"_s, u"3"_s, u"300"_s, u"450"_s,
                                             u"150"_s, u"500"_s, u"1.20"_s, u"33.33"_s, u"2"_s, u"200"_s}));
        EXPECT_EQ(Row(form, 4), (QStringList{u"2024"_s, u"2"_s, {}, {}, {}, {}, {}, {}, u"500"_s, {}, {}, {}, {}}));
    });
}

TEST_F(SummaryWindow, AStatementThatCannotRunIsToldAndHidesTheGrid)
{
    Stock(u"G1"_s, u"甲"_s, u"100"_s);
    Execute(u"DROP TABLE 入庫履歴"_s);
    for (const char* kind : {"month", "day"}) {
        SCOPED_TRACE(kind);
        Stored(u"SUMMARYOPT_SUMMARYKIND", 0);
        boxes_.Answer(vcl::IDOK);
        Show([&](TSummaryForm& form) {
            (std::string(kind) == "month" ? form.MonthSummaryBtn : form.DaySummaryBtn)->click();
            EXPECT_FALSE(form.SummaryGrid->isVisible());
        });
        EXPECT_EQ(boxes_.Last().text, kFailureBox);
    }
}

// A group bound pasted in full-width digits is the bound the arrow steps from.
TEST_F(SummaryWindow, ABoundPastedInFullWidthDigitsIsTheBoundTheArrowStepsFrom)
{
    Stored(u"SUMMARYOPT_SUMMARYKIND", 0);
    Show([&](TSummaryForm& form) {
        const struct {
            const char* name;
            QString pasted;
        } cases[] = {{"half-width", u"50"_s}, {"full-width", u"５０"_s}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            QApplication::setActiveWindow(&form);
            form.RatioTotalAGrpEdit->setFocus();
            form.RatioTotalAGrpEdit->selectAll();
            QApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(form.RatioTotalAGrpEdit, Qt::Key_V, Qt::ControlModifier);
            form.AGroupUpBtn->click();
            EXPECT_EQ(form.RatioTotalAGrpEdit->Text(), u"51"_s);
            EXPECT_EQ(SummaryOption.AGroupRatio.value, 51);
        }
    });
    QApplication::clipboard()->clear();
}

} // namespace

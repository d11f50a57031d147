// The summary options against the settings store of a project made from the template: the
// defaults of a fresh project, every value written and read back, the Pareto window's place
// with its maximised rule, and the movement loaders following the stored list scope.
#include "model/Globals.h"
#include "model/SalesData.h"
#include "model/TVRegIni.h"
#include "model/WarehousingHistory.h"
#include "analysis/ParetoFormPos.h"
#include "model/analysis/SummaryOption.h"
#include "tests/analysis/SummaryProject.h"

#include <QCheckBox>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every field as "name=value", so that a difference names its field.
QStringList Fields(const typSummaryOption& o)
{
    const auto b = [](bool v) { return v ? u"true"_s : u"false"_s; };
    // Ratios go through ToStr and numbers through QString::number, so a failed comparison prints
    // readable text such as "CutoffDate=19". A field left out of this list would go unnoticed by
    // the tests that compare through it.
    return {u"SummaryKind="_s + QString::number(o.SummaryKind),
            u"ABCItem="_s + QString::number(o.ABCItem),
            u"IsABCWhole="_s + b(o.IsABCWhole),
            u"IsABCDayRange="_s + b(o.IsABCDayRange),
            u"ABCStartDay="_s + o.ABCStartDay,
            u"ABCEndDay="_s + o.ABCEndDay,
            u"AGroupRatio="_s + o.AGroupRatio.ToStr(),
            u"BGroupRatio="_s + o.BGroupRatio.ToStr(),
            u"IsWSHWhole="_s + b(o.IsWSHWhole),
            u"WSHDataType="_s + QString::number(o.WSHDataType),
            u"IsWSHDayRange="_s + b(o.IsWSHDayRange),
            u"WSHStartDay="_s + o.WSHStartDay,
            u"WSHEndDay="_s + o.WSHEndDay,
            u"WSHGoodsTurn="_s + o.WSHGoodsTurn,
            u"WSHTradeName="_s + o.WSHTradeName,
            u"WSHSupplierName="_s + o.WSHSupplierName,
            u"WSHShipmentName="_s + o.WSHShipmentName,
            u"MonthSummaryYear="_s + QString::number(o.MonthSummaryYear),
            u"MonthSummaryMonth="_s + QString::number(o.MonthSummaryMonth),
            u"CutoffDate="_s + QString::number(o.CutoffDate),
            u"IsMonthSummaryWhole="_s + b(o.IsMonthSummaryWhole),
            u"DaySummaryYear="_s + QString::number(o.DaySummaryYear),
            u"DaySummaryMonth="_s + QString::number(o.DaySummaryMonth),
            u"IsDaySummaryWhole="_s + b(o.IsDaySummaryWhole)};
}

// Serves two purposes: as stale content that a load must replace, and as the values of a full
// round trip. A field set here to its default would prove nothing in either.
typSummaryOption Scrambled()
{
    typSummaryOption o;
    o.SummaryKind = 1;
    o.ABCItem = 6;
    o.IsABCWhole = true;
    o.IsABCDayRange = true;
    o.ABCStartDay = u"2024/01/01"_s;
    o.ABCEndDay = u"2024/03/31"_s;
    o.AGroupRatio = 70;
    o.BGroupRatio = 95;
    o.IsWSHWhole = false;
    o.WSHDataType = 2;
    o.IsWSHDayRange = true;
    o.WSHStartDay = u"2023/04/01"_s;
    o.WSHEndDay = u"2023/09/30"_s;
    o.WSHGoodsTurn = u"A-1"_s;
    // The trailing space is deliberate: a store that trims its text would fail the round trip.
    o.WSHTradeName = u"りんご "_s;
    // The apostrophe would end a quoted SQL or settings literal early if it were written
    // unescaped, so it has to come back unchanged.
    o.WSHSupplierName = u"青森'農園"_s;
    o.WSHShipmentName = u"東京"_s;
    o.MonthSummaryYear = 2021;
    o.MonthSummaryMonth = 3;
    o.CutoffDate = 19;
    o.IsMonthSummaryWhole = true;
    o.DaySummaryYear = 2022;
    o.DaySummaryMonth = 2;
    o.IsDaySummaryWhole = true;
    return o;
}

class SummaryOptionStore : public analysis_testing::SummaryProject {};

TEST_F(SummaryOptionStore, AFreshProjectReadsTheDefaultsWithTodayFromTheClock)
{
    // Fills the global first, so a field that the load leaves untouched shows up with its
    // scrambled value.
    SummaryOption = Scrambled();
    ASSERT_TRUE(Tavrel::GetSummaryOption());

    // Only the year and month fields that depend on the current day are set by hand; the rest,
    // MonthSummaryMonth and CutoffDate included, must equal a default-constructed option.
    typSummaryOption expected;
    expected.MonthSummaryYear = 2024;
    expected.DaySummaryYear = 2024;
    expected.DaySummaryMonth = 6;
    EXPECT_EQ(Fields(SummaryOption), Fields(expected));
    // The same number as the stored names counted in the round-trip test, so that the list of
    // fields and the stored entries stay in step.
    EXPECT_EQ(Fields(SummaryOption).size(), 24);
}

TEST_F(SummaryOptionStore, EveryValueIsWrittenToTheProjectSectionAndReadBack)
{
    SummaryOption = Scrambled();
    Tavrel::SaveSummaryOption();

    // The store holds each value under its name, typed as the window reads it.
    const TVRegItems items;
    const QString section = anken_.symbol;
    // The fallbacks here and below differ from the expected values (-1 for numbers, the opposite
    // for flags, an empty text), so a missing entry fails instead of passing by its fallback.
    EXPECT_EQ(items.ReadInteger(section, u"SUMMARYOPT_SUMMARYKIND", -1), 1);
    EXPECT_EQ(items.ReadInteger(section, u"SUMMARYOPT_A_GROUPRATIO", -1), 70);
    EXPECT_EQ(items.ReadInteger(section, u"SUMMARYOPT_CUTOFFDATE", -1), 19);
    // Despite the FOLDER in the names, true stands for the whole project: IsABCWhole was true and
    // IsWSHWhole false.
    EXPECT_TRUE(items.ReadBool(section, u"SUMMARYOPT_ABCFOLDER", false));
    EXPECT_FALSE(items.ReadBool(section, u"SUMMARYOPT_WSHFOLDER", true));
    EXPECT_EQ(items.ReadString(section, u"SUMMARYOPT_WSHSUPPLIERNAME", u""), u"青森'農園"_s);
    QStringList names;
    items.ReadSection(section, names);
    EXPECT_EQ(names.filter(u"SUMMARYOPT_"_s).size(), 24) << names.join(u' ').toStdString();

    // Back to defaults, so the scrambled values can only return from the store.
    SummaryOption = typSummaryOption();
    ASSERT_TRUE(Tavrel::GetSummaryOption());
    EXPECT_EQ(Fields(SummaryOption), Fields(Scrambled()));
}

TEST_F(SummaryOptionStore, AnEmptyRatioIsStoredAsZero)
{
    // A default nsLong holds no number. Saving must still write an entry, with 0 in it, and the
    // next load gives 0.
    SummaryOption.AGroupRatio = nsLong();
    SummaryOption.BGroupRatio = nsLong();
    Tavrel::SaveSummaryOption();

    const TVRegItems items;
    for (const char16_t* name : {u"SUMMARYOPT_A_GROUPRATIO", u"SUMMARYOPT_B_GROUPRATIO"}) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        // Checked apart from the value, so that a missing entry and a wrong number are told apart.
        EXPECT_TRUE(items.ValueExists(anken_.symbol, name));
        EXPECT_EQ(items.ReadInteger(anken_.symbol, name, -1), 0);
    }
    ASSERT_TRUE(Tavrel::GetSummaryOption());
    EXPECT_EQ(SummaryOption.AGroupRatio.value, 0);
}

// The Pareto window's controls, as the window hands them in.
struct ParetoWindow {
    ParetoWindow()
    {
        // A new QScrollBar runs from 0 to 99 and clamps what it is given: without the wider range
        // 345 would become 99.
        for (QScrollBar* bar : {&trade, &rotation, &elevation})
            bar->setRange(0, 1000);
    }
    Tavrel::ParetoFormControls Controls()
    {
        // Positional: the order must match the members of ParetoFormControls. The pointers refer
        // into this object, which has to outlive their use.
        return {&form, &points, &trade, &threeD, &rotation, &elevation};
    }
    // Must stay the first member. The controls take it as their parent, and members are destroyed
    // in reverse order, so they detach before the form goes; a form destroyed earlier would try to
    // delete children that are not on the heap.
    QWidget form;
    QCheckBox points{&form};
    QScrollBar trade{&form};
    QCheckBox threeD{&form};
    QScrollBar rotation{&form};
    QScrollBar elevation{&form};
};

TEST_F(SummaryOptionStore, TheParetoWindowKeepsItsNormalRectangleAndOpensMaximisedAgain)
{
    struct Case {
        const char* name;
        bool maximise;
    };
    const Case cases[] = {{"normal", false}, {"maximised", true}};
    {
        // Must run before the cases below, whose saves replace the defaults checked here.
        ParetoWindow fresh;
        ASSERT_TRUE(Tavrel::SetParetoFormPos(fresh.Controls()));
        EXPECT_EQ(fresh.form.geometry(), QRect(20, 20, 800, 500));
        EXPECT_EQ((std::tuple{fresh.points.isChecked(), fresh.trade.value(), fresh.threeD.isChecked(),
                              fresh.rotation.value(), fresh.elevation.value()}),
                  (std::tuple{false, 50, false, 345, 355}));
        EXPECT_FALSE(fresh.form.isMaximized());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            ParetoWindow window;
            window.form.setGeometry(30, 40, 700, 450);
            window.form.show();
            window.points.setChecked(true);
            window.trade.setValue(80);
            window.threeD.setChecked(true);
            window.rotation.setValue(300);
            window.elevation.setValue(310);
            if (c.maximise)
                window.form.showMaximized();
            Tavrel::SaveParetoFormPos(window.Controls());
            // Saving takes a maximised window back to its normal state, which is how the normal
            // rectangle can be stored next to the flag.
            EXPECT_FALSE(window.form.isMaximized());
        }
        const TVRegIni ini;
        // The place is kept in the common STANDARD section, not in the project's. The fallback is
        // the opposite of the expected flag, so a missing entry fails.
        EXPECT_EQ(ini.ReadBool(u"STANDARD", u"SUMMARYOPT_PWINMAXSIZE", !c.maximise), c.maximise);
        ParetoWindow again;
        ASSERT_TRUE(Tavrel::SetParetoFormPos(again.Controls()));
        again.form.show();
        EXPECT_EQ(again.form.isMaximized(), c.maximise);
        // The geometry of a maximised window is the area it fills; normalGeometry is the rectangle
        // it returns to, 30, 40, 700, 450 in both cases.
        EXPECT_EQ(c.maximise ? again.form.normalGeometry() : again.form.geometry(), QRect(30, 40, 700, 450));
        EXPECT_EQ((std::tuple{again.points.isChecked(), again.trade.value(), again.threeD.isChecked(),
                              again.rotation.value(), again.elevation.value()}),
                  (std::tuple{true, 80, true, 300, 310}));
    }
}

TEST_F(SummaryOptionStore, TheMovementLoadersFollowTheStoredListScope)
{
    // A lies in folder 0 and B in folder 5, each with one shipment and one warehousing, so the
    // loaded goods numbers tell which scope was applied.
    Stock(u"A"_s, u"root goods"_s, u"10"_s, 0);
    Stock(u"B"_s, u"folder goods"_s, u"10"_s, 5);
    for (const QString& goods : {u"A"_s, u"B"_s}) {
        Ship(goods, u"2024/01/10"_s, u"1"_s);
        Ware(goods, u"2024/01/05"_s, u"2"_s);
    }
    SelectFolder(5);
    struct Case {
        const char* name;
        bool storedWhole;
        std::vector<QString> goods;
    };
    const Case cases[] = {{"selected folder", false, {u"B"_s}}, {"whole project", true, {u"A"_s, u"B"_s}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVRegItems().WriteBool(anken_.symbol, u"SUMMARYOPT_WSHFOLDER", c.storedWhole);
        // Set to the opposite of the stored flag, so the loaders see the right scope only if
        // GetSummaryOption really replaces the global.
        SummaryOption.IsWSHWhole = !c.storedWhole;
        ASSERT_TRUE(Tavrel::GetSummaryOption());

        ClsSalesDataList sales;
        // No goods number is given, so the scope alone decides: B with the folder selected, A and
        // B for the whole project.
        ASSERT_TRUE(sales.SalesLoadFromGoodsTurn(u""_s, true));
        ClsWarehousingHistoryList wares;
        ASSERT_TRUE(wares.LoadWareHistFromGoodsTurn(u""_s, true));
        std::vector<QString> shipped;
        for (const ClsSalesData& row : sales)
            shipped.push_back(row.GoodsTurn);
        std::vector<QString> warehoused;
        for (const ClsWarehousingHistory& row : wares)
            warehoused.push_back(row.GoodsTurn);
        // The order of loading is not under test; sorting makes the lists comparable with the
        // ascending expected goods.
        std::sort(shipped.begin(), shipped.end());
        std::sort(warehoused.begin(), warehoused.end());
        EXPECT_EQ(shipped, c.goods);
        EXPECT_EQ(warehoused, c.goods);
    }
}

} // namespace

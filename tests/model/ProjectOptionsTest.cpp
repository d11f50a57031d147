// The per-project options in the open project's section of the settings store: the
// documented defaults of a new project, the stored names and forms, an unchanged round
// trip, and the colours and row heights that reach the windows' grids.
#include "controls/XnsGrid.h"
#include "model/ColumnSettings.h"
#include "model/FldDef.h"
#include "model/AnkenRecords.h"
#include "model/Globals.h"
#include "model/GridColorLinks.h"
#include "model/TVRegIni.h"
#include "model/TavrelSettings.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ScopedSeam.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace {

using registry::RegValue;

// Spelled out in full, so a change of the path in the program fails here. The last part must match
// the symbol set in SetUp and the section name given to TVRegItems in the tests.
const QString kSection = QStringLiteral("Software\\Orvane\\Tavrel\\Items\\ABC");

// What the registration writes into the project's section before any option.
const QStringList kRegistration{u"NAME"_qs, u"DIR"_qs, u"SELECT_FOLDERSET"_qs, u"SELECT_FOLDER"_qs, u"LAST_BKTIME"_qs};

// The options live in globals, not in an object, so each test works on the same variables. The
// fixture gives it a fresh store file and cleared globals.
class ProjectOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The open project is registered, as every project the program opens is.
        anken_.symbol = QStringLiteral("ABC");
        anken_.DIR = folder_.Path();
        ASSERT_TRUE(Tavrel::RefAnken(&anken_));
        ClearOptions();
    }
    // Runs while the members still exist, so the globals are emptied before the temporary store
    // goes away and do not carry over into the next test.
    void TearDown() override
    {
        ClearOptions();
    }
    // Empties the options in memory and leaves the store alone. The round trip relies on that: it
    // clears between storing and loading.
    static void ClearOptions()
    {
        SortStockList = {};
        SortGoodsMasterList = {};
        GridSortStockList = GridSortWarehousingShipmentList = GridSortDeliveryShipmentList = GridSortGoodsMasterList = {};
        RateInf = {};
        ColorInf = {};
    }
    // The result says whether the value exists, not whether it is true: EXPECT_FALSE on it means
    // that no value of that name is stored.
    std::optional<RegValue> Stored(QStringView name) const
    {
        return registry::CurrentStore().ReadValue(kSection, name);
    }

    // The order of these members matters: the store file lies in the folder, and the selected
    // project points at anken_. They are destroyed in reverse, so neither outlives what it depends
    // on.
    testing_support::TempFolder folder_;
    registry::ScopedStoreFile store_{folder_.File(QStringLiteral("settings.reg"))};
    ClsAnkenData anken_;
    testing_support::ScopedGlobal<ClsAnkenData*> selectAnken_{SelectAnken, &anken_};
};

// The section holds just what the registration wrote, so each value checked here is the load's own
// default.
TEST_F(ProjectOptions, NewProjectShowsTheDocumentedDefaults)
{
    Tavrel::GetTVCondtion();
    EXPECT_EQ(RateInf.RATE01, QStringLiteral("10"));
    EXPECT_EQ(RateInf.RATE02, QStringLiteral("10"));
    EXPECT_EQ(RateInf.RATEACCURACY01, 2);
    EXPECT_EQ(RateInf.RATEACCURACY02, 2);
    EXPECT_EQ(RateInf.RATETYP01, 0) << "truncation";
    EXPECT_EQ(RateInf.ACCURACY, 2);
    EXPECT_TRUE(RateInf.EXPENSE1 && RateInf.EXPENSE2);
    for (bool copied : {RateInf.GMREFLECT_TRADENAME, RateInf.GMREFLECT_PRDEXPLAN, RateInf.GMREFLECT_URL,
                        RateInf.GMREFLECT_NOTE, RateInf.GMREFLECT_STOCKINGFEE, RateInf.GMREFLECT_STOCKINGTAX,
                        RateInf.GMREFLECT_PLANNEDPRICE, RateInf.GMREFLECT_PHOTO, RateInf.GMREFLECT_PHOTO2,
                        RateInf.GMREFLECT_PHOTO3, RateInf.GMREFLECT_EXSTR1, RateInf.GMREFLECT_EXSTR2,
                        RateInf.GMREFLECT_EXSTR3, RateInf.GMREFLECT_EXSTR4, RateInf.GMREFLECT_STOCKPLACE,
                        RateInf.GMREFLECT_CHARGEPERSON, RateInf.GMREFLECT_SUPPLIERNAME, RateInf.GMREFLECT_UNIT})
        EXPECT_TRUE(copied);
    // Joined with "or", so one flag that is on is enough to fail; the next line joins with "and",
    // so there one that is off fails it.
    EXPECT_FALSE(RateInf.ISSTOCKPLACESETTING || RateInf.ISSUPPLIERMASTERSETTING || RateInf.ISPAYMENTMONEYCALC);
    EXPECT_TRUE(RateInf.ISUPDATEGOODSMASTER && RateInf.WAREHOUSINGRANGE && RateInf.SHIPMENTRANGE);
    EXPECT_EQ(ColorInf.COLOR_GRIDCOLOR, 0xFFFFFF);
    EXPECT_EQ(ColorInf.COLOR_GRIDSELROWCOLOR, 0xC4FFC4);
    EXPECT_EQ(ColorInf.COLOR_SHIPMENTNONECOLOR, 0xFF0000);
    EXPECT_EQ(ColorInf.COLOR_SHIPMENTCOLOR, 0x00FFFF);
    EXPECT_EQ(ColorInf.COLOR_USEOPCOLOR, 1);
    EXPECT_EQ(ColorInf.STOCKGRID_ROW_HEIGHT, 17);
    EXPECT_EQ(ColorInf.STOCKGRID_PHOTO_ROW_HEIGHT, 60);
    EXPECT_EQ(ColorInf.STOCKGRID_TITLE_ROW_HEIGHT, 17);
    EXPECT_TRUE(RateInf.MODE_ISFOLDERDISP);
    EXPECT_EQ(RateInf.SRCHBUTTON, QStringLiteral("SrchClearBtn"));
    EXPECT_EQ(RateInf.COMPANY_TAXRATIO.value, 10.0);
    EXPECT_EQ(RateInf.WEBPAGE_SAVEFOLDER, Tavrel::GetMyDocumentPath());
    EXPECT_EQ(SortStockList.Keys[0].Vect, 0);
    EXPECT_TRUE(SortStockList.Keys[2].FldName.isEmpty());
    // The list is compared with its order. Defaults must stay in memory until a store, or merely
    // opening a project would write them into its section.
    EXPECT_EQ(registry::CurrentStore().ValueNames(kSection), kRegistration) << "reading writes nothing";
}

// With no options in the section yet, a store writes the whole set, including those still at their
// defaults. The later test of two copies covers a section that already has values.
TEST_F(ProjectOptions, FirstStoreWritesAllNinetyNineValuesUnderTheirExactNames)
{
    Tavrel::GetTVCondtion();
    SortStockList.Keys[0] = {-1, QStringLiteral("品番")};
    SortStockList.Keys[2] = {1, QStringLiteral("仕入日")};
    SortGoodsMasterList.Keys[1] = {-1, QStringLiteral("商品ID")};
    RateInf.DISCRIMDOCSTOCKINGNUM = true;
    // Replaces the loaded 10 by an unset value, to see what is stored for a ratio that has none.
    RateInf.COMPANY_TAXRATIO = nsDouble();
    Tavrel::SetTVCondtion();

    QStringList names;
    TVRegItems().ReadSection(u"ABC", names);
    // The registration's names are in the same section and must not count. Four of the five are
    // taken out; LAST_BKTIME stays because it is one of the 99, so the section holds 103 names in
    // all.
    for (const QString& registration : kRegistration)
        if (registration != u"LAST_BKTIME"_qs) // an option as well
            names.removeOne(registration);
    EXPECT_EQ(names.size(), 99);
    EXPECT_EQ(Stored(u"SORTFLD_00"), RegValue::String(QStringLiteral("品番")));
    // Sort directions are stored as text with their sign, and an unused key still gets its "0".
    EXPECT_EQ(Stored(u"SORTVCT_00"), RegValue::String(QStringLiteral("-1")));
    EXPECT_EQ(Stored(u"SORTVCT_01"), RegValue::String(QStringLiteral("0")));
    EXPECT_EQ(Stored(u"SORTFLD_02"), RegValue::String(QStringLiteral("仕入日")));
    // The third key, index 2, is stored as _02. Counting from one would have put it here.
    EXPECT_FALSE(Stored(u"SORTFLD_03")) << "numbered from 00";
    EXPECT_EQ(Stored(u"SORT_GMASTER_01"), RegValue::String(QStringLiteral("商品ID")));
    EXPECT_EQ(Stored(u"SORTVCT_GMASTER_01"), RegValue::String(QStringLiteral("-1")));
    EXPECT_EQ(Stored(u"COLOR_USEOPCOLOR"), RegValue::String(QStringLiteral("1")));
    // The blank is part of the name in the store, so trimming it would make a load miss the value.
    // COMPANY_TAXRATIO below ends in a blank as well.
    EXPECT_EQ(Stored(u"DISCRIMDOCSTOCKINGNUM "), RegValue::String(QStringLiteral("1")));
    EXPECT_FALSE(Stored(u"DISCRIMDOCSTOCKINGNUM")) << "the name ends in a blank";
    // The fallback of -1 tells a stored 0 from a value that is not there.
    EXPECT_EQ(TVRegItems().ReadFloat(u"ABC", u"COMPANY_TAXRATIO ", -1), 0.0) << "an unset ratio is stored as 0";
    // This colour is stored as a number, while the switch COLOR_USEOPCOLOR above is stored as
    // text.
    EXPECT_EQ(Stored(u"COLOR_GRIDSELROWCOLOR"), RegValue::DWord(0xC4FFC4));
}

// Sets options of different kinds away from their defaults, so that a value lost on the way comes
// back as its default and shows.
TEST_F(ProjectOptions, StoredAndLoadedAgainEveryOptionIsUnchanged)
{
    Tavrel::GetTVCondtion();
    SortStockList.Keys[1] = {-3, QStringLiteral("商品名")};
    GridSortDeliveryShipmentList = {-1, QStringLiteral("販売日"), 0};
    GridSortGoodsMasterList = {1, QStringLiteral("商品ID"), 0};
    RateInf.RATE01 = QStringLiteral("8.5");
    RateInf.RATETYP02 = 2;
    RateInf.EXPENSE2 = false;
    RateInf.GMREFLECT_UNIT = false;
    RateInf.MOUSEWHEEL = true;
    // The apostrophe, the blank and the Japanese letters have to come back exactly, without
    // quoting left in or characters dropped.
    RateInf.COMPANY_COMPANYNAME = QStringLiteral("オルヴェイン's 商会");
    RateInf.COMPANY_TAXRATIO = 8.0;
    RateInf.MODE_BARMODE = 4;
    RateInf.LV_SORT_VECT = -1;
    RateInf.SRCHBUTTON = QStringLiteral("SrchBtn3");
    ColorInf.COLOR_GRIDCOLOR = 0x102030;
    ColorInf.COLOR_USEOPCOLOR = 0;
    ColorInf.STOCKGRID_PHOTO_ROW_HEIGHT = 90;
    ColorInf.STOCKGRID_WIDTHCHILDFOLDER = true;
    // Copies for the comparison below, taken before the globals are cleared.
    const SortStru sort = SortStockList;
    const RateStru rate = RateInf;
    const ColorStru color = ColorInf;
    Tavrel::SetTVCondtion();

    // Without this the checks would pass on what memory still held, even if the load read nothing.
    ClearOptions();
    Tavrel::GetTVCondtion();
    EXPECT_EQ(SortStockList.Keys[1].Vect, sort.Keys[1].Vect);
    EXPECT_EQ(SortStockList.Keys[1].FldName, sort.Keys[1].FldName);
    EXPECT_EQ(GridSortDeliveryShipmentList.Vect, -1);
    EXPECT_EQ(GridSortDeliveryShipmentList.FldName, QStringLiteral("販売日"));
    EXPECT_EQ(GridSortGoodsMasterList.FldName, QStringLiteral("商品ID"));
    EXPECT_EQ(RateInf.RATE01, rate.RATE01);
    EXPECT_EQ(RateInf.RATETYP02, 2);
    EXPECT_FALSE(RateInf.EXPENSE2);
    EXPECT_FALSE(RateInf.GMREFLECT_UNIT);
    EXPECT_TRUE(RateInf.MOUSEWHEEL);
    EXPECT_EQ(RateInf.COMPANY_COMPANYNAME, rate.COMPANY_COMPANYNAME);
    EXPECT_EQ(RateInf.COMPANY_TAXRATIO.value, 8.0);
    EXPECT_EQ(RateInf.MODE_BARMODE, 4);
    EXPECT_EQ(RateInf.LV_SORT_VECT, -1);
    EXPECT_EQ(RateInf.SRCHBUTTON, rate.SRCHBUTTON);
    // Not set by this test: the default folder from the first load has to survive the round trip
    // too.
    EXPECT_EQ(RateInf.WEBPAGE_SAVEFOLDER, rate.WEBPAGE_SAVEFOLDER);
    EXPECT_EQ(ColorInf.COLOR_GRIDCOLOR, color.COLOR_GRIDCOLOR);
    EXPECT_EQ(ColorInf.COLOR_USEOPCOLOR, 0);
    EXPECT_EQ(ColorInf.STOCKGRID_PHOTO_ROW_HEIGHT, 90);
    EXPECT_TRUE(ColorInf.STOCKGRID_WIDTHCHILDFOLDER);

    // The whole section is a fixed point of store and load.
    const QByteArray file = folder_.Read(QStringLiteral("settings.reg"));
    Tavrel::SetTVCondtion();
    EXPECT_EQ(folder_.Read(QStringLiteral("settings.reg")), file);
}

// Another copy of the program stores options of this project after this copy loaded them. A
// store of this copy writes only what this copy changed; every other option keeps what the
// other copy stored, and this copy takes it, the grids their colours. Of one option both
// changed, this copy's later store wins.
TEST_F(ProjectOptions, AStoreWritesOnlyWhatThisCopyChangedAndTakesTheOtherCopysValues)
{
    XnsGrid stock;
    Tavrel::GridColorLinks links;
    // Just the stock grid is linked here; the load and the store must cope with the other links
    // being unset.
    links.StockGrid = [&stock](TColor back, TColor, TColor) { stock.SetDefaultCellBackColor(back); };
    // Declared after the grid and therefore destroyed before it, so the lambda's reference to the
    // grid stays valid while the links are registered.
    testing_support::ScopedSeam<Tavrel::GridColorLinks> registered(Tavrel::SetGridColorLinks, links);
    // The values loaded here are what the later store compares with to find this copy's own
    // changes.
    Tavrel::GetTVCondtion();
    ASSERT_EQ(stock.DefaultCellBackColor(), 0xFFFFFF);

    struct OtherValue {
        const char* name;
        RegValue value;
        // Looks at the globals when called, which is after the store, and not when the table is
        // built.
        std::function<bool()> taken; // memory holds the other copy's value
    };
    const OtherValue others[] = {
        {"RATE01", RegValue::String(QStringLiteral("8")), [] { return RateInf.RATE01 == QStringLiteral("8"); }},
        {"GRID_SORTVCT", RegValue::DWord(1), [] { return GridSortStockList.Vect == 1; }},
        {"EXPENSE1", RegValue::String(QStringLiteral("0")), [] { return !RateInf.EXPENSE1; }},
        {"COMPANY_TAXRATIO ", registry::FloatValue(8.0), [] { return RateInf.COMPANY_TAXRATIO.value == 8.0; }},
        {"SORTFLD_00", RegValue::String(QStringLiteral("品番")), [] { return SortStockList.Keys[0].FldName == QStringLiteral("品番"); }},
        {"COLOR_GRIDCOLOR", RegValue::DWord(0x102030), [] { return ColorInf.COLOR_GRIDCOLOR == 0x102030; }},
        {"COMPANY_ZIPNUMBER", RegValue::String(QStringLiteral("111-0001")),
         [] { return RateInf.COMPANY_ZIPNUMBER == QStringLiteral("111-0001"); }},
    };
    {
        // A second store object on the same file plays the other copy: the file changes while the
        // globals keep the values loaded before.
        registry::RegistryStore other(registry::CurrentStore().FilePath());
        for (const OtherValue& o : others)
            other.WriteValue(kSection, QString::fromUtf8(o.name), o.value);
    }
    RateInf.RATE02 = QStringLiteral("5");
    RateInf.RATE01 = QStringLiteral("9");
    // The value is back to the loaded "10", so the store writes nothing for it. The other copy's
    // "8" stays in the file and replaces the "10" in memory; the passing "9" leaves no trace.
    RateInf.RATE01 = QStringLiteral("10"); // changed back: nothing of this copy's own to store
    RateInf.COMPANY_ZIPNUMBER = QStringLiteral("222-0002"); // both copies change it: this copy's store comes later
    // Does both directions in one call: it writes this copy's changes and takes over what the
    // other copy stored, without a separate load.
    Tavrel::SetTVCondtion();

    EXPECT_EQ(Stored(u"RATE02"), RegValue::String(QStringLiteral("5"))) << "this copy's own change";
    EXPECT_EQ(RateInf.RATE02, QStringLiteral("5"));
    for (const OtherValue& o : others) {
        SCOPED_TRACE(o.name);
        // The zip number is the one option in the table that both copies changed. For it the store
        // must hold this copy's value, and the check for the other copy's value in memory must
        // fail.
        const bool mine = std::string_view(o.name) == "COMPANY_ZIPNUMBER";
        EXPECT_EQ(Stored(QString::fromUtf8(o.name)), mine ? RegValue::String(QStringLiteral("222-0002")) : o.value);
        EXPECT_EQ(o.taken(), !mine);
    }
    EXPECT_EQ(stock.DefaultCellBackColor(), 0x102030) << "the grid shows the colour the other copy chose";
}

// Blanks in front and a sign are accepted, and reading stops at the first character that is not a
// digit: "12abc" gives 12, " -4" gives -4. Text without a leading number, "-" alone included,
// gives 0.
TEST_F(ProjectOptions, SortDirectionsAreReadFromTheTextsLeadingNumber)
{
    const struct {
        const char16_t* text;
        int direction;
    } cases[] = {{u"", 0}, {u"1", 1}, {u"-1", -1}, {u"+2", 2}, {u"12abc", 12}, {u"abc", 0}, {u"-", 0}, {u" -4", -4}};
    for (const auto& c : cases)
        EXPECT_EQ(Tavrel::SortDirectionFromText(QString::fromUtf16(c.text)), c.direction)
            << QString::fromUtf16(c.text).toStdString();

    // The same rule through the load: "x9" does not begin with a number, so the direction is 0 and
    // not 9.
    TVRegItems().WriteString(u"ABC", u"SORTVCT_01", u"x9");
    TVRegItems().WriteString(u"ABC", u"SORTVCT_GMASTER_02", u"-2");
    Tavrel::GetTVCondtion();
    EXPECT_EQ(SortStockList.Keys[1].Vect, 0);
    EXPECT_EQ(SortGoodsMasterList.Keys[2].Vect, -2);
}

TEST_F(ProjectOptions, ColoursAndRowHeightsReachTheRegisteredGrids)
{
    XnsGrid stock;
    XnsGrid detail;
    XnsGrid delivery;
    // Noted before the load, because the detail grid must keep this colour while its background
    // changes.
    const TColor detailActive = detail.ActiveCellColor();
    Tavrel::GridColorLinks links;
    links.StockGrid = [&stock](TColor back, TColor active, TColor select) {
        stock.SetDefaultCellBackColor(back);
        stock.SetActiveCellColor(active);
        stock.SetSelectCellColor(select);
    };
    // Takes the background alone, where the links of the other two grids also take the colours of
    // the active and the selected cell.
    links.WarehousingShipmentGrid = [&detail](TColor back) { detail.SetDefaultCellBackColor(back); };
    links.DeliveryShipmentGrid = [&delivery](TColor back, TColor active, TColor select) {
        delivery.SetDefaultCellBackColor(back);
        delivery.SetActiveCellColor(active);
        delivery.SetSelectCellColor(select);
    };
    // Held in an optional so that the registration can be ended in the middle of the test, before
    // the grids go out of scope.
    std::optional<testing_support::ScopedSeam<Tavrel::GridColorLinks>> registered;
    registered.emplace(Tavrel::SetGridColorLinks, links);

    TVRegItems items;
    // Written before the load, which is what hands the colours to the registered grids.
    items.WriteInteger(u"ABC", u"COLOR_GRIDCOLOR", 0xEEEEEE);
    items.WriteInteger(u"ABC", u"COLOR_GRIDSELROWCOLOR", 0x00AAFF);
    items.WriteInteger(u"ABC", u"STOCKGRID_PHOTO_ROW_HEIGHT", 72);
    Tavrel::GetTVCondtion();
    // The links have done their work once the load returns; the checks below read what the grids
    // themselves kept.
    registered.reset();

    EXPECT_EQ(stock.DefaultCellBackColor(), 0xEEEEEE);
    EXPECT_EQ(stock.ActiveCellColor(), 0x00AAFF);
    // One stored value, COLOR_GRIDSELROWCOLOR, serves both the active and the selected cell.
    EXPECT_EQ(stock.SelectCellColor(), 0x00AAFF);
    EXPECT_EQ(detail.DefaultCellBackColor(), 0xEEEEEE);
    EXPECT_EQ(detail.ActiveCellColor(), detailActive) << "the stock detail grid takes the background only";
    EXPECT_EQ(delivery.DefaultCellBackColor(), 0xEEEEEE);
    EXPECT_EQ(delivery.SelectCellColor(), 0x00AAFF);

    // The loading gives the stock grid the row height of its columns.
    Tavrel::ReadDSets(true);
    stock.SetDefaultRowHeight(Tavrel::GetRowHeightFromDSets());
    // No photo column is shown yet, so the plain row height of 17 applies although 72 is stored
    // for photo rows.
    EXPECT_EQ(stock.DefaultRowHeight(), 17);
    DSets[dfPhoto1].IsDisp = true;
    // Must follow the change to DSets: the two functions below are asked after the columns have
    // been set up again from it, and the shown photo column then raises the row height from 17 to
    // the stored 72.
    Tavrel::SetColFromDSets();
    EXPECT_TRUE(Tavrel::IsImageColExsist());
    stock.SetDefaultRowHeight(Tavrel::GetRowHeightFromDSets());
    EXPECT_EQ(stock.DefaultRowHeight(), 72);
}

} // namespace

/*
 * Checks how print settings pass between their structs and the open project's section of the
 * settings store. The fixture puts the store into a temporary folder, registers a project and
 * makes it the selected one, which is how the load and save functions find their section. Five
 * list prints share one table of functions and value names, so the same expectations run over each
 * of them, while the inventory list and the item tags are checked separately. Saves take the
 * settings together with a record of what was shown before, and loads fill a struct that is
 * compared field by field. Several tests also read or write the raw store values, so that names
 * and stored forms are pinned and not just the round trip.
 */
#include "model/printing/PrintSettings.h"

#include "model/AnkenData.h"
#include "model/AnkenRecords.h"
#include "model/Globals.h"
#include "model/RegistryKeys.h"
#include "platform/registry/RegistryIniFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/StoreLock.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using registry::RegValue;

namespace {

// The last part must equal the symbol the fixture gives its project; otherwise the helpers below
// look into a section the tested functions do not use.
const QString kProjectKey = QString::fromUtf16(INI_ITEMS_ROOT) + u"\\PRJ"_s;

StockListPrintStru Column(const QString& name, bool print, int width)
{
    StockListPrintStru item;
    item.FieldName = name;
    item.IsPrint = print;
    item.Width = width;
    return item;
}

// Sorted, so that the tests do not depend on the order in which a load adds its lines. Expected
// lists must be written in the same code order: 品 (U+54C1), 商 (U+5546), 在 (U+5728).
QStringList Lines(const TStringList& list)
{
    QStringList lines;
    for (int i = 0; i < list.Count(); ++i)
        lines << list.Strings(i);
    lines.sort();
    return lines;
}

// The members are complete before the constructor's body runs, so the registration already goes to
// the temporary store. Their order matters: store_ needs the path from folder_, and selectAnken_
// needs the address of anken_. Destruction runs the other way round, so the folder outlives the
// store file in it.
class PrintSettings : public ::testing::Test {
protected:
    // The open project is registered, as every project the program opens is.
    PrintSettings()
    {
        anken_.symbol = u"PRJ"_s;
        anken_.DIR = folder_.Path();
        EXPECT_TRUE(Tavrel::RefAnken(&anken_));
    }

    // An absent value comes back as nullopt, which lets the tests tell "not stored" from "stored
    // empty".
    std::optional<RegValue> Stored(const QString& name) const
    {
        return registry::CurrentStore().ReadValue(kProjectKey, name);
    }
    // Goes past the save functions, so a test can plant text that no save would write, such as
    // letters where a number belongs.
    void StoreText(const QString& name, const QString& text) const
    {
        registry::CurrentStore().WriteValue(kProjectKey, name, RegValue::String(text));
    }
    // Gives each column as name=text, the form in which the loads deliver it. The value is
    // dereferenced without a check because its name has just come from the listing of the same
    // key.
    QStringList StoredColumns(const QString& subkey) const
    {
        QStringList lines;
        for (const QString& name : registry::CurrentStore().ValueNames(kProjectKey + u'\\' + subkey))
            lines << name + u'=' + registry::CurrentStore().ReadValue(kProjectKey + u'\\' + subkey, name)->text;
        lines.sort();
        return lines;
    }

    testing_support::TempFolder folder_;
    registry::ScopedStoreFile store_{folder_.File(u"settings.reg"_s)};
    ClsAnkenData anken_;
    testing_support::ScopedGlobal<ClsAnkenData*> selectAnken_{SelectAnken, &anken_};
};

// One row per list print. Both functions have the same signature for the five prints, which is
// what allows the tests to loop over them.
struct ListPrint {
    const char* name;
    std::function<bool(TStringList*, typStockListPrintSetting*)> load;
    std::function<bool(const std::vector<StockListPrintStru>&, const typStockListPrintSetting&, Tavrel::ListPrintShown&)>
        save;
    // The prefix begins the names of the page values, as in STOCKLIST_PAPERSIZE. The subkey lies
    // under the project's key and holds one value per column. The title is the default one; where
    // it is empty, the print stores no title at all.
    QString prefix, subkey, title;
    // These say which optional page values the print has: listFlags stands for folder name, day,
    // page number and photo row height, summaryRow for the summary row. A save must leave out the
    // values of a print that lacks them.
    bool listFlags, summaryRow;
};

// A print added here runs through both the test of the defaults and the test of the rewritten
// column lists.
const ListPrint kListPrints[] = {
    {"stock list", Tavrel::LoadStockListPrintItems, Tavrel::SaveStockListPrintItems, u"STOCKLIST"_s,
     u"SPRINTITEMS"_s, u""_s, true, false},
    {"ABC", Tavrel::LoadABCPrintItems, Tavrel::SaveABCPrintItems, u"ABC"_s, u"ABC_PRINTITEMS"_s, u"ABC分析表"_s, false,
     false},
    {"warehousing and shipment", Tavrel::LoadWarehousingShipmentPrintItems, Tavrel::SaveWarehousingShipmentPrintItems,
     u"WAREHOUSING_SHIPMENT"_s, u"WAREHOUSING_SHIPMENT_PRINTITEMS"_s, u"入出庫表"_s, false, true},
    {"month", Tavrel::LoadMonthSummaryPrintItems, Tavrel::SaveMonthSummaryPrintItems, u"MONTHSUMMARY"_s,
     u"MONTHSUMMARY_PRINTITEMS"_s, u"月別集計表"_s, false, true},
    {"day", Tavrel::LoadDaySummaryPrintItems, Tavrel::SaveDaySummaryPrintItems, u"DAYSUMMARY"_s,
     u"DAYSUMMARY_PRINTITEMS"_s, u"日別集計表"_s, false, true},
};

} // namespace

TEST_F(PrintSettings, AProjectWithoutValuesGetsTheDefaults)
{
    for (const ListPrint& p : kListPrints) {
        SCOPED_TRACE(p.name);
        TStringList lines;
        typStockListPrintSetting s;
        // None of these is a default, so a field that the load leaves untouched fails the
        // comparison below.
        s.PaperSize = s.PrintDir = s.GridWidthMode = s.RowHeight = s.TitleRowHeight = s.FontSize = -1;
        ASSERT_TRUE(p.load(&lines, &s));
        EXPECT_EQ(lines.Count(), 0);
        EXPECT_EQ(s.Title, p.title);
        EXPECT_EQ(std::tuple(s.PaperSize, s.PrintDir, s.GridWidthMode, s.IsCentering, s.RowHeight, s.TitleRowHeight,
                             s.FontName, s.FontSize),
                  std::tuple(1, 1, 1, true, 20, 20, u"ＭＳ ゴシック"_s, 9));
        if (p.listFlags) {
            EXPECT_EQ(std::tuple(s.IsFolderName, s.IsDayPrint, s.IsPageNum, s.PhotoRowHeight),
                      std::tuple(false, false, true, 60));
        }
    }
    typInventoryListPrintSetting inventory;
    // Zero is not the default width, so the 128 expected below must come from the load.
    inventory.TradeName.Width = 0;
    ASSERT_TRUE(Tavrel::LoadInventoryListPrintItems(&inventory));
    EXPECT_EQ(inventory.FontName, u"ＭＳ ゴシック"_s);
    EXPECT_EQ(std::tuple(inventory.GoodsTurn.Width, inventory.TradeName.Width, inventory.Check.Rank, inventory.Check.IsPrint),
              std::tuple(85, 128, 6, true));
    typItemDisplayPrintSetting tags;
    // Values other than the defaults, which reading a project without values replaces.
    tags.LabelHeight = 0;
    tags.BarType = 10;
    tags.Row4Data = 1;
    ASSERT_TRUE(Tavrel::ItemDisplayPrintItems(&tags));
    EXPECT_EQ(std::tuple(tags.RowNum, tags.ColNum, tags.TopMargin, tags.LabelWidth, tags.LabelHeight, tags.BarType,
                         tags.Row4Data),
              std::tuple(6, 2, 22.5, 84.0, 42.0, std::uint8_t{0}, 0)); // JAN of the goods number
    // Six rows of 42 mm between top and bottom margins of 22.5 mm fill the A4 height.
    EXPECT_DOUBLE_EQ(tags.TopMargin * 2 + tags.RowNum * tags.LabelHeight, 297.0);
}

// The item tag's last row carries the shop's name, as its documents do, unless the person
// wrote the row otherwise, an empty row included. A store without the mark of that (one
// written before it was kept) follows the name with the sample an earlier print stored, and
// with the empty row a print stored before the shop's name was given.
TEST_F(PrintSettings, TheTagsLastRowIsTheShopsNameUnlessWrittenOtherwise)
{
    // Taken before the assignment below, because RateInf is shared by the whole program and the
    // shop's name is meant for this test alone.
    const testing_support::ScopedGlobal rate(RateInf);
    RateInf.COMPANY_COMPANYNAME = u"見本商店"_s;
    struct Case {
        // No value and an empty text are different cases here: the first is deleted from the
        // store, the second is written as an empty string.
        std::optional<QString> text;   // ITEMDISPLAY_LABEL_ROW6_TITLE, none: absent
        std::optional<QString> follows; // ITEMDISPLAY_LABEL_ROW6_ISCOMPANYNAME, none: absent
        QString shown;
    };
    // The fourth and fifth rows store the same empty text. Without the mark it gives way to the
    // shop's name; with the mark "0" it is taken as the person's own and stays empty.
    const Case cases[] = {
        {std::nullopt, std::nullopt, u"見本商店"_s},
        {u"○●株式会社△▲課"_s, std::nullopt, u"見本商店"_s},
        {u"第二倉庫"_s, std::nullopt, u"第二倉庫"_s},
        {u""_s, std::nullopt, u"見本商店"_s},
        {u""_s, u"0"_s, u""_s},
        {u"第二倉庫"_s, u"0"_s, u"第二倉庫"_s},
        {u"旧店名"_s, u"1"_s, u"見本商店"_s}, // the name printed last, since changed
    };
    // The cases share one store, so a value the case lacks must be deleted or the one from the
    // case before would still be read.
    const auto store = [this](const QString& name, const std::optional<QString>& text) {
        if (text)
            StoreText(name, *text);
        else
            static_cast<void>(registry::CurrentStore().DeleteValue(kProjectKey, name)); // absent either way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or(u"(none)"_s).toStdString() + " / " +
                     c.follows.value_or(u"(none)"_s).toStdString());
        store(u"ITEMDISPLAY_LABEL_ROW6_TITLE"_s, c.text);
        store(u"ITEMDISPLAY_LABEL_ROW6_ISCOMPANYNAME"_s, c.follows);
        typItemDisplayPrintSetting tags;
        ASSERT_TRUE(Tavrel::ItemDisplayPrintItems(&tags));
        EXPECT_EQ(tags.Row6Title, c.shown);
    }
}

// Each round saves three columns, then two of one name, then none, and looks at the raw values as
// well as at what a load returns.
TEST_F(PrintSettings, ColumnListsAreRewrittenWhole)
{
    for (const ListPrint& p : kListPrints) {
        SCOPED_TRACE(p.name);
        typStockListPrintSetting s;
        // One window's saves, one after another.
        Tavrel::ListPrintShown shown;
        // The same record goes by reference into each save of this print, so what one save leaves
        // in it is there for the next.
        ASSERT_TRUE(p.save({Column(u"品番"_s, true, 120), Column(u"商品名"_s, false, 80), Column(u"在庫数"_s, true, 60)}, s,
                           shown));
        // The stored form is the print flag, a comma and the width: a printed column 120 wide
        // becomes "1,120", a hidden one 80 wide "0,80".
        EXPECT_EQ(StoredColumns(p.subkey), (QStringList{u"品番=1,120"_s, u"商品名=0,80"_s, u"在庫数=1,60"_s}));
        TStringList lines;
        lines.Add(u"品番=0,1"_s); // an entry of the same name is replaced
        ASSERT_TRUE(p.load(&lines, &s));
        EXPECT_EQ(Lines(lines), (QStringList{u"品番=1,120"_s, u"商品名=0,80"_s, u"在庫数=1,60"_s}));

        // A column missing from the next save is gone; two of one name leave the later one.
        ASSERT_TRUE(p.save({Column(u"品番"_s, true, 99), Column(u"品番"_s, false, 98)}, s, shown));
        EXPECT_EQ(StoredColumns(p.subkey), QStringList{u"品番=0,98"_s});

        ASSERT_TRUE(p.save({}, s, shown));
        TStringList none;
        // A project with an empty column list still loads successfully; no lines is a valid
        // result, not a failure.
        ASSERT_TRUE(p.load(&none, &s));
        EXPECT_EQ(none.Count(), 0);

        // The page values of the prefix, and only those.
        s.PaperSize = 3;
        s.Title = u"題"_s;
        s.IsSummaryRow = true;
        ASSERT_TRUE(p.save({}, s, shown));
        // The two forms differ: the paper size is stored as a number, the centering flag as the
        // text "1".
        EXPECT_EQ(Stored(p.prefix + u"_PAPERSIZE"_s), RegValue::DWord(3));
        EXPECT_EQ(Stored(p.prefix + u"_CENTERING"_s), RegValue::String(u"1"_s));
        // The stock list has no default title, so its save must drop even the title set above.
        EXPECT_EQ(Stored(p.prefix + u"_TITLE"_s).has_value(), !p.title.isEmpty());
        EXPECT_EQ(Stored(p.prefix + u"_ISSUMMARYROW"_s).has_value(), p.summaryRow);
        for (const QString& suffix : {u"_FOLDERNAME"_s, u"_DAYPRINT"_s, u"_PAGENUM"_s, u"_PHOTO_ROW_HEIGHT"_s})
            EXPECT_EQ(Stored(p.prefix + suffix).has_value(), p.listFlags) << suffix.toStdString();
    }
}

TEST_F(PrintSettings, StoredTextsReadAsTheirTypes)
{
    struct Case {
        QString name, text;
        // Returns nothing because ASSERT_TRUE can be used just in functions returning void. A
        // failing one leaves the check, and the loop goes on to the next case.
        std::function<void()> check;
    };
    const Case cases[] = {
        {u"STOCKLIST_PAGENUM"_s, u"0"_s, [] {
             TStringList l;
             typStockListPrintSetting s;
             ASSERT_TRUE(Tavrel::LoadStockListPrintItems(&l, &s));
             EXPECT_FALSE(s.IsPageNum);
         }},
        {u"STOCKLIST_PAGENUM"_s, u"abc"_s, [] {
             TStringList l;
             typStockListPrintSetting s;
             ASSERT_TRUE(Tavrel::LoadStockListPrintItems(&l, &s));
             // Text that is not a number does not count as "no": the flag keeps its default, which
             // is true.
             EXPECT_TRUE(s.IsPageNum);
         }},
        {u"STOCKLIST_FONTSIZE"_s, u"12"_s, [] {
             TStringList l;
             typStockListPrintSetting s;
             ASSERT_TRUE(Tavrel::LoadStockListPrintItems(&l, &s));
             // A number stored as text is read as that number.
             EXPECT_EQ(s.FontSize, 12);
         }},
        {u"ITEMDISPLAY_TOPMARGIN"_s, u"12.25"_s, [] {
             typItemDisplayPrintSetting s;
             ASSERT_TRUE(Tavrel::ItemDisplayPrintItems(&s));
             EXPECT_DOUBLE_EQ(s.TopMargin, 12.25);
         }},
        {u"ITEMDISPLAY_TOPMARGIN"_s, u"mm"_s, [] {
             typItemDisplayPrintSetting s;
             ASSERT_TRUE(Tavrel::ItemDisplayPrintItems(&s));
             // Unlike the flag above, a margin that does not read becomes 0 and not its default of
             // 22.5.
             EXPECT_DOUBLE_EQ(s.TopMargin, 0.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + u' ' + c.text).toStdString());
        StoreText(c.name, c.text);
        c.check();
    }
    // The store still holds "mm" as the top margin from the last case, so the text checked below
    // can only come from this save.
    typItemDisplayPrintSetting tags;
    tags.TopMargin = 22.5;
    tags.BarType = 10;
    // A dialog that showed another margin: the person's margin is written.
    typItemDisplayPrintSetting tagsShown;
    // Also what a load makes of the stored "mm". The margin to save differs from it, 22.5 against
    // 0, and so counts as changed.
    tagsShown.TopMargin = 0;
    ASSERT_TRUE(Tavrel::SaveItemDisplayPrintItems(tags, tagsShown));
    // The margin is stored as text with six decimals, the bar type as a number.
    EXPECT_EQ(Stored(u"ITEMDISPLAY_TOPMARGIN"_s), RegValue::String(u"22.500000"_s));
    EXPECT_EQ(Stored(u"ITEMDISPLAY_BARTYPE"_s), RegValue::DWord(10));
    typInventoryListPrintSetting inventory;
    // The order is print flag, width, rank. This column alone is set apart from the default struct
    // passed as the one shown.
    inventory.StockNum = {false, 70, 2};
    typInventoryListPrintSetting inventoryShown;
    ASSERT_TRUE(Tavrel::SaveInventoryListPrintItems(inventory, inventoryShown));
    typInventoryListPrintSetting back;
    ASSERT_TRUE(Tavrel::LoadInventoryListPrintItems(&back));
    EXPECT_EQ(std::tuple(back.StockNum.IsPrint, back.StockNum.Width, back.StockNum.Rank), std::tuple(false, 70, 2));
}

TEST_F(PrintSettings, AFailedWriteKeepsTheStoredColumnList)
{
    typStockListPrintSetting s;
    Tavrel::ListPrintShown shown;
    ASSERT_TRUE(Tavrel::SaveStockListPrintItems({Column(u"品番"_s, true, 120), Column(u"商品名"_s, true, 80)}, s, shown));
    {
        // Another holder keeps the store locked: the write gives up and raises.
        const registry::StoreLock stuck(registry::CurrentStore().FilePath() + u".lock"_s, 0);
        // Without the lock the save below would go through, and the test would say nothing about a
        // failed write.
        ASSERT_TRUE(stuck.Held());
        EXPECT_THROW(static_cast<void>(Tavrel::SaveStockListPrintItems({Column(u"在庫数"_s, true, 10)}, s, shown)),
                     registry::ERegistryException);
    }
    // The lock is released at the end of the block above. The list must be the first one as a
    // whole: a save that cleared the old columns before it could write would leave nothing here.
    TStringList lines;
    ASSERT_TRUE(Tavrel::LoadStockListPrintItems(&lines, &s));
    EXPECT_EQ(Lines(lines), (QStringList{u"品番=1,120"_s, u"商品名=1,80"_s}));
}

/*
 * Pins the built-in column tables DSetsMaster, OSetsMaster and GSetsMaster to literal values, then
 * checks the record type they are made of. An entry's subscript equals its FieldID, which is what
 * lets constants such as dfUnit serve as subscripts. The record tests cover an empty DFldStru, a
 * full copy and the cutting of names that are too long. Tests that need a changed record work on a
 * local copy, so the shared tables stay as installed.
 */
#include "model/FldDef.h"
#include "model/MediaExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

namespace {

// One expected row: a table, a subscript into it and the values that must stand there. The span
// lets tables of different lengths share one list of cases.
struct Entry {
    std::span<const DFldStru> table;
    int id;
    const char16_t* name;
    int dataType;
    bool shown;
    int rank;
    int width;
};

TEST(ColumnDefaults, EntriesAreAsInstalled)
{
    const Entry cases[] = {
        {DSetsMaster, dfSerialNumber, u"通し番号", 3, false, 1, 55},
        {DSetsMaster, dfGoodsTurn, u"品番", 1, true, 3, 85},
        {DSetsMaster, dfTradeName, u"商品名", 1, true, 8, 128},
        {DSetsMaster, dfUnit, u"単位", 1, true, 16, 45},
        {DSetsMaster, dfShipmentCount, u"出庫数", 3, false, 17, 55},
        {DSetsMaster, dfPurchaseDate, u"仕入日", 7, true, 25, 70},
        {DSetsMaster, dfFee, u"手数料", 3, false, 28, 60},
        {DSetsMaster, dfProfitRatio, u"利益率(%)", 3, true, 33, 60},
        {DSetsMaster, dfPhoto3, u"写真３", 8, false, 40, 70},
        {OSetsMaster, ofKind, u"種別", 1, true, 2, 45},
        {OSetsMaster, ofShipmentDetail, u"出庫先詳細", 1, false, 6, 120},
        {OSetsMaster, ofPurchaseDate, u"仕入日", 1, true, 17, 66},
        {OSetsMaster, ofSalesDate, u"販売日", 1, true, 18, 66},
        {OSetsMaster, ofFax, u"FAX番号", 1, false, 24, 100},
        {OSetsMaster, ofAddition2, u"追加２", 1, false, 28, 64},
        {GSetsMaster, 0, u"商品ID", 1, true, 0, 85},
        {GSetsMaster, 15, u"単位", 1, true, 15, 45},
        {GSetsMaster, 18, u"写真３", 8, true, 18, 70},
    };
    for (const Entry& c : cases) {
        // The id is a plain subscript without a range check, so a case must name an entry that
        // exists in its table.
        const DFldStru& e = c.table[static_cast<size_t>(c.id)];
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(e.GetFieldName(), name);
        EXPECT_EQ(e.DataType, c.dataType);
        EXPECT_EQ(e.IsDisp, c.shown);
        EXPECT_EQ(e.DispRank, c.rank);
        EXPECT_EQ(e.Width, c.width);
    }
}

TEST(ColumnDefaults, EveryEntryIsItsOwnIdWithEqualNamesAndWidths)
{
    const std::span<const DFldStru> tables[] = {DSetsMaster, OSetsMaster, GSetsMaster};
    // The sizes are pinned because the loop below would pass just as well over a table that had
    // lost its last entries.
    EXPECT_EQ(tables[0].size(), 40u);
    EXPECT_EQ(tables[1].size(), 28u);
    EXPECT_EQ(tables[2].size(), 19u);
    for (const auto& table : tables) {
        for (size_t i = 0; i < table.size(); ++i) {
            // A row inserted or moved without care for its id fails here; otherwise a constant
            // such as dfGoodsTurn would quietly pick another column.
            EXPECT_EQ(table[i].FieldID, static_cast<int>(i));
            EXPECT_EQ(table[i].GetDispName(), table[i].GetFieldName());
            EXPECT_FALSE(table[i].GetFieldName().isEmpty());
            EXPECT_EQ(table[i].DefWidth, table[i].Width);
        }
    }
    // Ranks are the stock list's and history's 1-based order, the goods master's 0-based one.
    for (size_t i = 0; i < 40; ++i)
        EXPECT_EQ(DSetsMaster[i].DispRank, static_cast<int>(i) + 1);
    // The other two tables hold hidden columns, such as dfFee and ofFax; the goods master has
    // none.
    EXPECT_TRUE(std::all_of(std::begin(GSetsMaster), std::end(GSetsMaster), [](const DFldStru& e) { return e.IsDisp; }));
}

TEST(ColumnDefaults, AnEntryFoundByIdIsTheOneFoundByName)
{
    const auto byName = std::find_if(std::begin(DSetsMaster), std::end(DSetsMaster),
                                     [](const DFldStru& e) { return e.GetFieldName() == QStringLiteral("品番"); });
    // find_if answers the end iterator when no name matches, and that must not be dereferenced
    // below, so the test stops here.
    ASSERT_NE(byName, std::end(DSetsMaster));
    EXPECT_EQ(&*byName, &DSetsMaster[dfGoodsTurn]);
    EXPECT_EQ(dfGoodsTurn, 2);
}

TEST(ColumnDefinition, NewRecordIsEmpty)
{
    // A const object without an initializer compiles only if the type brings its own constructor
    // or member defaults.
    const DFldStru e;
    EXPECT_EQ(e.FieldID, 0);
    EXPECT_EQ(e.DispRank, 0);
    EXPECT_FALSE(e.IsDisp);
    EXPECT_EQ(e.GridCol, 0);
    EXPECT_EQ(e.GetFieldName(), QString());
    EXPECT_EQ(e.GetDispName(), QString());
    EXPECT_EQ(e.DataType, 0);
    EXPECT_EQ(e.Width, 0);
    EXPECT_EQ(e.DefWidth, 0);
    // These lists are shared by the whole test program, so the check needs them not to be left
    // filled by a test run earlier in the same process.
    EXPECT_TRUE(DSets.empty() && OSets.empty() && GSets.empty()) << "filled only when a project is loaded";
}

TEST(ColumnDefinition, CopyTakesEveryMemberAndNamesOfTheFullLength)
{
    DFldStru src = DSetsMaster[dfUnit];
    src.GridCol = 7;
    // Both names fill the limit exactly: 127 units here, and 2 + 125 = 127 for the display name.
    const QString longName(127, QChar(u'幅'));
    src.SetFieldName(longName);
    src.SetDispName(QStringLiteral("表示") + QString(125, QChar(u'x')));

    DFldStru copy;
    copy.SetDispName(QString(127, QChar(u'z'))); // a longer old name must not survive behind the new one
    copy.CopyMe(src);
    EXPECT_EQ(copy.GetFieldName(), longName);
    EXPECT_EQ(copy.GetDispName().size(), 127);
    EXPECT_EQ(copy.FieldID, dfUnit);
    EXPECT_EQ(copy.DispRank, 16);
    EXPECT_TRUE(copy.IsDisp);
    EXPECT_EQ(copy.GridCol, 7);
    EXPECT_EQ(copy.DataType, 1);
    EXPECT_EQ(copy.Width, 45);
    EXPECT_EQ(copy.DefWidth, 45);

    // Now the old name has 127 units and the new one 2, so any remains would show up behind it.
    DFldStru shorter;
    shorter.SetDispName(u"単位");
    copy.CopyMe(shorter);
    EXPECT_EQ(copy.GetDispName(), QStringLiteral("単位"));
}

TEST(ColumnDefinition, ALongerNameIsCutAtTheLimit)
{
    // The limit counts UTF-16 units, and 𠮷 takes two. After 126 letters only its first half would
    // fit, so the whole pair is dropped and 126 units stay. After 125 it takes units 126 and 127
    // and is kept, and only the b is cut.
    const struct {
        const char* what;
        QString name;
        QString kept;
    } cases[] = {
        {"128 units", QString(128, QChar(u'a')), QString(127, QChar(u'a'))},
        {"far longer", QString(500, QChar(u'名')), QString(127, QChar(u'名'))},
        {"a pair across the limit", QString(126, QChar(u'a')) + QStringLiteral("𠮷b"), QString(126, QChar(u'a'))},
        {"a pair just inside", QString(125, QChar(u'a')) + QStringLiteral("𠮷b"),
         QString(125, QChar(u'a')) + QStringLiteral("𠮷")},
    };
    for (const auto& c : cases) {
        DFldStru e;
        e.SetFieldName(c.name);
        EXPECT_EQ(e.GetFieldName(), c.kept) << c.what;
        // The last unit of the buffer stays zero even for a cut name, so the array always ends in
        // a terminator.
        EXPECT_EQ(e.FieldName[kFldNameUnits - 1], u'\0') << c.what;
    }
}

TEST(ColumnRecords, PrintColumnAndDisplayRowStartAsDescribed)
{
    const StockListPrintStru print;
    EXPECT_FALSE(print.IsPrint);
    EXPECT_EQ(print.FieldID, 0);
    EXPECT_EQ(print.DataType, 0);
    EXPECT_TRUE(print.FieldName.isEmpty() && print.DispName.isEmpty());
    EXPECT_EQ(print.Width, 0);

    const ClsShipmentDisp row(u"品番", u"品番", 1, 3, 85);
    EXPECT_EQ(row.Item, QStringLiteral("品番"));
    EXPECT_EQ(row.DispName, QStringLiteral("品番"));
    EXPECT_EQ(row.Disp, 1);
    EXPECT_EQ(row.Rank, 3);
    EXPECT_EQ(row.Width, 85);
}

TEST(MediaExtensions, ImageAndMovieSetsAreUpperCaseWithTheDot)
{
    // Entries are upper case and QString compares case-sensitively, so ".jpg" is not found unless
    // the caller converts it first.
    EXPECT_EQ(Tavrel::image_exts, (std::set<QString>{".BMP", ".JPG", ".JPEG", ".PNG"}));
    EXPECT_EQ(Tavrel::movie_exts, (std::set<QString>{".AVI", ".WMV"}));
}

} // namespace

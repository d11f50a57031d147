// The goods master in a project made from the template: saving, reading, looking up,
// deleting and reflecting into stock rows, with quotes in every text and statements that
// the database refuses.
#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "model/imaging/ImagePaths.h"
#include "model/masters/GoodsMaster.h"
#include "model/Globals.h"
#include "model/StockData.h"
#include "platform/dao/Database.h"
#include "platform/vcl/NarrowText.h"
#include "tests/support/EngineRefusals.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/model/OpenProjectFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using model_testing::OpenProjectFixture;

// Runs the goods master against a project database: records are built in memory and saved through
// a saver, and the tables are then mostly read back with plain SQL, so that the module's own
// reader cannot hide a wrong write. The fixture opens the project, switches every reflect option
// on and clears the sort keys before each test. The code under test reads those settings from the
// globals RateInf and SortGoodsMasterList, so a test sets them before the call they should affect.
// Refusals come from triggers or from a scoped engine refusal, and the rows are then compared with
// those from before.
typGoodsMasterData Record(const QString& id, const QString& name = {})
{
    typGoodsMasterData data;
    data.GoodsID = id;
    data.TradeName = name;
    return data;
}

// Helpers that assert return void, because a fatal assertion can only leave a void function. It
// leaves the helper alone: the calling test goes on to its next line after a failed Save or Run.
class GoodsMaster : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A project that did not open ends the setup here, and the test body is then skipped
        // rather than run on a closed database.
        ASSERT_TRUE(project_.Opened());
        SetAllReflectOptions(true);
        SortGoodsMasterList = SortStru{};
    }

    static void SetAllReflectOptions(bool on)
    {
        // Walks pointers to the flags, so one call sets them all. A reflect option missing from
        // this list would keep its earlier value in every test.
        for (bool RateStru::*option :
             {&RateStru::GMREFLECT_TRADENAME, &RateStru::GMREFLECT_PRDEXPLAN, &RateStru::GMREFLECT_URL,
              &RateStru::GMREFLECT_NOTE, &RateStru::GMREFLECT_STOCKINGFEE, &RateStru::GMREFLECT_STOCKINGTAX,
              &RateStru::GMREFLECT_PLANNEDPRICE, &RateStru::GMREFLECT_PHOTO, &RateStru::GMREFLECT_PHOTO2,
              &RateStru::GMREFLECT_PHOTO3, &RateStru::GMREFLECT_EXSTR1, &RateStru::GMREFLECT_EXSTR2,
              &RateStru::GMREFLECT_EXSTR3, &RateStru::GMREFLECT_EXSTR4, &RateStru::GMREFLECT_STOCKPLACE,
              &RateStru::GMREFLECT_CHARGEPERSON, &RateStru::GMREFLECT_SUPPLIERNAME, &RateStru::GMREFLECT_UNIT})
            RateInf.*option = on;
    }

    static void Run(const QString& sql) { ASSERT_NO_THROW(DB.GetDataBase()->Execute(sql)); }
    static std::vector<QStringList> Rows(const QString& sql) { return OpenProjectFixture::Rows(sql); }
    static QStringList Ids(const std::vector<typGoodsMasterData>& list)
    {
        QStringList ids;
        for (const typGoodsMasterData& data : list)
            ids << data.GoodsID;
        return ids;
    }
    // Saves in the order given, which is also the order that later reads without sort keys expect.
    // The first refused record stops the rest.
    static void Save(const std::vector<typGoodsMasterData>& records)
    {
        for (const typGoodsMasterData& data : records)
            ASSERT_TRUE(SaveWhole(data)) << data.GoodsID.toStdString();
    }
    // The record whole, as the import saves a row of its file.
    static bool SaveWhole(const typGoodsMasterData& data)
    {
        // A new saver for each record, so nothing that one save leaves in a saver can help or
        // spoil the next.
        Tavrel::GoodsMasterSaver saver;
        return saver.Save(data);
    }
    // A stock row of a goods ID with a trade name, prices and a photo.
    static void AddStock(const QString& goodsNumber, const QString& goodsID)
    {
        // Both texts are set between quotes as they are, so the callers pass numbers and IDs
        // without a quote in them. 備考 is left out and stays NULL, which makes a reflected note
        // visible.
        Run(QStringLiteral("INSERT INTO 在庫データ (品番, 商品ID, 商品名, 仕入, 仕入税, 予定価格, 写真１, 単位) "
                           "VALUES ('%1', '%2', '元の名前', 100, 10, 500, '000\\old.jpg', '個')")
                .arg(goodsNumber, goodsID));
    }
    static QStringList Stock(const QString& goodsNumber)
    {
        // Tests pick columns by position: 1 is the trade name, 2 to 4 are the three prices, 5 the
        // photo, 6 the unit and 7 the note. Changing this order breaks their mid() and index
        // calls.
        const auto rows = Rows(QStringLiteral("SELECT 商品ID, 商品名, 仕入, 仕入税, 予定価格, 写真１, 単位, 備考 "
                                              "FROM 在庫データ WHERE 品番 = '%1'").arg(goodsNumber));
        // No row gives an empty list, which equals none of the expected rows, so a missing row
        // fails a whole-row comparison.
        return rows.empty() ? QStringList() : rows.front();
    }

    OpenProjectFixture project_;
    // Both guards are members, so they are built from the globals before SetUp changes these.
    testing_support::ScopedGlobal<RateStru> rate_{RateInf};
    testing_support::ScopedGlobal<SortStru> sort_{SortGoodsMasterList};
};

TEST_F(GoodsMaster, SavingTrimsTheGoodsIDAndUpdatesThatRowLater)
{
    // An ID of nothing but blanks, tabs or line ends is not a failure: the save answers true and
    // writes no row, even though the record has a name.
    for (const char* blank : {"", "   ", "\t \r\n"}) {
        const typGoodsMasterData data = Record(QString::fromUtf8(blank), "名前");
        EXPECT_TRUE(SaveWhole(data));
    }
    EXPECT_TRUE(Rows("SELECT * FROM 商品マスタ").empty());

    // Both IDs trim to A1, so the second save finds the first one's row and updates it. Without
    // the trim before the look-up there would be two rows.
    Save({Record(" A1 ", "最初"), Record(" A1", "二度目")});
    EXPECT_EQ(Rows("SELECT 商品ID, 商品名 FROM 商品マスタ"), (std::vector<QStringList>{{"A1", "二度目"}}));
    EXPECT_TRUE(Tavrel::CheckExisitGoodIDFromGoodsMaster("  A1 "));
    // A is only the start of A1: the existence test compares the whole ID.
    EXPECT_FALSE(Tavrel::CheckExisitGoodIDFromGoodsMaster("A"));
}

TEST_F(GoodsMaster, ASaveWhoseLookUpFailsWritesNothing)
{
    Save({Record("A1", "最初")});
    const auto before = Rows("SELECT 商品ID, 商品名 FROM 商品マスタ");
    // A1 would be updated and NEW inserted, so both ways of writing are tried while the look-up
    // cannot answer.
    for (const char* id : {"A1", "NEW"}) {
        const typGoodsMasterData data = Record(QString::fromUtf8(id), "上書き");
        {
            // The inner block ends the refusal before the same table is read again for the
            // comparison.
            const testing_support::EngineRefusals refused({false, QStringLiteral("商品マスタ")});
            // No answer is kept apart from false. Taking a failed look-up as "not there" would
            // send A1 to an insert although its row exists.
            EXPECT_EQ(Tavrel::GoodsIDInMaster(QString::fromUtf8(id)), std::nullopt) << id;
            EXPECT_FALSE(SaveWhole(data)) << id;
        }
        EXPECT_EQ(Rows("SELECT 商品ID, 商品名 FROM 商品マスタ"), before) << id;
    }
    // With the refusal over, the same questions get definite answers: the row of A1 survived and
    // NEW was never written.
    EXPECT_EQ(Tavrel::GoodsIDInMaster("A1"), std::optional<bool>(true));
    EXPECT_EQ(Tavrel::GoodsIDInMaster("NEW"), std::optional<bool>(false));
}

TEST_F(GoodsMaster, NumbersAreStoredAsWrittenAndUnsetAsNull)
{
    struct Case {
        const char* id;
        nsDouble price;
        QString stored;
    };
    // A whole number is stored without decimals (1250.0 reads back as 1250), a fraction keeps its
    // digits, and an unset price reads back as an empty string.
    const std::vector<Case> cases = {
        {"P1", 1250.0, "1250"},
        {"P2", 0.125, "0.125"},
        {"P3", 12.5, "12.5"},
        {"P4", nsDouble(), ""},
    };
    for (const Case& c : cases) {
        typGoodsMasterData data = Record(c.id);
        data.StockingFee = c.price;
        data.PlannedPrice = c.price;
        ASSERT_TRUE(SaveWhole(data));
    }
    std::vector<typGoodsMasterData> list;
    ASSERT_TRUE(Tavrel::GetGoodsMasterData(list));
    ASSERT_EQ(list.size(), cases.size());
    // Matching by index works because SetUp cleared the sort keys: the list then comes in the
    // order of the saves.
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].id);
        EXPECT_EQ(Rows(QStringLiteral("SELECT 仕入 FROM 商品マスタ WHERE 商品ID = '%1'").arg(cases[i].id)).front().front(),
                  cases[i].stored);
        EXPECT_EQ(list[i].StockingFee.IsNull(), cases[i].price.IsNull());
        // An unset price has no value worth comparing, so only its null state is checked.
        if (!cases[i].price.IsNull()) {
            EXPECT_DOUBLE_EQ(list[i].PlannedPrice.value, cases[i].price.value);
        }
    }
    // The empty string read for P4 does not tell NULL from an empty text, so the column itself is
    // asked.
    EXPECT_EQ(Rows("SELECT 商品ID FROM 商品マスタ WHERE 予定価格 IS NULL"), (std::vector<QStringList>{{"P4"}}));
}

TEST_F(GoodsMaster, SavingOverARowClearsWhatTheRecordLeavesEmpty)
{
    typGoodsMasterData full = Record("C1", "名前");
    // The doubled backslashes put the visible characters \r\n into the text, not a line break, and
    // they must be stored unchanged.
    full.PrdExplan = "一行目\\r\\n二行目";
    full.StockingFee = 300;
    full.Photo1 = "000\\a.jpg";
    full.Unit = "箱";
    Save({full});
    EXPECT_EQ(Rows("SELECT 商品説明, 仕入, 写真１, 単位 FROM 商品マスタ").front(),
              (QStringList{"一行目\\r\\n二行目", "300", "000\\a.jpg", "箱"}));

    // A save writes the whole record, not just the fields that are set. Saving a record with only
    // an ID therefore turns the earlier texts, price and photo into NULL, so a caller that wants
    // to keep them has to load them first.
    Save({Record("C1")});
    EXPECT_EQ(Rows("SELECT 商品ID FROM 商品マスタ WHERE 商品名 IS NULL AND 商品説明 IS NULL AND 仕入 IS NULL "
                   "AND 写真１ IS NULL AND 単位 IS NULL"),
              (std::vector<QStringList>{{"C1"}}));
}

TEST_F(GoodsMaster, ANewRowAndARowSavedOverStoreEachValueAlike)
{
    // Each value as its SQL literal, so that the storage class shows (3 an integer, 3.0 a
    // real, '3' a text).
    struct Case {
        nsDouble number;
        QString text;
        QString storedNumber;
        QString storedText;
    };
    // Numbers are rounded to six decimals before they are stored: 0.1 + 0.2 is slightly above 0.3
    // and becomes 0.3, and 2.0000004 becomes the integer 2. 1e20 is beyond a 64-bit integer and
    // stays a real, while the text 100 stays a text. The doubled quote in 'it''s' comes from
    // quote(); the stored text has one.
    const std::vector<Case> cases = {
        {1250.0, u"it's"_s, u"1250"_s, u"'it''s'"_s},
        {0.125, u"ａＢ"_s, u"0.125"_s, u"'ａＢ'"_s},
        {0.1 + 0.2, u"\U0001F600"_s, u"0.3"_s, u"'?'"_s}, // six decimals; a character outside the code page
        {2.0000004, u" "_s, u"2"_s, u"' '"_s},
        {-3.5, u"a\0b"_s, u"-3.5"_s, u"'a'"_s}, // a text ends at a zero character
        {1e20, u"100"_s, u"1.0e+20"_s, u"'100'"_s},
        {nsDouble(), QString(), u"NULL"_s, u"NULL"_s},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const QString fresh = u"NEW%1"_s.arg(i);
        const QString over = u"OLD%1"_s.arg(i);
        // The row to be saved over starts with another name and 777, so a value that the update
        // fails to replace shows up, above all in the last case, where both must become NULL.
        typGoodsMasterData before = Record(over, u"前"_s);
        before.StockingFee = 777;
        Save({before});
        // The first ID has no row and is inserted, the second has one and is updated. Both are
        // held to the same literals, so the two statements cannot drift apart in rounding or
        // storage class.
        for (const QString& id : {fresh, over}) {
            typGoodsMasterData data = Record(id, cases[i].text);
            data.StockingFee = cases[i].number;
            Save({data});
            EXPECT_EQ(Rows(u"SELECT quote(仕入), quote(商品名) FROM 商品マスタ WHERE 商品ID = '%1'"_s.arg(id)),
                      (std::vector<QStringList>{{cases[i].storedNumber, cases[i].storedText}}))
                << id.toStdString();
        }
    }
}

TEST_F(GoodsMaster, SavesAStockRowWithAllItsFields)
{
    // Each field gets a value of its own, so two columns swapped in the conversion or in the save
    // would show. The blanks around the goods ID must be gone in the row, and 品番 is not among the
    // columns read back.
    ClsStockData stock;
    stock.商品ID = " S1 ";
    stock.品番 = "G-1";
    stock.商品名 = "名";
    stock.商品説明 = "説明";
    stock.URL = "http://example.com/";
    stock.備考 = "備考";
    stock.仕入 = 100;
    stock.仕入税 = 10;
    stock.予定価格 = 250.5;
    stock.写真１ = "000\\1.jpg";
    stock.写真２ = "000\\2.jpg";
    stock.写真３ = "000\\3.avi";
    stock.追加１ = "a";
    stock.追加２ = "b";
    stock.追加３ = "c";
    stock.追加４ = "d";
    stock.保管場所 = "棚";
    stock.仕入先 = "仕入先";
    stock.担当者 = "担当";
    stock.単位 = "個";
    const typGoodsMasterData data = Tavrel::GoodsMasterDataFromStock(stock);
    ASSERT_TRUE(SaveWhole(data));
    EXPECT_EQ(Rows("SELECT 商品ID, 商品名, 商品説明, URL, 備考, 仕入, 仕入税, 予定価格, 写真１, 写真２, 写真３, "
                   "追加１, 追加２, 追加３, 追加４, 保管場所, 仕入先, 担当者, 単位 FROM 商品マスタ"),
              (std::vector<QStringList>{{"S1", "名", "説明", "http://example.com/", "備考", "100", "10", "250.5",
                                         "000\\1.jpg", "000\\2.jpg", "000\\3.avi", "a", "b", "c", "d", "棚", "仕入先",
                                         "担当", "個"}}));
}

TEST_F(GoodsMaster, LoadsInTheOrderOfTheSortKeysThatNameAColumn)
{
    // Saved as B, A, C with fees 300, 100 and 200, so the order of saving, of IDs and of fees all
    // differ.
    typGoodsMasterData b = Record("B", "いちご");
    b.StockingFee = 300;
    typGoodsMasterData a = Record("A", "りんご");
    a.StockingFee = 100;
    typGoodsMasterData c = Record("C", "いちご");
    c.StockingFee = 200;
    Save({b, a, c});

    struct Case {
        const char* name;
        SortStru sort;
        QStringList expected;
    };
    // Each key is a direction and a column: 1 ascending, -1 descending. A key without a usable
    // column is skipped and the later ones still count. With two keys いちご comes before りんご, and
    // within it the higher fee first: B with 300, C with 200, then A.
    const std::vector<Case> cases = {
        {"no keys: the database's order", {}, {"B", "A", "C"}},
        {"key 1 empty, key 2 set", {{{0, ""}, {1, "仕入"}, {0, ""}}}, {"A", "C", "B"}},
        {"descending", {{{-1, "仕入"}, {0, ""}, {0, ""}}}, {"B", "C", "A"}},
        {"two keys", {{{1, "商品名"}, {-1, "仕入"}, {0, ""}}}, {"B", "C", "A"}},
        {"a direction without a column", {{{1, ""}, {0, ""}, {1, "商品ID"}}}, {"A", "B", "C"}},
        {"a key naming no column is ignored", {{{1, "価格"}, {1, "商品ID DESC; DROP TABLE 商品マスタ"}, {0, ""}}}, {"B", "A", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SortGoodsMasterList = c.sort;
        // The stale record must vanish: loading replaces the list and does not append to it.
        std::vector<typGoodsMasterData> list = {Record("stale")};
        ASSERT_TRUE(Tavrel::GetGoodsMasterData(list));
        EXPECT_EQ(Ids(list), c.expected);
    }
    // Three rows left show that the statement text in the last case's key was not run.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM 商品マスタ").front().front(), "3");
}

TEST_F(GoodsMaster, LooksUpByGoodsIDOrTradeNameWithTheTypedWildcards)
{
    Save({Record("ab-1", "一"), Record("AB-2", "二"), Record("x-3", "abacus"), Record("zab", "四"), Record("O'Neil", "オニール"),
          Record("q", "it's")});

    struct Case {
        QString pattern;
        QStringList found;
    };
    // A pattern without a wildcard must match the whole ID or name, and a trailing * matches from
    // the start: ab* finds x-3 through its name abacus but not zab. Quotes belong to the searched
    // text, so patterns shaped like SQL find nothing.
    const std::vector<Case> cases = {
        {"ab*", {"ab-1", "AB-2", "x-3"}},
        {"ab-1", {"ab-1"}},
        {"O'N*", {"O'Neil"}},
        {"it's", {"q"}},
        {"x' OR '1'='1", {}},
        {"*' OR 商品ID LIKE '*", {}},
        {"nothing*", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        std::vector<typGoodsMasterData> list = {Record("stale")};
        // The answer tells whether a row was found, so false here also stands for a look-up that
        // ran and matched nothing.
        EXPECT_EQ(Tavrel::GetGoodsMasterDataFromGoodsID(c.pattern, list), !c.found.isEmpty());
        QStringList ids = Ids(list);
        // No order is promised for the look-up here, so both sides are sorted before they are
        // compared.
        ids.sort(Qt::CaseInsensitive);
        QStringList expected = c.found;
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(ids, expected);
    }
    std::vector<typGoodsMasterData> list = {Record("stale")};
    // An empty pattern does not mean every row: it answers false and still empties the list.
    EXPECT_FALSE(Tavrel::GetGoodsMasterDataFromGoodsID("", list));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM 商品マスタ").front().front(), "6");
}

// A prefix pattern is looked up through a range of the case-blind order beside its LIKE; the
// rows must be those of the LIKE alone, whatever case or width the letters have, and at the
// edges of that order.
TEST_F(GoodsMaster, APrefixLookUpFindsTheRowsOfTheLikeAlone)
{
    const QString top(QChar(0xFFFF)); // the highest character that one unit holds
    // The characters @ and [ stand directly before A and after Z, and ` and { directly before a
    // and after z. A range bound that folds case wrongly would lose or gain rows there first. Some
    // rows match by trade name only, so a range on the ID alone would miss them.
    Save({Record("ab1", "一"), Record("AB2", "二"), Record(u"Ａｂ3"_s, "三"), Record(u"ａＢ4"_s, "四"), Record("ab", "五"),
          Record("aa9", "ab-name"), Record("ac", "六"), Record("a{", "七"), Record("a`", "八"), Record("a@1", "九"),
          Record("a[x", "十"), Record("O'Neil", "オニール"), Record("o'neil2", "it's"), Record("12-3", "ab"),
          Record("123", "数"), Record("z7", u"Ｚ字"_s), Record(u"ｚ9"_s, "z"), Record(u"Ｚ{"_s, "Z"),
          Record(u"商品A"_s, "a"), Record(u"商品"_s, "b"), Record("b", u"ａｂｃ"_s), Record(u"aヶ1"_s, "ka"),
          Record(u"aヶ"_s, "ke"), Record(u"￥100"_s, "yen"), Record(u"ヶ月"_s, "month")});
    // Characters outside the narrow code page go in as the engine takes them.
    for (const QString& id : {"a" + top, "a" + top + "b", "b" + top, top + "x", u"a\uD7FFc"_s, u"a\uE000c"_s, u"a\u30F7"_s, u"\uFFE6x"_s})
        Run(QStringLiteral("INSERT INTO 商品マスタ (商品ID, 商品名) VALUES (%1, 'x')").arg(Tavrel::QuotedSqlText(id)));

    // Beside plain prefixes there are patterns with a wildcard at the front or in the middle, such
    // as *b* and ab*3, and one with none. The look-up has to agree with the LIKE on these too.
    const QStringList patterns = {
        "ab*", "AB*", u"Ａｂ*"_s, u"ａB*"_s, "a*", "A*", "z*", u"Ｚ*"_s, "12*", "1*", "O'*", "o'N*", "'*",
        "a@*", "a`*", "a{*", u"商品*"_s, "a" + top + "*", top + "*", "b" + top + "*", u"a\uD7FF*"_s, u"a\U0010FFFF*"_s, u"aヶ*"_s, u"ヶ*"_s, u"￥*"_s, u"ＡＢ*"_s, "ab*3",
        "a*b*", "a?*", "#2*", "[a]b*", "a[b*", "a[x*", "*b*", "ab", "?b*", "[!a]*", "a#*",
    };
    for (const QString& pattern : patterns) {
        SCOPED_TRACE(pattern.toStdString());
        // Today's statement, read as the look-up reads its rows.
        TSLtabCL table;
        // The expected rows come from the engine itself, not from a list written by hand. The
        // pattern is quoted because some, such as O'*, hold a quote.
        ASSERT_TRUE(table.ReadDAOSQL(
            DB, QStringLiteral("SELECT 商品ID FROM 商品マスタ WHERE (商品ID LIKE %1) or (商品名 LIKE %1)").arg(Tavrel::QuotedSqlText(pattern)),
            true));
        QStringList today;
        // Rows and columns of the table count from 1, so the loop includes GetRowNum().
        for (uint32_t row = 1; row <= table.GetRowNum(); ++row)
            today << ToWideString(table.GetCell(row, 1));
        std::vector<typGoodsMasterData> list = {Record("stale")};
        // A pattern that matches nothing is a valid case: the look-up must then answer false and
        // leave an empty list.
        EXPECT_EQ(Tavrel::GetGoodsMasterDataFromGoodsID(pattern, list), !today.isEmpty());
        QStringList ids = Ids(list);
        ids.sort();
        today.sort();
        EXPECT_EQ(ids, today);
    }

    // Letters match in either case, ASCII and full-width each among their own.
    std::vector<typGoodsMasterData> list;
    ASSERT_TRUE(Tavrel::GetGoodsMasterDataFromGoodsID("aB*", list));
    QStringList ids = Ids(list);
    ids.sort();
    // 12-3 and aa9 are here for their trade names, ab and ab-name. Ａｂ3 is missing because
    // full-width letters are not taken for ASCII ones.
    EXPECT_EQ(ids, (QStringList{"12-3", "AB2", "aa9", "ab", "ab1"}));
    ASSERT_TRUE(Tavrel::GetGoodsMasterDataFromGoodsID(u"Ａｂ*"_s, list));
    ids = Ids(list);
    ids.sort();
    // b is found through its trade name ａｂｃ.
    EXPECT_EQ(ids, (QStringList{"b", u"Ａｂ3"_s, u"ａＢ4"_s}));
    // ヶ is the last of its row in the code page: the range must still hold what follows it.
    ASSERT_TRUE(Tavrel::GetGoodsMasterDataFromGoodsID(u"aヶ*"_s, list));
    ids = Ids(list);
    ids.sort();
    EXPECT_EQ(ids, (QStringList{u"aヶ"_s, u"aヶ1"_s}));
}

TEST_F(GoodsMaster, DeletesTheRowOfTheTrimmedGoodsIDAndLeavesItsPhotos)
{
    // The quote in the ID has to survive both the insert and the delete statement.
    typGoodsMasterData data = Record("D'1", "消す");
    data.Photo1 = "000\\keep.jpg";
    Save({data, Record("D2", "残す")});
    ASSERT_TRUE(QDir().mkpath(project_.ImageFolder() + "/000"));
    // Real files are needed: the row names only keep.jpg, and the test shows that neither it nor
    // SIkeep.jpg goes with the row.
    for (const char* name : {"/000/keep.jpg", "/000/SIkeep.jpg"}) {
        QFile file(project_.ImageFolder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    EXPECT_TRUE(Tavrel::DeleteGoodsMasters({"D3"})) << "a goods ID without a row is gone already";
    EXPECT_TRUE(Tavrel::DeleteGoodsMasters({" D'1 "}));
    EXPECT_EQ(Rows("SELECT 商品ID FROM 商品マスタ"), (std::vector<QStringList>{{"D2"}}));
    EXPECT_TRUE(QFileInfo::exists(project_.ImageFolder() + "/000/keep.jpg"));
    EXPECT_TRUE(QFileInfo::exists(project_.ImageFolder() + "/000/SIkeep.jpg"));
}

TEST_F(GoodsMaster, ReflectsIntoTheStockRowsOfItsGoodsIDButNeverPhotosOrUnsetNumbers)
{
    // Two stock rows share R1 and one has R2, so the test sees both that every matching row is
    // written and that the other is left alone.
    AddStock("G1", "R1");
    AddStock("G2", "R1");
    AddStock("G3", "R2");
    typGoodsMasterData data = Record(" R1 ", "新しい名前");
    // Prices are cut to two decimals when reflected, not rounded: 12.349 becomes 12.34, where
    // rounding would give 12.35.
    data.StockingFee = 12.349;
    data.StockingTax = 1000;
    data.Photo1 = "000\\new.jpg";
    data.Note = "It's fine";
    data.Unit = "";
    ASSERT_TRUE(Tavrel::UpdateStockInfFromGoodsMaster(&data));

    // 予定価格 unset: kept; the photo never written; an empty unit written as empty.
    const QStringList reflected = {"R1", "新しい名前", "12.34", "1000", "500", "000\\old.jpg", "", "It's fine"};
    EXPECT_EQ(Stock("G1"), reflected);
    EXPECT_EQ(Stock("G2"), reflected);
    EXPECT_EQ(Stock("G3"), (QStringList{"R2", "元の名前", "100", "10", "500", "000\\old.jpg", "個", ""}));

    data.StockingFee = 12.5;
    // 0.29 times 100 is slightly below 29 in binary floating point, so a plain cut would give
    // 0.28. The reflected price must still be 0.29.
    data.PlannedPrice = 0.29;
    ASSERT_TRUE(Tavrel::UpdateStockInfFromGoodsMaster(&data));
    EXPECT_EQ(Stock("G1").mid(2, 3), (QStringList{"12.5", "1000", "0.29"}));
}

TEST_F(GoodsMaster, ReflectsOnlyTheColumnsWhoseOptionIsOn)
{
    AddStock("G1", "R1");
    typGoodsMasterData data = Record("R1", "新しい名前");
    data.StockingFee = 1;
    data.Unit = "箱";

    // With every option off there is nothing to write, and that counts as success.
    SetAllReflectOptions(false);
    EXPECT_TRUE(Tavrel::UpdateStockInfFromGoodsMaster(&data));
    EXPECT_EQ(Stock("G1").mid(1, 2), (QStringList{"元の名前", "100"}));

    // One option alone: the unit changes while the name and the price, also set in the record,
    // stay as they were.
    RateInf.GMREFLECT_UNIT = true;
    EXPECT_TRUE(Tavrel::UpdateStockInfFromGoodsMaster(&data));
    EXPECT_EQ(Stock("G1").mid(1, 2), (QStringList{"元の名前", "100"}));
    EXPECT_EQ(Stock("G1")[6], "箱");

    // A goods ID that no stock row carries changes nothing and is no failure.
    SetAllReflectOptions(true);
    data.GoodsID = "none";
    EXPECT_TRUE(Tavrel::UpdateStockInfFromGoodsMaster(&data));
    EXPECT_EQ(Stock("G1")[1], "元の名前");
}

TEST_F(GoodsMaster, ARefusedStatementChangesNothingAndAnswersFalse)
{
    AddStock("G1", "R1");
    typGoodsMasterData original = Record("R1", "元");
    original.StockingFee = 5;
    Save({original});
    typGoodsMasterData changed = Record("R1", "新");
    changed.StockingFee = 7;
    changed.Unit = "箱";

    // The database refuses the last column of the reflect: the earlier ones are undone.
    Run("CREATE TRIGGER refuse_unit BEFORE UPDATE OF 単位 ON 在庫データ BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The trigger fires only when the unit is updated, yet the name and the price keep their old
    // values too: the columns of one reflect are written together or not at all.
    EXPECT_FALSE(Tavrel::UpdateStockInfFromGoodsMaster(&changed));
    EXPECT_EQ(Stock("G1").mid(0, 3), (QStringList{"R1", "元の名前", "100"}));

    // The triggers add up, each closing one more way to write. R1 has a row, so its save is an
    // update and meets this one; R2 has none and meets the insert trigger below.
    Run("CREATE TRIGGER refuse_update BEFORE UPDATE ON 商品マスタ BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(SaveWhole(changed));
    Run("CREATE TRIGGER refuse_insert BEFORE INSERT ON 商品マスタ BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const typGoodsMasterData added = Record("R2", "追加");
    EXPECT_FALSE(SaveWhole(added));
    Run("CREATE TRIGGER refuse_delete BEFORE DELETE ON 商品マスタ BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(Tavrel::DeleteGoodsMasters({"R1"}));

    // One untouched row shows that none of the three refused calls left anything behind.
    EXPECT_EQ(Rows("SELECT 商品ID, 商品名, 仕入 FROM 商品マスタ"), (std::vector<QStringList>{{"R1", "元", "5"}}));
}

} // namespace

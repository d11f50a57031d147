// The goods master import's writes on a project made from the template: which row a goods ID
// of the file reaches (the case-blind comparison of the master, every row that bears it, a
// character outside the code page read as the engine reads it), what each column then holds
// and in which storage class, and a save the database refuses.
#include "foundation/dao/nsDAO.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "model/exchange/GoodsMasterImport.h"
#include "platform/dao/Database.h"
#include "tests/model/OpenProjectFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using model_testing::OpenProjectFixture;

class GoodsMasterImport : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(project_.Opened()); }

    static void Run(const QString& sql) { ASSERT_NO_THROW(DB.GetDataBase()->Execute(sql)); }

    // Every row in storage order: each value as its SQL literal, so a number's storage class
    // shows (500 is an integer, 500.0 a real, '500' a text).
    static std::vector<QStringList> Stored()
    {
        return OpenProjectFixture::Rows(u"SELECT quote(商品ID), quote(商品名), quote(仕入), quote(仕入税), quote(予定価格), "
                                        u"quote(備考), quote(保管場所), quote(単位) FROM 商品マスタ ORDER BY rowid"_s);
    }

    OpenProjectFixture project_;
};

TEST_F(GoodsMasterImport, EachRowReachesTheRowsItsGoodsIDNamesAndKeepsWhatNoLinkFills)
{
    Run(u"DELETE FROM 商品マスタ"_s);
    // Stored before: a row of each kind a file row may meet.
    for (const QString& values : {
             u"'G-1', '旧', 500, 0.1234567, 12.5, '旧備考', '棚', 'kg'"_s, // met case-blind as "g-1"
             u"'D1', '一', 1, 2, 3, NULL, '甲', '個'"_s,                    // two rows of one ID:
             u"'d1', '二', 4, 5, 6, NULL, '乙', '箱'"_s,                    // both take the file's values
             u"'X?', '疑', NULL, NULL, NULL, NULL, NULL, NULL"_s,           // never met by "x" and a character
             u"'R1', '拒', 7, NULL, NULL, NULL, NULL, NULL"_s,              // outside the code page: refused
         })
        Run(u"INSERT INTO 商品マスタ (商品ID, 商品名, 仕入, 仕入税, 予定価格, 備考, 保管場所, 単位) VALUES (%1)"_s.arg(values));
    Run(u"CREATE TRIGGER refuse_new BEFORE INSERT ON 商品マスタ WHEN NEW.商品ID = 'BAD' "
        u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    Run(u"CREATE TRIGGER refuse_change BEFORE UPDATE ON 商品マスタ WHEN OLD.商品ID = 'R1' "
        u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);

    const std::vector<std::vector<UnicodeString>> rows = {
        {u" g-1 "_s, u"新"_s, u"600"_s, u"備考"_s},
        {u"D1"_s, u"両方"_s, u""_s, u""_s},
        {u"x\U0001F600"_s, u"絵"_s, u"0.1"_s, u"it's"_s},
        {u"BAD"_s, u"拒否"_s, u"1"_s, u""_s},
        {u"N1"_s, u"新規"_s, u"1250.75"_s, u"初回"_s},
        {u"R1"_s, u"変更"_s, u"8"_s, u""_s},
        {u"  "_s, u"空"_s, u"9"_s, u""_s},
        {u"N2"_s, u"数でない"_s, u"abc"_s, u""_s},
        {u"n1"_s, u""_s, u"-3"_s, u"二回目"_s}, // the later row wins; its empty name clears
        {u"N3"_s}, // a short row: the cells it lacks are empty
    };
    const auto result = Tavrel::ImportGoodsMasterRows(
        {{dfGoodsID, 0, u"商品ID"_s}, {dfTradeName, 1, u"商品名"_s}, {dfPurchase, 2, u"仕入"_s}, {dfRemarks, 3, u"備考"_s}},
        rows, u"/nowhere"_s);

    EXPECT_TRUE(result.Committed);
    EXPECT_FALSE(result.NoImageFolder);
    EXPECT_EQ(result.Saved, 6);
    EXPECT_EQ(result.FailedIDs, (std::vector<UnicodeString>{u"BAD"_s, u"R1"_s}));
    ASSERT_EQ(result.Refused.size(), 1u);
    EXPECT_EQ(Tavrel::RefusalLines({result.Refused[0]}), u"3行目\tx\U0001F600\t[商品ID]の「\U0001F600」は保存できない文字です。"_s);
    const std::vector<QStringList> expected = {
        {u"'G-1'"_s, u"'新'"_s, u"600"_s, u"0.123457"_s, u"12.5"_s, u"'備考'"_s, u"'棚'"_s, u"'kg'"_s},
        {u"'D1'"_s, u"'両方'"_s, u"NULL"_s, u"2"_s, u"3"_s, u"NULL"_s, u"'甲'"_s, u"'個'"_s},
        {u"'d1'"_s, u"'両方'"_s, u"NULL"_s, u"2"_s, u"3"_s, u"NULL"_s, u"'甲'"_s, u"'個'"_s},
        {u"'X?'"_s, u"'疑'"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s},
        {u"'R1'"_s, u"'拒'"_s, u"7"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s},
        {u"'N1'"_s, u"NULL"_s, u"-3"_s, u"NULL"_s, u"NULL"_s, u"'二回目'"_s, u"NULL"_s, u"NULL"_s},
        {u"'N2'"_s, u"'数でない'"_s, u"0"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s},
        {u"'N3'"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s},
    };
    const std::vector<QStringList> stored = Stored();
    EXPECT_EQ(stored.size(), expected.size());
    for (std::size_t i = 0; i < std::min(stored.size(), expected.size()); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stored[i], expected[i]) << stored[i].join(u" | "_s).toStdString();
    }
}

} // namespace

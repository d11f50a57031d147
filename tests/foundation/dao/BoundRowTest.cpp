// The row statements prepared once store exactly what the string table's statements of the
// same row store (its bound insert, its update of literals), against a real encrypted file.
#include "DaoWrapperFixture.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/BoundRow.h"
#include "platform/vcl/NarrowText.h"

#include <array>

using namespace Qt::Literals::StringLiterals;
using dao_wrapper_testing::DaoWrapperTest;

namespace {

class BoundRowTest : public DaoWrapperTest {
protected:
    void SetUp() override
    {
        DaoWrapperTest::SetUp();
        // Columns of every affinity, one without a declared type (a bound text would store
        // "1200" as text there, where the literal stores the integer); 外 is a column no row
        // writes.
        ASSERT_TRUE(db.ExecuteCount(u"CREATE TABLE 型 (品番 VarChar(32), 金額 MONEY, 個数 INTEGER, 率 DOUBLE, "
                                    u"名 VarChar(50), 無型, 日 DATETIME, 説明 Memo, 外 VarChar(5))"_s)
                        .has_value());
    }

    // Every column of the row of goods as stored, with its type.
    QString Stored(const QString& goods)
    {
        TSLtabCL tab;
        EXPECT_TRUE(tab.ReadDAOSQL(db,
                                   u"SELECT typeof(金額)||quote(金額),typeof(個数)||quote(個数),typeof(率)||quote(率),"
                                   u"typeof(名)||quote(名),typeof(無型)||quote(無型),typeof(日)||quote(日),"
                                   u"typeof(説明)||quote(説明),quote(外) FROM 型 WHERE 品番='%1'"_s
                                       .arg(goods),
                                   true));
        EXPECT_EQ(tab.GetRowNum(), 1u);
        QStringList cells;
        for (uint32_t c = 1; c <= tab.GetColNum(); ++c)
            cells << ToWideString(tab.GetCell(1, c));
        return cells.join(u'|');
    }

    // The titles a row writes (one the table lacks among them) and the row's texts: goods,
    // then the cell under every other title.
    const std::array<UnicodeString, 9> names{u"品番"_s, u"金額"_s, u"個数"_s, u"率"_s,    u"名"_s,
                                             u"無型"_s, u"日"_s,   u"説明"_s, u"無い列"_s};
    const std::array<const UnicodeString*, 9> titles{&names[0], &names[1], &names[2], &names[3], &names[4],
                                                     &names[5], &names[6], &names[7], &names[8]};

    std::array<UnicodeString, 9> Texts(const QString& goods, const QString& cell) const
    {
        return {goods, cell, cell, cell, cell, cell, cell, cell, cell};
    }

    void Fill(TSLtabCL& tab, const QString& goods, const QString& cell) const
    {
        SetTitledRow(tab, titles, Texts(goods, cell));
    }
};

const QStringList kCells = {u"1200"_s,  u"1200.0"_s, u"1.5"_s,     u"-2"_s,     u"+5"_s,   u"-0"_s,
                            u"-0.0"_s,  u"007"_s,    u"1e3"_s,     u".5"_s,     u"2."_s,   u"99999999999999999999"_s,
                            u"-9223372036854775808"_s, u"9223372036854775807"_s, u"0.1"_s, u"1,200"_s,
                            u"12abc"_s, u"O'Neil"_s, u""_s,        u" 12"_s,    u"NULL"_s, u"全角"_s,
                            u"①～"_s,   u"雪☃"_s,    u"前\0後"_s};

} // namespace

TEST_F(BoundRowTest, InsertAndUpdateStoreWhatTheStringTableStores)
{
    BoundRowInsert insert;
    ASSERT_TRUE(insert.Prepare(db, u"型"_s, titles));
    BoundRowUpdate update;
    ASSERT_TRUE(update.Prepare(db, u"型"_s, titles, {u"品番"_s}));
    for (const QString& cell : kCells) {
        SCOPED_TRACE(cell.toStdString());
        ASSERT_TRUE(db.ExecuteCount(u"DELETE FROM 型"_s).has_value());

        UnicodeString sql;
        std::vector<Variant> values;
        TSLtabCL byTable;
        Fill(byTable, u"T"_s, cell);
        ASSERT_TRUE(byTable.MakeBoundInsert(db, 1, u"型"_s, sql, values));
        ASSERT_EQ(db.ExecuteBound(sql, values), 1);
        const auto texts = Texts(u"P"_s, cell);
        ASSERT_EQ(db.ExecuteBound(insert.Sql(), insert.Values(texts)), 1);
        EXPECT_EQ(Stored(u"P"_s), Stored(u"T"_s));

        // Each row rewritten with the cell of another case: by the string table's literals and
        // by the prepared update.
        const QString other = cell == u"1200"_s ? u"O'Neil"_s : u"1200"_s;
        TSLtabCL rewrite;
        Fill(rewrite, u"T"_s, other);
        ASSERT_TRUE(rewrite.MakeUpdateSQL(db, 1, u"型"_s, {u"品番"_s}, sql));
        ASSERT_EQ(db.ExecuteCount(sql), 1);
        const auto otherTexts = Texts(u"P"_s, other);
        ASSERT_EQ(db.ExecuteBound(update.Sql(otherTexts), update.Values(otherTexts)), 1);
        EXPECT_EQ(Stored(u"P"_s), Stored(u"T"_s));
        // And back to the case's own cell.
        Fill(rewrite, u"T"_s, cell);
        ASSERT_TRUE(rewrite.MakeUpdateSQL(db, 1, u"型"_s, {u"品番"_s}, sql));
        ASSERT_EQ(db.ExecuteCount(sql), 1);
        ASSERT_EQ(db.ExecuteBound(update.Sql(texts), update.Values(texts)), 1);
        EXPECT_EQ(Stored(u"P"_s), Stored(u"T"_s));
    }
}

TEST_F(BoundRowTest, AnEmptyKeyFindsTheRowWithoutAValue)
{
    ASSERT_TRUE(db.Execute(u"INSERT INTO 型 (品番, 名) VALUES (NULL, '前')"_s));
    BoundRowUpdate update;
    ASSERT_TRUE(update.Prepare(db, u"型"_s, titles, {u"品番"_s}));
    const auto texts = Texts(u""_s, u"後"_s);
    EXPECT_EQ(db.ExecuteBound(update.Sql(texts), update.Values(texts)), 1);
    TSLtabCL tab;
    ASSERT_TRUE(tab.ReadDAOSQL(db, u"SELECT 名 FROM 型 WHERE 品番 IS NULL"_s, true));
    EXPECT_EQ(ToWideString(tab.GetCell(1, 1)), u"後"_s);
}

TEST_F(BoundRowTest, AKeyThatIsNoTextColumnIsRefused)
{
    BoundRowUpdate update;
    EXPECT_FALSE(update.Prepare(db, u"型"_s, titles, {u"個数"_s}));
    BoundRowInsert insert;
    EXPECT_FALSE(insert.Prepare(db, u"無い表"_s, titles));
}

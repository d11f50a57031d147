// Recordsets of the wrapper: values by name and position, adding records, navigation.
#include "tests/foundation/dao/DaoWrapperFixture.h"

#include "platform/vcl/Exception.h"
#include "platform/vcl/NarrowText.h"

using namespace Qt::Literals::StringLiterals;
using dao_wrapper_testing::DaoWrapperTest;

namespace {

// Each test starts from the same two rows: A with quantity 1, price 2.5 and name a, and B with
// null quantity and price. The expected values below depend on them.
class RecordsetTest : public DaoWrapperTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the statements after it already run on db.
        DaoWrapperTest::SetUp();
        EXPECT_TRUE(db.ExecuteCount(u"CREATE TABLE 在庫 (品番 VarChar(10), 数量 INTEGER, 単価 MONEY, Name VarChar(10))"_s).has_value());
        EXPECT_TRUE(db.Execute(u"INSERT INTO 在庫 VALUES('A', 1, 2.5, 'a')"_s));
        EXPECT_TRUE(db.Execute(u"INSERT INTO 在庫 VALUES('B', NULL, NULL, 'b')"_s));
    }
};

} // namespace

TEST_F(RecordsetTest, ValuesByNameMatchExactly)
{
    nsDAORecordset rs = db.Openrecordset(u"SELECT * FROM 在庫 ORDER BY 品番"_s);
    EXPECT_EQ(rs.GetItem("Name"), Variant(u"a"_s));
    EXPECT_EQ(rs.GetItem(u"品番"_s), Variant(u"A"_s));
    // The price went in as the number 2.5 and is expected back equal to the text 2.5.
    EXPECT_EQ(rs.GetItem(u"単価"_s), Variant(u"2.5"_s));
    EXPECT_FALSE(rs.GetItem("NAME").isValid());       // case differs
    EXPECT_FALSE(rs.GetItem(u"Ｎａｍｅ"_s).isValid()); // width differs
    EXPECT_FALSE(rs.GetItem("nothing").isValid());
    // The two ends of the position range differ: -1 gives an invalid value, while 9, past the four
    // columns, throws.
    EXPECT_FALSE(rs.GetItem(-1).isValid());
    EXPECT_THROW(rs.GetItem(9), Exception);
    std::vector<UnicodeString> names;
    rs.GetFieldNames(names);
    EXPECT_EQ(names, (std::vector<UnicodeString>{u"品番"_s, u"数量"_s, u"単価"_s, u"Name"_s}));
}

TEST_F(RecordsetTest, NavigationAndRows)
{
    nsDAORecordset rs = db.Openrecordset(u"SELECT 品番, 数量 FROM 在庫 ORDER BY 品番"_s);
    EXPECT_FALSE(rs.BOF());
    EXPECT_TRUE(rs.MoveLast());
    EXPECT_EQ(rs.GetItem(0), Variant(u"B"_s));
    EXPECT_TRUE(rs.MoveBack());
    // The step from B to A succeeded; this one leaves A, so it reports false and BOF becomes true.
    EXPECT_FALSE(rs.MoveBack()); // went before the first record
    EXPECT_TRUE(rs.BOF());
    EXPECT_FALSE(rs.MoveBack());
    EXPECT_TRUE(rs.MoveFirst());
    std::vector<Variant> row(5);
    // GetRow sets the vector to the number of columns asked for (5 shrinks to 2, then to 1) and
    // moves on. The two calls consume A and B, so the third finds no record.
    ASSERT_TRUE(rs.GetRow(row, 2));
    EXPECT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0], Variant(u"A"_s));
    ASSERT_TRUE(rs.GetRow(row, 1));
    EXPECT_EQ(row.size(), 1u);
    EXPECT_TRUE(rs.EOF());
    EXPECT_FALSE(rs.GetRow(row, 1));

    // A copy shares the recordset.
    nsDAORecordset copy = rs;
    EXPECT_TRUE(copy.EOF());
    EXPECT_TRUE(copy.MoveFirst());
    EXPECT_FALSE(rs.EOF());
    EXPECT_TRUE(rs.Close());
    // Closing through rs closes the copy's recordset as well, and asking it for its state then
    // throws.
    EXPECT_THROW(static_cast<void>(copy.EOF()), Exception);
}

TEST_F(RecordsetTest, EmptyRecordset)
{
    nsDAORecordset rs = db.Openrecordset(u"SELECT * FROM 在庫 WHERE 品番 = 'none'"_s);
    EXPECT_TRUE(rs.EOF());
    EXPECT_TRUE(rs.BOF());
    EXPECT_FALSE(rs.MoveFirst());
    EXPECT_FALSE(rs.MoveLast());
    std::vector<Variant> row;
    EXPECT_FALSE(rs.GetRow(row, 1));
    EXPECT_THROW(db.Openrecordset(u"SELECT * FROM missing"_s), Exception);
    // A recordset that was never opened throws, unlike an opened one without rows, which answers
    // that it is at its end.
    nsDAORecordset none;
    EXPECT_THROW(static_cast<void>(none.EOF()), Exception);
}

TEST_F(RecordsetTest, AddingRecords)
{
    nsDAORecordset rs = db.Openrecordset(u"在庫"_s);
    EXPECT_TRUE(rs.AddNew());
    rs.SetItem(u"品番"_s, Variant(u"C"_s));
    rs.SetItem("Name", Variant(qlonglong(12))); // stored as its text
    rs.SetItem(1, dao::NullValue());            // by position null stays null
    rs.SetItem(2, Variant(u"3.25"_s));
    rs.SetItem("unknown", Variant(1));          // nothing happens
    // Null is refused by name though it was accepted by position above. The pending record
    // survives the exception: Update still succeeds and Name keeps 12.
    EXPECT_THROW(rs.SetItem("Name", dao::NullValue()), Exception);
    EXPECT_TRUE(rs.Update());

    nsDAORecordset check = db.Openrecordset(u"SELECT 数量, 単価, Name FROM 在庫 WHERE 品番 = 'C'"_s);
    EXPECT_TRUE(dao::IsNullValue(check.GetItem(0)));
    EXPECT_EQ(check.GetItem(1), Variant(u"3.25"_s));
    EXPECT_EQ(check.GetItem(2), Variant(u"12"_s));

    nsDAORecordset join = db.Openrecordset(u"SELECT count(*) FROM 在庫"_s);
    EXPECT_FALSE(join.AddNew());
    EXPECT_TRUE(join.Update()); // nothing pending
}

// Recordsets: navigation, markers, adding rows through a recordset on a table.
#include "EngineFixture.h"

#include "platform/vcl/Exception.h"

using namespace Qt::Literals::StringLiterals;
using dao_testing::EngineTest;

// Walks a cursor past both ends of a result. An empty result is at BOF and EOF together: MoveFirst
// throws there, while GetRows just gives no rows. With rows, BOF and EOF can be reached and tested
// for, and reading a value at BOF throws.
TEST_F(EngineTest, NavigationAndMarkers)
{
    db->Execute(u"CREATE TABLE t (a INTEGER)"_s);
    const auto empty = db->OpenRecordset(u"SELECT * FROM t"_s);
    EXPECT_TRUE(empty->IsEOF());
    EXPECT_TRUE(empty->IsBOF());
    EXPECT_THROW(empty->MoveFirst(), Exception);
    EXPECT_TRUE(empty->GetRows(1).empty());

    db->Execute(u"INSERT INTO t VALUES(1)"_s);
    db->Execute(u"INSERT INTO t VALUES(2)"_s);
    const auto rs = db->OpenRecordset(u"SELECT a FROM t ORDER BY a"_s);
    EXPECT_EQ(rs->Value(0), Variant(qlonglong(1)));
    rs->MoveLast();
    EXPECT_EQ(rs->Value(0), Variant(qlonglong(2)));
    rs->MovePrevious();
    // From row 2 the first step back lands on row 1, this one before it.
    rs->MovePrevious();
    EXPECT_TRUE(rs->IsBOF());
    EXPECT_THROW(rs->Value(0), Exception);
    rs->MoveFirst();
    // Reads from the current row on and stops at the end: 5 asked, 2 given, the cursor left at
    // EOF.
    EXPECT_EQ(rs->GetRows(5).size(), 2u);
    EXPECT_TRUE(rs->IsEOF());
    EXPECT_THROW(rs->Value(5), Exception);
    rs->Close();
    EXPECT_THROW(static_cast<void>(rs->IsEOF()), Exception);
}

// A new row is pending from AddNew to Update, which stores it and ends the edit mode; another
// Update then throws.
TEST_F(EngineTest, AddNewThroughATableRecordset)
{
    db->Execute(u"CREATE TABLE 在庫 (品番 VarChar(10), 数量 INTEGER, 説明 Memo)"_s);
    const auto rs = db->OpenRecordset(u"在庫"_s);
    rs->AddNew();
    EXPECT_EQ(rs->GetEditMode(), dao::dbEditAdd);
    rs->SetValue(0, Variant(u"A-1"_s));
    rs->SetValue(1, Variant(u"12"_s)); // text, turned into the column's number
    rs->SetValue(2, dao::NullValue());
    rs->Update();
    EXPECT_EQ(rs->GetEditMode(), dao::dbEditNone);
    const auto check = db->OpenRecordset(u"SELECT 品番, 数量 + 1, 説明 FROM 在庫"_s);
    EXPECT_EQ(check->Value(0), Variant(u"A-1"_s));
    EXPECT_EQ(check->Value(1), Variant(qlonglong(13)));
    EXPECT_TRUE(dao::IsNullValue(check->Value(2)));

    // A query's result, unlike a table opened by name, takes no new rows.
    const auto join = db->OpenRecordset(u"SELECT 1 AS x"_s);
    EXPECT_THROW(join->AddNew(), Exception);
    EXPECT_THROW(rs->Update(), Exception); // nothing pending
    EXPECT_THROW(db->OpenRecordset(u"DELETE FROM 在庫"_s), Exception);
    EXPECT_THROW(db->OpenRecordset(u"missing"_s), Exception);
}

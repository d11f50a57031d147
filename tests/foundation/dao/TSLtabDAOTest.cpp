// The string table and the database: query reads, INSERT and UPDATE statements, the
// recordset writers, against a real encrypted file.
#include "DaoWrapperFixture.h"

#include "foundation/TSLtabCL.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/NarrowText.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;
using dao_wrapper_testing::DaoWrapperTest;

namespace {

// Each test starts on the open db of the base fixture with an empty table 商品 of three fields. The
// usual path is to fill a TSLtabCL, have it build a statement or write through a recordset, run
// that on db, and compare what Read gives back with the expected rows.
class StringTableDbTest : public DaoWrapperTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the CREATE below needs the db it opens.
        DaoWrapperTest::SetUp();
        // ExecuteCount is used because Execute answers false for a CREATE, which changes no row; a
        // count of 0 still has a value.
        EXPECT_TRUE(db.ExecuteCount(u"CREATE TABLE 商品 (ID INTEGER, 品名 VarChar(255), 数量 INTEGER)"_s).has_value());
    }

    // A table titled ID, 品名, 数量 whose row 1 holds 7, Tea's and the empty text.
    void FillTeaRow(TSLtabCL& tab)
    {
        // The titles come before the cells, because the cells below are addressed by title. The
        // empty 数量 cell is there to become NULL in the statements.
        tab.SetTitle(1, u"ID"_s);
        tab.SetTitle(2, u"品名"_s);
        tab.SetTitle(3, u"数量"_s);
        tab.SetCell(1, u"ID"_s, "7");
        tab.SetCell(1, u"品名"_s, "Tea's");
        tab.SetCell(1, u"数量"_s, "");
    }

    // Reads through a fresh table with reset on, so the columns come from the query and nothing of
    // the table under test can leak in. Null and empty both show as nothing between the bars, so
    // 7, Tea's, NULL gives "7|Tea's|". The check is an EXPECT because an ASSERT cannot be used in
    // a method that returns a value.
    QStringList Read(const QString& sql)
    {
        TSLtabCL tab;
        EXPECT_TRUE(tab.ReadDAOSQL(db, sql, true));
        QStringList rows;
        // Rows and columns of TSLtabCL count from 1, and the last index is included.
        for (uint32_t r = 1; r <= tab.GetRowNum(); ++r) {
            QStringList cells;
            for (uint32_t c = 1; c <= tab.GetColNum(); ++c)
                cells << ToWideString(tab.GetCell(r, c));
            rows << cells.join(u'|');
        }
        return rows;
    }
};

} // namespace

// The INSERT names no fields, so its values must stand in the table's own field order. Values are
// quoted even for an INTEGER field ('7'), the quote inside Tea's is doubled, and an empty cell
// becomes NULL.
TEST_F(StringTableDbTest, InsertStatementOfTheExample)
{
    TSLtabCL tab;
    FillTeaRow(tab);
    UnicodeString sql;
    ASSERT_TRUE(tab.MakeInsertSQL(db, 1, u"商品"_s, sql));
    EXPECT_EQ(sql, u"INSERT INTO 商品 VALUES('7','Tea''s',NULL)"_s);
    EXPECT_TRUE(db.Execute(sql));
    EXPECT_EQ(Read(u"SELECT * FROM 商品"_s), QStringList{u"7|Tea's|"_s});
}

// The key column goes to the WHERE part and the other columns to SET. Unlike in the INSERT, a
// number field gets its value without quotes (ID = 7). The stored row 7, 'old', 3 ends as 7, Tea's
// and no value.
TEST_F(StringTableDbTest, UpdateStatementOfTheExample)
{
    TSLtabCL tab;
    FillTeaRow(tab);
    EXPECT_TRUE(db.Execute(u"INSERT INTO 商品 VALUES(7, 'old', 3)"_s));
    UnicodeString sql;
    ASSERT_TRUE(tab.MakeUpdateSQL(db, 1, u"商品"_s, {u"ID"_s}, sql));
    EXPECT_EQ(sql, u"UPDATE 商品 SET 品名 = 'Tea''s' ,数量 = NULL WHERE ID = 7"_s);
    EXPECT_TRUE(db.Execute(sql));
    EXPECT_EQ(Read(u"SELECT * FROM 商品"_s), QStringList{u"7|Tea's|"_s});
}

// Columns and fields meet by name, not by position. The table's columns are 品名, 余分, ID while the
// fields are ID, 品名, 数量, so the INSERT reorders to '1','x', drops 余分 and fills 数量 with NULL. The
// UPDATE leaves 数量 out altogether, so a field without a column keeps its stored value.
TEST_F(StringTableDbTest, ColumnsAndFieldsThatDoNotMeet)
{
    TSLtabCL tab;
    tab.SetTitle(1, u"品名"_s);
    tab.SetTitle(2, u"余分"_s);
    tab.SetTitle(3, u"ID"_s);
    tab.SetCell(1, 1, "x");
    tab.SetCell(1, 2, "ignored");
    tab.SetCell(1, 3, "1");
    std::string sql;
    // The narrow overloads take CP932 text. The name is held in a variable so that its c_str()
    // stays valid over the calls below.
    const std::string table = ToNarrowString(u"商品"_s);
    ASSERT_TRUE(tab.MakeInsertSQL(db, 1, table.c_str(), sql));
    EXPECT_EQ(ToWideString(sql), u"INSERT INTO 商品 VALUES('1','x',NULL)"_s);
    ASSERT_TRUE(tab.MakeUpdateSQL(db, 1, table.c_str(), {"ID"}, sql));
    EXPECT_EQ(ToWideString(sql), u"UPDATE 商品 SET 品名 = 'x' WHERE ID = 1"_s);

    // Several keys: conditions in column order, whatever the order of the keys.
    tab.SetTitle(4, u"数量"_s);
    tab.SetCell(1, 4, "4");
    ASSERT_TRUE(tab.MakeUpdateSQL(db, 1, table.c_str(), {"ID", ToNarrowString(u"品名"_s)}, sql));
    // 品名 is column 1 and ID column 3, so 品名 leads although ID is the first key given. With several
    // keys the statement ends in a blank, which the single-key form above does not have; the
    // comparison is exact and includes it.
    EXPECT_EQ(ToWideString(sql), u"UPDATE 商品 SET 数量 = 4 WHERE 品名 = 'x' AND ID = 1 "_s);
}

// Both forms answer false for an unknown table but treat the output differently: the narrow one
// leaves the caller's text alone, the wide one empties it. A caller has to go by the result, since
// after a narrow failure the string may still hold an earlier statement.
TEST_F(StringTableDbTest, MissingTableWritesNoStatement)
{
    TSLtabCL tab;
    FillTeaRow(tab);
    std::string narrow = "untouched";
    EXPECT_FALSE(tab.MakeInsertSQL(db, 1, "missing", narrow));
    EXPECT_EQ(narrow, "untouched");
    EXPECT_FALSE(tab.MakeUpdateSQL(db, 1, "missing", {"ID"}, narrow));
    EXPECT_EQ(narrow, "untouched");
    UnicodeString wide = u"untouched"_s;
    EXPECT_FALSE(tab.MakeInsertSQL(db, 1, u"missing"_s, wide));
    EXPECT_TRUE(wide.isEmpty());
    // Filled again because the failed INSERT emptied it; otherwise the check after the UPDATE
    // would pass on the earlier result.
    wide = u"untouched"_s;
    EXPECT_FALSE(tab.MakeUpdateSQL(db, 1, u"missing"_s, {u"ID"_s}, wide));
    EXPECT_TRUE(wide.isEmpty());
}

// The table object keeps the field list of the table it last built a statement for. After the
// ALTER the same name still yields three values; asking for "other" replaces the list, and coming
// back to 商品 reads four fields and so adds a second NULL.
TEST_F(StringTableDbTest, FieldListIsReadAgainOnlyForAnotherTable)
{
    EXPECT_TRUE(db.ExecuteCount(u"CREATE TABLE other (a INTEGER)"_s).has_value());
    TSLtabCL tab;
    FillTeaRow(tab);
    UnicodeString sql;
    ASSERT_TRUE(tab.MakeInsertSQL(db, 1, u"商品"_s, sql));
    EXPECT_TRUE(db.ExecuteCount(u"ALTER TABLE 商品 ADD COLUMN 備考 VarChar(10)"_s).has_value());
    ASSERT_TRUE(tab.MakeInsertSQL(db, 1, u"商品"_s, sql));
    EXPECT_EQ(sql, u"INSERT INTO 商品 VALUES('7','Tea''s',NULL)"_s); // the list held before
    // The statement itself does not matter here; the call is made to push the list of 商品 out.
    ASSERT_TRUE(tab.MakeInsertSQL(db, 1, u"other"_s, sql));
    ASSERT_TRUE(tab.MakeInsertSQL(db, 1, u"商品"_s, sql));
    EXPECT_EQ(sql, u"INSERT INTO 商品 VALUES('7','Tea''s',NULL,NULL)"_s);
}

// With reset on, titles and columns are rebuilt from the query; with reset off, the existing
// columns stay and are filled by position. A failed open changes neither, even when reset is asked
// for.
TEST_F(StringTableDbTest, ReadingQueries)
{
    EXPECT_TRUE(db.Execute(u"INSERT INTO 商品 VALUES(1, 'a', 10)"_s));
    EXPECT_TRUE(db.Execute(u"INSERT INTO 商品 VALUES(2, ' ', NULL)"_s));
    TSLtabCL tab;
    ASSERT_TRUE(tab.ReadDAOSQL(db, u"SELECT ID, 品名, 数量 FROM 商品 ORDER BY ID"_s, true));
    ASSERT_EQ(tab.GetColNum(), 3u);
    EXPECT_EQ(ToWideString(tab.GetTitle(2)), u"品名"_s);
    EXPECT_EQ(tab.GetRowNum(), 2u);
    EXPECT_EQ(tab.GetRecordCount(), 2);
    EXPECT_EQ(tab.GetCell(2, 2), ""); // one blank reads as empty
    EXPECT_EQ(tab.GetCell(2, 3), ""); // null reads as empty

    // Without reset, a table of two columns takes the first two fields of each record.
    TSLtabCL two;
    two.SetTitle(1, "first");
    two.SetTitle(2, "second");
    // Field names are ignored without reset: 数量 (10) lands under "first", ID (1) under "second",
    // and 品名 is dropped for lack of a third column.
    ASSERT_TRUE(two.ReadDAOSQL(db, u"SELECT 数量, ID, 品名 FROM 商品 ORDER BY ID"_s, false));
    EXPECT_EQ(two.GetColNum(), 2u);
    EXPECT_EQ(two.GetTitle(1), "first");
    EXPECT_EQ(two.GetCell(1, 1), "10");
    EXPECT_EQ(two.GetCell(1, 2), "1");

    // No records: titles, no rows, count 0.
    ASSERT_TRUE(tab.ReadDAOSQL(db, u"SELECT ID, 品名 FROM 商品 WHERE ID = 99"_s, true));
    EXPECT_EQ(tab.GetColNum(), 2u);
    EXPECT_EQ(tab.GetRowNum(), 0u);
    EXPECT_EQ(tab.GetRecordCount(), 0);

    // A query that cannot be opened leaves the table as it was.
    ASSERT_TRUE(tab.ReadDAO(db, u"商品"_s));
    EXPECT_FALSE(tab.ReadDAOSQL(db, u"SELECT * FROM missing"_s, true));
    // A syntax error, given through the narrow overload, is answered with false just like the
    // missing table.
    EXPECT_FALSE(tab.ReadDAOSQL(db, "SELEC nonsense", true));
    EXPECT_EQ(tab.GetColNum(), 3u);
    EXPECT_EQ(tab.GetRowNum(), 2u);
}

// German writes a decimal comma and groups digits with points, so a conversion that followed the
// default locale would show up in the expected texts.
TEST_F(StringTableDbTest, CellTextsAreLocaleFree)
{
    // A default-constructed QLocale takes the current default, so this remembers the setting to
    // restore.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(db.ExecuteCount(u"CREATE TABLE n (i INTEGER, r double, m MONEY, t VarChar(10))"_s).has_value());
    EXPECT_TRUE(db.Execute(u"INSERT INTO n VALUES(12345678901, 1234.5, 1234567.125, '0012')"_s));
    EXPECT_TRUE(db.Execute(u"INSERT INTO n VALUES(-3, 0.00001, 0.00001, NULL)"_s));
    EXPECT_TRUE(db.Execute(u"INSERT INTO n VALUES(0, 1e20, -2.5, '')"_s));
    // 12345678901 does not fit in 32 bits and must come through whole, 1e20 is written out without
    // an exponent, and the text 0012 keeps its zeros. The same 0.00001 stays as it is in the
    // double field but reads as 0 from the MONEY field.
    EXPECT_EQ(Read(u"SELECT i, r, m, t FROM n ORDER BY i DESC"_s),
              (QStringList{u"12345678901|1234.5|1234567.125|0012"_s, u"0|100000000000000000000|-2.5|"_s,
                           u"-3|0.00001|0|"_s}));
    // The default locale belongs to the whole process, so later tests would inherit the German
    // one. The checks above are EXPECTs, which do not return early and skip this line.
    QLocale::setDefault(before);

    UnicodeString text = u"x"_s;
    // The text starts as "x" to show that a null value clears it instead of leaving it alone.
    TSLtabCL::SetVARIANT_TO_STR(text, dao::NullValue());
    EXPECT_TRUE(text.isEmpty());
    TSLtabCL::SetVARIANT_TO_STR(text, Variant(0.1 + 0.2));
    // 0.1 + 0.2 is not exactly 0.3; the 17 digits are what it takes to read the same double back.
    EXPECT_EQ(text, u"0.30000000000000004"_s);
}

// Checks ReadDAOSQL against a second route to the same values: a recordset whose variants go
// through SetVARIANT_TO_STR and then to CP932. The two routes must agree cell by cell, so a change
// to one conversion needs the same change in the other.
TEST_F(StringTableDbTest, QueryCellsAreTheRecordsetValuesInCP932)
{
    // Every kind of value, and texts that need a replacement on their way to CP932.
    EXPECT_TRUE(db.ExecuteCount(u"CREATE TABLE v (t VarChar(40), i INTEGER, r double, m MONEY)"_s).has_value());
    // The values sit at the edges of the conversion: 9007199254740993 is 2^53 + 1 and would end in
    // 2 after a detour through double, x'41ff00' is a blob with a zero byte, and 'abc' is text in
    // a MONEY field.
    const QString rows[] = {
        u"('在庫ﾃﾞｰﾀ～①', 1, 0.5, 12.5)"_s, u"('café ☃ 😀', -7, -0.000001, 3)"_s, u"(' ', NULL, 1e300, NULL)"_s,
        u"(NULL, 9007199254740993, NULL, -0.00001)"_s, u"(x'41ff00', 0, 2.5, 'abc')"_s, u"('\\~', 3, 0, 0)"_s,
    };
    for (const QString& row : rows)
        ASSERT_TRUE(db.Execute(u"INSERT INTO v VALUES"_s + row));
    // Ordering by rowid gives both reads the order of insertion, so row n of the table is the nth
    // record of the recordset.
    const QString query = u"SELECT t, i, r, m FROM v ORDER BY rowid"_s;

    TSLtabCL tab;
    ASSERT_TRUE(tab.ReadDAOSQL(db, query, true));
    nsDAORecordset rs = db.Openrecordset(query);
    std::vector<Variant> values;
    uint32_t row = 0;
    while (rs.GetRow(values, 4)) {
        ++row;
        for (uint32_t c = 1; c <= 4; ++c) {
            UnicodeString expected;
            // The variants count from 0 while the cells count from 1.
            TSLtabCL::SetVARIANT_TO_STR(expected, values[c - 1]);
            // A cell ends at its first zero byte.
            EXPECT_EQ(tab.GetCell(row, c), std::string(ToNarrowString(expected).c_str()))
                << "row " << row << " column " << c;
        }
    }
    // Without this count, a recordset that gave no rows would skip the comparisons and the test
    // would still pass.
    EXPECT_EQ(row, 6u);
    EXPECT_EQ(tab.GetRowNum(), 6u);
    EXPECT_EQ(tab.GetCell(1, 1), ToNarrowString(u"在庫ﾃﾞｰﾀ～①"_s));
    // é, ☃ and 😀 each become one question mark; the emoji is two UTF-16 units but still gives a
    // single mark.
    EXPECT_EQ(tab.GetCell(2, 1), "caf? ? ?");
}

// Without reset, three columns need three fields. The query gives two, and the lack is met only
// while a row is being filled, so it raises an Exception instead of answering false, and a query
// without records succeeds.
TEST_F(StringTableDbTest, AQueryWithFewerFieldsThanTheTableRaisesAtTheFirstRow)
{
    EXPECT_TRUE(db.Execute(u"INSERT INTO 商品 VALUES(1, 'a', 10)"_s));
    TSLtabCL tab;
    for (uint32_t c = 1; c <= 3; ++c)
        tab.SetTitle(c, ("c" + std::to_string(c)).c_str());
    EXPECT_THROW(tab.ReadDAOSQL(db, u"SELECT ID, 品名 FROM 商品"_s, false), Exception);
    EXPECT_TRUE(tab.ReadDAOSQL(db, u"SELECT ID, 品名 FROM 商品 WHERE ID = 2"_s, false)) << "no row, nothing to miss";
    EXPECT_EQ(tab.GetColNum(), 3u);
}

TEST_F(StringTableDbTest, QuotesAndTypedStatementsStayInsideTheirValue)
{
    EXPECT_TRUE(db.Execute(u"INSERT INTO 商品 VALUES(1, 'one', 1)"_s));
    EXPECT_TRUE(db.Execute(u"INSERT INTO 商品 VALUES(2, 'two', 2)"_s));
    TSLtabCL tab;
    tab.SetTitle(1, u"ID"_s);
    tab.SetTitle(2, u"品名"_s);
    tab.SetTitle(3, u"数量"_s);
    // If its quote were not doubled, this text would close the value and the parenthesis, and the
    // DROP would follow as a statement of its own.
    const std::string typed = "x'); DROP TABLE " + ToNarrowString(u"商品"_s) + "; --";
    // A byte that is no CP932 text must not swallow the closing quote (a CSV cell can hold it).
    const std::string broken = std::string("\x81") + "'";
    struct Case {
        std::string name;
        std::string count;
    } cases[] = {{typed, "3"}, {broken, "4"}, {"a\\'b", "5"}};
    // Row 1 is overwritten for each case, and count serves as both ID and 数量, so the cases are
    // stored as rows 3, 4 and 5. In the last text the backslash is an ordinary character and its
    // quote is doubled as usual.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tab.SetCell(1, u"ID"_s, c.count.c_str());
        tab.SetCell(1, u"品名"_s, c.name.c_str());
        tab.SetCell(1, u"数量"_s, c.count.c_str());
        UnicodeString sql;
        ASSERT_TRUE(tab.MakeInsertSQL(db, 1, u"商品"_s, sql));
        EXPECT_TRUE(db.Execute(sql));
    }
    // A number cell that holds words cannot widen an UPDATE to other rows.
    tab.SetCell(1, u"ID"_s, "1");
    tab.SetCell(1, u"品名"_s, "one");
    tab.SetCell(1, u"数量"_s, "0 WHERE 1 = 1 --");
    UnicodeString sql;
    // Put in without quotes, the 数量 cell would end the SET part with a condition true for each row
    // and turn the real WHERE into a comment. Kept as a value, it is stored as words in row 1, and
    // row 2 keeps its 2.
    ASSERT_TRUE(tab.MakeUpdateSQL(db, 1, u"商品"_s, {u"ID"_s}, sql));
    EXPECT_TRUE(db.Execute(sql));
    EXPECT_EQ(Read(u"SELECT ID, 品名, 数量 FROM 商品 ORDER BY ID"_s),
              (QStringList{u"1|one|0 WHERE 1 = 1 --"_s, u"2|two|2"_s, u"3|"_s + ToWideString(typed) + u"|3"_s,
                           u"4|?'|4"_s, u"5|a\\'b|5"_s}));
}

// In SQL, "品番 = NULL" is true for no row, so an empty key is written as a test for null or the
// empty text. The second row holds the word NULL as text and must not be hit.
TEST_F(StringTableDbTest, EmptyTextKeyFindsTheRowWithoutAValue)
{
    EXPECT_TRUE(db.ExecuteCount(u"CREATE TABLE k (品番 VarChar(32), 商品名 VarChar(64))"_s).has_value());
    EXPECT_TRUE(db.Execute(u"INSERT INTO k VALUES(NULL, 'no number')"_s));
    EXPECT_TRUE(db.Execute(u"INSERT INTO k VALUES('NULL', 'the word')"_s));
    TSLtabCL tab;
    tab.SetTitle(1, u"品番"_s);
    tab.SetTitle(2, u"商品名"_s);
    // Cell (1, 1) is never set, so the key 品番 reads as empty.
    tab.SetCell(1, 2, ToNarrowString(u"changed"_s).c_str());
    UnicodeString sql;
    ASSERT_TRUE(tab.MakeUpdateSQL(db, 1, u"k"_s, {u"品番"_s}, sql));
    EXPECT_EQ(sql, u"UPDATE k SET 商品名 = 'changed' WHERE (品番 IS NULL OR 品番 = '')"_s);
    EXPECT_TRUE(db.Execute(sql));
    EXPECT_EQ(Read(u"SELECT 品番, 商品名 FROM k ORDER BY 商品名"_s), (QStringList{u"|changed"_s, u"NULL|the word"_s}));
}

// Covers both statements with a long value: A-1 is inserted short and then lengthened by an
// UPDATE, A-2 is inserted long at once. Reading both back catches a cut on either path.
TEST_F(StringTableDbTest, LongTextIsWrittenAndReadBackWhole)
{
    EXPECT_TRUE(db.ExecuteCount(u"CREATE TABLE 在庫データ (品番 VarChar(32), 商品説明 Memo)"_s).has_value());
    QString description;
    for (int i = 0; i < 10000; ++i)
        description += QChar(i % 2 ? u'説' : u'x');
    // Four characters replace four, so the length stays 10000 while a quote and a backslash join
    // the text.
    description.replace(0, 4, u"a'b\\"_s);
    TSLtabCL tab;
    tab.SetTitle(1, u"品番"_s);
    tab.SetTitle(2, u"商品説明"_s);
    tab.SetCell(1, 1, "A-1");
    tab.SetCell(1, 2, u"short"_s);
    UnicodeString sql;
    ASSERT_TRUE(tab.MakeInsertSQL(db, 1, u"在庫データ"_s, sql));
    ASSERT_TRUE(db.Execute(sql));
    tab.SetCell(1, 2, description);
    ASSERT_TRUE(tab.MakeUpdateSQL(db, 1, u"在庫データ"_s, {u"品番"_s}, sql));
    // In CP932 x takes one byte and 説 two, so 10000 characters come to 14998 bytes after the
    // replacement. The doubled quote and the words of the statement carry it past 15000.
    EXPECT_GT(ToNarrowString(sql).size(), 15000u);
    ASSERT_TRUE(db.Execute(sql));
    tab.SetCell(1, 1, "A-2");
    ASSERT_TRUE(tab.MakeInsertSQL(db, 1, u"在庫データ"_s, sql));
    ASSERT_TRUE(db.Execute(sql));

    TSLtabCL read;
    ASSERT_TRUE(read.ReadDAO(db, u"在庫データ"_s));
    ASSERT_EQ(read.GetRowNum(), 2u);
    EXPECT_EQ(ToWideString(read.GetCell(1, u"商品説明"_s)), description);
    EXPECT_EQ(ToWideString(read.GetCell(2, u"商品説明"_s)), description);
}

// WriteDAO removes the stored rows before writing its own, while AppendDAO adds to them. Each
// either completes or leaves the table as it was, and the transaction depth of 0 after a failure
// shows that none is left open.
TEST_F(StringTableDbTest, RecordsetWritersReplaceOrAppendTogether)
{
    EXPECT_TRUE(db.Execute(u"INSERT INTO 商品 VALUES(9, 'old', 9)"_s));
    TSLtabCL tab;
    FillTeaRow(tab);
    tab.SetCell(2, u"ID"_s, "8");
    tab.SetCell(2, u"品名"_s, "");
    tab.SetCell(2, u"数量"_s, "5");
    // The old row 9 is gone afterwards. The length 6 counts both quotes of Tea''s, and the length
    // 1 is the blank that reads back as empty.
    ASSERT_TRUE(tab.WriteDAO(db, u"商品"_s));
    // The recordset writer keeps the doubled quote and stores an empty text as one blank.
    EXPECT_EQ(Read(u"SELECT ID, 品名, 数量, length(品名) FROM 商品 ORDER BY ID"_s),
              (QStringList{u"7|Tea''s||6"_s, u"8||5|1"_s}));
    ASSERT_TRUE(tab.AppendDAO(db, ToNarrowString(u"商品"_s).c_str()));
    EXPECT_EQ(Read(u"SELECT count(*) FROM 商品"_s), QStringList{u"4"_s});

    // A table that does not exist: nothing is written, nothing removed.
    EXPECT_FALSE(tab.WriteDAO(db, u"missing"_s));
    EXPECT_FALSE(tab.AppendDAO(db, "missing"));
    EXPECT_EQ(Read(u"SELECT count(*) FROM 商品"_s), QStringList{u"4"_s});
    EXPECT_EQ(db.GetDataBase()->TransactionDepth(), 0);

    // A row the engine refuses rolls back the delete as well.
    EXPECT_TRUE(db.ExecuteCount(u"CREATE TABLE strict (a INTEGER NOT NULL)"_s).has_value());
    EXPECT_TRUE(db.Execute(u"INSERT INTO strict VALUES(1)"_s));
    TSLtabCL bad;
    bad.SetTitle(1, "a");
    bad.SetCell(1, 1, "2");
    // The empty cell becomes null, which the NOT NULL field refuses. By then the old row is
    // deleted and the 2 is written, so finding 1 again shows that both were undone.
    bad.SetCell(2, 1, "");
    EXPECT_FALSE(bad.WriteDAO(db, "strict"));
    EXPECT_EQ(Read(u"SELECT a FROM strict"_s), QStringList{u"1"_s});
    EXPECT_EQ(db.GetDataBase()->TransactionDepth(), 0);
}

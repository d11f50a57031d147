// The plain forms of a movement row's values: the index of an opened project holds a row whose
// date, time, kind or amount is in another form, and no row whose every value is plain; the
// check of a date and a time as read tells the same forms apart as the index's condition.
#include "tests/foundation/dao/ProjectFixture.h"

#include "foundation/dao/HistoryRowForms.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace project_fixture;

namespace {

// Checks that a movement row is listed in the table's index of irregular rows exactly when one of
// its values departs from the plain forms. The fixture builds and opens a fresh project database
// for each test, and both tests go through one probe that stores a single row and asks the index
// for it. One test compares the probe with answers written out in a table of cases, for shipments
// and warehousing alike. The other compares it with the checks made on dates and times after
// reading, so that the SQL condition and the C++ checks cannot drift apart unnoticed.
class HistoryRowForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Tavrel::ConnectDAO());
        const QString mdb = folder.File(QStringLiteral("tvpro.mdb"));
        // The file has to exist before it is opened, and it is made with the project's own
        // password because OpenDataBase is given only the path.
        MakeDataBase(mdb, 0, Tavrel::GetProjectDBPassword());
        ASSERT_TRUE(Tavrel::OpenDataBase(mdb));
    }
    // Runs before the fixture's members are destroyed, so the database is closed while its folder
    // is still there.
    void TearDown() override { EXPECT_TRUE(Tavrel::CloseDataBase()); }

    // Whether a row of that table with those values (SQL literals) is held in the index of rows in
    // another form.
    static bool HeldAsOtherForm(bool shipments, const QString& date, const QString& time, const QString& kind,
                                const QString& amount)
    {
        const QString table = shipments ? QStringLiteral("販売データ") : QStringLiteral("入庫履歴");
        // Emptying the table first leaves the new row alone in it, so the count below is 0 or 1.
        // EXPECT is used because ASSERT cannot return from a function with a bool result.
        EXPECT_TRUE(DB.ExecuteCount(u"DELETE FROM "_qs + table).has_value());
        // The amount goes to the price of a shipment, whose quantity is fixed at 1, but to the
        // quantity of a warehousing row.
        const QString insert = shipments
                                   ? QStringLiteral("INSERT INTO 販売データ (ID, 品番, 販売日, 時刻, 種別, 出庫数, 販売価格) "
                                                    "VALUES ('R', 'X', %1, %2, %3, 1, %4)")
                                   : QStringLiteral("INSERT INTO 入庫履歴 (ID, 品番, 日付, 時刻, 種別, 入庫数) "
                                                    "VALUES ('R', 'X', %1, %2, %3, %4)");
        EXPECT_TRUE(DB.ExecuteCount(insert.arg(date, time, kind, amount)).has_value());
        // INDEXED BY makes the statement fail rather than fall back to another plan, and a partial
        // index is usable only when the query's WHERE implies the index's own condition, hence
        // that condition is repeated here.
        const auto rows = Rows(*DB.GetDataBase(), QStringLiteral("SELECT COUNT(*) FROM %1 INDEXED BY %1_品番他形式 WHERE 品番='X' AND %2")
                                                      .arg(table, Tavrel::OtherFormCondition(shipments)));
        // A read that gives no rows counts as not held, the same answer as for a plain row.
        return !rows.empty() && rows[0].value(0) == u"1"_qs;
    }

    testing_support::TempFolder folder;
    testing_support::ScriptedBoxes boxes; // any box fails the test
};

} // namespace

TEST_F(HistoryRowForms, TheIndexHoldsTheRowsWithAValueInAnotherForm)
{
    // Values are SQL literals, quotes included, so NULL and '' stay distinct. Apart from the first
    // three, each case spoils one value and keeps the others plain. Amounts are plain in
    // sixteenths: -2.0625 is -33/16, while 1.1 would be 17.6 sixteenths.
    const struct {
        const char* name;
        const char16_t *date, *time, *kind, *amount;
        bool other;
    } cases[] = {
        {"every value plain", u"'2024/01/02'", u"'120000'", u"%1", u"5", false},
        {"unset and empty values", u"NULL", u"''", u"NULL", u"NULL", false},
        {"halves and sixteenths", u"''", u"NULL", u"%1", u"-2.0625", false},
        {"a date of a single blank", u"' '", u"'120000'", u"%1", u"5", true},
        {"an unpadded date", u"'2024/1/2'", u"'120000'", u"%1", u"5", true},
        {"a date with a blank after it", u"'2024/01/02 '", u"'120000'", u"%1", u"5", true},
        {"a date with more after a zero byte", u"CAST(X'323032342F30312F303200' || 'x' AS TEXT)", u"'120000'", u"%1", u"5", true},
        {"a time of a single blank", u"'2024/01/02'", u"' '", u"%1", u"5", true},
        {"a time without seconds", u"'2024/01/02'", u"'1200'", u"%1", u"5", true},
        {"a time with colons", u"'2024/01/02'", u"'12:00:00'", u"%1", u"5", true},
        {"a fractional kind", u"'2024/01/02'", u"'120000'", u"%1.5", u"5", true},
        {"a kind of text", u"'2024/01/02'", u"'120000'", u"'x'", u"5", true},
        {"an unknown kind", u"'2024/01/02'", u"'120000'", u"9", u"5", true},
        {"an amount of tenths", u"'2024/01/02'", u"'120000'", u"%1", u"1.1", true},
        {"an amount of text", u"'2024/01/02'", u"'120000'", u"%1", u"'12abc'", true},
        {"an amount of empty text", u"'2024/01/02'", u"'120000'", u"%1", u"''", true},
        {"an amount too large", u"'2024/01/02'", u"'120000'", u"%1", u"1073741824", true},
    };
    for (const bool shipments : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (shipments ? " (shipment)" : " (warehousing)"));
            // A kind the table's rows are written with: a shipment's or a stocktaking's.
            const QString kind = QString::fromUtf16(c.kind).arg(shipments ? 2 : 4);
            // The kind's marker has become 2 or 4 by now, so "%1.5" arrives as 2.5 or 4.5; kinds
            // without a marker arrive unchanged.
            EXPECT_EQ(HeldAsOtherForm(shipments, QString::fromUtf16(c.date), QString::fromUtf16(c.time), kind,
                                      QString::fromUtf16(c.amount)),
                      c.other);
        }
    }
}

// No expected answers are listed: the two checks only have to agree on each text.
TEST_F(HistoryRowForms, ADateAndATimeAsReadAreToldApartAsTheIndexTellsThem)
{
    // Bare texts as a read returns them; the quotes are added when the row is stored. The
    // full-width year matters because QChar::isDigit accepts such digits too.
    const char16_t* const dates[] = {u"", u"2024/01/02", u"1999/12/31", u"2024/1/2", u"2024/01/02 ", u"2024-01-02",
                                     u"２０２４/01/02", u"24/01/02", u"2024/21/02", u"2024/01/42", u"2024/01/0x"};
    for (const char16_t* date : dates) {
        SCOPED_TRACE(QString::fromUtf16(date).toStdString());
        // Negated because the index holds the rows that are not plain. The time, kind and amount
        // are plain, so the date alone decides.
        EXPECT_EQ(Tavrel::IsPlainDate(QString::fromUtf16(date)),
                  !HeldAsOtherForm(true, u"'"_qs + QString::fromUtf16(date) + u"'"_qs, u"'120000'"_qs, u"2"_qs, u"1"_qs));
    }
    // Besides wrong lengths and separators, these include six digits that are no time of day, such
    // as 126000 with its 60 minutes.
    const char16_t* const times[] = {u"", u"120000", u"000000", u"235959", u"1200", u"12:00:00", u"1200000",
                                     u"360000", u"126000", u"12000a", u"１２００００"};
    for (const char16_t* time : times) {
        SCOPED_TRACE(QString::fromUtf16(time).toStdString());
        EXPECT_EQ(Tavrel::IsPlainTime(QString::fromUtf16(time)),
                  !HeldAsOtherForm(true, u"'2024/01/02'"_qs, u"'"_qs + QString::fromUtf16(time) + u"'"_qs, u"2"_qs, u"1"_qs));
    }
}

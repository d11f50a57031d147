// Input targets and remembered inputs of a project made from the template, in the table
// and in memory.
#include "model/Globals.h"
#include "model/InputData.h"
#include "model/InputTarget.h"
#include "platform/vcl/Clock.h"
#include "tests/support/AnotherCopy.h"
#include "tests/support/TemplateProject.h"
#include "tests/support/ScopedSeam.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Checks two small stores of a project, each kept in a table and mirrored in memory: whether a
// form's control is switched off for input, and earlier inputs offered again newest first. The
// first fixture fills the global InputTargetMap and empties it afterwards, since the map outlives
// a test; the second loads a list of its own and sets the clock, because time stamps decide the
// order. The tests change the stores through the functions under test, by plain SQL or over a
// second connection, then compare the table's rows with what memory answers.
class InputTarget : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(project_.IsOpen());
        ASSERT_TRUE(Tavrel::ReadInputTargetMAP());
    }
    void TearDown() override { InputTargetMap.clear(); }

    testing_support::TemplateProject project_;
};

TEST_F(InputTarget, AControlWithoutARowIsOpenAndAddsNothing)
{
    const typInputTarget target = Tavrel::GetInputTarget(QStringLiteral("WarehousingForm"), QStringLiteral("UrlEdit"));
    EXPECT_EQ(target.FORM_NAME, QStringLiteral("WarehousingForm"));
    EXPECT_EQ(target.CTRL_NAME, QStringLiteral("UrlEdit"));
    EXPECT_FALSE(target.INPUT_NG);
    // The lookup must not insert its default answer, as a map's operator[] would.
    EXPECT_TRUE(InputTargetMap.empty());
}

TEST_F(InputTarget, SwitchedOffPerFormAndControlInOneRow)
{
    // Storing the same setting twice must leave one row, so the second call has to update. The
    // apostrophe would end an SQL text early if the name were put into the statement unescaped.
    ASSERT_TRUE(Tavrel::UpdateInputTarget({QStringLiteral("DeliveryForm"), QStringLiteral("O'Memo"), true}));
    ASSERT_TRUE(Tavrel::UpdateInputTarget({QStringLiteral("DeliveryForm"), QStringLiteral("O'Memo"), true}));
    ASSERT_TRUE(Tavrel::UpdateInputTarget({QStringLiteral("ReturnForm"), QStringLiteral("O'Memo"), false}));
    EXPECT_EQ(project_.Rows(QStringLiteral("SELECT FORM_NAME,CTRL_NAME,INPUT_NG FROM 入力対象 ORDER BY FORM_NAME")),
              (std::vector<QStringList>{{"DeliveryForm", "O'Memo", "1"}, {"ReturnForm", "O'Memo", "0"}}));
    EXPECT_TRUE(Tavrel::GetInputTarget(QStringLiteral("DeliveryForm"), QStringLiteral("O'Memo")).INPUT_NG);
    EXPECT_FALSE(Tavrel::GetInputTarget(QStringLiteral("ReturnForm"), QStringLiteral("O'Memo")).INPUT_NG);

    ASSERT_TRUE(Tavrel::UpdateInputTarget({QStringLiteral("DeliveryForm"), QStringLiteral("O'Memo"), false}));
    // With the map emptied first, the false expected below can only come from the table, where it
    // replaced the stored 1.
    InputTargetMap.clear();
    ASSERT_TRUE(Tavrel::ReadInputTargetMAP());
    EXPECT_EQ(InputTargetMap.size(), 2u);
    EXPECT_FALSE(Tavrel::GetInputTarget(QStringLiteral("DeliveryForm"), QStringLiteral("O'Memo")).INPUT_NG);
}

TEST_F(InputTarget, KeysAlignTheNamesAndKeepLongOnesWhole)
{
    // The short names are padded on the left: 8 blanks + 4 letters make 12 characters for the
    // form, 20 + 4 make 24 for the control.
    EXPECT_EQ(Tavrel::InputTargetKey(QStringLiteral("Form"), QStringLiteral("Edit")),
              QString(8, u' ') + QStringLiteral("Form") + QString(20, u' ') + QStringLiteral("Edit"));
    const QString longForm = QStringLiteral("InventoryFormLong"); // 17 characters
    // A 17-character form name is longer than the 12 of the padded one. If the key were cut to a
    // fixed length, the control's name could drop off its end and A and B would share one setting.
    EXPECT_NE(Tavrel::InputTargetKey(longForm, QStringLiteral("A")), Tavrel::InputTargetKey(longForm, QStringLiteral("B")));
    ASSERT_TRUE(Tavrel::UpdateInputTarget({longForm, QStringLiteral("A"), true}));
    EXPECT_TRUE(Tavrel::GetInputTarget(longForm, QStringLiteral("A")).INPUT_NG);
    EXPECT_FALSE(Tavrel::GetInputTarget(longForm, QStringLiteral("B")).INPUT_NG);
}

TEST_F(InputTarget, ALaterRowReplacesAnEarlierOneAndAnUnreadableTableFails)
{
    // Plain SQL gets past the update that keeps one row per control. Both rows have the same key,
    // so the map holds one entry, and the 0 read last wins over the 1.
    project_.Execute(QStringLiteral("INSERT INTO 入力対象 VALUES ('F','C',1)"));
    project_.Execute(QStringLiteral("INSERT INTO 入力対象 VALUES ('F','C',0)"));
    ASSERT_TRUE(Tavrel::ReadInputTargetMAP());
    EXPECT_EQ(InputTargetMap.size(), 1u);
    EXPECT_FALSE(Tavrel::GetInputTarget(QStringLiteral("F"), QStringLiteral("C")).INPUT_NG);

    project_.Execute(QStringLiteral("DROP TABLE 入力対象"));
    EXPECT_FALSE(Tavrel::ReadInputTargetMAP());
    // The entry read before must be gone too: after a failed read no old setting may go on
    // answering.
    EXPECT_TRUE(InputTargetMap.empty());
    EXPECT_FALSE(Tavrel::UpdateInputTarget({QStringLiteral("F"), QStringLiteral("C"), true}));
    EXPECT_TRUE(InputTargetMap.empty()) << "memory follows only a stored change";
}

// Another copy of the program stores the setting of the same control on its own connection,
// before this copy's save or while this copy waits for the lock: the one row takes this
// copy's setting, the later save.
TEST_F(InputTarget, AnotherCopysRowIsUpdatedNotDoubled)
{
    // The other copy stores 1 and this copy 0, so the value left in the row tells whose save came
    // last.
    const QString insert = QStringLiteral("INSERT INTO 入力対象 (FORM_NAME,CTRL_NAME,INPUT_NG) VALUES ('F','C',1)");
    for (const bool waiting : {false, true}) {
        SCOPED_TRACE(waiting ? "the other commits while this copy waits for the lock" : "the other stored it before");
        // Only the table is emptied between the rounds. In the second round the map still holds
        // F/C from the first, so memory cannot tell whether the row exists.
        project_.Execute(QStringLiteral("DELETE FROM 入力対象"));
        if (!waiting) {
            testing_support::InAnotherCopy(insert);
            ASSERT_TRUE(Tavrel::UpdateInputTarget({QStringLiteral("F"), QStringLiteral("C"), false}));
        } else {
            nsDAODataBase other;
            ASSERT_TRUE(other.Init());
            ASSERT_TRUE(other.GetDataBaseFromPath(DB.GetDataBase()->Path(), false, false, Tavrel::GetProjectDBPassword()));
            // The insert stays uncommitted and holds the write lock, so this copy's update has to
            // wait for it and cannot yet see the new row.
            ASSERT_TRUE(other.BeginTrans());
            ASSERT_TRUE(other.Execute(insert));
            // This copy has looked and waits for the lock long before the other commits.
            std::thread commit([&other] {
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                EXPECT_TRUE(other.CommitTrans());
            });
            // The result is only kept here and asserted after the join: a failing ASSERT returns
            // at once, and destroying a thread that is still joinable ends the whole test program.
            // The connection is closed after the join as well, since the thread uses it by
            // reference.
            const bool stored = Tavrel::UpdateInputTarget({QStringLiteral("F"), QStringLiteral("C"), false});
            commit.join();
            other.Close();
            ASSERT_TRUE(stored);
        }
        // A second row here would mean that the choice between insert and update was made before
        // the other's commit became visible.
        EXPECT_EQ(project_.Rows(QStringLiteral("SELECT FORM_NAME,CTRL_NAME,INPUT_NG FROM 入力対象")),
                  (std::vector<QStringList>{{"F", "C", "0"}}));
        EXPECT_FALSE(Tavrel::GetInputTarget(QStringLiteral("F"), QStringLiteral("C")).INPUT_NG);
    }
}

class RememberedInputs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(project_.IsOpen());
        ASSERT_TRUE(list_.Load());
    }
    // The time stays fixed until the next call, so values added between two calls get the same
    // stamp.
    void At(const char* time) { vcl::SetNowForTesting(QDateTime::fromString(QString::fromLatin1(time), Qt::ISODate)); }
    QStringList Offered(const QString& key) const
    {
        TStringList list;
        // An entry put in beforehand shows whether GetInputDataList replaces the list's contents;
        // if it only appended, "stale" would turn up in each comparison.
        list.Add(QStringLiteral("stale"));
        list_.GetInputDataList(key, &list);
        QStringList values;
        for (int i = 0; i < list.Count(); ++i)
            values << list.Strings(i);
        return values;
    }
    std::vector<QStringList> Table() const
    {
        // The stamps are digits of equal length from year to second, so ordering them as text
        // orders them by time. The oldest row comes first, the reverse of what Offered returns.
        return project_.Rows(QStringLiteral("SELECT KEY,VALUE,RANK FROM データ入力 ORDER BY RANK"));
    }

    testing_support::TemplateProject project_;
    ClsInputDataList list_;
    const testing_support::ScopedSeam<std::optional<QDateTime>> clock_{vcl::SetNowForTesting, std::nullopt};
};

TEST_F(RememberedInputs, OfferedNewestFirstWithoutDuplicates)
{
    At("2026-12-13T09:00:00");
    list_.AddInputData(QStringLiteral("TradeName"), QStringLiteral("鉛筆"));
    At("2026-12-13T09:00:05");
    list_.AddInputData(QStringLiteral("TradeName"), QStringLiteral("Bob's pen"));
    // A value under another key, at the same second, must not show up among the trade names.
    list_.AddInputData(QStringLiteral("Supplier"), QStringLiteral("問屋"));
    At("2026-12-13T09:01:00");
    list_.AddInputData(QStringLiteral("TradeName"), QStringLiteral("消しゴム"));
    EXPECT_EQ(Offered(QStringLiteral("TradeName")),
              (QStringList{QStringLiteral("消しゴム"), QStringLiteral("Bob's pen"), QStringLiteral("鉛筆")}));

    At("2026-12-13T10:00:00");
    // Using the oldest value again moves it to the front by a new stamp. The count stays at four:
    // three trade names and one supplier.
    list_.AddInputData(QStringLiteral("TradeName"), QStringLiteral("鉛筆"));
    EXPECT_EQ(Offered(QStringLiteral("TradeName")).first(), QStringLiteral("鉛筆"));
    EXPECT_EQ(list_.Items().size(), 4u);
    const auto rows = Table();
    ASSERT_EQ(rows.size(), 4u) << "used again, not added again";
    // The last row by RANK is the newest: 10:00:00 on 2026-12-13 is stored as 20261213100000.
    EXPECT_EQ(rows[3], (QStringList{"TradeName", "鉛筆", "20261213100000"}));

    list_.AddInputData(QStringLiteral("TradeName"), QString());
    EXPECT_EQ(Table().size(), 4u) << "an empty value is not remembered";

    // A second list knows only what the table holds, so this shows that the new order was stored
    // and not just kept in memory.
    ClsInputDataList again;
    ASSERT_TRUE(again.Load());
    TStringList offered;
    again.GetInputDataList(QStringLiteral("TradeName"), &offered);
    EXPECT_EQ(offered.Count(), 3);
    EXPECT_EQ(offered.Strings(0), QStringLiteral("鉛筆"));
}

TEST_F(RememberedInputs, ForgettingAValue)
{
    At("2026-12-13T09:00:00");
    list_.AddInputData(QStringLiteral("Memo"), QStringLiteral("O'Neil"));
    list_.AddInputData(QStringLiteral("Memo"), QStringLiteral("Smith"));
    // Key and value must both match: neither an unknown value under Memo nor Smith under another
    // key may remove a row.
    list_.DeleteInputData(QStringLiteral("Memo"), QStringLiteral("unknown"));
    list_.DeleteInputData(QStringLiteral("Other"), QStringLiteral("Smith"));
    // Both rows have the same stamp, so their order is not fixed and only their number is
    // compared.
    EXPECT_EQ(Table().size(), 2u);
    list_.DeleteInputData(QStringLiteral("Memo"), QStringLiteral("O'Neil"));
    EXPECT_EQ(Table(), (std::vector<QStringList>{{"Memo", "Smith", "20261213090000"}}));
    EXPECT_EQ(Offered(QStringLiteral("Memo")), QStringList{QStringLiteral("Smith")});
}

TEST_F(RememberedInputs, AnUnreadableTableFailsToLoad)
{
    project_.Execute(QStringLiteral("DROP TABLE データ入力"));
    // An empty list alone would look like a table without rows; only the returned false tells the
    // failure apart.
    EXPECT_FALSE(list_.Load());
    EXPECT_TRUE(list_.Items().empty());
}

// Whether a value is stored is read from the table, not from this copy's memory: a value
// another copy remembered after this copy read the table is stamped again, not stored twice,
// and one it forgot is stored again.
TEST_F(RememberedInputs, AnotherCopysRememberedValuesAreStampedNotDoubled)
{
    enum class Other { None, Remembered, Forgot };
    const struct {
        const char* name;
        Other other;
    } cases[] = {
        {"this copy alone uses a value again", Other::None},
        {"another copy remembered it after this copy read the table", Other::Remembered},
        {"another copy forgot the value this copy remembers", Other::Forgot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        project_.Execute(QStringLiteral("DELETE FROM データ入力"));
        // Loading from the emptied table also clears what the previous case left in memory.
        ASSERT_TRUE(list_.Load());
        At("2026-12-13T09:00:00");
        if (c.other != Other::Remembered)
            list_.AddInputData(QStringLiteral("TradeName"), QStringLiteral("鉛筆"));
        // The row arrives after the load, so list_ does not know of it. Its stamp of 08:00 is
        // older than the clock, which makes the later restamping visible.
        if (c.other == Other::Remembered)
            testing_support::InAnotherCopy(
                QStringLiteral("INSERT INTO データ入力 (KEY,VALUE,RANK) VALUES ('TradeName','鉛筆','20261213080000')"));
        // Memory still holds the value but the table does not, so an update alone would change no
        // row and the value would be lost.
        if (c.other == Other::Forgot)
            testing_support::InAnotherCopy(QStringLiteral("DELETE FROM データ入力"));
        At("2026-12-13T10:00:00");
        list_.AddInputData(QStringLiteral("TradeName"), QStringLiteral("鉛筆"));
        // All three cases must end alike, with a single row stamped 10:00:00 and the value offered
        // once.
        EXPECT_EQ(Table(), (std::vector<QStringList>{{"TradeName", "鉛筆", "20261213100000"}}));
        EXPECT_EQ(Offered(QStringLiteral("TradeName")), QStringList{QStringLiteral("鉛筆")});
    }
}

} // namespace

// The user password of a project made from the template: set, checked, changed and
// cleared; stored only as a salted hash; an old clear password accepted once and then
// stored hashed; failures reported.
#include "model/UserPassword.h"
#include "tests/support/TemplateProject.h"

#include <gtest/gtest.h>

namespace {

// Runs the password functions against the ADMIN row of ユーザ in a template project that the fixture
// opens afresh for each case. Results are judged twice: by what GetPassWord and CheckPassWord
// answer, and by reading the PASS column directly through SQL. The cases build on three stored
// forms: NULL for no password, clear text put there by SQL, and a hash beginning with $5$. A check
// can itself write, so the order of checks and column reads inside a case matters.
class UserPassword : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(project_.IsOpen()); }
    // A missing row gives a marker text, so it can't be mistaken for an empty password.
    QString StoredPass() const
    {
        const auto rows = project_.Rows(QStringLiteral("SELECT PASS FROM ユーザ WHERE USER='ADMIN'"));
        return rows.empty() ? QStringLiteral("<no row>") : rows[0].value(0);
    }
    // NULL is tested in SQL because QString compares null and empty as equal, so StoredPass can't
    // tell the two apart. A missing row gives false.
    bool StoredIsNull() const
    {
        return !project_.Rows(QStringLiteral("SELECT USER FROM ユーザ WHERE USER='ADMIN' AND PASS IS NULL")).empty();
    }

    testing_support::TemplateProject project_;
};

TEST_F(UserPassword, ANewProjectHasNoneAndBlanksMatchIt)
{
    EXPECT_TRUE(Tavrel::GetPassWord().isEmpty());
    EXPECT_TRUE(Tavrel::CheckPassWord(QString()));
    EXPECT_TRUE(Tavrel::CheckPassWord(QStringLiteral("  \t")));
    EXPECT_FALSE(Tavrel::CheckPassWord(QStringLiteral("ABC")));
}

TEST_F(UserPassword, SetCheckedChangedAndCleared)
{
    // The surrounding blanks and line end are dropped before hashing, which is why the bare word
    // matches below; letter case still counts.
    ASSERT_TRUE(Tavrel::SetPassWord(QStringLiteral("  SECRET1\r\n")));
    const QString stored = StoredPass();
    EXPECT_FALSE(stored.contains(QStringLiteral("SECRET1"))) << "never in clear";
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$5$")));
    EXPECT_LE(stored.size(), 64) << "fits the column";
    // What comes back is the stored hash, not the password, so an entry can't be compared with it
    // directly.
    EXPECT_EQ(Tavrel::GetPassWord(), stored);
    EXPECT_TRUE(Tavrel::CheckPassWord(QStringLiteral("SECRET1")));
    EXPECT_TRUE(Tavrel::CheckPassWord(QStringLiteral(" SECRET1 ")));
    EXPECT_FALSE(Tavrel::CheckPassWord(QStringLiteral("secret1")));
    EXPECT_FALSE(Tavrel::CheckPassWord(QString()));

    ASSERT_TRUE(Tavrel::SetPassWord(QStringLiteral("O'NEIL")));
    EXPECT_FALSE(Tavrel::CheckPassWord(QStringLiteral("SECRET1")));
    EXPECT_TRUE(Tavrel::CheckPassWord(QStringLiteral("O'NEIL")));

    ASSERT_TRUE(Tavrel::SetPassWord(QStringLiteral("   ")));
    EXPECT_TRUE(StoredIsNull()) << "blanks alone clear the password";
    EXPECT_TRUE(Tavrel::GetPassWord().isEmpty());
    EXPECT_TRUE(Tavrel::CheckPassWord(QString()));
}

TEST_F(UserPassword, TheSamePasswordIsSaltedDifferentlyEachTime)
{
    ASSERT_TRUE(Tavrel::SetPassWord(QStringLiteral("SAME")));
    // The first hash is kept because the next store overwrites it; PassWordMatches takes the
    // stored value as an argument, so it can still be tested.
    const QString first = StoredPass();
    ASSERT_TRUE(Tavrel::SetPassWord(QStringLiteral("SAME")));
    EXPECT_NE(StoredPass(), first);
    EXPECT_TRUE(Tavrel::PassWordMatches(first, QStringLiteral("SAME")));
    EXPECT_TRUE(Tavrel::PassWordMatches(StoredPass(), QStringLiteral("SAME")));
}

TEST_F(UserPassword, AnOldClearPasswordIsAcceptedOnceAndThenStoredHashed)
{
    // Written by SQL, since SetPassWord would hash it.
    project_.Execute(QStringLiteral("UPDATE ユーザ SET PASS='OLDPASS' WHERE USER='ADMIN'"));
    EXPECT_EQ(Tavrel::GetPassWord(), QStringLiteral("OLDPASS"));
    EXPECT_FALSE(Tavrel::CheckPassWord(QStringLiteral("WRONG")));
    EXPECT_EQ(StoredPass(), QStringLiteral("OLDPASS")) << "a wrong entry changes nothing";
    // This successful check also replaces the clear text with a hash, so the same check two lines
    // down takes the hashed path.
    EXPECT_TRUE(Tavrel::CheckPassWord(QStringLiteral("OLDPASS")));
    EXPECT_TRUE(StoredPass().startsWith(QStringLiteral("$5$")));
    EXPECT_TRUE(Tavrel::CheckPassWord(QStringLiteral("OLDPASS")));
}

// The value read decides: one another copy stored since stays as it is.
TEST_F(UserPassword, AReplacementWritesOnlyOverTheValueRead)
{
    project_.Execute(QStringLiteral("UPDATE ユーザ SET PASS='OLDPASS' WHERE USER='ADMIN'"));
    const QString read = Tavrel::GetPassWord();
    project_.Execute(QStringLiteral("UPDATE ユーザ SET PASS='OTHER' WHERE USER='ADMIN'"));
    // The value read is OLDPASS but the row now holds OTHER, so nothing is written and false comes
    // back.
    EXPECT_FALSE(Tavrel::ReplacePassWord(read, QStringLiteral("NEW")));
    EXPECT_EQ(StoredPass(), QStringLiteral("OTHER"));

    EXPECT_TRUE(Tavrel::ReplacePassWord(Tavrel::GetPassWord(), QStringLiteral(" NEW ")));
    EXPECT_TRUE(StoredPass().startsWith(QStringLiteral("$5$")));
    EXPECT_TRUE(Tavrel::CheckPassWord(QStringLiteral("NEW")));
    EXPECT_TRUE(Tavrel::ReplacePassWord(Tavrel::GetPassWord(), QString()));
    EXPECT_TRUE(StoredIsNull());
}

TEST_F(UserPassword, FailuresAreReported)
{
    // The trigger aborts every update of the table, so the failure arises in the database itself.
    project_.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON ユーザ BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_FALSE(Tavrel::SetPassWord(QStringLiteral("NEW")));
    EXPECT_EQ(StoredPass(), QString());
    project_.Execute(QStringLiteral("DROP TRIGGER refuse"));

    EXPECT_TRUE(Tavrel::DeleteUser(QStringLiteral("ADMIN")));
    // The row went with the first call; a deletion that finds no row reports false.
    EXPECT_FALSE(Tavrel::DeleteUser(QStringLiteral("ADMIN")));
    EXPECT_TRUE(Tavrel::GetPassWord().isEmpty()) << "no 'ADMIN' row";
    EXPECT_FALSE(Tavrel::SetPassWord(QStringLiteral("NEW"))) << "no row to update";
}

} // namespace

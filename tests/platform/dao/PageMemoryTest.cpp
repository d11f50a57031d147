// The engine's cached pages in memory of their own: held while a connection caches them,
// handed back to the system once it is closed.
#include "EngineFixture.h"

#include "platform/dao/PageMemory.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Before main, as the program arranges it first thing: every test of this program then reads
// and writes its databases with the pages kept apart.
const bool kPagesApart = dao::KeepPagesApart();

class PageMemoryTest : public dao_testing::EngineTest {};

} // namespace

TEST_F(PageMemoryTest, ClosedDatabasesPagesGoBackToTheSystem)
{
    ASSERT_TRUE(kPagesApart);
    // About 1,600 pages of 1 KB.
    db->Execute(u"CREATE TABLE t (n Long, b Memo)"_s);
    db->Execute(u"WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<4000) "
                "INSERT INTO t SELECT i, hex(zeroblob(200)) FROM k"_s);
    EXPECT_EQ(Column(u"SELECT sum(length(b)) FROM t"_s), QStringList{u"1600000"_s});
    EXPECT_GE(dao::PageMemoryInUse().CachedKiB, 1500u);
    EXPECT_GE(dao::PageMemoryInUse().ResidentKiB, 1500u);

    // The pages an open connection caches stay; those of the work the insert did go.
    dao::ReturnFreePageMemory();
    EXPECT_GE(dao::PageMemoryInUse().ResidentKiB, 1500u);
    EXPECT_EQ(Column(u"SELECT count(*) FROM t WHERE b = hex(zeroblob(200))"_s), QStringList{u"4000"_s});

    db->Close();
    db.reset();
    const dao::PageMemoryUse closed = dao::PageMemoryInUse();
    EXPECT_EQ(closed.CachedKiB, 0u);
    EXPECT_EQ(closed.ResidentKiB, 0u);
    EXPECT_GE(closed.FreeKiB, 1500u); // kept for the next connection until handed back
    dao::ReturnFreePageMemory();
    EXPECT_EQ(dao::PageMemoryInUse().FreeKiB, 0u);

    // Opened again, the file reads as written.
    db = engine.OpenDatabase(path, false, false, dao_testing::kPassword);
    EXPECT_EQ(Column(u"SELECT count(*), sum(n) FROM t"_s), QStringList{u"4000"_s});
    EXPECT_GT(dao::PageMemoryInUse().ResidentKiB, 0u);
}

// Opening and closing the project database: the project password, protecting an
// unprotected file, refusing a foreign one, and the lock file beside it.
#include "tests/foundation/dao/ProjectFixture.h"

#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace project_fixture;

namespace {

const QByteArray kPlainHeader("SQLite format 3", 16); // with its terminating zero

class ProjectDataBase : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Tavrel::ConnectDAO()); }
    void TearDown() override { EXPECT_TRUE(Tavrel::CloseDataBase()); }

    QString Mdb() const { return folder.File(QStringLiteral("tvpro.mdb")); }
    QString Ldb() const { return folder.File(QStringLiteral("tvpro.ldb")); }

    testing_support::TempFolder folder;
    testing_support::ScriptedBoxes boxes; // any box fails the test
};

bool OpensWith(const QString& path, const std::optional<QString>& password)
{
    nsDAODataBase db;
    const bool opened = db.Init() && db.GetDataBaseFromPath(path, false, true, password);
    db.Close();
    return opened;
}

TEST_F(ProjectDataBase, ConnectAndCloseWithNothingOpen)
{
    EXPECT_TRUE(Tavrel::ConnectDAO());
    EXPECT_TRUE(Tavrel::CloseDataBase());
    EXPECT_TRUE(Tavrel::CloseDataBase());
    EXPECT_FALSE(DB.getIsDBOpen());
}

TEST_F(ProjectDataBase, MissingFileIsRefusedWithoutALockFile)
{
    EXPECT_FALSE(Tavrel::OpenDataBase(Mdb()));
    EXPECT_FALSE(DB.getIsDBOpen());
    EXPECT_FALSE(QFileInfo::exists(Ldb()));
    EXPECT_FALSE(QFileInfo::exists(Mdb()));
}

TEST_F(ProjectDataBase, OpensWithTheProjectPasswordAndHoldsItsLockFile)
{
    MakeDataBase(Mdb(), 44, Tavrel::GetProjectDBPassword());
    ASSERT_TRUE(Tavrel::OpenDataBase(Mdb()));
    EXPECT_TRUE(DB.getIsDBOpen());
    EXPECT_TRUE(QFileInfo::exists(Ldb()));
    EXPECT_TRUE(Tavrel::CloseDataBase());
    EXPECT_FALSE(DB.getIsDBOpen());
}

TEST_F(ProjectDataBase, OpeningGivesTheGoodsNumberColumnsTheirIndexes)
{
    MakeDataBase(Mdb(), 0, Tavrel::GetProjectDBPassword());
    ASSERT_TRUE(Tavrel::OpenDataBase(Mdb()));
    const auto indexes = Rows(*DB.GetDataBase(), QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type='index' "
                                                                "AND name LIKE '*_*品番' ORDER BY name"));
    QStringList tables;
    for (const QStringList& row : indexes)
        tables << row.value(0);
    EXPECT_EQ(tables, (QStringList{u"入庫履歴"_qs, u"在庫データ"_qs, u"群体マスタ"_qs, u"群体マスタ"_qs, u"販売データ"_qs}));
}

// The engine opens an existing lock file without emptying it, so a marker written into
// the file shows whether it was deleted before the opening.
const QByteArray kMarker("left by a program that ended abnormally");

TEST_F(ProjectDataBase, StaleLockFileIsRemovedBeforeOpening)
{
    MakeDataBase(Mdb(), 44, Tavrel::GetProjectDBPassword());
    folder.Write(QStringLiteral("tvpro.ldb"), kMarker);

    ASSERT_TRUE(Tavrel::OpenDataBase(Mdb()));
    EXPECT_TRUE(QFileInfo::exists(Ldb()));
    EXPECT_NE(folder.Read(QStringLiteral("tvpro.ldb")), kMarker);
}

TEST_F(ProjectDataBase, LockFileHeldByAnotherCopyStays)
{
    MakeDataBase(Mdb(), 44, Tavrel::GetProjectDBPassword());
    const auto otherCopy = Connect(Mdb(), Tavrel::GetProjectDBPassword());
    folder.Write(QStringLiteral("tvpro.ldb"), kMarker);

    ASSERT_TRUE(Tavrel::OpenDataBase(Mdb()));
    EXPECT_EQ(folder.Read(QStringLiteral("tvpro.ldb")), kMarker);
}

TEST_F(ProjectDataBase, UnprotectedFileGetsTheProjectPassword)
{
    MakeDataBase(Mdb(), 0, std::nullopt);
    ASSERT_TRUE(FileBytes(Mdb()).startsWith(kPlainHeader));

    ASSERT_TRUE(Tavrel::OpenDataBase(Mdb()));
    ASSERT_TRUE(Tavrel::CloseDataBase());

    EXPECT_FALSE(FileBytes(Mdb()).startsWith(kPlainHeader));
    EXPECT_FALSE(OpensWith(Mdb(), std::nullopt));
    EXPECT_TRUE(OpensWith(Mdb(), Tavrel::GetProjectDBPassword()));
    EXPECT_EQ(Versions(*Connect(Mdb(), Tavrel::GetProjectDBPassword())), std::vector<int>{44});
    // Nothing of the old plain file is left beside it.
    QStringList left = QDir(folder.Path()).entryList(QDir::Files);
    left.removeAll(QStringLiteral("tvpro.ldb"));
    EXPECT_EQ(left, QStringList{QStringLiteral("tvpro.mdb")});

    EXPECT_TRUE(Tavrel::OpenDataBase(Mdb()));
}

TEST_F(ProjectDataBase, UnprotectedFileOpenElsewhereIsNotChanged)
{
    MakeDataBase(Mdb(), 0, std::nullopt);
    const auto otherCopy = Connect(Mdb(), std::nullopt);
    const QByteArray before = FileBytes(Mdb());

    EXPECT_FALSE(Tavrel::OpenDataBase(Mdb()));
    EXPECT_FALSE(DB.getIsDBOpen());
    EXPECT_EQ(FileBytes(Mdb()), before);
    EXPECT_TRUE(OpensWith(Mdb(), std::nullopt));
}

TEST_F(ProjectDataBase, FileWithAnotherPasswordIsRefusedAndUnchanged)
{
    MakeDataBase(Mdb(), 12, QStringLiteral("ANOTHERPASS1"));
    const QByteArray before = FileBytes(Mdb());

    EXPECT_FALSE(Tavrel::OpenDataBase(Mdb()));
    EXPECT_FALSE(DB.getIsDBOpen());
    EXPECT_EQ(FileBytes(Mdb()), before);
    EXPECT_TRUE(OpensWith(Mdb(), QStringLiteral("ANOTHERPASS1")));
}

TEST_F(ProjectDataBase, FileThatIsNoDataBaseIsRefused)
{
    folder.Write(QStringLiteral("tvpro.mdb"), QByteArray(4096, 'x'));
    EXPECT_FALSE(Tavrel::OpenDataBase(Mdb()));
    EXPECT_FALSE(DB.getIsDBOpen());
    EXPECT_EQ(FileBytes(Mdb()), QByteArray(4096, 'x'));
}

} // namespace

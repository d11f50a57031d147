/*
 * Prepares a registered project with a few rows for tests that open it through the project window,
 * and takes it down again. SetUp leaves the database open and fills it through project_; a test
 * then closes it, runs an opening and reopens it to read the result. The base fixture comes up
 * first and goes down last, because the project is registered in the settings it clears.
 */
#include "tests/app/ProjectOpenFixture.h"

#include "foundation/dao/ProjectDataBase.h"
#include "model/AnkenRecords.h"
#include "model/BackupSettings.h"
#include "model/Globals.h"

namespace testing_support {

void ProjectOpenFixture::SetUp()
{
    ProjectWindowFixture::SetUp();
    project_.emplace();
    ASSERT_TRUE(project_->IsOpen());
    Register(QStringLiteral("ABC"), project_->Folder());
    Tavrel::SetSelAnken(QStringLiteral("ABC"));
    Tavrel::SaveBackupDir(backup_.Path());
    Tavrel::SaveIntervalOfBackup(Tavrel::LoadIntervalOfBackup(), 0);

    for (const char* sql : {
             "INSERT INTO 在庫データ (通し番号,品番,商品名,仕入個数,在庫数,フォルダＩＤ,群体) VALUES (1,'G1','鉛筆',5,5,0,0)",
             "INSERT INTO 在庫データ (通し番号,品番,商品名,仕入個数,在庫数,フォルダＩＤ,群体) VALUES (2,'G2','消しゴム',3,5,0,0)",
             "INSERT INTO 在庫データ (通し番号,品番,商品名,仕入個数,在庫数,フォルダＩＤ,群体) VALUES (3,'G3','定規',1,1,0,0)",
             "INSERT INTO 入庫履歴 (ID,品番,入庫数,日付,時刻,種別,通し番号) VALUES ('{W1}','G2',3,'2026/06/01','090000',0,4)",
             "INSERT INTO 入庫履歴 (ID,品番,入庫数,日付,時刻,種別,通し番号) VALUES ('{W2}','G2',2,'2026/06/10','090000',4,5)",
             "INSERT INTO 保管場所マスタ (保管場所,順位) VALUES ('棚A',1)",
             "INSERT INTO 出庫先マスタ (出庫先,順位) VALUES ('山田商店',1)",
         })
        project_->Execute(QString::fromUtf8(sql));
}

void ProjectOpenFixture::TearDown()
{
    EXPECT_TRUE(Tavrel::CloseDataBase());
    // These globals outlive the test. Left filled, they would carry its rows and its selected
    // project into the next one.
    Stock.clear();
    InventoryList.clear();
    SelectAnken = nullptr;
    project_.reset();
    ProjectWindowFixture::TearDown();
}

void ProjectOpenFixture::CloseProject()
{
    EXPECT_TRUE(Tavrel::CloseDataBase());
}

void ProjectOpenFixture::ReopenProject() const
{
    ASSERT_TRUE(Tavrel::OpenDataBase(project_->DataBasePath()));
}

// The rows move to a table of another name; a view of the old name fails on every read.
void ProjectOpenFixture::MakeUnreadable(const QString& table) const
{
    project_->Execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_old").arg(table));
    // The smallest 64-bit integer has no positive counterpart, so SQLite's abs() raises an
    // overflow error on it. It is written as a subtraction because 9223372036854775808 does not
    // fit an integer literal and would be read as a floating-point number.
    project_->Execute(
        QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %1_old WHERE abs(-9223372036854775807 - 1)").arg(table));
}

} // namespace testing_support

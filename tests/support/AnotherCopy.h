#pragma once
// Another copy of the program on the project file open in DB: a connection of its own, as the
// second desk of a shop has, writing while this copy shows what it read before.
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "platform/dao/Database.h"

#include <QString>

#include <gtest/gtest.h>

namespace testing_support {

// Runs one statement through its own connection on the open project's file, then closes it.
inline void InAnotherCopy(const QString& sql)
{
    nsDAODataBase other;
    ASSERT_TRUE(other.Init());
    ASSERT_TRUE(other.GetDataBaseFromPath(DB.GetDataBase()->Path(), false, false, Tavrel::GetProjectDBPassword()));
    EXPECT_TRUE(other.Execute(sql)) << sql.toStdString();
    other.Close();
}

// Another copy in the middle of a write while it lives: it holds the project's write lock, and
// this copy waits only `waitMs` for it, so that a command meets the lock held past its wait.
class AnotherCopyWriting {
public:
    explicit AnotherCopyWriting(int waitMs = 100)
    {
        DB.GetDataBase()->SetBusyTimeout(waitMs);
        EXPECT_TRUE(other_.Init());
        EXPECT_TRUE(
            other_.GetDataBaseFromPath(DB.GetDataBase()->Path(), false, false, Tavrel::GetProjectDBPassword()));
        EXPECT_TRUE(other_.BeginTrans());
        EXPECT_TRUE(other_.Execute(QStringLiteral("UPDATE 通し番号テーブル SET 番号=番号")));
    }
    ~AnotherCopyWriting()
    {
        EXPECT_TRUE(other_.RollBack());
        other_.Close();
    }
    AnotherCopyWriting(const AnotherCopyWriting&) = delete;
    AnotherCopyWriting& operator=(const AnotherCopyWriting&) = delete;

private:
    nsDAODataBase other_;
};

} // namespace testing_support

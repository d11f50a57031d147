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

} // namespace testing_support

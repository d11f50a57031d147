#pragma once
// An encrypted database file in a temporary folder and a wrapper with its own engine.
#include "foundation/dao/nsDAO.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace dao_wrapper_testing {

inline const QString kWidePassword = QStringLiteral("PASS5678");

class DaoWrapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.File(QStringLiteral("tvpro.mdb"));
        dao::DBEngine().CreateDatabase(path, kWidePassword.toStdString());
        ASSERT_TRUE(db.Init());
        ASSERT_TRUE(db.GetDataBaseFromPath(path, false, false, kWidePassword));
    }

    testing_support::TempFolder folder;
    QString path;
    nsDAODataBase db;
};

} // namespace dao_wrapper_testing

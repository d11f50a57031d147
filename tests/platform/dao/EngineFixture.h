#pragma once
// A fresh encrypted database in a temporary folder for each test.
#include "platform/dao/Engine.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace dao_testing {

inline const AnsiString kPassword = "KEY1234";

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.File(QStringLiteral("tvpro.mdb"));
        engine.CreateDatabase(path, kPassword);
        db = engine.OpenDatabase(path, false, false, kPassword);
    }

    // The values of the one column of a query, as texts.
    QStringList Column(const QString& sql)
    {
        QStringList out;
        const std::shared_ptr<dao::Recordset> rs = db->OpenRecordset(sql);
        for (const std::vector<Variant>& row : rs->GetRows(1000))
            out << row.at(0).toString();
        return out;
    }

    testing_support::TempFolder folder;
    dao::DBEngine engine;
    QString path;
    std::shared_ptr<dao::Database> db;
};

} // namespace dao_testing

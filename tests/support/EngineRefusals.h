#pragma once
// The open project's engine refusing to begin a transaction, or to read one table, for as
// long as the object lives: a real refusal of the real file, lifted even when a test fails.
#include "foundation/dao/nsDAO.h"
#include "model/Globals.h"
#include "platform/dao/Database.h"

#include <gtest/gtest.h>

namespace testing_support {

class EngineRefusals {
public:
    explicit EngineRefusals(dao::Database::Refusals refusals)
    {
        EXPECT_NE(DB.GetDataBase(), nullptr);
        if (DB.GetDataBase())
            DB.GetDataBase()->SetRefusals(std::move(refusals));
    }
    ~EngineRefusals()
    {
        if (DB.GetDataBase())
            DB.GetDataBase()->SetRefusals({});
    }
    EngineRefusals(const EngineRefusals&) = delete;
    EngineRefusals& operator=(const EngineRefusals&) = delete;
};

} // namespace testing_support

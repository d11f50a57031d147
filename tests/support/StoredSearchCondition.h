#pragma once
// A test's set-up of a stored search condition: Srchs whole under the ID, whatever the ID held
// before. The program's save writes only what a person changed from a condition shown; a set-up
// has nothing shown, so the ID's rows go first and every field of Srchs is written.
#include "model/SrchCondTable.h"

#include <gtest/gtest.h>

namespace testing_support {

inline void StoreSearchCondition(const QString& id)
{
    ASSERT_TRUE(Tavrel::DeleteSrchCondTblFromDB(id));
    ASSERT_TRUE(Tavrel::SetSrchCondTblToDB(id, ClsSrchCond{}));
}

} // namespace testing_support

/*
 * Checks that the project password is looked up in the settings store at each call, with a
 * built-in default when the store holds no text value for it.
 */
#include "foundation/dao/ProjectPassword.h"

#include "platform/registry/RegistryIniFile.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectPassword, IsASettingWhoseDefaultIsTheProgramsPassword)
{
    const testing_support::TempFolder folder;
    // Stays in force until the test ends, so the settings object and the password getter below
    // work on the same temporary file.
    const registry::ScopedStoreFile store(folder.File(QStringLiteral("settings.reg")));
    EXPECT_EQ(Tavrel::GetProjectDBPassword(), QStringLiteral("KWRAMDELTIVOHP6257"));

    TRegistryIniFile settings(u"Software\\Orvane\\Tavrel");
    settings.WriteString(u"SYSTEM_SETTING", u"PROJECTDB_PASSWORD", u"another secret");
    EXPECT_EQ(Tavrel::GetProjectDBPassword(), QStringLiteral("another secret"));

    settings.WriteInteger(u"SYSTEM_SETTING", u"PROJECTDB_PASSWORD", 5);
    settings.DeleteKey(u"SYSTEM_SETTING", u"PROJECTDB_PASSWORD");
    settings.WriteFloat(u"SYSTEM_SETTING", u"PROJECTDB_PASSWORD", 1.5);
    EXPECT_EQ(Tavrel::GetProjectDBPassword(), QStringLiteral("KWRAMDELTIVOHP6257"))
        << "a value of another type falls back to the default";
}

} // namespace

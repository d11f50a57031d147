/*
 * Checks how settings reach the registry file: which root keys the classes create, in what form
 * each type is stored, and what reads and writes do when the file cannot be made. Each fixture
 * test points the program's current store at a file in its own temporary folder. Values are
 * written through the setting classes and then read back in two ways, through a separate store on
 * the same file and through the classes after the file is selected again. The last test needs no
 * store and checks the program and document folders.
 */
#include "model/RegistryKeys.h"
#include "model/AnkenRecords.h"
#include "model/TVRegIni.h"
#include "model/TavrelSettings.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

using registry::RegValue;

// Each test keeps the settings in a file of its own.
class RegistrySettings : public ::testing::Test {
protected:
    QString file() const { return folder_.File(QStringLiteral("settings.reg")); }
    // What another copy of the program, or the next run, finds in the file.
    std::optional<RegValue> onDisk(QStringView key, QStringView name) const
    {
        // Opens the file anew instead of asking the current store, so a value that was only held
        // in memory would not be found.
        return registry::RegistryStore(file()).ReadValue(key, name);
    }

    // The order of these two members matters: file() needs the folder when store_ is initialised,
    // and on destruction the store is let go before the folder.
    testing_support::TempFolder folder_;
    registry::ScopedStoreFile store_{file()};
};

TEST_F(RegistrySettings, EachClassOpensItsRootCreatingItWhenMissing)
{
    registry::RegistryStore& store = registry::CurrentStore();
    EXPECT_FALSE(store.KeyExists(INI_ITEMS_ROOT));
    {
        const TVRegItems items;
        // The missing value gives the default, 7, while the object's construction alone is enough
        // to create the root key.
        EXPECT_EQ(items.ReadInteger(u"ABC", u"NOTHING", 7), 7);
    }
    EXPECT_TRUE(store.KeyExists(u"Software\\Orvane\\Tavrel\\Items"));
    { const TVHistRegIni history; }
    EXPECT_TRUE(store.KeyExists(u"Software\\Orvane\\Tavrel\\history"));
    { const TVRegIni main; }
    // The main class adds no subkey of its own. Items was created first yet is listed second, so
    // the names come sorted without regard to case.
    EXPECT_EQ(store.SubKeyNames(INI_REG_ROOT), (QStringList{QStringLiteral("history"), QStringLiteral("Items")}));
}

TEST_F(RegistrySettings, SystemSettingValuesRoundTripWithJapaneseText)
{
    EXPECT_EQ(Tavrel::GetINIValue(u"使用案件", u""), QString()) << "a new user profile";
    EXPECT_EQ(Tavrel::GetINIValue(u"FONTSIZE", u"9"), QStringLiteral("9"));

    Tavrel::SetINIValue(u"使用案件", u"本店");
    Tavrel::SetINIValue(u"ABC-最終品番", u"A-0012");
    EXPECT_EQ(Tavrel::GetINIValue(u"使用案件", u""), QStringLiteral("本店"));
    // Written as ABC and read as abc: value names match without regard to case.
    EXPECT_EQ(Tavrel::GetINIValue(u"abc-最終品番", u""), QStringLiteral("A-0012"));
    EXPECT_EQ(onDisk(u"Software\\Orvane\\Tavrel\\SYSTEM_SETTING", u"使用案件"),
              RegValue::String(QStringLiteral("本店")));
}

TEST_F(RegistrySettings, ValuesOfEachTypeAreSeenByTheNextRun)
{
    {
        TVRegIni ini;
        // A negative number is kept as an unsigned 32-bit value: -8 becomes 4294967296 - 8, which
        // is 0xFFFFFFF8, and must read back as -8.
        ini.WriteInteger(INI_DEF_STANDARD, INI_WINLEFT, -8);
        // A bool is stored as the text 1, not as a DWORD, and is read back below with ReadInteger.
        ini.WriteBool(INI_DEF_STANDARD, INI_STATUSBAR, true);
        ini.WriteString(INI_DEF_STANDARD, INI_MANAGE_BACKUPDIR, u"c:\\tv_backup");
        // Written into a registered project's section.
        ClsAnkenData project;
        project.symbol = QStringLiteral("ABC");
        project.DIR = folder_.Path();
        ASSERT_TRUE(Tavrel::RefAnken(&project));
        TVRegItems items;
        // The blank at the end belongs to the value's name; trimming it would lose values already
        // stored under it.
        items.WriteFloat(u"ABC", u"COMPANY_TAXRATIO ", 0.08);
        items.WriteInteger(u"ABC", u"DISCRIMDOCSTOCKINGNUM ", 12);
    }
    EXPECT_EQ(onDisk(u"Software\\Orvane\\Tavrel\\STANDARD", u"WIN_LEFT"), RegValue::DWord(0xFFFFFFF8u));
    EXPECT_EQ(onDisk(u"Software\\Orvane\\Tavrel\\STANDARD", u"STATUSBAR"), RegValue::String(QStringLiteral("1")));

    registry::UseStoreFile(file());
    const TVRegIni ini;
    EXPECT_EQ(ini.ReadInteger(INI_DEF_STANDARD, INI_WINLEFT, 0), -8);
    EXPECT_EQ(ini.ReadInteger(INI_DEF_STANDARD, INI_STATUSBAR, 0), 1);
    EXPECT_EQ(ini.ReadString(INI_DEF_STANDARD, INI_MANAGE_BACKUPDIR, u""), QStringLiteral("c:\\tv_backup"));
    const TVRegItems items;
    EXPECT_EQ(items.ReadFloat(u"ABC", u"COMPANY_TAXRATIO ", 0), 0.08);
    EXPECT_EQ(items.ReadFloat(u"ABC", u"COMPANY_TAXRATIO", -1), -1) << "a name without the blank is another name";
    EXPECT_EQ(items.ReadInteger(u"ABC", u"DISCRIMDOCSTOCKINGNUM ", 0), 12);
}

TEST_F(RegistrySettings, AFailedWriteReachesTheCallerWhileReadsGiveTheirDefaults)
{
    // A plain file stands where the folder should be, so no settings file can be created beneath
    // it.
    const QString notAFolder = folder_.Write(QStringLiteral("plain"), "x");
    registry::UseStoreFile(notAFolder + QStringLiteral("/settings.reg"));
    EXPECT_EQ(Tavrel::GetINIValue(u"FONTSIZE", u"9"), QStringLiteral("9"));
    // Constructing the class would normally create its root key; that failure must stay silent
    // here, and only the explicit write below throws.
    EXPECT_EQ(TVRegItems().ReadInteger(u"ABC", INIKEY_SUMMARYOPT_SUMMARYKIND, 2), 2);
    EXPECT_THROW(Tavrel::SetINIValue(u"使用案件", u"ABC"), registry::ERegistryException);
}

TEST(MyFolders, ProgramFolderHasNoTrailingSeparatorAndDocumentsAreTheUsers)
{
    const QString program = Tavrel::GetMyFolderPath();
    EXPECT_FALSE(program.endsWith(u'/'));
    EXPECT_TRUE(QDir(program).exists(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    EXPECT_TRUE(Tavrel::GetMyDocumentPath().startsWith(qEnvironmentVariable("HOME")));
}

} // namespace

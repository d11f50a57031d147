/*
 * Gives a test the program's forms on empty settings with a fixed clock, and offers helpers that
 * register projects and find them in the list. SetUp clears the settings and sets the clock before
 * CreateForms, so that the forms are made with both in place; TearDown frees the forms before it
 * puts either back. Register records a folder as it stands, while AddTemplateProject has the
 * project made as well.
 */
#include "tests/app/ProjectWindowFixture.h"

#include "app/FormList.h"
#include "app/ManageFrm.h"
#include "foundation/dao/ProjectDataBase.h"
#include "model/AnkenRecords.h"
#include "model/BackupAge.h"
#include "model/TVRegIni.h"
#include "platform/vcl/Clock.h"

#include <QDir>
#include <QTest>

namespace testing_support {

void ProjectWindowFixture::SetUp()
{
    ClearSettings();
    vcl::SetNowForTesting(Now());
    ASSERT_TRUE(Tavrel::ConnectDAO());
    Tavrel::CreateForms();
}

void ProjectWindowFixture::TearDown()
{
    Tavrel::FreeForms();
    vcl::SetNowForTesting(std::nullopt);
    ClearSettings();
}

QDateTime ProjectWindowFixture::Now()
{
    return QDateTime(QDate(2026, 6, 15), QTime(10, 30));
}

void ProjectWindowFixture::Register(const QString& symbol, const QString& dir, double lastBackup)
{
    ClsAnkenData rec;
    rec.symbol = symbol;
    rec.NAME = QStringLiteral("案件") + symbol;
    rec.DIR = dir;
    rec.LAST_BKTIME = lastBackup;
    ASSERT_TRUE(Tavrel::RefAnken(&rec));
}

QString ProjectWindowFixture::AddTemplateProject(const QString& parent, const QString& symbol, const QString& name)
{
    ClsAnkenData rec;
    rec.symbol = symbol;
    rec.NAME = name;
    rec.DIR = QDir(parent).filePath(symbol);
    QDir().mkpath(parent);
    EXPECT_TRUE(Tavrel::AddAnken(&rec));
    return rec.DIR;
}

int ProjectWindowFixture::RowOf(const QString& symbol)
{
    for (int row = 0; row < ManageForm->StocksListView->topLevelItemCount(); ++row)
        if (ManageForm->StocksListView->topLevelItem(row)->text(0) == symbol)
            return row;
    return -1;
}

void ProjectWindowFixture::Settle(int milliseconds)
{
    // Unlike a plain sleep, this wait keeps the event loop running.
    QTest::qWait(milliseconds);
}

void ProjectWindowFixture::ClearSettings()
{
    TVRegItems items;
    QStringList sections;
    // The names are gathered first, so that erasing does not change the sections while they are
    // being listed.
    items.ReadSections(sections);
    for (const QString& section : sections)
        items.EraseSection(section);
    TVRegIni ini;
    ini.EraseSection(u"STANDARD");
    ini.EraseSection(u"RUNNING_COPIES"); // the marks of the copies that opened a project
    ini.EraseSection(u"SYSTEM_SETTING");
}

} // namespace testing_support

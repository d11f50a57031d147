#pragma once
// The program's forms made as at start, no project registered, the clock fixed, and the
// engine connected; everything is put back when the test ends.
#include "model/AnkenData.h"

#include <QDateTime>
#include <QString>

#include <gtest/gtest.h>

namespace testing_support {

class ProjectWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The fixed "now" of the test.
    static QDateTime Now();
    // Registers a project record as the register command would.
    static void Register(const QString& symbol, const QString& dir, double lastBackup = 0);
    // A project made from the template and registered as the create command makes it, in the
    // folder `symbol` of `parent` (made when missing); its folder.
    static QString AddTemplateProject(const QString& parent, const QString& symbol, const QString& name);
    // The list's row showing the symbol, -1 when none.
    static int RowOf(const QString& symbol);
    // Lets the timers and posted events run for a while.
    static void Settle(int milliseconds = 30);

private:
    static void ClearSettings();
};

} // namespace testing_support

// The measure of a report font is read from its face file once for the run, also when the
// file cannot be read: a report measures every text it draws, and a broken face is not parsed
// again for each of them.
#include "platform/report/EmbeddedFont.h"
#include "platform/report/FaceMeasure.h"
#include "tests/support/FileEvents.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/inotify.h>

namespace {

TEST(FaceMeasure, AFaceFileThatCannotBeReadIsOpenedOnceForTheRun)
{
    const testing_support::TempFolder fonts;
    ASSERT_TRUE(QDir(fonts.Path()).mkpath(QStringLiteral("ipafont-gothic")));
    // In the place of the proportional Gothic face, which every name the program does not know
    // stands for: the file an installation cut short left empty.
    const QString face = fonts.Write(QStringLiteral("ipafont-gothic/ipagp.ttf"), QByteArray());
    const testing_support::ScopedSeam folders(report::SetFaceFolders, std::vector<QString>{fonts.Path() + u'/'});
    ASSERT_EQ(report::EmbeddedFaceFile("Broken-Face"), face);

    testing_support::FileEvents events(face, IN_OPEN);
    int opens = 0;
    // Names no other test measures, so that none was kept before: each stands for that file.
    for (const std::string name :
         {"Broken-Face", "Broken-Face", "Broken-Face,Bold", "Broken-Face", "Other-Broken-Face"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(report::FaceMeasure::Of(name), nullptr);
        opens += events.Count(IN_OPEN);
    }
    EXPECT_EQ(opens, 1);
}

} // namespace

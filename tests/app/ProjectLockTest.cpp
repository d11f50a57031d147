// The project's lock file "tvpro.ldb" as two programs take it: the check whether this copy is
// alone on the project never lets go of this copy's own lock, and every road that takes the
// lock sees the lock another program holds.
#include "app/RestoreSteps.h"
#include "foundation/TSDirectoryCL.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "model/imaging/PendingPhotos.h"
#include "platform/dao/CutOffWork.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/LockFile.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/NarrowText.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TemplateProject.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using testing_support::ChildProcess;
using testing_support::TemplateProject;

AnsiString ProjectKey() { return ToNarrowString(Tavrel::GetProjectDBPassword()); }

// Another copy opening and closing the project as fast as it can for `length`: the lock it
// takes at each opening and lets go at each close.
void OpenAndCloseFor(const QString& database, std::chrono::milliseconds length)
{
    const auto until = std::chrono::steady_clock::now() + length;
    while (std::chrono::steady_clock::now() < until) {
        try {
            const std::unique_ptr<dao::LockFile> lock = dao::LockFile::Acquire(database, false);
        } catch (const Exception&) {
            // this copy held it alone for a moment
        }
    }
}

// While another copy opens and closes the project time after time, this copy asks time after
// time whether it is alone. Its lock stays on the project's lock file throughout: the other
// copy's last close never removes the file this copy holds, and an exclusive open (a
// compaction, a restore, another copy's start clean-up) stays refused while this copy has the
// project open.
TEST(ProjectLock, TheCheckWhetherThisCopyIsAloneNeverLetsGoOfItsLock)
{
    const TemplateProject project;
    ASSERT_TRUE(project.IsOpen());
    const QString database = project.DataBasePath();
    const QString lockFile = dao::LockFile::PathFor(database);
    ASSERT_TRUE(QFile::exists(lockFile));
    int refused = 0;
    int alone = 0;
    {
        ChildProcess other([&] { OpenAndCloseFor(database, std::chrono::milliseconds(1500)); });
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        while (std::chrono::steady_clock::now() < until)
            ++(DB.GetDataBase()->WhileAlone([] {}) ? alone : refused);
        other.Wait();
    }
    ASSERT_GT(refused, 0) << "the other copy never had the project open";
    EXPECT_TRUE(QFile::exists(lockFile)) << "the other copy's close removed the lock file this copy holds";
    EXPECT_THROW(dao::LockFile::Acquire(database, true), Exception)
        << "an exclusive open succeeds while this copy has the project open";
}

// Every road that takes the project's lock, while another program holds the project open
// and after it ended: each is refused, or leaves what it would remove, while the other holds
// it, and does its work once it is gone. A second copy opens the project either way.
TEST(ProjectLock, EveryRoadThatTakesTheLockSeesAnotherProgramsLock)
{
    const TemplateProject project;
    ASSERT_TRUE(project.IsOpen());
    const QString folder = project.Folder();
    const QString database = project.DataBasePath();
    DB.Close();
    const QString ready = QDir(folder).filePath(u"../other-open"_s);
    const QString leftBeside = database + u".tavrel-new-Ab12Cd"_s; // a killed compaction's file
    const QString photo = QDir(folder).filePath(u"IMAGE/000/left.jpg"_s);
    const QString thumbnail = QDir(folder).filePath(u"IMAGE/000/SIleft.jpg"_s);

    const auto write = [](const QString& path) {
        QFile file(path);
        return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    };
    ASSERT_TRUE(write(leftBeside));
    ASSERT_TRUE(write(photo));
    ASSERT_TRUE(write(thumbnail));
    {
        QFile note(QDir(folder).filePath(QString::fromUtf16(Tavrel::kLeftPhotosNote)));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("000\\left.jpg\n");
    }

    dao::DBEngine engine;
    const auto opens = [&](bool exclusive) {
        try {
            engine.OpenDatabase(database, exclusive, false, ProjectKey())->Close();
            return true;
        } catch (const Exception&) {
            return false;
        }
    };
    const auto compacts = [&] {
        try {
            engine.CompactDatabase(database, database, ProjectKey(), ProjectKey());
            return true;
        } catch (const Exception&) {
            return false;
        }
    };
    struct Road {
        const char* name;
        std::function<bool()> done; // the road did its work
    } const roads[] = {
        {"a second copy's shared open", [&] { return opens(false); }},
        {"an exclusive open", [&] { return opens(true); }},
        {"a compaction", compacts},
        {"a restore's look whether the project is in use", [&] { return !Tavrel::IsProjectLocked(folder); }},
        {"the start's clean-up of a killed compaction's file",
         [&] { return dao::RemoveFilesLeftBeside(database).size() == 1 && !QFile::exists(leftBeside); }},
        {"the start's removal of the left photos",
         [&] {
             Tavrel::ClearPendingPhotos(folder);
             return !QFile::exists(photo);
         }},
    };
    {
        ChildProcess other([&] {
            const std::shared_ptr<dao::Database> open = engine.OpenDatabase(database, false, false, ProjectKey());
            QFile mark(ready);
            static_cast<void>(mark.open(QIODevice::WriteOnly));
            mark.close();
            for (;;)
                ::pause();
        });
        ASSERT_TRUE(other.WaitWhileRunning([&] { return QFile::exists(ready); }));
        for (const Road& road : roads) {
            SCOPED_TRACE(road.name);
            EXPECT_EQ(road.done(), &road == &roads[0]) << "while another program holds the project";
        }
        TSDirectoryCL directory;
        EXPECT_FALSE(directory.DeleteDirectory(folder)) << "a folder delete while another program holds the project";
        EXPECT_TRUE(QFile::exists(database));
        EXPECT_TRUE(QFile::exists(photo));
        EXPECT_TRUE(QFile::exists(thumbnail));
    }
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        EXPECT_TRUE(road.done()) << "once the other program has ended";
    }
    EXPECT_FALSE(QFile::exists(thumbnail)) << "the left photo's thumbnail stays";
    TSDirectoryCL directory;
    EXPECT_TRUE(directory.DeleteDirectory(folder));
}

} // namespace

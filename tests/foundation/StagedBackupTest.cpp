// The look at the backups under way (a project opened again while its start-up backup runs)
// leaves every backup's lock as it found it and writes nothing: a backup running in another
// program stays locked and listed, what a killed one left stays for the next backup to clear,
// and a backup about to begin finds its folder as its caller made it.
#include "foundation/backup/StagedBackup.h"
#include "platform/vcl/Exception.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileEvents.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file's inode, or nothing when no file is there.
std::optional<ino_t> InodeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info.st_ino;
}

TEST(StagedBackup, TheLookAtTheBackupsUnderWayLeavesEveryLockAsItFoundIt)
{
    enum class Backup { Running, Killed, NotBegun };
    const struct {
        const char* name;
        Backup backup;
    } cases[] = {
        {"a backup running in another program", Backup::Running},
        {"what a backup killed half-way left", Backup::Killed},
        {"a working folder its caller made, the backup not yet begun", Backup::NotBegun},
    };
    constexpr std::uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing_support::TempFolder folder;
        const QString target = folder.File(QStringLiteral("20260615093000_ABC"));
        const QString work = backup::StagedBackupFolder(target);
        const QString lock = work + QStringLiteral(".lock");
        const QString written = QDir(work).filePath(QStringLiteral("tvpro.mdb")); // what the backup wrote
        std::unique_ptr<testing_support::ChildProcess> child;
        if (c.backup == Backup::NotBegun) {
            ASSERT_TRUE(QDir().mkdir(work));
        } else {
            child = std::make_unique<testing_support::ChildProcess>([&] {
                backup::StagedBackup running(target);
                QFile file(written);
                if (!file.open(QIODevice::WriteOnly))
                    return;
                file.close();
                for (;;)
                    ::pause();
            });
            ASSERT_TRUE(child->WaitWhileRunning([&] { return QFileInfo::exists(written); }));
            if (c.backup == Backup::Killed) {
                ASSERT_TRUE(child->Kill());
            }
        }
        const std::optional<ino_t> before = InodeOf(lock);
        ASSERT_EQ(before.has_value(), c.backup != Backup::NotBegun);
        testing_support::FileEvents events(folder.Path(), kChanges);

        const QStringList underWay = backup::BackupsUnderWay(folder.Path());

        EXPECT_EQ(underWay, c.backup == Backup::Running ? QStringList{QStringLiteral("20260615093000_ABC")}
                                                        : QStringList());
        EXPECT_EQ(events.Count(kChanges), 0) << "nothing made, removed or changed in the backup folder";
        EXPECT_EQ(InodeOf(lock), before) << "the lock file as it was, the same file";
        EXPECT_TRUE(QFileInfo(work).isDir());
        EXPECT_EQ(QFileInfo::exists(written), c.backup != Backup::NotBegun);
        if (c.backup == Backup::Running) {
            // Still held: a second backup of the same name is refused.
            EXPECT_THROW(backup::StagedBackup second(target), Exception);
            EXPECT_EQ(backup::BackupsUnderWay(folder.Path()), underWay);
        }
    }
}

} // namespace

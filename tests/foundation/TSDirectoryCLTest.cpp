/*
 * Exercises folder copying, folder deletion and single-file operations on real trees in a
 * temporary folder. A test records the tree, and for deletions often the files in the system's
 * temporary folder too, before it acts, then compares them with what is there afterwards. The
 * first comparison shows that a refused or failed deletion left the project as it was, the second
 * whether backup copies stayed behind. Both records must therefore be taken before the operation.
 */
#include "foundation/TSDirectoryCL.h"

#include "platform/dao/Engine.h"
#include "platform/vcl/NarrowText.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <map>

#include <unistd.h>

namespace {

using Tree = std::map<QString, QByteArray>;

// Every entry below root (hidden ones too): folders as "<dir>", files by their bytes.
Tree snapshot(const QString& root)
{
    // The map is ordered by relative path, so two trees compare equal whatever order the file
    // system lists them in and wherever their roots lie.
    Tree tree;
    // Links to folders are listed but not entered, since the iterator is not told to follow them.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            tree[relative] = "<dir>";
        } else {
            QFile file(path);
            // The marker keeps a file that cannot be opened distinct from an empty one.
            tree[relative] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        }
    }
    return tree;
}

// Gives the narrow text that the overloads taking C strings expect.
AnsiString narrow(const QString& path)
{
    return ToNarrowString(path);
}

// A project-like tree: files before and after a subfolder, and a nested subfolder.
void makeProject(const testing_support::TempFolder& folder, const QString& name)
{
    QDir(folder.Path()).mkpath(name + QStringLiteral("/IMAGE/000"));
    // A folder without files shows whether copying and restoring handle folders for their own
    // sake, not just as parents of files.
    QDir(folder.Path()).mkpath(name + QStringLiteral("/empty"));
    folder.Write(name + QStringLiteral("/a.txt"), "first");
    // At 70000 bytes this file is longer than 65536, so the comparison also covers contents that
    // do not fit in one 64 KB block.
    folder.Write(name + QStringLiteral("/tvpro.mdb"), QByteArray(70000, 'x'));
    folder.Write(name + QStringLiteral("/IMAGE/000/写真.jpg"), "photo bytes");
    folder.Write(name + QStringLiteral("/IMAGE/b.jpg"), "photo 2");
    folder.Write(name + QStringLiteral("/z.txt"), "last");
}

// Files in the temporary folder outside the tests' own folders: where a delete keeps its copies.
QStringList temporaryFiles(const testing_support::TempFolder& testFolder)
{
    QStringList files;
    QDirIterator it(QDir::tempPath(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The added slash matters: without it, files of a sibling folder whose name merely begins
        // with this folder's name would be left out too.
        if (!file.startsWith(testFolder.Path() + u'/'))
            files << file;
    }
    return files;
}

bool chattr(const QString& flag, const QString& path)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("chattr"), {flag, path});
    // When the program cannot be started, waitForFinished returns false, so a system without
    // chattr is treated like one that refuses the flag.
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Makes a file that cannot be removed, for as long as the guard lives: marked immutable
// where that is allowed (as root), else by a read-only folder (which binds all but root).
// The file should be alone in its folder.
class Undeletable {
public:
    explicit Undeletable(QString path) : path_(std::move(path)), folder_(QFileInfo(path_).absolutePath())
    {
        // The immutable flag is tried first because it also binds root. If neither way works, how_
        // stays None and the destructor has nothing to undo.
        if (chattr(QStringLiteral("+i"), path_))
            how_ = How::Immutable;
        else if (::geteuid() != 0 && QFile::setPermissions(folder_, kReadOnly))
            how_ = How::ReadOnlyFolder;
    }
    // Undoes just the lock that was applied. A guard declared after its TempFolder is destroyed
    // before it, so the file can be removed again by the time the folder object goes.
    ~Undeletable()
    {
        if (how_ == How::Immutable)
            chattr(QStringLiteral("-i"), path_);
        else if (how_ == How::ReadOnlyFolder)
            QFile::setPermissions(folder_, kReadOnly | QFileDevice::WriteOwner);
    }
    // A copy would lift the lock in its own destructor while the first guard still counts on it.
    Undeletable(const Undeletable&) = delete;
    Undeletable& operator=(const Undeletable&) = delete;
    // A test must ask this before relying on the lock, and skip itself when the answer is false.
    bool Locked() const { return how_ != How::None; }

private:
    enum class How { None, Immutable, ReadOnlyFolder };
    // Reading and entering the folder still work, but without the write right no entry can be
    // removed from it.
    static constexpr QFileDevice::Permissions kReadOnly{QFileDevice::ReadOwner | QFileDevice::ExeOwner};

    // Must be declared before folder_: members are initialised in declaration order, and folder_
    // is worked out from path_ after the constructor's argument has been moved away.
    QString path_;
    QString folder_;
    How how_ = How::None;
};

} // namespace

TEST(TSDirectoryCL, DirectoryCopyCopiesTheWholeTreeAndReplacesExistingFiles)
{
    testing_support::TempFolder folder;
    makeProject(folder, QStringLiteral("src"));
    // Added before the expected tree is recorded, so the copy has to contain the hidden file as
    // well.
    folder.Write(QStringLiteral("src/.hidden"), "kept too");
    QDir(folder.Path()).mkpath(QStringLiteral("dst/IMAGE/000"));
    folder.Write(QStringLiteral("dst/a.txt"), "old contents");
    folder.Write(QStringLiteral("dst/IMAGE/b.jpg"), "old photo");
    folder.Write(QStringLiteral("dst/extra.txt"), "stays");

    TSDirectoryCL directory;
    ASSERT_TRUE(directory.DirectoryCopy(folder.File(QStringLiteral("src")), folder.File(QStringLiteral("dst"))));

    // The expected result is the source plus the one file that exists only in the target. This
    // proves that a copy merges into an existing folder: a.txt and IMAGE/b.jpg take the new
    // contents, and extra.txt is not cleared away.
    Tree expected = snapshot(folder.File(QStringLiteral("src")));
    expected[QStringLiteral("extra.txt")] = "stays";
    EXPECT_EQ(snapshot(folder.File(QStringLiteral("dst"))), expected);
}

TEST(TSDirectoryCL, DirectoryCopyMakesAMissingTargetAndRefusesBadSources)
{
    testing_support::TempFolder folder;
    makeProject(folder, QStringLiteral("src"));
    TSDirectoryCL directory;

    // This call goes through the narrow-text overload, while the refusals below use the QString
    // one.
    ASSERT_TRUE(directory.DirectoryCopy(narrow(folder.File(QStringLiteral("src"))).c_str(),
                                        narrow(folder.File(QStringLiteral("new"))).c_str()));
    EXPECT_EQ(snapshot(folder.File(QStringLiteral("new"))), snapshot(folder.File(QStringLiteral("src"))));

    // The source has to exist and has to be a folder; a plain file is refused as well.
    EXPECT_FALSE(directory.DirectoryCopy(folder.File(QStringLiteral("missing")), folder.File(QStringLiteral("x"))));
    EXPECT_FALSE(directory.DirectoryCopy(folder.File(QStringLiteral("src/a.txt")), folder.File(QStringLiteral("y"))));
    // Into its own subfolder: refused instead of copying for ever.
    EXPECT_FALSE(directory.DirectoryCopy(folder.File(QStringLiteral("src")), folder.File(QStringLiteral("src/IMAGE/copy"))));
    // The refusal must come before the target is made, or an empty folder would remain inside the
    // source.
    EXPECT_FALSE(QDir(folder.File(QStringLiteral("src/IMAGE/copy"))).exists());
}

TEST(TSDirectoryCL, DeleteDirectoryRemovesTheTreeAndLeavesNoCopies)
{
    testing_support::TempFolder folder;
    makeProject(folder, QStringLiteral("project"));
    const QStringList before = temporaryFiles(folder);

    TSDirectoryCL directory;
    EXPECT_TRUE(directory.DeleteDirectory(folder.File(QStringLiteral("project"))));

    EXPECT_FALSE(QFileInfo::exists(folder.File(QStringLiteral("project"))));
    EXPECT_EQ(temporaryFiles(folder), before);
    // After a successful deletion there is nothing left to restore, so the list must be empty.
    EXPECT_TRUE(directory.UndoList().empty());
}

TEST(TSDirectoryCL, DeleteDirectoryPutsEverythingBackWhenOneFileCannotBeRemoved)
{
    testing_support::TempFolder folder;
    makeProject(folder, QStringLiteral("project"));
    const Tree original = snapshot(folder.File(QStringLiteral("project")));
    const QStringList before = temporaryFiles(folder);
    // Listed after other files and folders were already removed.
    const Undeletable locked(folder.File(QStringLiteral("project/IMAGE/000/写真.jpg")));
    // Without a lock the deletion would simply succeed, and the checks below would fail for the
    // wrong reason.
    if (!locked.Locked())
        GTEST_SKIP() << "no way to keep a file from being removed here";

    TSDirectoryCL directory;
    EXPECT_FALSE(directory.DeleteDirectory(folder.File(QStringLiteral("project"))));

    // The whole tree is compared, so files and folders removed before the failure must be back in
    // place with their old bytes.
    EXPECT_EQ(snapshot(folder.File(QStringLiteral("project"))), original);
    EXPECT_TRUE(directory.UndoList().empty());
    // Of the copies only that of the file that stayed is left in the temporary folder.
    QStringList left = temporaryFiles(folder);
    // Removes one entry for each file that was there before, leaving just what the deletion added.
    for (const QString& file : before)
        left.removeOne(file);
    ASSERT_EQ(left.size(), 1);
    QFile copy(left.first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("photo bytes"));
}

TEST(TSDirectoryCL, DeleteDirectoryWithAHiddenEntryRestoresEverything)
{
    testing_support::TempFolder folder;
    makeProject(folder, QStringLiteral("project"));
    // One hidden file deep in the tree is enough to make the deletion fail.
    folder.Write(QStringLiteral("project/IMAGE/.directory"), "[Desktop Entry]");
    const Tree original = snapshot(folder.File(QStringLiteral("project")));
    const QStringList before = temporaryFiles(folder);

    TSDirectoryCL directory;
    EXPECT_FALSE(directory.DeleteDirectory(folder.File(QStringLiteral("project"))));

    EXPECT_EQ(snapshot(folder.File(QStringLiteral("project"))), original);
    // Here no copy remains at all, unlike in the test with the locked file, where one does.
    EXPECT_EQ(temporaryFiles(folder), before);
}

TEST(TSDirectoryCL, DeleteDirectoryRefusesAFolderWhoseProjectIsOpenElsewhere)
{
    testing_support::TempFolder folder;
    makeProject(folder, QStringLiteral("project"));
    // The open database lies in a subfolder, so looking for lock files in the top folder alone
    // would miss it.
    const QString database = folder.File(QStringLiteral("project/IMAGE/tvpro.mdb"));
    dao::DBEngine engine;
    engine.CreateDatabase(database, "KEY");
    // Another copy of the program keeps the project open: it holds the lock file.
    std::shared_ptr<dao::Database> open = engine.OpenDatabase(database, false, false, AnsiString("KEY"));
    // Confirms the condition under test: if opening made no lock file, a refusal would prove
    // nothing about it.
    ASSERT_TRUE(QFileInfo::exists(folder.File(QStringLiteral("project/IMAGE/tvpro.ldb"))));
    const Tree original = snapshot(folder.File(QStringLiteral("project")));
    const QStringList before = temporaryFiles(folder);

    TSDirectoryCL directory;
    EXPECT_FALSE(directory.DeleteDirectory(folder.File(QStringLiteral("project"))));
    EXPECT_EQ(snapshot(folder.File(QStringLiteral("project"))), original);
    EXPECT_EQ(temporaryFiles(folder), before) << "nothing was removed, so no copy was made";

    // Closing the database is the only change between the refused attempt and the successful one,
    // so the open project must have been the cause.
    open->Close();
    EXPECT_TRUE(directory.DeleteDirectory(folder.File(QStringLiteral("project"))));
    EXPECT_FALSE(QFileInfo::exists(folder.File(QStringLiteral("project"))));
}

TEST(TSDirectoryCL, DeleteDirectoryTakesALockFileNobodyHolds)
{
    testing_support::TempFolder folder;
    makeProject(folder, QStringLiteral("project"));
    // The mere presence of a lock file is no reason to refuse. Nobody has this one open, so it is
    // deleted with the rest.
    folder.Write(QStringLiteral("project/tvpro.ldb"), "left behind by a copy that ended");
    TSDirectoryCL directory;
    EXPECT_TRUE(directory.DeleteDirectory(folder.File(QStringLiteral("project"))));
    EXPECT_FALSE(QFileInfo::exists(folder.File(QStringLiteral("project"))));
}

TEST(TSDirectoryCL, DeleteDirectoryEdgeCases)
{
    testing_support::TempFolder folder;
    QDir(folder.Path()).mkpath(QStringLiteral("empty"));
    folder.Write(QStringLiteral("file.txt"), "x");
    QDir(folder.Path()).mkpath(QStringLiteral("café"));
    TSDirectoryCL directory;

    // A folder with no entries is deleted like any other, while a missing path and a plain file
    // both give false.
    EXPECT_TRUE(directory.DeleteDirectory(folder.File(QStringLiteral("empty"))));
    EXPECT_FALSE(QFileInfo::exists(folder.File(QStringLiteral("empty"))));
    EXPECT_FALSE(directory.DeleteDirectory(folder.File(QStringLiteral("missing"))));
    EXPECT_FALSE(directory.DeleteDirectory(folder.File(QStringLiteral("file.txt"))));
    EXPECT_TRUE(QFileInfo::exists(folder.File(QStringLiteral("file.txt"))));
    // "é" has no CP932 form: the path cannot be reached.
    EXPECT_FALSE(directory.DeleteDirectory(folder.File(QStringLiteral("café"))));
    EXPECT_TRUE(QFileInfo::exists(folder.File(QStringLiteral("café"))));
}

TEST(TSDirectoryCL, DeleteDirectoryRemovesALinkNotWhatItPointsTo)
{
    testing_support::TempFolder folder;
    makeProject(folder, QStringLiteral("outside"));
    QDir(folder.Path()).mkpath(QStringLiteral("project"));
    ASSERT_TRUE(QFile::link(folder.File(QStringLiteral("outside")), folder.File(QStringLiteral("project/link"))));
    // The tree behind the link is recorded from its real path, so the later comparison notices any
    // file removed through the link.
    const Tree outside = snapshot(folder.File(QStringLiteral("outside")));

    TSDirectoryCL directory;
    EXPECT_TRUE(directory.DeleteDirectory(folder.File(QStringLiteral("project"))));

    EXPECT_FALSE(QFileInfo::exists(folder.File(QStringLiteral("project"))));
    EXPECT_EQ(snapshot(folder.File(QStringLiteral("outside"))), outside);
}

TEST(TSDirectoryCL, FileOperations)
{
    testing_support::TempFolder folder;
    folder.Write(QStringLiteral("a.txt"), "A");
    folder.Write(QStringLiteral("b.txt"), "B");
    // Each call returns a temporary whose c_str() lives until the end of the full expression, so
    // the result can be passed straight to an operation but its pointer must not be kept.
    const auto path = [&](const char* name) { return narrow(folder.File(QString::fromUtf8(name))); };
    TSDirectoryCL directory;

    EXPECT_TRUE(directory.CheckExistFile(path("a.txt").c_str()));
    EXPECT_FALSE(directory.CheckExistFile(path("none").c_str()));

    // Copying, unlike moving, replaces a file that already exists: b.txt held "B" and now holds
    // "A".
    EXPECT_TRUE(directory.CopyFileW(path("a.txt").c_str(), path("b.txt").c_str()));
    EXPECT_EQ(folder.Read(QStringLiteral("b.txt")), QByteArray("A"));
    EXPECT_FALSE(directory.CopyFileW(path("none").c_str(), path("c.txt").c_str()));

    // A move never replaces an existing file.
    EXPECT_FALSE(directory.MoveFileW(path("a.txt").c_str(), path("b.txt").c_str()));
    EXPECT_TRUE(directory.MoveFileW(path("a.txt").c_str(), path("moved.txt").c_str()));
    EXPECT_FALSE(directory.CheckExistFile(path("a.txt").c_str()));
    EXPECT_EQ(folder.Read(QStringLiteral("moved.txt")), QByteArray("A"));

    // Making the same folder twice fails the second time, and a missing parent is not created on
    // the way.
    EXPECT_TRUE(directory.MakeDirectory(path("新規").c_str()));
    EXPECT_FALSE(directory.MakeDirectory(path("新規").c_str()));
    EXPECT_FALSE(directory.MakeDirectory(path("no/parent").c_str()));

    EXPECT_TRUE(directory.DeleteFileW(path("moved.txt").c_str()));
    EXPECT_FALSE(directory.DeleteFileW(path("moved.txt").c_str()));

    // The current folder belongs to the whole process, so it is put back before the test ends;
    // otherwise later tests would run inside this temporary folder.
    const QString before = QDir::currentPath();
    EXPECT_TRUE(directory.SetCurrentDirectoryW(path("新規").c_str()));
    // The system reports the current folder with links resolved, so the expected path must be made
    // canonical too.
    EXPECT_EQ(QDir::currentPath(), QDir(folder.File(QStringLiteral("新規"))).canonicalPath());
    QDir::setCurrent(before);
    EXPECT_FALSE(directory.SetCurrentDirectoryW(path("none").c_str()));
}

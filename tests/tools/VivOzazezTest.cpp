// The backup program run as the project window runs it, on a project copied from the
// template, while another connection keeps writing to the project's database.
#include "foundation/dao/ProjectPassword.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Statement.h"
#include "platform/vcl/NarrowText.h"
#include "tests/support/BackupUnderWay.h"
#include "tests/support/KilledWrite.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TemplateProject.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using testing_support::TempFolder;
using testing_support::TemplateProject;

constexpr int kRowsPerBatch = 10;
// Every fifth batch of the writer is rolled back: the copy must never hold one of its rows.
constexpr int kRolledBackEvery = 5;

AnsiString Key() { return ToNarrowString(Tavrel::GetProjectDBPassword()); }

int RunBackup(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels); // its reason for a failure shows in the log
    process.start(QStringLiteral(VIVOZAZEZ_PATH), arguments);
    if (!process.waitForFinished(120000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

std::vector<std::vector<long long>> Ints(sqlite3* db, const char* sql)
{
    std::vector<std::vector<long long>> rows;
    const dao::StatementPtr st = dao::PrepareSingle(db, QString::fromUtf8(sql));
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        std::vector<long long> row;
        for (int c = 0; c < sqlite3_column_count(st.get()); ++c)
            row.push_back(sqlite3_column_int64(st.get(), c));
        rows.push_back(row);
    }
    return rows;
}

QString Text(sqlite3* db, const char* sql)
{
    const dao::StatementPtr st = dao::PrepareSingle(db, QString::fromUtf8(sql));
    return sqlite3_step(st.get()) == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)))
                                                : QString();
}

// Writes batches of rows, each in its own transaction, until told to stop.
class Writer {
public:
    explicit Writer(const QString& path) : db_(dao::OpenConnection(path, false, Key())) {}

    void Start()
    {
        thread_ = std::thread([this] {
            for (int batch = 0; !stop_; ++batch) {
                try {
                    dao::RunOwn(db_.get(), "BEGIN IMMEDIATE");
                    for (int i = 0; i < kRowsPerBatch; ++i) {
                        const QString sql = QStringLiteral("INSERT INTO backup_probe(batch, filler) VALUES(%1, randomblob(500))").arg(batch);
                        dao::RunOwn(db_.get(), sql.toUtf8().constData());
                    }
                    dao::RunOwn(db_.get(), batch % kRolledBackEvery == kRolledBackEvery - 1 ? "ROLLBACK" : "COMMIT");
                    ++batches_;
                    // A program at work: busy, but not writing without a pause.
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                } catch (const std::exception&) {
                    ++failures_;
                    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
                }
            }
        });
    }
    void Stop()
    {
        stop_ = true;
        thread_.join();
    }
    sqlite3* Db() const { return db_.get(); }
    int Failures() const { return failures_; }
    int Batches() const { return batches_; }

private:
    dao::ConnectionPtr db_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> failures_{0};
    std::atomic<int> batches_{0};
};

TEST(VivOzazez, CopiesTheProjectConsistentlyWhileAnotherConnectionWrites)
{
    const TemplateProject project;
    ASSERT_TRUE(project.IsOpen());
    const QDir folder(project.Folder());
    ASSERT_TRUE(folder.mkpath(QStringLiteral("IMAGE/sub")));
    {
        QFile photo(folder.filePath(QStringLiteral("IMAGE/sub/写真.jpg")));
        ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
        photo.write("photo bytes");
    }
    // The running program's lock file beside its database.
    {
        QFile lock(folder.filePath(QStringLiteral("tvpro.ldb")));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    }

    Writer writer(project.DataBasePath());
    // Enough pages that the copy takes many steps.
    dao::RunOwn(writer.Db(), "CREATE TABLE backup_probe(batch INTEGER, filler BLOB)");
    dao::RunOwn(writer.Db(), "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
                             "INSERT INTO backup_probe(batch, filler) SELECT -1, randomblob(1000) FROM n");

    const TempFolder backups;
    const QString target = backups.File(QStringLiteral("20261213113000_ORG"));
    writer.Start();
    const int exitCode = RunBackup({project.Folder(), target});
    const int batchesDuringCopy = writer.Batches();
    writer.Stop();

    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(writer.Failures(), 0);
    EXPECT_GT(batchesDuringCopy, 0);

    EXPECT_TRUE(QFileInfo::exists(QDir(target).filePath(QStringLiteral("IMAGE/sub/写真.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(target).filePath(QStringLiteral("tvpro.ldb"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(target).filePath(QStringLiteral("tvpro.mdb-journal"))));

    const QString copy = QDir(target).filePath(QStringLiteral("tvpro.mdb"));
    EXPECT_ANY_THROW(dao::OpenConnection(copy, true, std::nullopt)); // never in the clear
    const dao::ConnectionPtr db = dao::OpenConnection(copy, true, Key());
    EXPECT_EQ(Text(db.get(), "PRAGMA integrity_check"), QStringLiteral("ok"));
    // The template's own tables came along.
    EXPECT_GT(Ints(db.get(), "SELECT count(*) FROM sqlite_master WHERE type = 'table'").at(0).at(0), 1);

    const auto batches = Ints(db.get(), "SELECT batch, count(*) FROM backup_probe GROUP BY batch ORDER BY batch");
    ASSERT_FALSE(batches.empty());
    EXPECT_EQ(batches.front(), (std::vector<long long>{-1, 2000}));
    long long expected = 0;
    for (size_t i = 1; i < batches.size(); ++i) {
        if (expected % kRolledBackEvery == kRolledBackEvery - 1)
            ++expected;
        // Committed batches in order, each whole, none rolled back, none missing in between.
        EXPECT_EQ(batches[i], (std::vector<long long>{expected, kRowsPerBatch}));
        ++expected;
    }
}

TEST(VivOzazez, AfterAKillInsideAWriteItCopiesWhatWasCommittedAndNoneOfWhatKilledWorkLeft)
{
    const TemplateProject project;
    ASSERT_TRUE(project.IsOpen());
    {
        const dao::ConnectionPtr db = dao::OpenConnection(project.DataBasePath(), false, Key());
        dao::RunOwn(db.get(), "CREATE TABLE backup_probe(batch INTEGER, filler BLOB)");
        dao::RunOwn(db.get(), "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
                              "INSERT INTO backup_probe(batch, filler) SELECT 1, randomblob(500) FROM n");
    }
    // A write killed before its commit, its changed pages already in the file: a hot journal.
    ASSERT_TRUE(testing_support::KillInsideAWrite(project.DataBasePath(), Key(),
                                                  "UPDATE backup_probe SET batch = 2, filler = randomblob(500)"));
    // What a killed compaction leaves, named as this version and an earlier one name them: its
    // new file and that file's journal; beside them a file of the user's.
    const QDir folder(project.Folder());
    for (const QString& name : {QStringLiteral("tvpro.mdb.tavrel-new-a1B2c3"), QStringLiteral("tvpro.mdb.tavrel-new-a1B2c3-journal"),
                                QStringLiteral("tvpro.mdb.x9Y8z7"), QStringLiteral("tvpro.mdb.x9Y8z7-journal"),
                                QStringLiteral("tvpro.mdb.backup")}) {
        QFile left(folder.filePath(name));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write(QByteArray(4096, 'x'));
    }

    const TempFolder backups;
    const QString target = backups.File(QStringLiteral("20261213113000_ORG"));
    ASSERT_EQ(RunBackup({project.Folder(), target}), 0);
    EXPECT_EQ(QDir(target).entryList({QStringLiteral("tvpro.mdb*")}, QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("tvpro.mdb"), QStringLiteral("tvpro.mdb.backup")}));
    const dao::ConnectionPtr db = dao::OpenConnection(QDir(target).filePath(QStringLiteral("tvpro.mdb")), true, Key());
    EXPECT_EQ(Text(db.get(), "PRAGMA integrity_check"), QStringLiteral("ok"));
    EXPECT_EQ(Ints(db.get(), "SELECT batch, count(*) FROM backup_probe GROUP BY batch"),
              (std::vector<std::vector<long long>>{{1, 2000}}));
}

// What a person can put in a project folder: links (to a folder, to a file outside, to
// nothing), copied as links; and the backup folder itself, whose backup under way is left out
// with its lock file, so that the finished backup holds neither.
TEST(VivOzazez, CopiesLinksAsLinksAndLeavesOutItsOwnWorkInsideTheProject)
{
    const TemplateProject project;
    ASSERT_TRUE(project.IsOpen());
    const QDir folder(project.Folder());
    const TempFolder outside;
    {
        QFile file(outside.File(QStringLiteral("外.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("outside");
    }
    ASSERT_TRUE(folder.mkpath(QStringLiteral("IMAGE/000")));
    const struct {
        const char* name;
        QString link;
        QString pointsTo;
    } links[] = {
        {"to a folder of the project", QStringLiteral("IMAGE/写真"), QStringLiteral("000")},
        {"to a file outside", QStringLiteral("外のファイル"), outside.File(QStringLiteral("外.txt"))},
        {"to nothing", QStringLiteral("IMAGE/消えた"), QStringLiteral("/no/such/file")},
    };
    for (const auto& l : links)
        ASSERT_TRUE(QFile::link(l.pointsTo, folder.filePath(l.link))) << l.name;
    ASSERT_TRUE(folder.mkpath(QStringLiteral("bk")));
    const QString target = folder.filePath(QStringLiteral("bk/20261213113000_ORG"));

    ASSERT_EQ(RunBackup({project.Folder(), target}), 0);

    for (const auto& l : links) {
        SCOPED_TRACE(l.name);
        const QFileInfo copied(QDir(target).filePath(l.link));
        EXPECT_TRUE(copied.isSymLink());
        EXPECT_EQ(QString::fromStdString(std::filesystem::read_symlink(copied.filePath().toStdString()).string()), l.pointsTo);
    }
    EXPECT_EQ(QDir(QDir(target).filePath(QStringLiteral("bk"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{}) << "nothing of the backup under way";
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("bk"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("20261213113000_ORG")});
}

// The program stores a photo, then commits the row that names it, over and over while the
// backup runs: every row in the backup's database finds its photo in the backup.
TEST(VivOzazez, RowsStoredWhileItCopiesHaveTheirPhotosInTheBackup)
{
    const TemplateProject project;
    ASSERT_TRUE(project.IsOpen());
    const QDir folder(project.Folder());
    ASSERT_TRUE(folder.mkpath(QStringLiteral("IMAGE/000")));
    const dao::ConnectionPtr writer = dao::OpenConnection(project.DataBasePath(), false, Key());
    dao::RunOwn(writer.get(), "CREATE TABLE photo_probe(name TEXT)");
    // Enough pages that the database's copy takes many steps.
    dao::RunOwn(writer.get(), "CREATE TABLE backup_probe(filler BLOB)");
    dao::RunOwn(writer.get(), "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
                              "INSERT INTO backup_probe(filler) SELECT randomblob(1000) FROM n");
    std::atomic<bool> stop{false};
    std::atomic<int> stored{0};
    std::thread program([&] {
        for (int i = 0; !stop; ++i) {
            const QString name = QStringLiteral("p%1.jpg").arg(i);
            QFile photo(folder.filePath(QStringLiteral("IMAGE/000/") + name));
            if (!photo.open(QIODevice::WriteOnly) || photo.write("photo") != 5)
                break;
            photo.close();
            try {
                dao::RunOwn(writer.get(), QStringLiteral("INSERT INTO photo_probe(name) VALUES('%1')").arg(name).toUtf8().constData());
                ++stored;
            } catch (const std::exception&) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const TempFolder backups;
    const QString target = backups.File(QStringLiteral("20261213113000_ORG"));
    const int exitCode = RunBackup({project.Folder(), target});
    stop = true;
    program.join();
    ASSERT_EQ(exitCode, 0);
    EXPECT_GT(stored.load(), 0);
    const dao::ConnectionPtr db = dao::OpenConnection(QDir(target).filePath(QStringLiteral("tvpro.mdb")), true, Key());
    const dao::StatementPtr st = dao::PrepareSingle(db.get(), QStringLiteral("SELECT name FROM photo_probe"));
    int rows = 0;
    int missing = 0;
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        ++rows;
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
        if (!QFileInfo::exists(QDir(target).filePath(QStringLiteral("IMAGE/000/") + name)))
            ++missing;
    }
    EXPECT_GT(rows, 0);
    EXPECT_EQ(missing, 0) << "of " << rows << " rows";
}

// A file of the project that the program removes (or renames) while the backup runs is passed
// over, and the backup is whole without it; a file that is there and cannot be read fails
// the backup, as ever.
TEST(VivOzazez, AFileGoneWhileItCopiesIsPassedOverAndOneThatCannotBeReadFailsIt)
{
    for (const bool gone : {true, false}) {
        SCOPED_TRACE(gone ? "removed while the backup runs" : "there and unreadable");
        const TemplateProject project;
        ASSERT_TRUE(project.IsOpen());
        const QDir folder(project.Folder());
        ASSERT_TRUE(folder.mkpath(QStringLiteral("IMAGE/000")));
        const QString photos = folder.filePath(QStringLiteral("IMAGE/000"));
        const QString going = folder.filePath(QStringLiteral("IMAGE/000/z.jpg"));
        {
            QFile photo(going);
            ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
            photo.write("photo");
        }
        // A socket cannot be opened for reading, by anyone.
        int listening = -1;
        if (!gone) {
            listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("IMAGE/000/s.jpg")));
            ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof(address.sun_path));
            std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
            ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        }
        const TempFolder backups;
        const QString target = backups.File(QStringLiteral("20261213113000_ORG"));
        int exitCode = -1;
        {
            // The backup has listed the photo folder, with the last photo in it, and waits
            // before its first file while the program removes that photo.
            testing_support::BackupUnderWay backup(project.Folder(), photos, target);
            ASSERT_TRUE(backup.Started());
            if (gone) {
                ASSERT_TRUE(QFile::remove(going));
            }
            exitCode = backup.Finish();
        }
        if (listening >= 0)
            ::close(listening);
        if (gone) {
            ASSERT_EQ(exitCode, 0);
            const QStringList copied =
                QDir(QDir(target).filePath(QStringLiteral("IMAGE/000"))).entryList(QDir::Files | QDir::System);
            EXPECT_FALSE(copied.contains(QStringLiteral("z.jpg"))) << copied.join(u' ').toStdString();
            const dao::ConnectionPtr db = dao::OpenConnection(QDir(target).filePath(QStringLiteral("tvpro.mdb")), true, Key());
            EXPECT_EQ(Text(db.get(), "PRAGMA integrity_check"), QStringLiteral("ok"));
        } else {
            EXPECT_NE(exitCode, 0);
            EXPECT_FALSE(QFileInfo::exists(target));
        }
    }
}

TEST(VivOzazez, FailsWithoutCopyWhenTheProjectCannotBeRead)
{
    const TempFolder folder;
    const QString emptyProject = folder.File(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(emptyProject));
    const struct {
        const char* name;
        QStringList arguments;
    } cases[] = {
        {"missing project folder", {folder.File(QStringLiteral("none")), folder.File(QStringLiteral("t1"))}},
        {"project without its database", {emptyProject, folder.File(QStringLiteral("t2"))}},
        {"one argument", {emptyProject}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(RunBackup(c.arguments), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(folder.File(QStringLiteral("t2/tvpro.mdb"))));
}

} // namespace

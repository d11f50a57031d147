// The project window's backup of a generated project (--rows N stock rows, 100,000 unless
// given, ten movement rows each): the folder copied with the database taken by the engine's
// online backup, and the settings section written beside it, against the bare engine's
// online backup of the same file in one step. Goal: at most 1.5 x the bare figure.
#include "app/ItemBackup.h"
#include "bench/BenchTiming.h"
#include "bench/GeneratedProject.h"
#include "foundation/ProcessMemory.h"
#include "foundation/dao/ProjectPassword.h"
#include "model/RegistryKeys.h"
#include "platform/registry/RegistryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

void RemoveTarget(const QString& target)
{
    QDir(target).removeRecursively();
    QFile::remove(target);
}

void OurBackup(const QString& symbol, const QString& folder, const QString& target)
{
    UnicodeString reason;
    if (!Tavrel::ItemBackup(symbol, folder, target, &reason)) {
        std::fprintf(stderr, "bench stopped: the backup failed: %s\n", reason.toStdString().c_str());
        std::exit(1);
    }
}

// The engine alone: both files keyed, every page in one step.
void BareBackup(const QString& source, const QString& target)
{
    sqlite3* from = bench::OpenBare(source, SQLITE_OPEN_READONLY);
    sqlite3* to = bench::OpenBare(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    const bool done = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    const bool finished = sqlite3_backup_finish(backup) == SQLITE_OK;
    sqlite3_close(to);
    sqlite3_close(from);
    bench::Require(done && finished, "the bare online backup");
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    // Settings and temporary files of the run stay inside its own folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    Tavrel::KeepHeapTop(); // as the program does
    QCoreApplication app(argc, argv);
    const int items = bench::RowsOption(argc, argv, 100000);

    std::printf("generating %d stock rows and %d movement rows...\n", items, items * 10);
    bench::BenchProject project(root.path(), items);
    bench::Require(project.Ok(), "the bench project's open");
    const QString symbol = QStringLiteral("BENCH%1").arg(items);
    const QString key = QString::fromUtf16(INI_ITEMS_ROOT) + u'\\' + symbol;
    registry::CurrentStore().WriteValue(key, u"NAME", registry::RegValue::String(QStringLiteral("ベンチ")));
    registry::CurrentStore().WriteValue(key + QStringLiteral("\\Print"), u"FONT", registry::RegValue::String(QStringLiteral("ＭＳ ゴシック")));
    const QString folder = QFileInfo(project.Path()).absolutePath();
    ::sync(); // the generated file reaches the disk before anything is timed

    const QString ours = root.path() + QStringLiteral("/backup ours");
    const QString bare = root.path() + QStringLiteral("/backup bare.mdb");
    // Each side copies into a target that does not exist yet, as a new backup does.
    const double oursMs = bench::MedianMs(5, [&] { OurBackup(symbol, folder, ours); }, [&] { RemoveTarget(ours); });
    const double bareMs = bench::MedianMs(5, [&] { BareBackup(project.Path(), bare); }, [&] { RemoveTarget(bare); });

    std::printf("(the database is %.0f MB)\n", static_cast<double>(QFileInfo(project.Path()).size()) / (1024.0 * 1024.0));
    const std::string what = "ItemBackup, " + std::to_string(items) + " rows";
    bench::Report(what.c_str(), oursMs, bareMs, "bare online backup");
    std::printf("goal <= 1.5x: %s\n", oursMs <= 1.5 * bareMs ? "met" : "NOT met");
    return 0;
}

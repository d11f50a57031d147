// Start-up: the time from starting the program to its project window shown, and the
// resident memory once every start-up form exists, beside a bare Qt program that shows one
// empty window. Both run with TAVREL_QUIT_WHEN_SHOWN: they print "shown" at their first paint,
// where the clock stops, then "VmRSS: <n> kB" (the program once it has made the forms it makes
// after its first window) and end. A fresh settings, runtime and home folder of the bench's own,
// so that no project, lock or window place of the user's weighs in; the runtime folder in
// memory, as a desktop has it.
//
// Unless QT_QPA_PLATFORM names one platform, both are timed twice: on Qt's offscreen platform,
// and on an X server of the bench's own (Xvfb, when installed), which is what a person's
// desktop gives: there both programs connect to the server and the program's start meets
// what a desktop brings in (its OpenGL driver, say), which the offscreen platform never loads.
#include "bench/BenchTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct Start {
    double Ms = 0;
    long KiB = 0;
};

std::optional<Start> RunOnce(const QString& program, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    std::optional<Start> start;
    double shownMs = -1;
    while (!start && process.waitForReadyRead(10000)) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine();
            long kib = 0;
            if (shownMs < 0 && line.startsWith("shown"))
                shownMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            else if (shownMs >= 0 && std::sscanf(line.constData(), "VmRSS: %ld kB", &kib) == 1) {
                start = Start{shownMs, kib};
                break;
            }
        }
    }
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (!start)
        std::fprintf(stderr, "%s ended without showing its window: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
    return start;
}

// Times both programs on the platform `environment` names and prints the two lines.
bool Compare(const QString& platform, const QProcessEnvironment& environment)
{
    std::printf("(platform %s)\n", qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"))));
    const QString ours = QStringLiteral(TAVREL_PROGRAM);
    const QString bare = QStringLiteral(BARE_WINDOW_PROGRAM);
    // A first run of each, printed, then the two take turns, so that a busy machine weighs on
    // both alike.
    const std::optional<Start> firstOurs = RunOnce(ours, environment);
    const std::optional<Start> firstBare = RunOnce(bare, environment);
    if (!firstOurs || !firstBare)
        return false;
    std::vector<double> oursMs, bareMs, oursKiB, bareKiB;
    for (int run = 0; run < bench::kRuns; ++run) {
        const std::optional<Start> a = RunOnce(ours, environment);
        const std::optional<Start> b = RunOnce(bare, environment);
        if (!a || !b)
            return false;
        oursMs.push_back(a->Ms);
        oursKiB.push_back(static_cast<double>(a->KiB));
        bareMs.push_back(b->Ms);
        bareKiB.push_back(static_cast<double>(b->KiB));
    }
    const double timeOurs = bench::Median(oursMs);
    const double timeBare = bench::Median(bareMs);
    const double memOurs = bench::Median(oursKiB) / 1024;
    const double memBare = bench::Median(bareKiB) / 1024;
    // 100 ms on a quiet machine; on a busy one the bare window in the same run is the measure.
    const double ratio = timeOurs / timeBare;
    const QByteArray startLine = ("start to project window, " + platform).toUtf8();
    const QByteArray memoryLine = ("resident memory, " + platform).toUtf8();
    std::printf("%-40s ours %8.1f ms (first %8.1f)   bare window %8.1f ms (first %8.1f)   ratio %5.2f | goal <= 2x "
                "the bare window: %s; <= 100 ms: %s\n",
                startLine.constData(), timeOurs, firstOurs->Ms, timeBare, firstBare->Ms, ratio,
                ratio <= 2 ? "met" : "NOT met", timeOurs <= 100 ? "met" : "NOT met");
    std::printf("%-40s ours %8.1f MB (first %8.1f)   bare window %8.1f MB   ratio %5.2f | goal <= 60 MB resident: %s\n",
                memoryLine.constData(), memOurs, static_cast<double>(firstOurs->KiB) / 1024, memBare,
                memOurs / memBare, memOurs <= 60 ? "met" : "NOT met");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    for (const char* sub : {"config", "home"})
        QDir(folder.path()).mkdir(QString::fromLatin1(sub));
    // A desktop's runtime folder (systemd's /run/user/<uid>) lives in memory, where the
    // program's single-instance lock is written without waiting for a disk; /dev/shm stands
    // in for it where there is one. QTemporaryDir makes it readable by its owner alone.
    const QString memory = QStringLiteral("/dev/shm");
    const QTemporaryDir runtime(QFileInfo(memory).isDir() && QFileInfo(memory).isWritable()
                                    ? memory + QStringLiteral("/tavrel-bench-runtime-XXXXXX")
                                    : folder.filePath(QStringLiteral("runtime-XXXXXX")));
    if (!runtime.isValid())
        return 1;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("HOME"), folder.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("TAVREL_QUIT_WHEN_SHOWN"), QStringLiteral("1"));

    if (environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        return Compare(environment.value(QStringLiteral("QT_QPA_PLATFORM")), environment) ? 0 : 1;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!Compare(QStringLiteral("offscreen"), environment))
        return 1;

    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (server.isEmpty()) {
        std::printf("(no X server: Xvfb is not installed)\n");
        return 0;
    }
    // The server picks a free display and writes its number; it ends with the bench.
    QProcess xvfb;
    xvfb.start(server, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1280x1024x24")});
    while (!xvfb.canReadLine() && xvfb.waitForReadyRead(10000)) {
    }
    if (!xvfb.canReadLine()) {
        std::fprintf(stderr, "Xvfb did not start: %s\n", xvfb.readAllStandardError().constData());
        return 1;
    }
    const QByteArray display = xvfb.readLine().trimmed();
    environment.insert(QStringLiteral("DISPLAY"), u':' + QString::fromLatin1(display));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const bool timed = Compare(QStringLiteral("X server"), environment);
    xvfb.terminate();
    xvfb.waitForFinished();
    return timed ? 0 : 1;
}

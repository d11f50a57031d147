/*
 * Gathers facts about the running system from Qt and the kernel's /proc files, and words the
 * program's version for display. The functions keep no state between calls, so each reading is
 * fresh. Starting the keyboard first takes a new process listing, and searches for the program
 * only when no running process bears its name.
 */
#include "model/SystemInfo.h"

#include "foundation/nsLib.h"
#include "platform/shell/ProgramStart.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <filesystem>

namespace Tavrel {

namespace {
// Both the command name sought among the processes and the executable searched for, so one value
// must fit both.
constexpr QStringView kKeyboard = u"onboard";
}

UnicodeString GetOSInfString()
{
    // No service pack here: two blanks stand between the name and the parenthesis.
    return QSysInfo::prettyProductName() + QStringLiteral("  (Build:") + QSysInfo::kernelVersion() + u')';
}

UnicodeString GetFileVer()
{
    return FileVersionText(QStringLiteral(TAVREL_FILE_VERSION));
}

UnicodeString FileVersionText(QStringView fileVersion)
{
    const qsizetype dot = fileVersion.lastIndexOf(u'.');
    // Text is needed on both sides of the dot: "5", ".5" and "5." all fall back.
    if (dot <= 0 || dot + 1 >= fileVersion.size())
        return QStringLiteral("Version 1.0");
    return QStringLiteral("Version ") + fileVersion.left(dot).toString() + QStringLiteral(" Build(") +
           fileVersion.mid(dot + 1).toString() + u')';
}

void GetProcess(std::vector<typProcess>& list)
{
    list.clear();
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool number = false;
        // Process directories are named by number; others, such as "sys", fail the conversion.
        pid.toInt(&number);
        if (!number)
            continue;
        QFile comm(QStringLiteral("/proc/") + pid + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly))
            continue; // ended meanwhile
        typProcess process;
        process.ProcName = QString::fromUtf8(comm.readAll()).trimmed();
        // With the error code given, an unreadable link does not throw: the process is still
        // listed, its path empty.
        std::error_code error;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/" + pid.toStdString() + "/exe", error);
        if (!error)
            process.ProcPath = QString::fromStdString(exe.string());
        list.push_back(process);
    }
}

bool dispScreenKeyboard(QWidget* owner)
{
    std::vector<typProcess> processes;
    GetProcess(processes);
    for (const typProcess& process : processes)
        if (process.ProcName.compare(kKeyboard, Qt::CaseInsensitive) == 0)
            return true;
    const QString program = QStandardPaths::findExecutable(kKeyboard.toString());
    if (program.isEmpty())
        nsLib::InfMsgBox(owner, u"スクリーンキーボード（onboard）がインストールされていません。");
    else if (!shell::StartProgram({program, {}, false}))
        nsLib::InfMsgBox(owner, u"スクリーンキーボード（onboard）を起動できませんでした。");
    return true;
}

} // namespace Tavrel

namespace Tavrel {

std::optional<int> GetMemoryLoad(const QString& meminfoFile)
{
    QFile file(meminfoFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    double total = 0;
    // Below zero means not found, since 0 is a possible reading.
    double available = -1;
    // The kernel's files report no size: read to the end, not up to a size.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "MemTotal:")
            total = parts[1].toDouble();
        else if (parts[0] == "MemAvailable:")
            available = parts[1].toDouble();
    }
    if (total <= 0 || available < 0 || available > total)
        return std::nullopt;
    // Adding 0.5 rounds to the nearest percent: total 8000 and available 3000 give 62.5, returned
    // as 63.
    return static_cast<int>(100.0 * (1.0 - available / total) + 0.5);
}

} // namespace Tavrel

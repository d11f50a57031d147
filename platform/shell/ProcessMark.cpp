#include "platform/shell/ProcessMark.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QSysInfo>

namespace shell {

namespace {

QString FirstLineOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine()).trimmed();
}

QString BootId() { return FirstLineOf(QStringLiteral("/proc/sys/kernel/random/boot_id")); }

// The process's start time in clock ticks since boot: field 22 of its stat line, counted
// after the command name, which may itself hold blanks and parentheses.
QString StartTimeOf(qint64 pid)
{
    const QString stat = FirstLineOf(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype nameEnd = stat.lastIndexOf(u')');
    if (nameEnd < 0)
        return {};
    const QStringList fields = stat.mid(nameEnd + 1).split(u' ', Qt::SkipEmptyParts);
    // fields[0] is the state, field 3 of the line; the start time is field 22.
    constexpr qsizetype kStartTime = 22 - 3;
    return fields.size() > kStartTime ? fields[kStartTime] : QString();
}

QString Host() { return QSysInfo::machineHostName(); }

} // namespace

QString ThisProcessMark() { return MarkOfProcess(QCoreApplication::applicationPid()); }

QString MarkOfProcess(qint64 pid)
{
    const QString started = StartTimeOf(pid);
    if (started.isEmpty())
        return {};
    return QStringList{Host(), QString::number(pid), BootId(), started}.join(u' ');
}

MarkedProcess StateOfMark(const QString& mark)
{
    if (mark == ThisProcessMark())
        return MarkedProcess::This;
    const QStringList parts = mark.split(u' ');
    if (parts.size() != 4)
        return MarkedProcess::Ended; // not a mark this program wrote
    if (parts[0] != Host())
        return MarkedProcess::Elsewhere;
    bool isNumber = false;
    const qint64 pid = parts[1].toLongLong(&isNumber);
    if (!isNumber || parts[2] != BootId())
        return MarkedProcess::Ended;
    const QString started = StartTimeOf(pid);
    return !started.isEmpty() && started == parts[3] ? MarkedProcess::Running : MarkedProcess::Ended;
}

} // namespace shell

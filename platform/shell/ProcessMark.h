#pragma once
// A running program's mark, left in settings that several programs share (another login of
// the same user, another host with the same home), so that a later program can tell one that
// still runs from one that ended without cleaning up.
#include <QString>

namespace shell {

// This process: its host, its process ID, the boot it runs in and its start time in that
// boot, as one line of text. A process ID alone is given again after the process ended or
// the machine restarted.
QString ThisProcessMark();
// The same of another process of this host; empty when no such process runs.
QString MarkOfProcess(qint64 pid);

enum class MarkedProcess {
    This,    // the mark of this process
    Running, // another process of this host, still running
    Ended,   // a process of this host that no longer runs (or of an earlier boot)
    Elsewhere, // a process of another host, which cannot be looked at from here
};
MarkedProcess StateOfMark(const QString& mark);

} // namespace shell

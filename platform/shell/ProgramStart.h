#pragma once
// Starting another program. Arguments always travel as a list, never as one command
// line through a shell, so blanks and quotes inside an argument arrive unchanged.
// The start goes through one replaceable function so that tests can record it.
#include <QString>
#include <QStringList>

#include <functional>

namespace shell {

struct StartRequest {
    QString program;     // a path, or a name looked up in PATH
    QStringList arguments;
    bool wait = false;   // true: return only when the program has ended
};

// Returns whether the program was started (and, when waiting, has ended).
using ProgramStarter = std::function<bool(const StartRequest& request)>;

// Starts through the current starter. A waiting start while another waiting start is
// still under way is refused (false): the events processed during the wait must not
// run a second command half-way through the first.
bool StartProgram(const StartRequest& request);

// True while a waiting start is under way.
bool IsWaitingForProgram();

// Installs a starter; an empty one restores the real one. Returns the previous one.
ProgramStarter SetProgramStarter(ProgramStarter starter);

// The real starter: QProcess, detached or waited for in slices of 100 ms while the
// application keeps painting and running its timers (user input waits for the end).
bool StartProgramWithQProcess(const StartRequest& request);

} // namespace shell

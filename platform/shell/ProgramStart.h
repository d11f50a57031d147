#pragma once
// Starting another program. Arguments always travel as a list, never as one command
// line through a shell, so blanks and quotes inside an argument arrive unchanged.
// The start goes through one replaceable function so that tests can record it.
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractButton;

namespace shell {

// Why a program did not start or, waited for, did not end well.
struct StartFailure {
    enum class Kind {
        None,       // started (and, when waited for, ended with exit code 0)
        NotStarted, // no program, or it could not be started
        Failed,     // it crashed or ended with another exit code
        Cancelled,  // the wait was cancelled and the program ended
    };
    Kind kind = Kind::None;
    QString reason; // the system's words, with the end of the program's error output
};

struct StartRequest {
    QString program;     // a path, or a name looked up in PATH
    QStringList arguments;
    bool wait = false;   // true: return only when the program has ended
    // When waiting: the button that cancels the wait and ends the program (none: no cancel).
    QAbstractButton* cancel = nullptr;
    // When set: filled with how the start or the wait ended.
    StartFailure* failure = nullptr;
};

// Returns whether the program was started and, when waiting, ended by itself with exit code 0.
using ProgramStarter = std::function<bool(const StartRequest& request)>;

// Starts through the current starter. A waiting start while another waiting start is
// still under way is refused (false): the events processed during the wait must not
// run a second command half-way through the first.
bool StartProgram(const StartRequest& request);

// True while a waiting start is under way.
bool IsWaitingForProgram();

// Installs a starter; an empty one restores the real one. Returns the previous one.
ProgramStarter SetProgramStarter(ProgramStarter starter);

// The real starter: QProcess, detached or waited for through vcl::Wait: the application keeps
// painting and running its timers, and the input given meanwhile is dropped.
bool StartProgramWithQProcess(const StartRequest& request);

} // namespace shell

#pragma once
// The wait for a started child program, for callers that need no window system: the
// application object puts the desktop's wait behind it (the windows taking no input but the
// cancel button); without one, the wait simply blocks until the child ends.
class QAbstractButton;
class QProcess;

namespace vcl {

// Answers false when the wait was cancelled (the child is then ended). A child still running
// after timeoutMs (negative: no limit) is left running, and the answer is true: the caller
// reads the child's state.
using ProcessWaiter = bool (*)(QProcess& process, QAbstractButton* cancel, int timeoutMs);

// Returns the previous waiter.
ProcessWaiter SetProcessWaiter(ProcessWaiter waiter);

[[nodiscard]] bool WaitForProcess(QProcess& process, QAbstractButton* cancel, int timeoutMs = -1);

} // namespace vcl

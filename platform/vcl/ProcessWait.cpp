#include "platform/vcl/ProcessWait.h"

#include <QProcess>
#include <utility>

namespace vcl {

namespace {

ProcessWaiter& Waiter()
{
    static ProcessWaiter waiter = nullptr;
    return waiter;
}

} // namespace

ProcessWaiter SetProcessWaiter(ProcessWaiter waiter)
{
    return std::exchange(Waiter(), waiter);
}

bool WaitForProcess(QProcess& process, QAbstractButton* cancel, int timeoutMs)
{
    if (Waiter())
        return Waiter()(process, cancel, timeoutMs);
    static_cast<void>(process.waitForFinished(timeoutMs)); // the state read by the caller tells the end
    return true;
}

} // namespace vcl

#include "platform/shell/ProgramStart.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <utility>

namespace shell {

namespace {

ProgramStarter& CurrentStarter()
{
    static ProgramStarter starter;
    return starter;
}

bool waiting = false;

// Clears the waiting mark however the wait ends.
class WaitingMark {
public:
    WaitingMark() { waiting = true; }
    ~WaitingMark() { waiting = false; }
    WaitingMark(const WaitingMark&) = delete;
    WaitingMark& operator=(const WaitingMark&) = delete;
};

} // namespace

bool StartProgramWithQProcess(const StartRequest& request)
{
    if (request.program.isEmpty())
        return false;
    if (!request.wait)
        return QProcess::startDetached(request.program, request.arguments);

    QProcess process;
    // Our own output channels: a child that writes much never blocks on a full pipe.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(request.program, request.arguments, QIODevice::ReadWrite);
    if (!process.waitForStarted())
        return false;
    process.closeWriteChannel();
    while (process.state() != QProcess::NotRunning) {
        if (process.waitForFinished(100))
            break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

bool StartProgram(const StartRequest& request)
{
    const ProgramStarter starter = CurrentStarter() ? CurrentStarter() : StartProgramWithQProcess;
    if (!request.wait)
        return starter(request);
    if (waiting)
        return false;
    const WaitingMark mark;
    return starter(request);
}

bool IsWaitingForProgram()
{
    return waiting;
}

ProgramStarter SetProgramStarter(ProgramStarter starter)
{
    return std::exchange(CurrentStarter(), std::move(starter));
}

} // namespace shell

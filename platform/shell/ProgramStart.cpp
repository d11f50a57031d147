#include "platform/shell/ProgramStart.h"

#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/ProcessWait.h"

#include <QProcess>
#include <utility>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// The end of a child's error output kept to name its failure.
constexpr qsizetype kKeptErrorBytes = 4000;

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
    using Kind = StartFailure::Kind;
    const auto fail = [&request](Kind kind, const QString& why) {
        if (request.failure)
            *request.failure = {kind, why};
        return false;
    };
    if (request.program.isEmpty())
        return fail(Kind::NotStarted, u"起動するプログラムがありません。"_s);
    if (!request.wait)
        return QProcess::startDetached(request.program, request.arguments);

    QProcess process;
    // The output goes to ours; the error output is read as it comes (the loop runs meanwhile,
    // so a child that writes much never blocks on a full pipe) and its end names a failure.
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    QByteArray errors;
    vcl::ConnectHandler(&process, &QProcess::readyReadStandardError, &process, [&process, &errors] {
        errors += process.readAllStandardError();
        if (errors.size() > kKeptErrorBytes)
            errors.remove(0, errors.size() - kKeptErrorBytes);
    });
    process.start(request.program, request.arguments, QIODevice::ReadWrite);
    if (!process.waitForStarted())
        return fail(Kind::NotStarted, u"[%1]を起動できません: %2"_s.arg(request.program, process.errorString()));
    process.closeWriteChannel();
    if (!vcl::WaitForProcess(process, request.cancel))
        return fail(Kind::Cancelled, u"[%1]を中止しました。"_s.arg(request.program));
    errors += process.readAllStandardError();
    const QString said = QString::fromLocal8Bit(errors).trimmed();
    if (process.exitStatus() != QProcess::NormalExit)
        return fail(Kind::Failed, u"[%1]が異常終了しました。%2"_s.arg(request.program, said));
    if (process.exitCode() != 0)
        return fail(Kind::Failed, u"[%1]が終了コード%2で終了しました。%3"_s.arg(request.program).arg(process.exitCode()).arg(said));
    if (request.failure)
        *request.failure = {};
    return true;
}

bool StartProgram(const StartRequest& request)
{
    const ProgramStarter starter = CurrentStarter() ? CurrentStarter() : StartProgramWithQProcess;
    if (!request.wait)
        return starter(request);
    if (waiting) {
        if (request.failure)
            *request.failure = {StartFailure::Kind::NotStarted, u"別のプログラムの終了を待っています。"_s};
        return false;
    }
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

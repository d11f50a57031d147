#include "platform/shell/OpenUrl.h"

#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/ProcessWait.h"

#include <QProcess>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

UrlOpener& CurrentOpener()
{
    static UrlOpener opener;
    return opener;
}

// xdg-open ends with its answer once the desktop's program has the address, but where it runs
// a browser itself it ends only with that browser: its answer is awaited this long, after
// which the browser it runs is taken to show the page.
constexpr int kDesktopAnswerMs = 5000;
// The end of xdg-open's error output kept to name its failure.
constexpr qsizetype kKeptAnswerBytes = 2000;

// Opens through xdg-open and reports its failure (its own words) rather than taking a start
// for an opening: with no program for the address it ends at once with an error.
bool OpenWithDesktop(const QUrl& url)
{
    // Freed when it ends, which may be long after the wait when it runs the browser itself.
    auto* const process = new QProcess;
    vcl::ConnectHandler(process, &QProcess::finished, process, [process] { process->deleteLater(); });
    auto said = std::make_shared<QByteArray>();
    vcl::ConnectHandler(process, &QProcess::readyReadStandardError, process, [process, said] {
        *said += process->readAllStandardError();
        if (said->size() > kKeptAnswerBytes)
            said->remove(0, said->size() - kKeptAnswerBytes);
    });
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(u"xdg-open"_s, {url.toString(QUrl::FullyEncoded)});
    if (!process->waitForStarted()) {
        vcl::ReportFailure(u"xdg-open could not be started: %1"_s.arg(process->errorString()));
        delete process;
        return false;
    }
    static_cast<void>(vcl::WaitForProcess(*process, nullptr, kDesktopAnswerMs)); // nothing cancels it
    if (process->state() != QProcess::NotRunning)
        return true;
    *said += process->readAllStandardError();
    if (process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0)
        return true;
    vcl::ReportFailure(u"xdg-open ended with exit code %1: %2"_s.arg(process->exitCode()).arg(QString::fromLocal8Bit(*said).trimmed()));
    return false;
}

} // namespace

bool OpenUrl(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    if (const UrlOpener opener = CurrentOpener(); opener)
        return opener(url);
    return OpenWithDesktop(url);
}

bool OpenUrlOrTell(QWidget* owner, const QUrl& url, const QString& caption)
{
    const vcl::FailureWatch watch;
    if (OpenUrl(url))
        return true;
    // A folder or file by its path, as the person knows it; anything else by its address.
    const QString named = url.isLocalFile() ? url.toLocalFile() : url.toString();
    vcl::MessageBoxRequest box;
    box.owner = owner;
    box.caption = caption;
    box.text = vcl::Format(u"[%s]のオープンに失敗しました。", named);
    box.flags = vcl::MB_OK | vcl::MB_ICONHAND;
    box.details = watch.Reason();
    vcl::ShowMessageBox(box);
    return false;
}

UrlOpener SetUrlOpener(UrlOpener opener)
{
    return std::exchange(CurrentOpener(), std::move(opener));
}

} // namespace shell

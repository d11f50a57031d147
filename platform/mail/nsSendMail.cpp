/*
 * Hands a message either to sendmail, as a complete message on its standard input, or to the
 * desktop's compose window, as a mailto address. Direct sending falls back to the window only when
 * no sendmail is found; a failed hand-over answers false and opens nothing. The hand-over blocks
 * the caller until sendmail ends or its time runs out.
 */
#include "platform/mail/nsSendMail.h"

#include "platform/shell/ProgramStart.h"

#include <QProcess>
#include <QStandardPaths>

namespace mail {

QString FindSendmail()
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("sendmail"));
    if (!onPath.isEmpty())
        return onPath;
    return QStandardPaths::findExecutable(QStringLiteral("sendmail"),
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/lib")});
}

namespace {

bool OpenComposeWindow(const TMailData& mail)
{
    return shell::StartProgram({QStringLiteral("xdg-email"), {MailtoUrl(mail)}, false});
}

bool HandToSendmail(const QString& sendmail, const TMailData& mail)
{
    QProcess process;
    process.start(sendmail, {QStringLiteral("-t"), QStringLiteral("-oi")});
    if (!process.waitForStarted())
        return false;
    process.write(SendmailMessage(mail));
    // sendmail reads to the end of its input; left open, it would wait for more until the timeout
    // below.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Reaps the killed process before QProcess is destroyed.
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

} // namespace mail

bool nsSendMail(const TMailData& mail)
{
    if (mail.ToAddress.empty())
        return false;
    if (mail.SendMode == 0) {
        const QString sendmail = mail::FindSendmail();
        if (!sendmail.isEmpty())
            return mail::HandToSendmail(sendmail, mail);
    }
    return mail::OpenComposeWindow(mail);
}

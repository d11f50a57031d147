/*
 * Packs the four texts unchanged into one mail record and hands it to the platform mailer, whose
 * result it returns.
 */
#include "model/SendMail.h"

#include "platform/mail/nsSendMail.h"

namespace Tavrel {

bool SendMail(const AnsiString& toAddress, const AnsiString& toName, const AnsiString& subject,
              const AnsiString& body)
{
    TMailData mail;
    mail.ToAddress = toAddress;
    mail.ToName = toName;
    mail.Subject = subject;
    mail.Body = body;
    mail.SendMode = 1;
    return nsSendMail(mail);
}

} // namespace Tavrel

#pragma once
// Mail through the user's own mail program: the compose window of the desktop's mail
// client ("xdg-email" with one mailto address), or a direct hand-over to the machine's
// "sendmail" when there is one. Texts arrive in CP932 and leave as UTF-8.
#include "platform/vcl/UnicodeString.h"

#include <cstdint>

struct TMailData {
    AnsiString ToName;
    AnsiString ToAddress; // required
    AnsiString CcName;
    AnsiString CcAddress; // empty for none
    AnsiString BccName;
    AnsiString BccAddress; // empty for none
    AnsiString SenderName;
    AnsiString SenderAddress;
    AnsiString Subject;
    AnsiString Body;
    std::uint8_t SendMode = 1; // 0 send directly, 1 open the compose window
};

// True when the message was handed over: the compose window was started, or sendmail took
// the message. False at once, starting nothing, without a recipient address.
bool nsSendMail(const TMailData& mail);

namespace mail {

// The one mailto address of the compose window: every part percent-encoded, so that no
// text can become an option, a header or a further field. Names are not part of it.
QString MailtoUrl(const TMailData& mail);

// The message handed to "sendmail -t -oi": headers with RFC 2047 words and no line break
// inside a header, then the body as UTF-8 in base64.
QByteArray SendmailMessage(const TMailData& mail);

// The sendmail program of the machine (PATH, then /usr/sbin and /usr/lib), or empty.
QString FindSendmail();

} // namespace mail

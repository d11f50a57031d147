#pragma once
// A mail to one recipient, opened in the user's mail program for the user to send.
#include "platform/vcl/UnicodeString.h"

namespace Tavrel {

// Texts in CP932; no sender, compose window. True when the mail program was started.
[[nodiscard]] bool SendMail(const AnsiString& toAddress, const AnsiString& toName, const AnsiString& subject,
              const AnsiString& body);

} // namespace Tavrel

#pragma once
// The support request to the maker: a new message in the user's mail program with a form
// for the contact data, the system's description and the run log of this opening.
#include "platform/mail/nsSendMail.h"
#include "platform/vcl/UnicodeString.h"

class QWidget;

namespace Tavrel {

// The longest argument the system hands to a program, in bytes: the compose window gets
// the whole message as one address argument.
inline constexpr qsizetype kMailArgumentMax = 128 * 1024 - 1;

// The message with the run log below the "VER:" line; a run log too long for one argument
// is cut to its newest whole lines after a line saying so.
TMailData SupportMailData(const UnicodeString& runLog);

// Prepares the message with the run log of LogTempFile (none when it cannot be read); a
// warning box when the mail program did not take it.
void SendSupportMail(QWidget* owner);

} // namespace Tavrel

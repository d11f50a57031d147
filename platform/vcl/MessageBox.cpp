/*
 * Passes each box request to one of two process-wide slots: the installed responder if there is
 * one, else the desktop's box. CheckNoWriteOpen runs ahead of both, whichever would answer.
 */
#include "platform/vcl/MessageBox.h"

#include "platform/vcl/BoxInWrite.h"

#include <utility>

namespace vcl {

MsgIcon MessageBoxRequest::icon() const
{
    // The icon is a number within its mask, not a set of bits: 0x30 is Warning, not Error and
    // Question together.
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: return MsgIcon::Error;
    case MB_ICONQUESTION: return MsgIcon::Question;
    case MB_ICONEXCLAMATION: return MsgIcon::Warning;
    case MB_ICONASTERISK: return MsgIcon::Information;
    default: return MsgIcon::None;
    }
}

namespace {

MessageBoxResponder& Responder()
{
    // Made at the first call, so the slot exists however early a setter runs.
    static MessageBoxResponder current;
    return current;
}

MessageBoxResponder& DesktopBox()
{
    static MessageBoxResponder desktop;
    return desktop;
}

} // namespace

MessageBoxReply ShowMessageBox(const MessageBoxRequest& request)
{
    CheckNoWriteOpen(QStringLiteral("[%1] %2").arg(request.caption, request.text));
    if (Responder())
        return Responder()(request);
    if (DesktopBox())
        return DesktopBox()(request);
    return {};
}

MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder next)
{
    return std::exchange(Responder(), std::move(next));
}

void SetDesktopMessageBox(MessageBoxResponder box)
{
    DesktopBox() = std::move(box);
}

} // namespace vcl

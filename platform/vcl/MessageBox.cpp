#include "platform/vcl/MessageBox.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <utility>

namespace vcl {

MsgIcon MessageBoxRequest::icon() const
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: return MsgIcon::Error;
    case MB_ICONQUESTION: return MsgIcon::Question;
    case MB_ICONEXCLAMATION: return MsgIcon::Warning;
    case MB_ICONASTERISK: return MsgIcon::Information;
    default: return MsgIcon::None;
    }
}

namespace {

QMessageBox::Icon QtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

MessageBoxReply ShowQtBox(const MessageBoxRequest& request)
{
    QMessageBox box(QtIcon(request.icon()), request.caption, request.text, QMessageBox::NoButton,
                    request.owner);
    switch (request.buttons()) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    }
    if (!request.details.isEmpty())
        box.setDetailedText(request.details);
    QPointer<QCheckBox> check;
    if (!request.checkText.isEmpty()) {
        check = new QCheckBox(request.checkText, &box);
        box.setCheckBox(check);
    }
    const int pressed = box.exec();
    MessageBoxReply reply;
    switch (pressed) {
    case QMessageBox::Ok: reply.result = IDOK; break;
    case QMessageBox::Cancel: reply.result = IDCANCEL; break;
    case QMessageBox::Yes: reply.result = IDYES; break;
    case QMessageBox::No: reply.result = IDNO; break;
    default: reply.result = 0; break;
    }
    reply.checked = check && check->isChecked();
    return reply;
}

MessageBoxResponder& Responder()
{
    static MessageBoxResponder current;
    return current;
}

} // namespace

MessageBoxReply ShowMessageBox(const MessageBoxRequest& request)
{
    if (Responder())
        return Responder()(request);
    return ShowQtBox(request);
}

MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder next)
{
    return std::exchange(Responder(), std::move(next));
}

} // namespace vcl

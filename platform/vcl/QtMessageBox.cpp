/*
 * Turns a box request into a modal QMessageBox and its pressed button back into the system box's
 * result numbers. InstallQtMessageBox puts this behind ShowMessageBox as the desktop's box.
 */
#include "platform/vcl/QtMessageBox.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>

namespace vcl {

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
    // Flags 0x24, for example, give buttons 0x4 (Yes and No) and icon 0x20 (Question); pressing
    // Yes then returns IDYES, 6.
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
        // No escape button is named here; Qt falls back to the only button with the No role, so
        // Escape answers IDNO.
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    // MB_OK is 0 and lands here, as does any button value not listed above.
    default:
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    }
    if (!request.details.isEmpty())
        box.setDetailedText(request.details);
    // Stays null when no label was given, which makes the reply's checked false; otherwise the box
    // owns the check box.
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

} // namespace

void InstallQtMessageBox()
{
    SetDesktopMessageBox(ShowQtBox);
}

} // namespace vcl

#pragma once
// The one door through which every message box of the program passes. The flags and
// results keep the system box's vocabulary, so callers map results as they always did;
// tests replace the responder and answer boxes without a person.
#include "platform/vcl/UnicodeString.h"

#include <functional>

class QWidget;

namespace vcl {

enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONHAND = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_BUTTONMASK = 0xF,
    MB_ICONMASK = 0xF0,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

enum class MsgIcon { None, Error, Question, Warning, Information };

struct MessageBoxRequest {
    QWidget* owner = nullptr;
    UnicodeString text;
    UnicodeString caption;
    unsigned flags = MB_OK;
    // Not empty: the box carries a check box with this label ("do not show again").
    UnicodeString checkText;
    // Not empty: the box carries these details behind its details button (why a failure
    // happened), the text itself staying as it is.
    UnicodeString details;

    MsgIcon icon() const;
    unsigned buttons() const { return flags & MB_BUTTONMASK; }
};

struct MessageBoxReply {
    int result = 0; // IDOK, IDYES, ...; 0 when the box could not be shown
    bool checked = false;
};

using MessageBoxResponder = std::function<MessageBoxReply(const MessageBoxRequest&)>;

// Shows the box through the current responder (the desktop's box unless a test set one).
// Without either (no application object) no box is shown and the reply's result is 0.
MessageBoxReply ShowMessageBox(const MessageBoxRequest& request);

// Installs a responder; an empty one restores the real boxes. Returns the previous one.
MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder responder);

// The desktop's own box, set once by the application object as it starts; the door itself
// needs no window system.
void SetDesktopMessageBox(MessageBoxResponder box);

} // namespace vcl

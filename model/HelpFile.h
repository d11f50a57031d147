#pragma once
// The help page that F1 and the help menus of both windows open: "VADav.ide" beside the
// program, an HTML page the desktop's program for web pages shows.
#include "platform/vcl/UnicodeString.h"

class QWidget;

namespace Tavrel {

UnicodeString HelpFilePath();

// Opens the help page on the desktop. When it cannot, an error box says why: the page is
// missing, or the desktop has no program set to show web pages, and then where the page is,
// so that the person can open it in a browser, with the desktop's own answer behind the
// details button. Returns whether it opened.
bool OpenHelpFile(QWidget* owner);

} // namespace Tavrel

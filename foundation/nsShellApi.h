#pragma once
// Opens a document, a folder or a web address with the desktop's program for it, or
// starts a program with its arguments, with or without waiting for it to end.
// Arguments are a list: each one reaches the program as it is, blanks and quotes included.
#include "platform/vcl/UnicodeString.h"

#include <QStringList>

namespace nsShellApi {

// Result of the last Shell call: 0 started, -1 no file given, else an error code.
extern int LastErr;

enum : int {
    kErrFileNotFound = 2,  // neither a file, a program on the PATH nor an address
    kErrNoAssociation = 31 // the desktop found no program for it, or the start failed
};

// A program (a path to an executable program or "#!" script, or a name on the PATH) is
// started with the arguments; anything else (document, folder, address) is opened by
// the desktop and the arguments are not used. False when nothing was started; the reason is in LastErr.
bool Shell(const UnicodeString& file, const QStringList& parameters = {});

// The same, then waits until the started program has ended; a document is opened
// through "xdg-open". The windows keep painting and their timers run, but input waits
// until the end, and a second waiting start during the wait is refused.
// showCommand is the system's show state of the new window, which the desktop decides here.
bool ShellAndWait(const UnicodeString& file, const QStringList& parameters, int showCommand);

int GetLastErr();

// A file the system can run: executable, and a program or a "#!" script.
bool IsProgramFile(const UnicodeString& path);

} // namespace nsShellApi
